/*
 * Builds the installer window from its form and turns clicks into form changes or script
 * callbacks. The constructor looks the controls up by name and connects every button to notify,
 * which acts on the object name alone. Each close request ends in closeEvent, where the index of
 * the page stack decides between closing, refusing and asking. Each move recentres the wizard form
 * whose handle the script has given. The setters that load a picture return false and keep the old
 * look when it cannot be read.
 */
#include "setupwindowa.h"
#include "ui_setupwindowa.h"

#include "pixelwork.h"
#include "wndshadow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QWindow>

namespace {

// Shared by the painted band and the drag test in mousePressEvent, so that the blue area is also
// the area that drags.
constexpr int kTitleBarHeight = 40;

// Gives null when the form has no child with both this name and this type, so a control renamed or
// retyped in the form must be changed here and, if it is clickable, in notify too.
template<typename T>
T *control(QWidget *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

} // namespace

SetupWindowA::SetupWindowA(const QString &skinFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
    , ui(new Ui::SetupWindowA)
    , m_skinFolder(skinFolder)
{
    // The form stands in for the skin file.
    ui->setupUi(this);
    // An accepted close also deletes the object, so a pointer kept outside must notice that; the
    // library's g_window is a QPointer for this reason.
    setAttribute(Qt::WA_DeleteOnClose);
    // The gradient below is computed once from the height and relies on the size staying fixed.
    setFixedSize(size());

    m_pMainContainer = control<QWidget>(this, "MainContainer");
    m_pWindowTitleLabel = control<QLabel>(this, "WindowTitleLabel");
    m_pWindowIconLabel = control<QLabel>(this, "WindowIconLabel");
    m_pCloseWindowButton = control<QPushButton>(this, "CloseWindowButton");
    m_pMainTabLayout = control<QStackedWidget>(this, "MainTabLayout");
    m_pSelectVersionLabel = control<QLabel>(this, "SelectVersionLabel");
    m_pSchoolVersionOption = control<QRadioButton>(this, "SchoolVersionOption");
    m_pPersonalVersionOption = control<QRadioButton>(this, "PersonalVersionOption");
    m_pInstallLocationEdit = control<QLineEdit>(this, "InstallLocationEdit");
    m_pBrowseInstallLocationButton = control<QPushButton>(this, "BrowseInstallLocationButton");
    m_pDoInstallButton = control<QPushButton>(this, "DoInstallButton");
    m_pAgreeLicenseOption = control<QCheckBox>(this, "AgreeLicenseOption");
    m_pAgreeLicenseButton = control<QPushButton>(this, "AgreeLicenseButton");
    m_pLicenseLinkButton = control<QPushButton>(this, "LicenseLinkButton");
    m_pInstallProgressBar = control<QProgressBar>(this, "InstallProgressBar");
    m_pInstallProgressLabel = control<QLabel>(this, "InstallProgressLabel");
    m_pFinishInstallButton = control<QPushButton>(this, "FinishInstallButton");
    m_pInstallFinishedHintLabel = control<QLabel>(this, "InstallFinishedHintLabel");

    // The look without pictures of the script: a blue title band over a white page.
    QLinearGradient band(0, 0, 0, height());
    const qreal edge = qreal(kTitleBarHeight) / height();
    band.setColorAt(0, QColor(0x00, 0x99, 0xFF));
    band.setColorAt(edge, QColor(0x00, 0x99, 0xFF));
    // The tiny step makes a hard edge: at height 400 blue ends at 0.1 and white starts at 0.1001.
    // With the same position for both, this stop would replace the blue one and the band would
    // fade to white from the top.
    band.setColorAt(edge + 0.0001, QColor(0xFF, 0xFF, 0xFF));
    band.setColorAt(1, QColor(0xF4, 0xF9, 0xFF));
    QPalette containerPalette = m_pMainContainer->palette();
    containerPalette.setBrush(QPalette::Window, QBrush(band));
    m_pMainContainer->setPalette(containerPalette);
    m_pMainContainer->setAutoFillBackground(true);
    setTitleTextColor(0xFFFFFFFF);

    // Every clickable control reports its clicks by name.
    const QList<QAbstractButton *> buttons = {m_pCloseWindowButton, m_pSchoolVersionOption, m_pPersonalVersionOption,
                                              m_pBrowseInstallLocationButton, m_pDoInstallButton, m_pAgreeLicenseOption,
                                              m_pAgreeLicenseButton, m_pLicenseLinkButton, m_pFinishInstallButton};
    for (QAbstractButton *button : buttons) {
        // The clicked signal comes from real clicks, not from setChecked, so changes made by code
        // do not pass through notify.
        connect(button, &QAbstractButton::clicked, this, [this, button]() { notify(button->objectName()); });
    }

    // The shadow: 4 pixels round the window, corners of 12 in the picture, no hole.
    m_shadow = new WndShadow;
    m_shadow->create(this);
    m_shadow->setPosition(0, 0);
    m_shadow->setSize(4);
    if (!m_shadow->setImage(skinPath(QStringLiteral("WindowShadow.png")), QMargins(12, 12, 12, 12)))
        tell(nullptr, tr("Create window shadow failed!"), tr("Error"));
}

SetupWindowA::~SetupWindowA()
{
    // Frees only the struct of pointers; the controls are children of the window and go with it.
    delete ui;
}

QString SetupWindowA::skinPath(const QString &image) const
{
    // Without this test an empty name would give the skin folder itself. The null path makes the
    // picture loaders fail, and the setters then return false.
    if (image.isEmpty())
        return QString();
    if (QFileInfo(image).isAbsolute())
        return image;
    return QDir(m_skinFolder).filePath(image);
}

void SetupWindowA::setCallback(Callback which, SetupCallback callback)
{
    // CallbackCount is the size of the array, not a slot. A null callback is stored as well and
    // switches that report off.
    if (which >= 0 && which < CallbackCount)
        m_callbacks[which] = callback;
}

void SetupWindowA::call(Callback which)
{
    if (m_callbacks[which])
        m_callbacks[which]();
}

void SetupWindowA::setWizardFormHandle(SetupWindowHandle handle)
{
    m_wizardForm = handle;
    // Drops the window cached for the previous handle; otherwise centreWizardForm would go on
    // moving the old one. The new form is placed at the next move of this window.
    m_foreignWizard.clear();
}

void SetupWindowA::notify(const QString &name)
{
    if (name == QLatin1String("CloseWindowButton") || name == QLatin1String("FinishInstallButton")) {
        // Only a request: closeEvent may still refuse it.
        close();
    } else if (name == QLatin1String("DoInstallButton")) {
        call(DoInstall);
    } else if (name == QLatin1String("LicenseLinkButton")) {
        call(OpenLicenseLink);
    } else if (name == QLatin1String("BrowseInstallLocationButton")) {
        call(BrowseInstallLocation);
    } else if (name == QLatin1String("AgreeLicenseButton")) {
        // setChecked sends no clicked signal, so the AgreeLicenseOption branch does not run and
        // the install button has to be updated here.
        m_pAgreeLicenseOption->setChecked(!m_pAgreeLicenseOption->isChecked());
        m_pDoInstallButton->setEnabled(m_pAgreeLicenseOption->isChecked());
    } else if (name == QLatin1String("AgreeLicenseOption")) {
        // The click has set the option's new state already.
        m_pDoInstallButton->setEnabled(m_pAgreeLicenseOption->isChecked());
    }
}

void SetupWindowA::setCurrentPage(int page)
{
    // A page outside the stack is ignored, and the close rules go on using the current one.
    if (page >= 0 && page < m_pMainTabLayout->count())
        m_pMainTabLayout->setCurrentIndex(page);
}

int SetupWindowA::currentPage() const
{
    return m_pMainTabLayout->currentIndex();
}

void SetupWindowA::setInstallProgress(int done, int total)
{
    // The maximum goes first because the bar ignores a value outside its range: going from 100 to
    // 500 with 300 done, the value would be dropped if set before the new maximum.
    m_pInstallProgressBar->setMaximum(qMax(total, 0));
    m_pInstallProgressBar->setValue(done);
    // In single precision, cut toward zero: 1 of 3 is 33.
    int percent = 0;
    // Avoids dividing by zero; the label then shows 0%.
    if (total > 0)
        percent = int(float(done) / float(total) * 100.0f);
    m_pInstallProgressLabel->setText(tr("正在安装: %1%").arg(percent));
}

int SetupWindowA::selectedComponent() const
{
    // With neither option checked the answer is 0, the same as for the first option.
    return m_pPersonalVersionOption->isChecked() && !m_pSchoolVersionOption->isChecked() ? 1 : 0;
}

void SetupWindowA::setSelectedComponent(int component)
{
    // Any other number leaves the choice as it is.
    if (component == 0)
        m_pSchoolVersionOption->setChecked(true);
    else if (component == 1)
        m_pPersonalVersionOption->setChecked(true);
}

void SetupWindowA::setTitle(const QString &text)
{
    m_pWindowTitleLabel->setText(text);
    setWindowTitle(text);
}

QString SetupWindowA::installLocation() const
{
    return m_pInstallLocationEdit->text();
}

void SetupWindowA::setInstallLocation(const QString &text)
{
    m_pInstallLocationEdit->setText(text);
}

bool SetupWindowA::setBackgroundImage(const QString &image)
{
    const QImage picture(skinPath(image));
    if (picture.isNull())
        return false;
    // Scaled, and made ready for a pixmap, where Qt does not split the work.
    const QImage shown = PixelWork::forPixmap(PixelWork::smoothScaled(picture, m_pMainContainer->size()));
    QPalette palette = m_pMainContainer->palette();
    // A brush repeats its picture instead of stretching it, which is why the picture is first
    // brought to the container's size. It takes the place of the gradient.
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(shown)));
    m_pMainContainer->setPalette(palette);
    return true;
}

void SetupWindowA::setTitleTextColor(SetupColor color)
{
    // Text is drawn in the colour's red, green and blue; its alpha byte is not used.
    QPalette palette = m_pWindowTitleLabel->palette();
    // For example, 0x80FF8000 gives an opaque 255, 128, 0.
    palette.setColor(QPalette::WindowText, QColor(qRed(color), qGreen(color), qBlue(color)));
    m_pWindowTitleLabel->setPalette(palette);
}

bool SetupWindowA::setCloseButtonImage(const QString &image)
{
    const QPixmap picture(skinPath(image));
    if (picture.isNull())
        return false;
    m_pCloseWindowButton->setText(QString());
    m_pCloseWindowButton->setIcon(QIcon(picture));
    // The icon may fill the whole button, but Qt does not enlarge a smaller picture.
    m_pCloseWindowButton->setIconSize(m_pCloseWindowButton->size());
    return true;
}

bool SetupWindowA::setIconImage(const QString &image)
{
    const QPixmap picture(skinPath(image));
    if (picture.isNull())
        return false;
    m_pWindowIconLabel->setPixmap(picture);
    return true;
}

bool SetupWindowA::setTaskBarIcon(const QString &iconFile)
{
    // The name is used as given, without skinPath, so a relative one is resolved against the
    // current directory.
    const QPixmap picture(iconFile);
    if (picture.isNull())
        return false;
    setWindowIcon(QIcon(picture));
    return true;
}

void SetupWindowA::setEditionButtonsVisible(bool visible)
{
    // Hiding does not change what is checked, so selectedComponent still reports the choice.
    m_pSchoolVersionOption->setVisible(visible);
    m_pPersonalVersionOption->setVisible(visible);
    m_pSelectVersionLabel->setVisible(visible);
}

void SetupWindowA::showCentred()
{
    // Shown first, so that the native window exists and its screen and frame can be read below.
    show();
    activateWindow();
    setFocus();
    QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // In a work area of 1920 by 1040 at 0, 0, a frame of 600 by 400 goes to 660, 320. The area's
    // own corner is added for screens that do not start at 0.
    move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
    raise();
}

bool SetupWindowA::owns(const QWidget *window) const
{
    if (!window)
        return false;
    // The shadow is compared by pointer, so the answer does not depend on what its parent is.
    if (window == this || window == m_shadow)
        return true;
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

void SetupWindowA::closeEvent(QCloseEvent *event)
{
    switch (currentPage()) {
    case 2:
        // The callback runs before the close is accepted, while the window still exists, so the
        // script can still read the install location from it.
        call(FinishInstall);
        event->accept();
        break;
    case 1:
        tell(this, tr("正在安装中,无法退出,请等待安装完成!"), tr("信息"));
        event->ignore();
        break;
    default:
        if (ask(tr("软件还未安装完成,确定要退出安装吗?"), tr("确认信息"))) {
            call(QuitInstall);
            event->accept();
        } else {
            event->ignore();
        }
        break;
    }
}

void SetupWindowA::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    centreWizardForm();
}

void SetupWindowA::centreWizardForm()
{
    if (!m_wizardForm)
        return;
    const QRect frame = frameGeometry();
    // Centres on the outer frame: a form 500 wide over a frame 600 wide at 100 starts at 150. A
    // wider form hangs over equally on both sides: 700 wide starts at 50.
    auto place = [&frame](const QRect &form) {
        return QPoint(frame.left() + (frame.width() - form.width()) / 2,
                      frame.top() + (frame.height() - form.height()) / 2);
    };
    // A window of this program, or one of another that the window system lets us move.
    if (QWidget *form = QWidget::find(WId(m_wizardForm))) {
        // The handle may be that of a child widget; what has to move is its top-level window.
        QWidget *window = form->window();
        window->move(place(window->frameGeometry()));
        window->raise();
        return;
    }
    if (!m_foreignWizard) {
        // Each call makes a new QWindow object, so the result is kept for later moves. Null means
        // the platform cannot wrap this window, and nothing is moved.
        m_foreignWizard = QWindow::fromWinId(WId(m_wizardForm));
        if (!m_foreignWizard)
            return;
    }
    m_foreignWizard->setFramePosition(place(m_foreignWizard->frameGeometry()));
    m_foreignWizard->raise();
}

void SetupWindowA::mousePressEvent(QMouseEvent *event)
{
    // The title band drags the frameless window.
    if (event->button() == Qt::LeftButton && event->pos().y() < kTitleBarHeight) {
        m_dragging = true;
        // The distance from the frame's corner to the cursor stays the same during a drag: pressed
        // at 510, 220 with the frame at 500, 200 it is 10, 20, and a cursor at 600, 300 puts the
        // frame at 590, 280.
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void SetupWindowA::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked too, so a release that went elsewhere does not leave the window
    // stuck to the cursor.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void SetupWindowA::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void SetupWindowA::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi writes the form's own texts back, so the title and location set at run
        // time are saved before it and restored after it.
        const QString title = m_pWindowTitleLabel->text();
        const QString location = m_pInstallLocationEdit->text();
        ui->retranslateUi(this);
        m_pWindowTitleLabel->setText(title);
        m_pInstallLocationEdit->setText(location);
    }
    QWidget::changeEvent(event);
}

bool SetupWindowA::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(tr("是"));
    box.button(QMessageBox::No)->setText(tr("否"));
    // Compares the button's identity, not its text, so translated captions do not matter. Escape
    // counts as No.
    return box.exec() == QMessageBox::Yes;
}

// Static, with the owner passed in, so that the constructor can show a box without one. It returns
// only once the box is dismissed.
void SetupWindowA::tell(QWidget *owner, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(tr("确定"));
    box.exec();
}
