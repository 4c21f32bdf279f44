/*
 * Builds the window around the browser view and keeps everything that lies over or beside that
 * view in place. The constructor reads the download records and the course list before it makes
 * the view, since the first document takes its start values from them. Afterwards control comes
 * from events: a move or resize places the visible masks and the progress indicator anew, a resize
 * also the editor container, and the maximized state goes to the page. Closing first asks the open
 * editor course, then ends the event loop, and the destructor saves the downloads.
 */
#include "vemomainwindow.h"
#include "cdianzishumaindialog.h"
#include "ui_vemomainwindow.h"

#include "application.h"
#include "audiosession.h"
#include "cdzswebpagedialog.h"
#include "coursefilesrepair.h"
#include "courseopener.h"
#include "countdowndialog.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "endingboxes.h"
#include "msgbox.h"
#include "nativewindow.h"
#include "roundprogressbar.h"
#include "shellglobals.h"
#include "vemoboardview.h"
#include "vemocapturescreenview.h"
#include "vemocefviewa.h"
#include "vemomainwindowmask.h"
#include "volumemonitor.h"
#include "windowgeometry.h"
#include "windowshadow.h"
#include "xmlsettings.h"
#include "zipdownloadcontroller.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

// The window itself: construction, frame, size and placement, the masks, the editor container
// and the progress indicator. Page calls, courses and transfers have files of their own.

namespace {

// Null when there is no application object or it is of another class, so callers test the result
// before they use it.
Application *application()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

// The two pictures show what the next click does, not the present state: resizeEvent sets this one
// while the window is not maximized, and the restore one while it is.
const char *const maxButtonStyle =
    "QToolButton{border-image:url(:/resources/images/btn_window_max.png);border-radius:3px;}"
    "QToolButton::hover{background:#58a224;}";
const char *const restoreButtonStyle =
    "QToolButton{border-image:url(:/resources/images/btn_window_restore.png);border-radius:3px;}"
    "QToolButton::hover{background:#58a224;}";

} // namespace

VEMOMainWindow::VEMOMainWindow(QWidget *parent) : DropShadowWindow(parent), ui(new Ui::VEMOMainWindow)
{
    ui->setupUi(this);

    // Resolved against the current folder at this moment, so the current folder must already be
    // the program's when the window is constructed; main() sets it just before. Index 0 is the
    // page startAddress() falls back to.
    homePageUrls[0] = QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html"));

    m_roundProgressBar = new RoundProgressBar(this);
    m_roundProgressBar->setPixmap(QPixmap(QStringLiteral(":/resources/images/round_progress.png")));
    // Qt::Window makes the indicator a top-level window although it has a parent. It therefore
    // takes screen coordinates and does not follow the main window by itself: moveEvent and
    // resizeEvent have to move it.
    m_roundProgressBar->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_roundProgressBar->setAttribute(Qt::WA_TranslucentBackground);
    m_roundProgressBar->setFixedSize(96, 96);
    m_roundProgressBar->hide();

    Application *app = application();
    if (app) {
        connect(app, &Application::newAppInstanceRequested, this, &VEMOMainWindow::onNewAppInstanceRequested);
        connect(app, &Application::buyFlashCourseRequested, this, [this]() {
            qDebug() << "on Application::buyFlashCourseRequested()";
            // m_curFlashUrl is read when the request arrives, not when the connection is made, so
            // the page gets the address current at that time.
            callPageFunction(QStringLiteral("jsBuyFlashCourse"), m_curFlashUrl);
        });
        connect(app, &Application::isNetworkOnlineChanged, this, &VEMOMainWindow::onNetworkOnlineChanged);
    }

    setTitlebar(ui->widget_titlebar);
    ui->widget_titlebar->setFixedHeight(59);

    setStyleSheet(QStringLiteral("#widget_background{background:#ffffff;}"
                                 "#widget_titlebar{background:#8BD558;min-height:0px;}"
                                 "#label_windowTitle{color:#ffffff;font-size:20px;font-family:Microsoft YaHei;}"));

    const QString plainButtonStyle =
        QStringLiteral("QToolButton{background:transparent;border:none;padding:5%;}QToolButton::hover{background:#e0e0e0;}");
    ui->toolButton_windowClose->setStyleSheet(plainButtonStyle);
    // Holds only until the first resizeEvent, which sets the maximize or restore picture instead.
    ui->toolButton_windowMaxRestore->setStyleSheet(plainButtonStyle);
    ui->toolButton_windowMin->setFixedSize(32, 32);
    ui->toolButton_windowMaxRestore->setFixedSize(32, 32);
    ui->toolButton_windowClose->setFixedSize(32, 32);
    ui->toolButton_windowMin->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_min.png);border-radius:3px;}"
        "QToolButton::hover{background:#58a224;}"));
    ui->toolButton_windowClose->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_close.png);border-radius:3px;}"
        "QToolButton::hover{background:#ff0000;}"));

    ui->toolButton_windowIcon->setFixedSize(32, 31);
    ui->toolButton_windowIcon->setIconSize(QSize(32, 31));
    ui->toolButton_windowIcon->setStyleSheet(QStringLiteral("border:none;padding:2px;"));

    m_shadow->setShadowWidth(14);
    m_shadow->setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));

    connect(ui->toolButton_windowClose, &QToolButton::clicked, this, &VEMOMainWindow::close);
    connect(ui->toolButton_windowMin, &QToolButton::clicked, this, &VEMOMainWindow::showMinimized);
    connect(ui->toolButton_windowMaxRestore, &QToolButton::clicked, this, [this]() {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });

    // updateWindowMaskGeometry() gives mask i the rectangle i of WindowGeometry::maskRects(), so
    // this count must not exceed the number of rectangles made there. The list must not be empty
    // either: isWindowMaskVisible() reads its first entry unchecked.
    for (int i = 0; i < 4; ++i) {
        auto *mask = new VEMOMainWindowMask(this);
        mask->hide();
        m_windowMasks.append(mask);
    }

    // What the page reads at start is known before the browser is made: its first document
    // then gets every value with one script, instead of a script per value.
    m_zipDownloads = new ZipDownloadController(Application::zipDownloadDir(), Application::downloadRecordFilePath(), this);
    m_zipDownloads->showMessage = [this](const QString &title, const QString &text, const QString &button) {
        // The inner lambda borrows title, text and button by reference, so it has to run before
        // runModal() returns and must not be queued. This box and the information box below share
        // one kind: while either is open, a call for the other is dropped.
        runModal(QStringLiteral("download message"), [&]() { MsgBox::showMessage(this, title, text, {button}); });
    };
    m_zipDownloads->showInformation = [this](const QString &title, const QString &text) {
        runModal(QStringLiteral("download message"),
                 [&]() { QMessageBox::information(this, title, text, QMessageBox::Ok); });
    };
    connect(m_zipDownloads, &ZipDownloadController::pageScript, this, &VEMOMainWindow::executePageScript);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorShown, this,
            &VEMOMainWindow::showZipDownloadProgressBar);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorHidden, m_roundProgressBar, &QWidget::hide);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorValue, m_roundProgressBar,
            &RoundProgressBar::setValue);
    connect(m_zipDownloads, &ZipDownloadController::recordsWritten, this, &VEMOMainWindow::refreshCachedCourseList);
    connect(m_zipDownloads, &ZipDownloadController::extractionFinished, this, &VEMOMainWindow::updateCourseList);
    // Read after the connections are made, so that a signal sent during the reading already has
    // its receivers, and before the course list is built below.
    m_zipDownloads->readZipDownloadRecordFile();
    qDebug() << "m_zipDownloadRecordList.size()=" << m_zipDownloads->m_zipDownloadRecordList.size();

    // The window as parent marks this monitor as its own: setVolumeMonitor() deletes a replaced
    // monitor only when it finds that parent.
    setVolumeMonitor(new VolumeMonitor(this));
    refreshPageObjectProperties();
    updateCourseList();
    watchLocalCourses();

    // Without an Application object the window counts as offline and starts on the offline page.
    m_cefView = new VEMOCefViewA(startAddress(app && app->m_isOnline), ui->widget_client);
    connect(m_cefView, &VEMOCefViewA::callFunction, this, &VEMOMainWindow::onCefViewCallFunction);
    auto *clientLayout = new QHBoxLayout(ui->widget_client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(m_cefView);

    for (QToolButton *button : {ui->toolButton_test_about, ui->toolButton_test_flash, ui->toolButton_test,
                                ui->toolButton_openurl, ui->toolButton_showMyWidget, ui->toolButton_showWindowMask,
                                ui->toolButton_showDialog, ui->toolButton_captureScreen})
        button->hide();
    // Hidden test controls of the classroom tools: a drawing board and a capture over the
    // screen the window is on, and the count-down dialog.
    connect(ui->toolButton_test, &QToolButton::clicked, this, [this]() {
        // Only one board exists at a time. m_boardView is a QPointer, so it is null if the old
        // board has already been destroyed, and deleting null does nothing.
        delete m_boardView;
        m_boardView = VEMOBoardView::openOnScreenOf(this);
    });
    connect(ui->toolButton_captureScreen, &QToolButton::clicked, this, [this]() {
        delete m_captureView;
        m_captureView = VEMOCaptureScreenView::openOnScreenOf(this);
    });
    connect(ui->toolButton_showDialog, &QToolButton::clicked, this, [this]() {
        CountDownDialog dialog(this);
        dialog.exec();
    });

    // An edition other than 0 or 1 keeps the title that setupUi() gave.
    const int edition = Application::currentEdition();
    if (edition == 0)
        setWindowTitle(tr("Lan Xi Tang School Edition"));
    else if (edition == 1)
        setWindowTitle(tr("Lan Xi Tang Personal Edition"));

    setWindowIcon(QIcon(QStringLiteral(":/resources/images/logo.png")));
    // Has to follow setWindowIcon(), which puts the window's own icon on this button as well; in
    // the other order the title bar would show logo.png.
    ui->toolButton_windowIcon->setIcon(QIcon(QStringLiteral(":/resources/images/logo_2.png")));
}

VEMOMainWindow::~VEMOMainWindow()
{
    // The download object reports its cancellation through this window: end it while the
    // window is still whole, then the records reach the file.
    if (m_zipDownloads) {
        // Cuts only the connections that end in this window. Those to the progress indicator stay,
        // which is fine here: it is a child and lives until the base class destructor.
        m_zipDownloads->disconnect(this);
        m_zipDownloads->cancelAndSave();
        // Deleted here and not left to the parent, which would delete it only after this class's
        // members, and the window its callbacks use, are gone.
        delete m_zipDownloads;
        m_zipDownloads = nullptr;
    }
    delete ui;
}

QWidget *VEMOMainWindow::clientWidget() const
{
    return ui->widget_client;
}

QWidget *VEMOMainWindow::titlebarWidget() const
{
    return ui->widget_titlebar;
}

QString VEMOMainWindow::startAddress(bool online)
{
    // Without a configured platform address the offline page is the only page there is.
    if (online && !homePageUrls[1].isEmpty())
        return homePageUrls[1];
    return homePageUrls[0];
}

QString VEMOMainWindow::lowResolutionMessage()
{
    return tr("The screen resolution is too low,\nPlease use screens with a resolution higher than 1024*768!");
}

// Replaces the source of drive events. A monitor that is a child of the window is deleted when
// another takes its place; one with a different parent is only disconnected and stays its owner's.
// Null leaves the window without drive events.
void VEMOMainWindow::setVolumeMonitor(VolumeMonitor *monitor)
{
    if (m_volumeMonitor) {
        // Comes before the new connections so that setting the same monitor twice does not double
        // them: it is disconnected, spared by the test below, and connected again once.
        m_volumeMonitor->disconnect(this);
        if (m_volumeMonitor->parent() == this && m_volumeMonitor != monitor)
            delete m_volumeMonitor.data();
    }
    m_volumeMonitor = monitor;
    if (!monitor)
        return;
    connect(monitor, &VolumeMonitor::volumeArrived, this, [this](const VolumeInfo &volume) {
        qDebug() << "WM_DEVICECHANGE";
        updateCourseList();
        qDebug() << "DBT_DEVTYP_VOLUME" << "DBT_DEVICEARRIVAL" << volume.rootPath;
    });
    connect(monitor, &VolumeMonitor::volumeRemoved, this, [this](const VolumeInfo &volume) {
        qDebug() << "WM_DEVICECHANGE";
        updateCourseList();
        qDebug() << "DBT_DEVTYP_VOLUME" << "DBT_DEVICEREMOVECOMPLETE" << volume.rootPath;
    });
}

// --- title, size and placement ------------------------------------------------------------

void VEMOMainWindow::setWindowTitle(const QString &title)
{
    // The qualified call is needed: QWidget's method is not virtual and this one hides it, so an
    // unqualified call would recurse without end.
    QWidget::setWindowTitle(title);
    ui->label_windowTitle->setText(title);
}

void VEMOMainWindow::setWindowIcon(const QIcon &icon)
{
    QWidget::setWindowIcon(icon);
    ui->toolButton_windowIcon->setIcon(icon);
}

void VEMOMainWindow::resizeToScreenPercent(double percent)
{
    // With no screen to measure, the window keeps its size.
    if (const QScreen *s = screen())
        resize(WindowGeometry::screenPercentSize(s->geometry().size(), percent));
}

void VEMOMainWindow::resizeToSuitableSize()
{
    if (const QScreen *s = screen())
        resize(WindowGeometry::suitableSize(s->geometry().size()));
}

double VEMOMainWindow::getScreenUIScaleFactor()
{
    const QScreen *s = screen();
    // 96 dots per inch is the Windows value for 100 percent scaling, so a window without a screen
    // is treated as unscaled.
    return WindowGeometry::scaleFactor(s ? s->logicalDotsPerInch() : 96.0);
}

void VEMOMainWindow::showUnderManyConditions()
{
    const QScreen *s = screen();
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1440, 960);
    const WindowGeometry::FirstShow first = WindowGeometry::firstShow(screenRect, getScreenUIScaleFactor());
    // Set in the maximized case too: it is then the size the window returns to when it is
    // restored. centerWindow() below also reads it through size().
    resize(first.size);
    if (!first.maximized) {
        show();
        centerWindow();
        m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {0});
    } else {
        showMaximized();
        m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {1});
    }
}

void VEMOMainWindow::centerWindow()
{
    // Centres on the whole screen, with any task bar area included, not on the available part of
    // it.
    if (const QScreen *s = screen())
        move(WindowGeometry::centeredPosition(s->geometry(), size()));
    // After the move, so that the shadow is placed for the new position.
    placeShadow();
}

// --- masks --------------------------------------------------------------------------------

void VEMOMainWindow::showWindowMask(int holew, int holeh)
{
    // The hole is remembered because moveEvent and resizeEvent lay the masks out again without
    // knowing what the page asked for.
    m_maskHoleWidth = holew;
    m_maskHoleHeight = holeh;
    // Placed before they are shown, so the masks do not appear first where they last stood.
    updateWindowMaskGeometry(holew, holeh);
    for (VEMOMainWindowMask *mask : qAsConst(m_windowMasks))
        mask->show();
}

void VEMOMainWindow::hideWindowMask()
{
    for (VEMOMainWindowMask *mask : qAsConst(m_windowMasks))
        mask->hide();
}

void VEMOMainWindow::updateWindowMaskGeometry(int holew, int holeh)
{
    // The view is taken in screen coordinates, so the rectangles become outdated with each move of
    // the window, not only with a resize.
    const QRect view(m_cefView->mapToGlobal(QPoint(0, 0)), m_cefView->size());
    const QVector<QRect> rects = WindowGeometry::maskRects(view, holew, holeh);
    for (int i = 0; i < m_windowMasks.size(); ++i)
        m_windowMasks[i]->setGeometry(rects[i]);
}

bool VEMOMainWindow::isWindowMaskVisible()
{
    return m_windowMasks.first()->isVisible();
}

// --- editor container ---------------------------------------------------------------------

bool VEMOMainWindow::askToStayInBox(QWidget *box, const QString &text, const QString &stay, const QString &leave)
{
    // A window of its own (the box's child would be drawn inside it), kept above the box it is
    // about as every modal box is; a box asked from an OK still running keeps its purpose code.
    const int code = g_messageBoxCode;
    // The code is a global shared by the message boxes: it is cleared for this question and put
    // back after exec(), so the operation that was interrupted finds its own value again.
    g_messageBoxCode = 0;
    FrmMessageBoxDialog ask;
    ask.setObjectName(QStringLiteral("EndingBoxesLeaveQuestion"));
    ask.setWindowTitle(box->windowTitle());
    ask.setMessage(text, 0);
    // Leaving is the confirm button and staying the cancel button. The result is the negated
    // confirmation, so any end of the box that does not confirm counts as staying, and the typing
    // is not given up by accident.
    ask.setButtonText(leave);
    ask.setCancelButtonText(stay);
    ask.exec();
    g_messageBoxCode = code;
    return !ask.confirmed();
}

CDzsWebPageDialog *VEMOMainWindow::ydjgWidget()
{
    // Made on first use: its construction would otherwise delay the home page's first paint.
    if (!m_ydjgWidget) {
        // The editor home stacks the editor window beside its course list.
        CDzsWebPageDialog::setEditorPageFactory([]() { return new CDianZiShuMainDialog(); });
        // An ending that finds an editor box holding what the teacher typed asks her in the
        // editor's own box, as for a page that could not be saved.
        EndingBoxes::setStayQuestion(&askToStayInBox);
        // What the home and its course list pass on (published, packed) is repaired as the
        // editor's openings repair it.
        CourseFilesRepair::install(&CourseOpener::repairCourseFiles);
        m_ydjgWidget = new CDzsWebPageDialog(this);
        // Qt::Dialog is 0x3 and contains the Qt::Window bit 0x1. Clearing both turns the dialog
        // into a widget embedded in this window, which is why its geometry is given in window
        // coordinates.
        m_ydjgWidget->setWindowFlags(m_ydjgWidget->windowFlags() & ~Qt::Dialog);
        m_ydjgWidget->hide();
    }
    return m_ydjgWidget;
}

// Checks first, then acts: over-long ids and small screens return before the settings are touched
// or the editor home is made. An id of 256 characters passes, one of 257 is refused.
void VEMOMainWindow::showYdjgWidget(int leftSideWidth, QString courseId, QString userId)
{
    // The ids reach the settings file: ids, not megabytes.
    if (courseId.size() > maxIdLength || userId.size() > maxIdLength) {
        qWarning() << "cppShowYdjgWidget: refused over-long ids";
        return;
    }
    const QScreen *s = screen();
    // A default QSize is -1 by -1, so a missing screen falls under the refusal below.
    const QSize screenSize = s ? s->geometry().size() : QSize();
    // Both sides must exceed the limit: 1280 x 800 passes, while 1920 x 768 is refused for its
    // height alone.
    if (screenSize.width() <= 1024 || screenSize.height() <= 768) {
        runModal(QStringLiteral("resolution message"),
                 [this]() { QMessageBox::information(this, tr("Message"), lowResolutionMessage(), tr("Yes")); });
        return;
    }
    if (Application *app = application()) {
        if (app->m_settings) {
            // Stored before the home is made or shown, so that whatever it reads from the settings
            // already belongs to this course and user.
            app->m_settings->m_courseId = courseId;
            app->m_settings->m_userId = userId;
        }
    }
    // The accessor makes the home when needed; from here on m_ydjgWidget is not null and is used
    // directly.
    ydjgWidget()->showDianZiShuLayoutSlot();
    // Kept for resizeEvent, which has to repeat the layout with the same left side.
    m_ydjgLeftSideWidth = leftSideWidth;
    updateYdjgWidgetGeometry(leftSideWidth);
    m_ydjgWidget->show();
}

void VEMOMainWindow::hideYdjgWidget()
{
    // Tests the member instead of calling ydjgWidget(), which would construct the whole home just
    // to hide it.
    if (m_ydjgWidget)
        m_ydjgWidget->hide();
}

void VEMOMainWindow::updateYdjgWidgetGeometry(int leftSideWidth)
{
    if (!m_ydjgWidget)
        return;
    // mapTo() gives the client area relative to this window, the coordinates an embedded child
    // needs.
    const QRect client(ui->widget_client->mapTo(this, QPoint(0, 0)), ui->widget_client->size());
    m_ydjgWidget->setGeometry(WindowGeometry::editorContainerRect(client, getScreenUIScaleFactor(), leftSideWidth));
}

bool VEMOMainWindow::isYdjgWidgetVisible()
{
    // False before the first use as well, so resizeEvent never causes the home to be made.
    return m_ydjgWidget && m_ydjgWidget->isVisible();
}

// --- progress indicator -------------------------------------------------------------------

void VEMOMainWindow::showZipDownloadProgressBar()
{
    m_roundProgressBar->show();
    updateRoundProgressBarPos();
}

void VEMOMainWindow::updateRoundProgressBarPos()
{
    // geometry() of a top-level window is in screen coordinates, as move() of the indicator
    // expects.
    m_roundProgressBar->move(WindowGeometry::progressIndicatorPosition(geometry(), m_roundProgressBar->size()));
}

// --- second start ------------------------------------------------------------------------

void VEMOMainWindow::onNewAppInstanceRequested()
{
    // A minimized window can keep its maximized flag, so it comes back maximized if it was so
    // before; showNormal() brings back the others.
    if (isMaximized())
        showMaximized();
    else
        showNormal();
    NativeWindow::bringToForeground(this);
}

// --- events -------------------------------------------------------------------------------

void VEMOMainWindow::mousePressEvent(QMouseEvent *event)
{
    DropShadowWindow::mousePressEvent(event);
}

void VEMOMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseReleaseEvent(event);
}

void VEMOMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseDoubleClickEvent(event);
}

void VEMOMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseMoveEvent(event);
}

void VEMOMainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Masks and indicator stand in screen coordinates and must follow the window. The editor
    // container is a child and moves along without help.
    if (isWindowMaskVisible())
        updateWindowMaskGeometry(m_maskHoleWidth, m_maskHoleHeight);
    if (m_roundProgressBar->isVisible())
        updateRoundProgressBarPos();
}

// Maximizing and restoring change the size, so the button picture and the state report are handled
// here for the button, a double click and the system alike. The masks, the indicator and m_cefView
// are used unchecked: Qt holds back the resize event of a hidden window until it is shown, when
// the constructor has made them all.
void VEMOMainWindow::resizeEvent(QResizeEvent *event)
{
    DropShadowWindow::resizeEvent(event);
    const bool maximized = isMaximized();
    ui->toolButton_windowMaxRestore->setStyleSheet(QString::fromLatin1(maximized ? restoreButtonStyle : maxButtonStyle));
    if (isWindowMaskVisible())
        updateWindowMaskGeometry(m_maskHoleWidth, m_maskHoleHeight);
    if (isYdjgWidgetVisible())
        updateYdjgWidgetGeometry(m_ydjgLeftSideWidth);
    if (m_roundProgressBar->isVisible())
        updateRoundProgressBarPos();
    reportWindowState();
}

// Tells the state two ways, by a page function and by a message to the browser's process: 1 when
// maximized, otherwise 0. It runs on each resize, so receivers must accept the same value
// repeatedly.
void VEMOMainWindow::reportWindowState()
{
    const int state = isMaximized() ? 1 : 0;
    callPageFunctionIfDefined(QStringLiteral("jsSetWindowState"), QString::number(state));
    m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {state});
}

void VEMOMainWindow::showEvent(QShowEvent *event)
{
    DropShadowWindow::showEvent(event);
    if (m_audioWatcherAsked)
        return;
    // Show events come again after each hide. The flag is set before the timer fires, so a second
    // show in between does not queue another start.
    m_audioWatcherAsked = true;
    // From the event loop: its thread loads the sound library, which would hold up any library
    // the first paint still loads. The page is not loaded yet then: no sound comes before.
    QTimer::singleShot(0, this, []() {
        // Outside the trace: a build without debug output drops the whole expression.
        const bool watching = startAudioSessionThread(nullptr);
        qDebug() << "registerSessionNotification() returns " << watching;
    });
}

void VEMOMainWindow::closeEvent(QCloseEvent *event)
{
    // A course open in the editor is left as leaving the editor leaves it: after a failed save
    // the teacher may stay, and the program stays open with the edit on screen.
    if (m_ydjgWidget && !m_ydjgWidget->leaveOpenCourse()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Ends exec() in main() even while another top-level window, such as the progress indicator,
    // is still open. The window is destroyed after that, and its destructor cancels and saves the
    // downloads.
    QCoreApplication::quit();
}
