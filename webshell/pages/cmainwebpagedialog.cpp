/*
 * Hosts the shell's web view and carries the shell's messages to the page in it. The constructor
 * stacks an offline notice over the view and installs a bridge object on a web channel;
 * renderWebviewOnXp later brings the view forward and loads the start address. Results travel two
 * ways: as properties set on the bridge, or as direct calls through sendMsgDirect. Both use the
 * current m_pConnect, so setupWebChannel must have run first, which the constructor sees to. Disk
 * courses and version data come from globals that are read at the moment of sending.
 */
#include "cmainwebpagedialog.h"
#include "ui_cmainwebpagedialog.h"

#include "bridgegate.h"
#include "cmethodjiexi.h"
#include "coursecodecatalogue.h"
#include "dialogrunner.h"
#include "pageresultcode.h"
#include "qconnect.h"
#include "versioncheck.h"
#include "webshellglobals.h"
#include "webshellstartpage.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Every catalogue title of a subject course ends with "·" and a three-character edition name,
// which the page does not show; a series title has no such end and stays whole.
QString pageTitle(const QString &title)
{
    // The size test keeps the index from going negative. "Maths·abc" has 9 characters, so index 5
    // is the dot and left(5) gives "Maths".
    if (title.size() >= 4 && title.at(title.size() - 4) == QChar(0x00B7))
        return title.left(title.size() - 4);
    return title;
}

} // namespace

CMainWebPageDialog::CMainWebPageDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CMainWebPageDialog)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // This setting holds for the whole process, not just for this dialog's view.
    QNetworkProxyFactory::setUseSystemConfiguration(false);

    m_pWebLayout = new QHBoxLayout(ui->frame_webview);
    m_pWebLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; adding it to the layout hands it to frame_webview, which then owns
    // it.
    m_pWebView = new QWebEngineView;
    m_pWebLayout->addWidget(m_pWebView);
    // The default page belongs to the view, so this guarded pointer turns null once the view is
    // deleted.
    m_pWebPage = m_pWebView->page();
    // A local document must not read the user's other files.
    m_pWebPage->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);

    // Until the platform's start page is loaded (offline, or a platform that does not answer)
    // the teacher reads why nothing else shows.
    auto *offline = new QLabel(ui->page_2);
    offline->setObjectName(QStringLiteral("label_offline"));
    offline->setAlignment(Qt::AlignCenter);
    offline->setWordWrap(true);
    offline->setStyleSheet(QStringLiteral("QLabel#label_offline { color: #333333; font-size: 18px; }"));
    offline->setText(tr("暂时无法连接教学平台，请检查网络。\n网络恢复后将自动打开平台页面。"));
    // The page draws the window's title bar: without it the frameless window needs a way out.
    auto *quit = new QPushButton(tr("退出软件"), ui->page_2);
    quit->setObjectName(QStringLiteral("pushButton_offlineQuit"));
    quit->setFixedSize(120, 36);
    quit->setCursor(Qt::PointingHandCursor);
    quit->setStyleSheet(QStringLiteral("QPushButton#pushButton_offlineQuit { background: #2f6fd6; color: white; border: none;"
                                       " border-radius: 4px; font-size: 14px; }"));
    // window() is the top-level window around this dialog, so the button closes the whole shell
    // window when the dialog is stacked in it.
    connect(quit, &QPushButton::clicked, this, [this] { window()->close(); });
    auto *offlineLayout = new QVBoxLayout(ui->page_2);
    offlineLayout->setContentsMargins(0, 0, 0, 0);
    offlineLayout->setSpacing(24);
    offlineLayout->addStretch();
    offlineLayout->addWidget(offline);
    offlineLayout->addWidget(quit, 0, Qt::AlignHCenter);
    offlineLayout->addStretch();
    ui->page_2->setStyleSheet(QStringLiteral("#page_2 { background: #f3f6fb; }"));

    ui->stackedWidget->setCurrentWidget(ui->page_2);
    // Needs m_pWebPage, so it comes after the view is made. The bridgeCreated signal of this first
    // call fires before any outside listener can connect; the first bridge is reached through
    // connectObject().
    setupWebChannel();
}

CMainWebPageDialog::~CMainWebPageDialog()
{
    // The bridge has no parent and must be deleted by hand, whereas the channel is a child of the
    // dialog and goes with it.
    delete m_pConnect;
    delete ui;
}

void CMainWebPageDialog::setupWebChannel()
{
    // The old pair is remembered and let go only after the page has its new channel, so the page
    // is not left on a deleted one in between.
    QConnect *previous = m_pConnect;
    QWebChannel *previousChannel = m_pChannel;
    m_pConnect = new QConnect;
    m_pConnect->setPage(m_pWebPage);
    m_pChannel = new QWebChannel(this);
    m_pChannel->registerObject(QStringLiteral("QConnect"), m_pConnect);
    if (m_pWebPage)
        BridgeGate::of(m_pWebPage)->setChannel(m_pChannel);
    // The page no longer reaches the earlier bridge; it goes once its current call is over.
    if (previous)
        previous->deleteLater();
    if (previousChannel)
        previousChannel->deleteLater();
    emit bridgeCreated(m_pConnect);
}

// Codes without a case are dropped silently. For the property codes the bridge keeps the last
// text, which the download code reads back to choose a result text that differs from it.
void CMainWebPageDialog::sendToPage(const QString &text, const int &iType)
{
    switch (iType) {
    case PageDownloadResult:
        qDebug() << "result-=-=-:" << text;
        m_pConnect->setProperty("strDownloadResult", text);
        break;
    case PageFlashStatus:
        m_pConnect->setProperty("strFlashStatus", text);
        break;
    case PageAutoLogin:
        CMethodJieXi::writeSystemLog(now() + QStringLiteral(" autoLoginSlot7"));
        m_pConnect->setProperty("strAutoLoginResult", text);
        break;
    case PageFinishFileCount:
        m_pConnect->setProperty("strFinishFileCount", text);
        break;
    case PageCheckInternet:
        m_pConnect->sendMsgDirect(m_pWebPage, iType, text);
        break;
    case PageLoadDisk:
        qDebug() << "loadDisk:-----";
        CMethodJieXi::writeSystemLog(QStringLiteral("loadDisk:"));
        m_pConnect->sendMsgDirect(m_pWebPage, iType, text);
        break;
    case PageCityCode:
        CMethodJieXi::writeSystemLog(now() + QStringLiteral(" citycode1"));
        m_pConnect->sendMsgDirect(m_pWebPage, iType, text);
        break;
    // Works from a copy of the global list and ignores the text argument. The server number, 0 for
    // an empty list, serves only the log line, where digits are joined, not added: version 12 with
    // skip 0 is logged as "12022".
    case PageVersionInfo: {
        const QList<struSoftwareVersion> list = g_listSoftwareVersion;
        const int server = list.isEmpty() ? 0 : list.first().version_num;
        const QJsonObject object = VersionCheck::versionObject(list, g_iLocalVersion, g_iSkipVersion);
        CMethodJieXi::writeSystemLog(QString::number(server) + QString::number(g_iSkipVersion) + QString::number(22));
        const QByteArray compact = QJsonDocument(object).toJson(QJsonDocument::Compact);
        // The parse back is a check for the log only; whatever it finds, the bridge gets the
        // object itself and not this text.
        if (!QJsonDocument::fromJson(compact).isObject())
            qDebug() << "===> please check the string " << compact;
        CMethodJieXi::writeSystemLog(QStringLiteral("jsonObject:") + QString::fromUtf8(compact));
        m_pConnect->setProperty("jsonSoftVersionResult", object);
        break;
    }
    default:
        break;
    }
}

void CMainWebPageDialog::sendTimerMsg()
{
    m_pConnect->sendMsgDirect(m_pWebPage, PageTimerMsg, QStringLiteral("0"));
}

// The pointer is cleared at once, so a second call returns early, while the view itself lives
// until control is back in the event loop. Until then m_pWebPage still points to its page.
void CMainWebPageDialog::releaseWebView()
{
    if (!m_pWebView)
        return;
    m_pWebView->deleteLater();
    m_pWebView = nullptr;
}

QString CMainWebPageDialog::diskCoursesJson()
{
    // QVariantMap sorts by key, so the order of the inserts does not decide the order of the
    // members. Only strCourseName loses its edition ending; strCourseNameFrom goes out unchanged.
    // Without courses the result is an empty array.
    QVariantList list;
    for (const struDiskCourse &course : g_listDiskCourse) {
        QVariantMap map;
        map.insert(QStringLiteral("strDir"), course.strDir);
        map.insert(QStringLiteral("strExeName"), course.strExeName);
        map.insert(QStringLiteral("strCourseNameFrom"), course.strCourseNameFrom);
        map.insert(QStringLiteral("strCourseName"), pageTitle(course.strCourseName));
        map.insert(QStringLiteral("strKeMu"), course.strKeMu);
        map.insert(QStringLiteral("strNianJi"), course.strNianJi);
        map.insert(QStringLiteral("strXueQi"), course.strXueQi);
        map.insert(QStringLiteral("strBanBen"), course.strBanBen);
        list.append(map);
    }
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Indented));
}

// Sends whatever g_listDiskCourse holds now, so the list must be filled before this slot runs.
void CMainWebPageDialog::uDiskCourseToJsSlot()
{
    qDebug() << "strCourseName:" << g_strDiskCourseTitle << "----:" << g_listDiskCourse.size();
    const QString text = diskCoursesJson();
    qDebug() << "strJsonInfo:" << text;
    m_pConnect->setProperty("strCourseData", text);
}

// Puts the load off by half a second. The argument is not used: the address is asked for when the
// timer fires. Each call makes its own timer, so two calls lead to two loads.
void CMainWebPageDialog::waitForXpRender(QString strUrl)
{
    Q_UNUSED(strUrl)
    auto *timer = new QTimer;
    // The timer has no parent. It is deleted by the slot it fires, or with the dialog if that goes
    // first.
    timer->setInterval(500);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &CMainWebPageDialog::renderWebviewOnXp);
    connect(this, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start();
}

void CMainWebPageDialog::renderWebviewOnXp()
{
    // sender() is null when the slot is called directly, and then there is no timer to delete.
    if (QObject *timer = sender())
        timer->deleteLater();
    ui->stackedWidget->setCurrentWidget(ui->page_1);
    // Kept in the member so that lastUrl() can report the address last tried, including one
    // refused below.
    m_strUrl = WebShellStartPage::address();
    qDebug() << " renderWebviewOnXp " << m_strUrl;
    const QUrl url(m_strUrl);
    if (url.isValid() && !m_strUrl.isEmpty()) {
        if (m_pWebPage)
            m_pWebPage->load(url);
        // Also taken when the page is already gone after releaseWebView: nothing loads and no
        // message appears, since the address itself was valid.
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("Information"), tr("Url is invalid!"), QMessageBox::Yes, this);
    DialogRunner::exec(&box);
}
