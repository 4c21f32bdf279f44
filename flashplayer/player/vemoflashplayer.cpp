#include "vemoflashplayer.h"

#include "singleinstancechannel.h"
#include "audiosession.h"
#include "flashcontrol.h"
#include "flashnotification.h"
#include "flashwindow.h"
#include "insidefolder.h"
#include "msgbox.h"
#include "nativewindow.h"
#include "pixelwork.h"
#include "servicesettings.h"
#include "singleinstancerequesttype.h"
#include "vemoflashplayertitlebar.h"
#include "screengrab.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreenview.h"
#include "vemowhiteboard_countdownprogressbar.h"
#include "vemowhiteboardcalltherolldialog.h"
#include "vemowhiteboardcountdowndialog.h"
#include "vemowhiteboardcountdownnotifydialog.h"
#include "vemowhiteboardpanel.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardview.h"
#include "windowgeometry.h"
#include "windowshadow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QScreen>
#include <QSound>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {

// The Flash control, shared by all player windows: its file and its content as held by the
// three ways of naming it.
struct ControlFile
{
    QString path;
    QByteArray bytes;
    std::unique_ptr<char[]> buffer;
    qint64 bufferSize = 0;
};

ControlFile &controlFile()
{
    static ControlFile file;
    return file;
}

// How long the purchase request waits for the main program's answer.
constexpr int purchaseReplyTimeoutMs = 5000;
// How often the unmute retry looks for the program's sound stream after a sound started.
constexpr int unmuteRetryIntervalMs = 100;
constexpr int unmuteRetryLimit = 100;

QString buttonStyle(const char *picture)
{
    return QStringLiteral("QToolButton{border-image:url(:/resources/%1.png);}"
                          "QToolButton::hover{border-image:url(:/resources/%1_hover.png);}")
        .arg(QLatin1String(picture));
}

} // namespace

QList<QUrl> VEMOFlashPlayer::movieReadableBases()
{
    // The course file server only: the web API and the home page share its host and port on
    // some installations, so the movie gets its path, not its origin.
    const QUrl files(ServiceSettings::instance().filesBase(), QUrl::StrictMode);
    if (files.isValid() && !files.host().isEmpty())
        return {files};
    return {};
}

VEMOFlashPlayer::VEMOFlashPlayer(QWidget *parent) : DropShadowWindow(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // The player's own shadow picture; its shadow follows the window's own moves only.
    if (shadow()) {
        shadow()->setShadowImage(QStringLiteral(":/resources/wnd_shadow.png"));
        disconnect(shadow(), &WindowShadow::movedBySystem, this, nullptr);
    }

    if (const QScreen *s = screen())
        resize(WindowGeometry::screenPercentSize(s->geometry().size(), 0.6));

    m_titleBar = new VEMOFlashPlayerTitleBar(this);
    auto *layout = new QHBoxLayout(m_titleBar);
    m_iconButton = new QToolButton(m_titleBar);
    m_iconButton->setStyleSheet(QStringLiteral("border:none;"));
    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setStyleSheet(QStringLiteral("color:#f0f0f0;"));
    m_minButton = new QToolButton(m_titleBar);
    m_fullScreenButton = new QToolButton(m_titleBar);
    m_closeButton = new QToolButton(m_titleBar);
    for (QToolButton *button : {m_minButton, m_fullScreenButton, m_closeButton})
        button->setFixedSize(23, 18);
    m_minButton->setStyleSheet(buttonStyle("btn_min"));
    m_closeButton->setStyleSheet(buttonStyle("btn_close"));
    layout->addWidget(m_iconButton);
    layout->addWidget(m_titleLabel, 1);
    layout->addWidget(m_minButton);
    layout->addWidget(m_fullScreenButton);
    layout->addWidget(m_closeButton);

    connect(m_minButton, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this]() {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    });
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    setTitlebar(m_titleBar);
}

VEMOFlashPlayer::~VEMOFlashPlayer()
{
    delete m_flashWindow;
    if (m_control) {
        qDebug() << "FPC_CanUnloadNow(): " << m_control->canUnloadNow();
        FlashControl::unloadCode(m_control);
        m_control = nullptr;
    }
}

QSize VEMOFlashPlayer::suitableSize(const QSize &screenSize)
{
    return WindowGeometry::suitableSize(screenSize);
}

QString VEMOFlashPlayer::ocxFilePath()
{
    return controlFile().path;
}

QString VEMOFlashPlayer::invokeName(const QString &request)
{
    QString name;
    QXmlStreamReader reader(request);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("invoke"))
            name = reader.attributes().value(QStringLiteral("name")).toString();
    }
    return name;
}

QByteArray VEMOFlashPlayer::movieFunctionRequest(const QString &function, int userType)
{
    return QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments><string>%2</string></arguments></invoke>")
        .arg(function, QString::number(userType))
        .toLocal8Bit();
}

void VEMOFlashPlayer::setWindowIcon(QIcon icon)
{
    QWidget::setWindowIcon(icon);
    m_iconButton->setIcon(icon);
}

void VEMOFlashPlayer::setWindowTitle(QString title)
{
    QWidget::setWindowTitle(title);
    m_titleLabel->setText(title);
}

void VEMOFlashPlayer::resizeToSuitableSize()
{
    if (const QScreen *s = screen())
        resize(suitableSize(s->geometry().size()));
}

bool VEMOFlashPlayer::loadControl(const QByteArray &code)
{
    if (!m_control)
        m_control = FlashControl::loadCode(code, controlFile().path);
    return m_control != nullptr;
}

void VEMOFlashPlayer::createFlashWindow(bool replace)
{
    if (m_flashWindow && !replace)
        return;
    delete m_flashWindow;
    m_flashWindow = m_control->createWindow(this, QRect(0, 0, width(), height()));
    m_flashWindow->setAllowedBases(movieReadableBases());
    connect(m_flashWindow, &FlashWindow::notify, this, &VEMOFlashPlayer::onFlashNotify);
    // The window says why in place of the movie; the loading sign must not hide that.
    connect(m_flashWindow, &FlashWindow::movieFailed, this, &VEMOFlashPlayer::hideLoadingSign);
    if (isVisible())
        m_flashWindow->setGeometry(0, titleBarHeight, width(), height() - titleBarHeight);
    // The engine and the emulator take seconds to start on a busy machine: say so meanwhile.
    showLoadingSign();
}

void VEMOFlashPlayer::showLoadingSign()
{
    if (!m_loadingSign) {
        m_loadingSign = new QLabel(this);
        m_loadingSign->setObjectName(QStringLiteral("label_loading"));
        m_loadingSign->setAlignment(Qt::AlignCenter);
        m_loadingSign->setStyleSheet(QStringLiteral("QLabel{background:#000000;color:#f0f0f0;font-size:22px;}"));
        // A window of its own stacks above the Flash window's native one.
        m_loadingSign->setAttribute(Qt::WA_NativeWindow);
        m_loadingTimer = new QTimer(this);
        m_loadingTimer->setInterval(400);
        connect(m_loadingTimer, &QTimer::timeout, this, [this]() {
            m_loadingStep = (m_loadingStep + 1) % 4;
            m_loadingSign->setText(tr("Loading the courseware") + QString(m_loadingStep, QChar(0x00B7)));
        });
    }
    m_loadingStep = 0;
    m_loadingSign->setText(tr("Loading the courseware"));
    placeLoadingSign();
    m_loadingSign->show();
    m_loadingSign->raise();
    m_loadingTimer->start();
}

void VEMOFlashPlayer::hideLoadingSign()
{
    if (!m_loadingSign)
        return;
    m_loadingTimer->stop();
    m_loadingSign->hide();
}

void VEMOFlashPlayer::placeLoadingSign()
{
    if (m_loadingSign)
        m_loadingSign->setGeometry(0, titleBarHeight, width(), qMax(0, height() - titleBarHeight));
}

QString VEMOFlashPlayer::emulatorMissingText(const QString &path)
{
    return tr("The Flash emulator of the player is missing (%1),\nso the courseware cannot be played.\n"
              "Install it (scripts/install-deps.sh) and build the player again.")
        .arg(QDir::toNativeSeparators(path));
}

void VEMOFlashPlayer::reportMissingEmulator()
{
    if (m_missingEmulatorReported)
        return;
    m_missingEmulatorReported = true;
    qDebug() << "VEMOFlashPlayer: no Flash emulator at" << ocxFilePath();
    MsgBox::openMessage(this, windowTitle(), emulatorMissingText(ocxFilePath()), {tr("OK")});
}

bool VEMOFlashPlayer::createFlashPlayerWnd()
{
    const ControlFile &file = controlFile();
    if (file.bytes.isEmpty() || !loadControl(file.bytes))
        return false;
    createFlashWindow(true);
    m_flashWindow->enableFullScreen(true);
    m_control->enableSound(true);
    return true;
}

bool VEMOFlashPlayer::createFlashPlayerWndA()
{
    const ControlFile &file = controlFile();
    if (!file.buffer || file.bufferSize <= 0
        || !loadControl(QByteArray::fromRawData(file.buffer.get(), int(file.bufferSize))))
        return false;
    createFlashWindow(true);
    m_flashWindow->enableFullScreen(true);
    m_control->enableSound(true);
    return true;
}

bool VEMOFlashPlayer::createFlashPlayerWndB()
{
    const QString path = controlFile().path;
    if (!QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray code = file.readAll();
    qDebug() << "ocxBufferLen = " << code.size();
    if (!loadControl(code))
        return false;
    if (m_flashWindow)
        return true;
    createFlashWindow(false);
    m_flashWindow->enableFullScreen(true);
    m_control->enableSound(true);
    m_flashWindow->setBackgroundColor(QStringLiteral("000000"));
    return true;
}

void VEMOFlashPlayer::setSoundEnabled(bool enabled)
{
    if (m_control)
        m_control->enableSound(enabled);
}

void VEMOFlashPlayer::setBGColor(const QString &color)
{
    if (m_flashWindow)
        m_flashWindow->setBackgroundColor(color);
}

void VEMOFlashPlayer::play(QString url)
{
    if (!m_flashWindow) {
        reportMissingEmulator();
        return;
    }
    m_flashWindow->setBackgroundColor(QStringLiteral("000000"));
    if (m_flashWindow->loadMovie(0, url))
        showLoadingSign();
}

void VEMOFlashPlayer::play(const char *data, uint dataLen)
{
    if (!m_flashWindow) {
        reportMissingEmulator();
        return;
    }
    if (data) {
        m_flashWindow->loadMovieFromMemory(QByteArray(data, int(dataLen)));
        showLoadingSign();
    }
}

void VEMOFlashPlayer::playFromMemory(QString path)
{
    // A movie a course brings, held whole: a regular file only, of no more than any course's movie.
    constexpr qint64 kMostMovieBytes = 256 * 1024 * 1024;
    const QFileInfo file(path);
    QByteArray data;
    QString error;
    if (!InsideFolder(file.absolutePath()).read(file.fileName(), kMostMovieBytes, &data, &error)) {
        qWarning().noquote() << "movie not played:" << error;
        return;
    }
    play(data.constData(), uint(data.size()));
}

void VEMOFlashPlayer::stop()
{
    if (m_flashWindow)
        m_flashWindow->stop();
}

void VEMOFlashPlayer::centerWindow()
{
    if (!isWindow())
        return;
    if (const QScreen *s = screen()) {
        const QSize size = s->geometry().size();
        move((size.width() - width()) / 2, (size.height() - height()) / 2);
    }
}

namespace {

// Whether the picture shows look at area (a screen rectangle) for the most part.
bool stillShows(const QImage &screen, const QPoint &screenOrigin, const QRect &area, const QImage &look)
{
    const QImage want = PixelWork::converted(look, QImage::Format_RGB32).scaled(area.size());
    const QImage have = PixelWork::converted(screen.copy(area.translated(-screenOrigin)), QImage::Format_RGB32);
    if (have.size() != want.size() || want.isNull())
        return false;
    qint64 same = 0;
    for (int y = 0; y < want.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(want.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(have.constScanLine(y));
        for (int x = 0; x < want.width(); ++x)
            same += a[x] == b[x];
    }
    return same * 2 > qint64(want.width()) * want.height();
}

// A still of the screen once none of the hidden bars shows on it, within a second.
QPixmap stillWithout(QScreen *screen, const QList<QPair<QRect, QImage>> &hiddenBars)
{
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QPixmap still = ScreenGrab::grabScreen(screen);
        const QImage picture = still.toImage();
        bool shows = false;
        for (const auto &bar : hiddenBars)
            shows = shows || stillShows(picture, origin, bar.first, bar.second);
        if (!shows || waited.elapsed() > 1000)
            return still;
        QThread::msleep(10);
    }
}

// The floating tools stay with the player: windows of their own (dialog, frameless) that the
// player owns.
constexpr Qt::WindowFlags floatingFlags = Qt::Dialog | Qt::FramelessWindowHint;

// On X11 the show event comes before the window is mapped, and a window manager keeps a tool
// window above its player only when the player was managed before the tool was mapped.
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString whiteBoardImage(const char *name)
{
    return QStringLiteral(":/vemo_whiteboard/resources/images/whiteboard_toolbar/") + QLatin1String(name);
}

// The text tool's font of the board and the capture.
QFont boardTextFont()
{
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("KaiTi"));
    font.setPixelSize(30);
    font.setWeight(75);
    return font;
}

} // namespace

void VEMOFlashPlayer::createWhiteboardComponent()
{
    if (m_firstToolBar)
        return;
    VEMOWhiteBoardPanel::initImages();

    m_toolBarToggle = new QToolButton(this);
    m_toolBarToggle->setObjectName(QStringLiteral("toolButton_toolBarToggle"));
    m_toolBarToggle->setWindowFlags(floatingFlags);
    m_toolBarToggle->setIcon(QIcon(whiteBoardImage("down_arrow_1.png")));
    m_toolBarToggle->setIconSize(QSize(32, 32));
    m_toolBarToggle->setFixedSize(78, 32);
    m_toolBarToggle->setStyleSheet(QStringLiteral("QToolButton{background:#454961;border:none;border-radius:3px;}"));
    connect(m_toolBarToggle, &QToolButton::clicked, this, [this]() {
        m_toolBarToggle->setIcon(QIcon(whiteBoardImage(m_firstToolBarShown ? "up_arrow_1.png" : "down_arrow_1.png")));
        m_firstToolBarShown = !m_firstToolBarShown;
        placeFloatingBars();
    });

    m_countDownDialog = new VEMOWhiteBoardCountDownDialog(this);
    connect(m_countDownDialog, &VEMOWhiteBoardCountDownDialog::minButtonClicked, this, [this]() {
        m_countDownDialog->hide();
        m_countDownBadgeShown = true;
        placeFloatingBars();
    });
    connect(m_countDownDialog, &VEMOWhiteBoardCountDownDialog::countDownTimerTimeout, this,
            [this](int minute, int second) {
                m_countDownBadge->setTime(minute, second);
                if (minute > 0 || second > 0)
                    return;
                showCountDownAgain();
                soundAlarm();
            });

    m_countDownBadge = new VEMOWhiteBoard_CountDownProgressBar(this);
    m_countDownBadge->setObjectName(QStringLiteral("countDownBadge"));
    m_countDownBadge->setWindowFlags(floatingFlags);
    m_countDownBadge->setAttribute(Qt::WA_TranslucentBackground);
    m_countDownBadge->setFixedSize(110, 111);
    // A transparent picture of this size is one Qt would convert in pieces on the GUI thread.
    m_countDownBadge->setPixmap(QPixmap::fromImage(PixelWork::forPixmap(QImage(whiteBoardImage("btn_countdown_min.png")))));
    m_countDownBadge->hide();
    connect(m_countDownBadge, &VEMOWhiteBoard_CountDownProgressBar::clicked, this, &VEMOFlashPlayer::showCountDownAgain);

    m_countDownNotifyDialog = new VEMOWhiteBoardCountDownNotifyDialog(this);
    m_countDownNotifyDialog->hide();

    m_firstToolBar = new VEMOWhiteBoardToolBarFirst(this);
    m_firstToolBar->setWindowFlags(floatingFlags);
    m_firstToolBar->setAttribute(Qt::WA_TranslucentBackground);
    m_firstToolBar->resize(230, 74);
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::whiteBoardButtonClicked, this,
            &VEMOFlashPlayer::openWhiteBoard);
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::markScreenButtonClicked, this,
            &VEMOFlashPlayer::openMarkScreen);
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::captureScreenButtonClicked, this,
            &VEMOFlashPlayer::openCaptureScreen);
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::countDownButtonClicked, this, [this]() {
        showCountDownAgain();
        m_countDownNotifyDialog->hide();
    });
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::callTheRollButtonClicked, this, &VEMOFlashPlayer::callTheRoll);
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::zoomInButtonClicked, this, []() {});
    connect(m_firstToolBar, &VEMOWhiteBoardToolBarFirst::zoomOutButtonClicked, this, []() {});
    placeFloatingBars();
}

void VEMOFlashPlayer::placeFloatingBars()
{
    if (!m_firstToolBar)
        return;
    if (onX11() && !isVisible()) {
        hideFloatingBars();
        return;
    }
    const int w = width();
    const int h = height();
    // Under the movie: the bar above its arrow in the middle, the badge in the corner.
    QPoint toggle = mapToGlobal(QPoint((w - m_toolBarToggle->width()) / 2, h - m_toolBarToggle->height()));
    QPoint bar = mapToGlobal(QPoint((w - m_firstToolBar->width()) / 2,
                                    h - m_toolBarToggle->height() - m_firstToolBar->height() - 4));
    QPoint badge = mapToGlobal(QPoint(w - m_countDownBadge->width(), h - m_countDownBadge->height()));
    if (m_floatingBarsHost) {
        // The bar and its arrow move together, folded or not, so that the arrow stays put.
        const QPoint shift = offBoardBars(QRect(bar, m_firstToolBar->size()) | QRect(toggle, m_toolBarToggle->size()));
        toggle += shift;
        bar += shift;
        badge += offBoardBars(QRect(badge, m_countDownBadge->size()));
    }
    m_toolBarToggle->show();
    moveFloatingBar(m_toolBarToggle, toggle);
    if (m_firstToolBarShown) {
        m_firstToolBar->show();
        moveFloatingBar(m_firstToolBar, bar);
    } else {
        m_firstToolBar->hide();
    }
    if (m_countDownBadgeShown) {
        m_countDownBadge->show();
        moveFloatingBar(m_countDownBadge, badge);
    } else {
        m_countDownBadge->hide();
    }
    raiseFloatingBars();
}

QPoint VEMOFlashPlayer::offBoardBars(const QRect &global) const
{
    // The player's bottom lies on the board's bars on most screens: its arrow stood on a tool
    // button and its bar over the tool bar's top.
    constexpr int gap = 8;
    const VEMOWhiteBoardView *board = m_floatingBarsHost;
    const QPoint origin = board->mapToGlobal(QPoint(0, 0));
    const QRect bars = board->barsArea().translated(origin);
    const QRect kept = bars.adjusted(-gap, -gap, gap, gap);
    if (!global.intersects(kept))
        return QPoint();
    // Beside them on its own side, bottoms in line, where the board has the room; else above.
    QRect moved = global;
    if (global.center().x() > bars.center().x())
        moved.moveBottomLeft(QPoint(kept.right() + 1, bars.bottom()));
    else
        moved.moveBottomRight(QPoint(kept.left() - 1, bars.bottom()));
    if (!QRect(origin, board->size()).contains(moved)) {
        moved = global;
        moved.moveBottom(kept.top() - 1);
    }
    return moved.topLeft() - global.topLeft();
}

void VEMOFlashPlayer::setFloatingBarsHost(VEMOWhiteBoardView *board)
{
    if (!m_firstToolBar || m_floatingBarsHost == board)
        return;
    m_floatingBarsHost = board;
    // Over a board (a window that bypasses the window manager, which stacks no managed window
    // above it) they ride on the board itself; then they are windows of their own again.
    for (QWidget *w : floatingBars()) {
        if (board) {
            // Children of the board drawn by it, not windows of their own: a managed window
            // handed to the board raced the window manager, which kept it or put it at 0,0.
            // (They are native as children of the player, whose Flash window is.)
            w->setAttribute(Qt::WA_NativeWindow, false);
            w->setParent(board);
        } else {
            w->setParent(this, floatingFlags);
        }
    }
    placeFloatingBars();
}

void VEMOFlashPlayer::moveFloatingBar(QWidget *bar, const QPoint &global)
{
    bar->move(m_floatingBarsHost ? m_floatingBarsHost->mapFromGlobal(global) : global);
}

bool VEMOFlashPlayer::eventFilter(QObject *watched, QEvent *event)
{
    // Taken off a board before it goes (its children go with it) and handed to the newest board
    // still open: given back to the player over an open board, they were out of reach under it.
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide || type == QEvent::Close || type == QEvent::Show) {
        for (const QPointer<VEMOWhiteBoardView> &board : qAsConst(m_openBoards)) {
            if (board == watched) {
                rehostFloatingBars(type == QEvent::Show ? nullptr : board.data());
                break;
            }
        }
    }
    return DropShadowWindow::eventFilter(watched, event);
}

void VEMOFlashPlayer::rehostFloatingBars(const QWidget *leaving)
{
    m_openBoards.removeAll(nullptr);
    VEMOWhiteBoardView *host = nullptr;
    for (auto it = m_openBoards.crbegin(); it != m_openBoards.crend() && !host; ++it) {
        if (*it != leaving && (*it)->isVisible())
            host = *it;
    }
    setFloatingBarsHost(host);
}

QList<QWidget *> VEMOFlashPlayer::floatingBars() const
{
    return {m_countDownBadge, m_firstToolBar, m_toolBarToggle};
}

void VEMOFlashPlayer::raiseFloatingBars()
{
    if (!m_firstToolBar)
        return;
    for (QWidget *w : floatingBars()) {
        if (w->isVisible())
            w->raise();
    }
}

void VEMOFlashPlayer::hideFloatingBars()
{
    if (!m_firstToolBar)
        return;
    m_toolBarToggle->hide();
    m_firstToolBar->hide();
    m_countDownBadge->hide();
}

void VEMOFlashPlayer::showCountDownAgain()
{
    if (m_floatingBarsHost)
        NativeWindow::keepAboveBoards(m_countDownDialog);
    m_countDownDialog->showAndRefresh();
    // Shown again, a window keeps its old place among the windows: under a board opened since.
    m_countDownDialog->raise();
    m_countDownBadge->hide();
    m_countDownBadgeShown = false;
}

VEMOWhiteBoardView *VEMOFlashPlayer::openBoard(bool markScreen)
{
    auto *view = new VEMOWhiteBoardView;
    view->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setMouseTracking(true);
    view->setTextToolFont(boardTextFont());
    view->setTextToolTextColor(QColor(QStringLiteral("#ff0000")));
    auto *scene = new VEMOWhiteBoardScene(view);
    QScreen *screen = ScreenGrab::screenOf(this);
    if (markScreen) {
        // The still must show the movie, not the player's own floating bars.
        const bool toggleShown = m_toolBarToggle && m_toolBarToggle->isVisible();
        const bool barShown = m_firstToolBar && m_firstToolBar->isVisible();
        // How the bars look on the screen: the still is taken once none shows there any more
        // (what lay beneath them is painted anew by its own window, in its own time).
        QList<QPair<QRect, QImage>> shownBars;
        for (QWidget *bar : {static_cast<QWidget *>(m_toolBarToggle), static_cast<QWidget *>(m_firstToolBar)}) {
            if (bar && bar->isVisible())
                shownBars.append(qMakePair(bar->frameGeometry(), bar->grab().toImage()));
        }
        if (m_toolBarToggle)
            m_toolBarToggle->hide();
        if (m_firstToolBar)
            m_firstToolBar->hide();
        scene->setBackgroundPixmap(stillWithout(screen, shownBars));
        if (toggleShown)
            m_toolBarToggle->show();
        if (barShown)
            m_firstToolBar->show();
    }
    // Scene units are the screen's pixels from its top-left corner, where the still lies.
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), size());
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(area.size())));
    view->setWhiteBoardScene(scene);
    view->resize(area.size());
    view->move(area.topLeft());
    view->show();
    // The floating bar stays in reach over the board.
    m_openBoards.append(view);
    view->installEventFilter(this);
    setFloatingBarsHost(view);
    return view;
}

VEMOWhiteBoardView *VEMOFlashPlayer::openWhiteBoard()
{
    return openBoard(false);
}

VEMOWhiteBoardView *VEMOFlashPlayer::openMarkScreen()
{
    return openBoard(true);
}

VEMOCaptureScreenView *VEMOFlashPlayer::openCaptureScreen()
{
    auto *view = new VEMOCaptureScreenView;
    view->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("Capture Screen View"));
    view->setMouseTracking(true);
    view->setTextToolFont(boardTextFont());
    view->setTextToolTextColor(QColor(QStringLiteral("#ff0000")));
    auto *scene = new VEMOCaptureScreenScene(view);
    view->setCaptureScreenScene(scene);
    QScreen *screen = ScreenGrab::screenOf(this);
    const QPixmap picture = ScreenGrab::grabScreen(screen);
    scene->setBackgroundPixmap(picture);
    scene->setSceneRect(QRectF(picture.rect()));
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), size());
    view->resize(area.size());
    view->move(area.topLeft());
    view->show();
    return view;
}

void VEMOFlashPlayer::callTheRoll()
{
    auto *dialog = new VEMOWhiteBoardCallTheRollDialog;
    if (m_floatingBarsHost)
        NativeWindow::keepAboveBoards(dialog);
    dialog->exec();
    delete dialog;
}

QString VEMOFlashPlayer::alarmFilePath()
{
    const QString relative = QStringLiteral("media/alarm_01.wav");
    if (QFile::exists(relative))
        return QDir::current().absoluteFilePath(relative);
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(relative);
}

void VEMOFlashPlayer::soundAlarm()
{
    playSound(alarmFilePath());
}

bool VEMOFlashPlayer::setCurrentProcessVolumeMute(bool mute, bool &findOne)
{
    findOne = false;
    return setOwnAudioSessionsMute(mute, findOne);
}

void VEMOFlashPlayer::playSound(QString filePath)
{
    QSound::play(filePath);
    emit soundPlayed(filePath);
    QTimer::singleShot(unmuteRetryIntervalMs, this, &VEMOFlashPlayer::unmuteRetry);
}

void VEMOFlashPlayer::unmuteRetry()
{
    // Until the program's sound stream exists (a bounded number of tries: a sound that never
    // plays must not keep the retry running for the rest of the lesson).
    static int tries = 0;
    bool found = false;
    if (!setCurrentProcessVolumeMute(false, found) || found || ++tries >= unmuteRetryLimit) {
        tries = 0;
        return;
    }
    QTimer::singleShot(unmuteRetryIntervalMs, this, &VEMOFlashPlayer::unmuteRetry);
}

void VEMOFlashPlayer::setUserType(int type)
{
    m_userType = type;
}

bool VEMOFlashPlayer::setOcxFilePath(QString path)
{
    ControlFile &file = controlFile();
    if (path == file.path)
        return true;
    file.path = path;
    QFile ocx(path);
    if (!ocx.open(QIODevice::ReadOnly))
        return false;
    file.bytes = ocx.readAll();
    return true;
}

bool VEMOFlashPlayer::setOcxFilePathA(QString path)
{
    ControlFile &file = controlFile();
    if (path == file.path)
        return true;
    file.path = path;
    QFile ocx(path);
    if (!ocx.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = ocx.size();
    file.buffer.reset(new char[size_t(qMax<qint64>(size, 1))]);
    file.bufferSize = ocx.read(file.buffer.get(), size);
    return true;
}

bool VEMOFlashPlayer::setOcxFilePathB(QString path)
{
    controlFile().path = path;
    return true;
}

void VEMOFlashPlayer::onFlashNotify(int code, const QVariant &data)
{
    switch (code) {
    case FlashNotification::Call:
        handleMovieCall(data.toString());
        break;
    case FlashNotification::FsCommand:
        qDebug() << "FPCN_FSCOMMAND" << data.toStringList();
        break;
    case FlashNotification::Progress:
        qDebug() << "FPCN_ONPROGRESS";
        break;
    case FlashNotification::ReadyStateChange:
        qDebug() << "FPCN_ONREADYSTATECHANGE" << "newstate=" << data.toInt();
        // Complete: the first frame is on the stage.
        if (data.toInt() == 4)
            hideLoadingSign();
        break;
    case FlashNotification::LoadExternalResourceEx:
        qDebug() << "FPCN_LOADEXTERNALRESOURCEEX";
        break;
    case FlashNotification::LoadExternalResource:
        qDebug() << "FPCN_LOADEXTERNALRESOURCE";
        break;
    default:
        break;
    }
}

void VEMOFlashPlayer::handleMovieCall(const QString &request)
{
    const QString name = invokeName(request);
    qDebug() << "VEMOFlashPlayerDialog::nativeEvent() -> " << request << name;
    if (name == QLatin1String("isReady") || name == QLatin1String("setSWFIsReady")) {
        m_flashWindow->setReturnValue(QStringLiteral("<string>true</string>"));
    } else if (name == QLatin1String("setStatus")) {
        callMovieFunction(QStringLiteral("outputtttttt"));
    } else if (name == QLatin1String("PurchaseCourses")) {
        close();
        onFlashCallPurchaseCourses();
    } else if (name == QLatin1String("flashClose")) {
        close();
    } else if (name == QLatin1String("Loading")) {
        callMovieFunction(QStringLiteral("cSharpCallFlash"));
    }
}

void VEMOFlashPlayer::callMovieFunction(const QString &function)
{
    if (m_flashWindow)
        m_flashWindow->callFunction(movieFunctionRequest(function, m_userType));
}

void VEMOFlashPlayer::onFlashCallPurchaseCourses()
{
    emit purchaseCourses();
    QLocalSocket socket;
    socket.connectToServer(singleInstanceChannelName(), QIODevice::ReadWrite);
    if (socket.state() == QLocalSocket::ConnectingState)
        socket.waitForConnected(purchaseReplyTimeoutMs);
    if (socket.state() != QLocalSocket::ConnectedState) {
        qDebug() << "VEMOFlashPlayer: the main program does not run:" << socket.errorString();
        return;
    }
    sendSingleInstanceRequest(socket, BuyFlashCourse, purchaseReplyTimeoutMs);
    QCoreApplication::quit();
}

bool VEMOFlashPlayer::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The show event comes before the player's window is mapped.
        if (onX11())
            QTimer::singleShot(0, this, &VEMOFlashPlayer::placeFloatingBars);
        else
            placeFloatingBars();
        break;
    case QEvent::Hide:
    case QEvent::Close:
        hideFloatingBars();
        break;
    default:
        break;
    }
    return DropShadowWindow::event(e);
}

void VEMOFlashPlayer::mousePressEvent(QMouseEvent *event)
{
    DropShadowWindow::mousePressEvent(event);
}

void VEMOFlashPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseReleaseEvent(event);
}

void VEMOFlashPlayer::mouseMoveEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseMoveEvent(event);
    // The player can be dragged by its title bar also while full screen; only maximised stops it.
    if (isDragging() && isFullScreen() && !isMaximized()) {
        const QScreen *s = screen();
        move(WindowGeometry::dragTarget(pos(), event->pos(), m_pressPos, s ? s->availableGeometry() : QRect()));
    }
}

void VEMOFlashPlayer::resizeEvent(QResizeEvent *event)
{
    DropShadowWindow::resizeEvent(event);
    m_titleBar->setGeometry(0, 0, width(), titleBarHeight);
    m_titleBar->show();
    m_titleBar->raise();
    if (m_flashWindow)
        m_flashWindow->setGeometry(0, titleBarHeight, width(), height() - titleBarHeight);
    placeLoadingSign();
    updateFullScreenButton();
    placeFloatingBars();
}

void VEMOFlashPlayer::updateFullScreenButton()
{
    m_fullScreenButton->setStyleSheet(buttonStyle(isFullScreen() ? "btn_restore" : "btn_max"));
}

void VEMOFlashPlayer::closeEvent(QCloseEvent *event)
{
    DropShadowWindow::closeEvent(event);
    if (m_control)
        m_control->enableSound(false);
}

void VEMOFlashPlayer::showEvent(QShowEvent *event)
{
    DropShadowWindow::showEvent(event);
}

void VEMOFlashPlayer::hideEvent(QHideEvent *event)
{
    DropShadowWindow::hideEvent(event);
}

void VEMOFlashPlayer::changeEvent(QEvent *event)
{
    DropShadowWindow::changeEvent(event);
    // Full screen on a screen of the window's own size brings no resize: the picture follows
    // the state itself.
    if (event->type() == QEvent::WindowStateChange)
        updateFullScreenButton();
}
