/*
 * Plays Flash movies in one reusable frameless window. playMovie sizes the window, makes the
 * control and the button bar when there are none, loads the movie and connects FlashCall to
 * callBackFunctionThree, which answers the movie's requests or sends it the user type. closeEvent
 * stops the movie and drops control and bar, so the next playMovie builds new ones. m_bMaxSize
 * tells btnMaxClicked which of the two window sizes is in place.
 */
#include "cmainflashdialog.h"
#include "ui_cmainflashdialog.h"

#include "cmethodjiexi.h"
#include "configini.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "picturefile.h"
#include "pixelwork.h"
#include "qaxwidget.h"
#include "servicesettings.h"
#include "webshellglobals.h"
#include "webshellstartpage.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QException>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

const char kMinStyle[] = "QPushButton{border-image: url(:/flash/resource/image/flash/playMin.png);}"
                         "QPushButton:hover{border-image: url(:/flash/resource/image/flash/playMinEnter.png);}";
const char kMaxStyle[] = "QPushButton{border-image: url(:/flash/resource/image/flash/playMax.png);}"
                         "QPushButton:hover{border-image: url(:/flash/resource/image/flash/playMaxEnter.png);}";
const char kNormalStyle[] = "QPushButton{border-image: url(:/flash/resource/image/flash/playNormal.png);}"
                            "QPushButton:hover{border-image: url(:/flash/resource/image/flash/playNormalEnter.png);}";
const char kExitStyle[] = "QPushButton{border-image: url(:/flash/resource/image/flash/playExit.png);}"
                          "QPushButton:hover{border-image: url(:/flash/resource/image/flash/playExitEnter.png);}";

// The origins a movie may read from besides its own folder: the platform's.
// A movie reads its own course folder and the course file server only: never the web API or the
// start page, which share their host with it on a small installation.
QList<QUrl> movieBases()
{
    // StrictMode makes a malformed address invalid instead of repairing it. An invalid address or
    // one without a host gives an empty list.
    const QUrl files(ServiceSettings::instance().filesBase(), QUrl::StrictMode);
    if (files.isValid() && !files.host().isEmpty())
        return {files};
    return {};
}

} // namespace

CMainFlashDialog::CMainFlashDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CMainFlashDialog)
{
    ui->setupUi(this);
    // A file beside the program, read as any picture is: bounded, never a pipe.
    const QImage logo = PixelWork::forPixmap(
        PictureFile::read(QStringLiteral("../../Tamberlin_res/resource/image/main/logo.png"), QSize(256, 256)));
    // A logo that could not be read gives a null image and leaves the window icon as it was.
    if (!logo.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(logo)));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
}

CMainFlashDialog::~CMainFlashDialog()
{
    delete ui;
}

QSize CMainFlashDialog::restoreSize(const QSize &screen)
{
    // A 1366 x 768 screen gives 1338 x 691, from 1338.68 and 691.2 with the fractions dropped.
    if (screen.width() >= 1920)
        return QSize(1440, 900);
    return QSize(int(screen.width() * 0.98), int(screen.height() * 0.9));
}

QRect CMainFlashDialog::screenRect() const
{
    // Falls back to the primary screen; with no screen at all the result is an empty rectangle.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

void CMainFlashDialog::createButtonBar(int screenWidth)
{
    // A child of the dialog but not part of m_pMainLayout, so it floats over the movie instead of
    // taking room beside it.
    m_pButtonBar = new QWidget(this);
    m_pButtonBar->setAttribute(Qt::WA_TranslucentBackground);
    // 70 pixels wide and starting 110 from the right edge, the bar leaves 40 pixels free: on a
    // 1920 wide screen it spans 1810 to 1880. playMovie and btnMaxClicked repeat these numbers.
    m_pButtonBar->setGeometry(screenWidth - 110, 10, 70, 20);
    auto *layout = new QHBoxLayout(m_pButtonBar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto makeButton = [this, layout](const char *style, const char *name) {
        auto *button = new QPushButton(m_pButtonBar);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(23, 18);
        button->setStyleSheet(QLatin1String(style));
        layout->addWidget(button);
        return button;
    };
    QPushButton *min = makeButton(kMinStyle, "pushButton_min");
    m_pBtnMax = makeButton(kMaxStyle, "pushButton_max");
    QPushButton *exit = makeButton(kExitStyle, "pushButton_exit");
    connect(min, &QPushButton::clicked, this, &CMainFlashDialog::btnMinClicked);
    connect(m_pBtnMax, &QPushButton::clicked, this, &CMainFlashDialog::btnMaxClicked);
    connect(exit, &QPushButton::clicked, this, &CMainFlashDialog::btnCloseClicked);
    m_pButtonBar->show();
}

void CMainFlashDialog::playMovie(const QString &strUrl)
{
    int width = 0;
    // A minimised window keeps its geometry and size state; the new movie loads without bringing
    // it back up.
    if (isMinimized()) {
        qDebug() << "4444";
    } else {
        const QRect screen = screenRect();
        width = screen.width();
        setGeometry(0, 0, screen.width(), screen.height());
        if (m_pButtonBar) {
            m_pButtonBar->setGeometry(width - 110, 10, 70, 20);
            m_pBtnMax->setStyleSheet(QLatin1String(kMaxStyle));
        }
        m_bMaxSize = true;
    }
    // True for the first movie and again after a close, since closeEvent clears the pointer. The
    // allowed bases are set before a movie is loaded into the new control.
    if (!m_pAxWidget) {
        m_pAxWidget = new QAxWidget(this);
        m_pAxWidget->setAllowedBases(movieBases());
        createButtonBar(width);
    }
    m_pMainLayout->addWidget(m_pAxWidget);

    try {
        const bool bFlash = m_pAxWidget->setControl(QString::fromLatin1(QAxWidget::flashClassId));
        if (!bFlash) {
            g_messageBoxCode = MsgReloadFlashInstallExe;
            // The box has no parent, so it is deleted by hand once its modal loop is over. The
            // connection is made before the loop starts, because its signal comes while the loop
            // runs.
            auto *box = new FrmMessageBoxDialog(nullptr, FrmMessageBoxDialog::WebShellLook);
            box->setMessage(tr("Flash插件未找到，是否前往修复"), 2);
            connect(box, &FrmMessageBoxDialog::reloadFlashInstallExeSignal, this,
                    &CMainFlashDialog::reloadFlashInstallExeSlot);
            DialogRunner::exec(box);
            delete box;
            // Leaves before a movie is loaded or FlashCall connected. The control stays, and the
            // next playMovie tries setControl on it again.
            return;
        }
        m_pAxWidget->dynamicCall("LoadMovie(long,string)", 0, strUrl);
        m_pAxWidget->show();
        qDebug() << "bFlash=========:" << bFlash;
        CMethodJieXi::writeSystemLog(QStringLiteral("bFlash:%1").arg(int(bFlash)));
    } catch (const QException &) {
        qDebug() << "flash exception";
        CMethodJieXi::writeSystemLog(QStringLiteral("flash exception"));
    }
    // Control and bar share a parent, so the bar is put in front again after the control has been
    // shown.
    if (m_pButtonBar)
        m_pButtonBar->raise();
    // Sends the user type straight after loading; a movie that reports "Loading" later gets it
    // again from callBackFunctionThree.
    callFunctionFlashTwo();
    // One connection however many movies this control plays: each call is answered once.
    connect(m_pAxWidget, &QAxWidget::FlashCall, this, &CMainFlashDialog::callBackFunctionThree, Qt::UniqueConnection);
}

void CMainFlashDialog::callFunctionFlash(QString strMethod, QString strParame)
{
    // Both texts go into the XML unescaped, so they must hold no markup characters; the calls in
    // this class pass a set name and a number. The two-argument arg fills both places in one pass,
    // so a "%2" inside the method name would stay as it is.
    const QString request =
        QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments><string>%2</string></arguments></invoke>")
            .arg(strMethod, strParame);
    // Before the first movie and after a close there is no control, and the call is dropped
    // silently.
    if (m_pAxWidget)
        m_pAxWidget->dynamicCall("CallFunction(string)", request);
}

void CMainFlashDialog::callFunctionFlashTwo()
{
    qDebug() << "iPlayType2.0" << g_iUserType;
    callFunctionFlash(QStringLiteral("cSharpCallFlash"), QString::number(g_iUserType));
}

QString CMainFlashDialog::answerFor(const QString &request)
{
    // The test is case sensitive: "setSWFIsReady" holds "IsReady", not "isReady", so it passes by
    // here and reaches its own answer below.
    if (request.contains(QLatin1String("isReady")))
        return QStringLiteral("<true />");
    if (request.contains(QLatin1String("setSWFIsReady")))
        return QStringLiteral("<string>123</string>");
    return QString();
}

void CMainFlashDialog::callBackFunctionThree(QString strXml)
{
    qDebug() << "ddd:" << strXml;
    const QString answer = answerFor(strXml);
    // A request with an answer ends here. Only one without is tested for setStatus, flashClose and
    // Loading, in that order, and the first match wins.
    if (!answer.isEmpty()) {
        if (m_pAxWidget)
            m_pAxWidget->dynamicCall("SetReturnValue(string)", answer);
    } else if (strXml.contains(QLatin1String("setStatus"))) {
        qDebug() << "iPlayType3.0" << g_iUserType;
        callFunctionFlash(QStringLiteral("outputtttttt"), QString::number(g_iUserType));
    } else if (strXml.contains(QLatin1String("flashClose"))) {
        close();
    } else if (strXml.contains(QLatin1String("Loading"))) {
        callFunctionFlashTwo();
    }
}

void CMainFlashDialog::reloadFlashInstallExeSlot()
{
    const QUrl page(WebShellStartPage::flashPlayerPage());
    if (page.isValid() && !page.host().isEmpty())
        QDesktopServices::openUrl(page);
    // While offline, status 1 makes CMainWidgetDialog skip the movie file and go for the course's
    // launcher program. It is stored under "p3" too, where later reads of the status find it.
    if (g_strInternetState == QLatin1String("0")) {
        g_iFlashStatus = 1;
        ConfigIni::write(QStringLiteral("p3"), QStringLiteral("1"));
    }
}

void CMainFlashDialog::btnMaxClicked()
{
    const QRect screen = screenRect();
    if (m_bMaxSize) {
        m_bMaxSize = false;
        qDebug() << "2222";
        // On a 1920 x 1080 screen the restored window is 1440 x 900 at 240, 90.
        const QSize size = restoreSize(screen.size());
        setGeometry((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
                    size.height());
        if (m_pBtnMax)
            m_pBtnMax->setStyleSheet(QLatin1String(kNormalStyle));
        // In the smaller window the bar sits flush in the corner: a width of 1440 puts it at 1370.
        if (m_pButtonBar)
            m_pButtonBar->setGeometry(size.width() - 70, 0, 70, 20);
    } else {
        qDebug() << "111111111111";
        m_bMaxSize = true;
        setGeometry(0, 0, screen.width(), screen.height());
        if (m_pBtnMax)
            m_pBtnMax->setStyleSheet(QLatin1String(kMaxStyle));
        if (m_pButtonBar)
            m_pButtonBar->setGeometry(screen.width() - 110, 10, 70, 20);
    }
}

void CMainFlashDialog::btnMinClicked()
{
    qDebug() << "33333";
    setAttribute(Qt::WA_Mapped, true);
    showMinimized();
}

void CMainFlashDialog::btnCloseClicked()
{
    close();
}

void CMainFlashDialog::closeEvent(QCloseEvent *event)
{
    qDebug() << "close";
    if (m_pAxWidget) {
        m_pAxWidget->dynamicCall("Stop()");
        // A movie's flashClose request ends up here while the control is still emitting FlashCall,
        // so the control must outlive this call; an immediate delete would destroy the sender in
        // the middle of its signal.
        m_pAxWidget->deleteLater();
        m_pAxWidget = nullptr;
    }
    m_bMaxSize = true;
    if (m_pBtnMax)
        m_pBtnMax->setStyleSheet(QLatin1String(kMaxStyle));
    // The next movie gets a bar of its own.
    if (m_pButtonBar)
        m_pButtonBar->deleteLater();
    m_pButtonBar = nullptr;
    // m_pBtnMax is a plain pointer and would dangle once the bar takes its buttons along. Cleared
    // now, it makes the tests in btnMaxClicked hold.
    m_pBtnMax = nullptr;
    event->accept();
}

void CMainFlashDialog::showEvent(QShowEvent *event)
{
    qDebug() << "showEvent";
    setAttribute(Qt::WA_Mapped, true);
    QDialog::showEvent(event);
}

void CMainFlashDialog::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates state = windowState();
    qDebug() << "------:" << state;
    if (state == Qt::WindowNoState || state == Qt::WindowMinimized || state == Qt::WindowMaximized) {
        qDebug() << "status;;;;;;" << state;
        setAttribute(Qt::WA_Mapped, true);   // the movie keeps playing while minimised
    } else if (state == Qt::WindowFullScreen) {
        qDebug() << "fullrscrees";
        // The full size of this window is a geometry set by hand, so the window system's own
        // full-screen state is left at once. The change this causes comes back here as a normal
        // state.
        showNormal();
    }
    qDebug() << "666666" << "+++++:" << state;
    update();
    repaint();
    event->ignore();
}
