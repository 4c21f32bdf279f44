/*
 * Carries requests from a page to the shell and answers back. A slot that brings a page's request
 * drops it unless callAllowed agrees; then it raises a signal or acts itself through globals, the
 * settings file or CourseFolders. Answers go out as property changes through assign, or as a
 * script that pageScript builds and sendMsgDirect runs. Slots that set globals for a request do so
 * before they emit, because a directly connected receiver runs inside the emit and may read them.
 */
#include "qconnect.h"

#include "bridgegate.h"
#include "cmethodjiexi.h"
#include "configini.h"
#include "coursefolders.h"
#include "jsliteral.h"
#include "pageresultcode.h"
#include "webshellglobals.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEnginePage>

namespace {

QConnect::ScriptObserver &scriptObserver()
{
    // One observer serves all bridges, since setScriptObserver is static.
    static QConnect::ScriptObserver observer;
    return observer;
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Assigns and tells the page only when the value changes.
template <typename T, typename Signal>
void assign(QConnect *bridge, T &member, const T &value, Signal signal)
{
    // Setting the same value twice reaches the page once. To report the same result again, the
    // property has to take another value in between.
    if (member == value)
        return;
    // Stored before the signal, so that a receiver reading the property finds the new value.
    member = value;
    emit(bridge->*signal)(value);
}

} // namespace

QConnect::QConnect() : QObject(nullptr) {}

void QConnect::setPage(QWebEnginePage *page)
{
    m_page = page;
    // Remembered apart from m_page, which turns null by itself when the page is destroyed. A
    // bridge that had a page then refuses calls instead of passing for one that was never bound.
    m_bound = page != nullptr;
}

bool QConnect::callAllowed() const
{
    // A bridge without a page answers all calls; with one, the address is looked up at each call,
    // so a navigation takes effect at once.
    if (!m_bound)
        return true;
    return m_page && BridgeGate::isAllowed(m_page->url());
}

void QConnect::setContent(const QString &value) { assign(this, m_content, value, &QConnect::contentChanged); }
void QConnect::setVarLocalCourse(const QVariant &value)
{
    assign(this, m_varLocalCourse, value, &QConnect::localCourseListChanged);
}
void QConnect::setJsonCourseData(const QJsonObject &value)
{
    assign(this, m_jsonCourseData, value, &QConnect::jsonCourseDataChanged);
}
void QConnect::setStrCourseData(const QString &value)
{
    assign(this, m_strCourseData, value, &QConnect::strCourseDataChanged);
}
void QConnect::setStrDownloadResult(const QString &value)
{
    assign(this, m_strDownloadResult, value, &QConnect::downloadFileResult);
}
void QConnect::setStrFinishFileCount(const QString &value)
{
    assign(this, m_strFinishFileCount, value, &QConnect::finishFileCountResult);
}
void QConnect::setStrInternetResult(const QString &value)
{
    assign(this, m_strInternetResult, value, &QConnect::checkInternetResult);
}
void QConnect::setJsonSoftVersionResult(const QJsonObject &value)
{
    assign(this, m_jsonSoftVersionResult, value, &QConnect::jsonVersionInfoResult);
}
void QConnect::setStrFlashStatus(const QString &value)
{
    assign(this, m_strFlashStatus, value, &QConnect::strFlashStatusResult);
}
void QConnect::setStrAutoLoginResult(const QString &value)
{
    assign(this, m_strAutoLoginResult, value, &QConnect::autoLoginResult);
}

void QConnect::setScriptObserver(const ScriptObserver &observer)
{
    scriptObserver() = observer;
}

// Builds the call as text and leaves running it to sendMsgDirect. Codes that stand for a property,
// such as PageDownloadResult, fall to the default and give an empty script.
QString QConnect::pageScript(int iType, const QString &text)
{
    switch (iType) {
    case PageCheckInternet: {
        // The shell passes "0" or "1"; any other text reaches the page as a string, never as code.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}$"));
        // "1" gives checkInternet(1), whereas "on" gives checkInternet("on"). A number of ten
        // digits is quoted too, as the pattern ends at nine.
        const QString argument = number.match(text).hasMatch() ? text : JsLiteral::quote(text, QLatin1Char('"'));
        return QStringLiteral("checkInternet(%1)").arg(argument);
    }
    case PageTimerMsg:
        return QStringLiteral("timerMsg()");
    case PageLoadDisk:
        return QStringLiteral("loadDisk()");
    case PageCityCode:
        return QStringLiteral("CityFn(%1)").arg(JsLiteral::quote(text, QLatin1Char('"')));
    default:
        return QString();
    }
}

void QConnect::sendMsgDirect(QWebEnginePage *page, int iType, QString text)
{
    const QString script = pageScript(iType, text);
    // An empty script means the code has no page function, so nothing is logged, observed or run
    // for it.
    if (script.isEmpty() || !page)
        return;
    if (iType == PageLoadDisk)
        CMethodJieXi::writeSystemLog(QStringLiteral("loadDisk:---"));
    if (iType == PageCityCode)
        qDebug() << "text:" << text;
    if (scriptObserver())
        scriptObserver()(page, script);
    page->runJavaScript(script);
}

// The text plays no part; the call does no more than log and raise uDiskConnectToJs.
void QConnect::showMsgBox(QString text)
{
    Q_UNUSED(text)
    if (!callAllowed())
        return;
    qDebug() << "dddddddd";
    CMethodJieXi::writeSystemLog(QStringLiteral("dddddd"));
    emit uDiskConnectToJs();
}

void QConnect::playCourse(QString strFileDir, QString strFileName, QString strCourseNum)
{
    if (!callAllowed())
        return;
    // The signal has no room for the course number, so it travels in this global and must be set
    // before the emit.
    g_strCourseNum = strCourseNum;
    qDebug() << "playCourse:";
    emit playFlashConnectFromJs(strFileDir, strFileName);
}

void QConnect::versionInfo()
{
    if (!callAllowed())
        return;
    CMethodJieXi::writeSystemLog(QStringLiteral("versionInfo:"));
    emit versionInfoSignal();
}

void QConnect::internetInfo()
{
    if (callAllowed())
        emit internetInfoSignal();
}

void QConnect::teachHouTai()
{
    if (!callAllowed())
        return;
    qDebug() << "teachHoutai";
    emit teachHouTaiSignal();
}

void QConnect::backToMainPage()
{
    if (callAllowed())
        emit backToMainPageSignal();
}

void QConnect::showWindowMin()
{
    if (callAllowed())
        emit showWindowMinSignal();
}

void QConnect::showWindowMax()
{
    if (callAllowed())
        emit showWindowMaxSignal();
}

void QConnect::closeWindow()
{
    if (!callAllowed())
        return;
    // Done before the signal, while the shell is still running. It touches only a course whose
    // download had begun and not finished.
    CourseFolders::removeFolderOfDownload();
    emit closeWindowSignal();
}

void QConnect::autoLogin()
{
    if (callAllowed())
        emit autoLoginSignal();
}

// Prepares the shared download state and then hands the request on. When the path names no folder
// inside the course folder, g_strCurFtpPath is left empty, which turns a later
// removeFolderOfDownload into a no-op; the signal still carries the path as the page gave it.
void QConnect::downloadFile(QString strFtpPath)
{
    if (!callAllowed())
        return;
    qDebug() << "strFtpPath:" << strFtpPath;
    g_iFtpFileCount = 0;
    // Only a course folder inside the local course folder is ever removed for this download.
    g_strCurFtpPath = CourseFolders::localFolderOf(strFtpPath).isEmpty() ? QString() : strFtpPath;
    // Clears a cancel left from an earlier download before the new one is announced.
    g_bDownloadCancel = false;
    emit downloadFileSignal(strFtpPath);
}

void QConnect::downloadFileCancel()
{
    if (!callAllowed())
        return;
    qDebug() << "downloadFileCancel:";
    // The flag is raised before the folder is removed. g_strCurFtpPath keeps its value, yet a
    // second cancel does no harm: once the folder and its mark are gone, isIncomplete is false.
    g_bDownloadCancel = true;
    g_iFtpFileCount = 0;
    CourseFolders::removeFolderOfDownload();
}

void QConnect::userLoginInfo(QString userLoginInfo)
{
    if (!callAllowed())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(userLoginInfo.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qDebug() << "===> please check the string (not JSON)";
    // Text that is not a JSON object gives an empty object here, so all three fields become "" and
    // "" is also what is written under "p4".
    const QJsonObject object = document.object();
    // toString does not convert: {"UserID": 12} gives "", only {"UserID": "12"} gives "12".
    uLoginInfo.strUserID = object.value(QStringLiteral("UserID")).toString();
    uLoginInfo.strUserName = object.value(QStringLiteral("UserName")).toString();
    uLoginInfo.strLoginID = object.value(QStringLiteral("LoginID")).toString();
    // The LoginID signs the teacher in again: it goes to the settings file, never to a log.
    qDebug() << "uLoginInfo.strUserID:" << uLoginInfo.strUserID;
    CMethodJieXi::writeSystemLog(QStringLiteral("userLoginInfo: strUserID:%1").arg(uLoginInfo.strUserID));
    ConfigIni::write(QStringLiteral("p4"), uLoginInfo.strLoginID);
}

void QConnect::updateSoftware(QString strUpdateSoftware)
{
    if (callAllowed())
        emit updateSoftwareSignal(strUpdateSoftware);
}

void QConnect::flashStatus()
{
    if (!callAllowed())
        return;
    // Both globals are filled before the signal, which has no arguments of its own.
    g_iLocalVersion = 22;
    g_iFlashStatus = ConfigIni::readNumber(QStringLiteral("p3"));
    emit flashStatusSignal();
}

void QConnect::updateFlashStatus(QString strFlashInfo)
{
    if (callAllowed())
        emit updateFlashStatusSignal(strFlashInfo);
}

void QConnect::updateBanBenHuNue()
{
    if (!callAllowed())
        return;
    // Without a version answer there is no version to skip.
    if (g_listSoftwareVersion.isEmpty())
        return;
    // Takes the first entry of the list, which the test above guarantees to exist; first() must
    // not be called on an empty list.
    ConfigIni::write(QStringLiteral("p5"), QString::number(g_listSoftwareVersion.first().version_num));
}

void QConnect::pageLoadFinish()
{
    if (!callAllowed())
        return;
    qDebug() << "pageLoadFinish:";
    CMethodJieXi::writeSystemLog(now() + QStringLiteral(" 34 pageLoadFinish"));
    emit pageLoadFinishSignal();
}

void QConnect::testTime()
{
    if (callAllowed())
        CMethodJieXi::writeSystemLog(now() + QStringLiteral(" 55 test"));
}

void QConnect::windowsTitleClicked()
{
    if (callAllowed())
        emit windowsTitleClickedSignal();
}

void QConnect::windowsTitleMove()
{
    if (callAllowed())
        emit windowsTitleMoveSignal();
}

void QConnect::WindowsTitleRelease()
{
    if (callAllowed())
        emit WindowsTitleReleaseSignal();
}

void QConnect::windowsTitleDbClicked()
{
    if (!callAllowed())
        return;
    qDebug() << "widnwosTitleDbClicked:";
    emit widnwosTitleDbClickedSignal();
}

void QConnect::blankNetAddress(QString strNetAddress)
{
    if (!callAllowed())
        return;
    const QString address = QStringLiteral("http://") + strNetAddress;
    qDebug() << "strTempNetAddress:" << address;
    // Only a web address with a host goes to the system's browser: no other scheme, no local file.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Strict parsing makes a malformed address invalid instead of repairing it. An address like
    // "name@host" is refused as well: the part before the "@" is user info, and the browser would
    // go to "host".
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !url.userInfo().isEmpty()) {
        qDebug() << "blankNetAddress: not a web address";
        return;
    }
    QDesktopServices::openUrl(url);
}

void QConnect::existUserLogin()
{
    // Needs no check of its own, because downloadFileCancel asks callAllowed itself.
    downloadFileCancel();
}
