// The bridge object: property writes, the slots' effects and signals, the page scripts.
#include "configini.h"
#include "pageresultcode.h"
#include "coursefolders.h"
#include "qconnect.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QtTest>

// Receives what the bridge opens in the system's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Filled by open() in order of arrival. The catcher belongs to the test object and outlives a
    // data row, so blankNetAddress() clears this list before it calls the bridge.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by its name at run time. The compiler does not check the
    // name, so a rename here must also be made where the handlers are set.
    void open(const QUrl &url) { urls.append(url); }
};

// QtTest runs the private slots in the order they are declared and calls init() and cleanup()
// around each test function and each data row. The bridge works on process-wide globals and on
// paths relative to the working directory, so init() resets both and a row never depends on what
// the row before it left behind.
class TestQConnect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void interfaceOrder();
    void propertyWriteSignalsOnChangeOnly();
    void slotsEmitTheirSignals_data();
    void slotsEmitTheirSignals();
    void userLoginInfo_data();
    void userLoginInfo();
    void downloadAndCancel_data();
    void downloadAndCancel();
    void closeWindowRemovesTheDownload();
    void flashStatusReadsTheSettings();
    void skipVersion();
    void pageScript_data();
    void pageScript();
    void sendMsgDirectRunsOnlyItsCodes();
    void blankNetAddress_data();
    void blankNetAddress();
    void boundToAPageOutsideThePlatform();

private:
    // Made by init() and deleted by cleanup(). It is a pointer because the folder is removed when
    // the object is destroyed, and that has to happen once per row.
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
    UrlCatcher m_catcher;
};

// Gives the row an empty working directory and clean globals. Tests that expect no settings file,
// such as skipVersion(), rely on this fresh start.
void TestQConnect::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkpath(QStringLiteral("work/Course"));
    // Removing a folder also takes its parents that are left empty: keep the course folder.
    QFile keep(QStringLiteral("work/Course/keep.txt"));
    // Opening for writing is enough to create the file. It stays empty and is closed when the
    // function returns.
    keep.open(QIODevice::WriteOnly);
    // These globals live as long as the process. A path left here would make a later cancel or
    // close act on the folder of an earlier row.
    g_strCurFtpPath.clear();
    g_bDownloadCancel = false;
    g_iFtpFileCount = 0;
    g_listSoftwareVersion.clear();
    uLoginInfo = struLoginInfo();
}

void TestQConnect::cleanup()
{
    // Leave the temporary folder before it is deleted: Windows, for one, does not remove a
    // directory that is some process's current one.
    QDir::setCurrent(m_previous);
    delete m_dir;
}

// Pages call the names as they are; the order is the one pages were written against.
void TestQConnect::interfaceOrder()
{
    // The static meta object describes the class, so the interface can be read without creating a
    // bridge.
    const QMetaObject &mo = QConnect::staticMetaObject;
    QStringList signalNames, slotNames;
    // Starting at methodOffset() skips what QObject itself brings, such as destroyed() and
    // deleteLater(). The meta object keeps signals and slots in the order they are declared, so
    // moving a declaration in the class shows up here as a changed index.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(m.name());
        else if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public)
            slotNames << QString::fromLatin1(m.name());
    }
    // A method with a default argument is listed once more in its shorter form, so adding a
    // default value changes these counts as well.
    QCOMPARE(signalNames.size(), 30);
    QCOMPARE(signalNames.first(), QStringLiteral("contentChanged"));
    QCOMPARE(signalNames.at(12), QStringLiteral("downloadFileResult"));
    // The spelling is part of the interface: a page that connects by this name would find nothing
    // after a rename.
    QCOMPARE(signalNames.at(26), QStringLiteral("widnwosTitleDbClickedSignal"));
    QCOMPARE(signalNames.at(28), QStringLiteral("teachHouTaiSignal"));
    // The back office's way back, after what pages were written against.
    QCOMPARE(signalNames.last(), QStringLiteral("backToMainPageSignal"));
    QCOMPARE(slotNames.size(), 26);
    QCOMPARE(slotNames.first(), QStringLiteral("sendMsgDirect"));
    QCOMPARE(slotNames.last(), QStringLiteral("existUserLogin"));
    // Subtracting the offset leaves out the inherited objectName.
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 10);
}

void TestQConnect::propertyWriteSignalsOnChangeOnly()
{
    QConnect bridge;
    QSignalSpy spy(&bridge, &QConnect::downloadFileResult);
    // setProperty() reaches the property's write function by name. An undeclared name would only
    // create a dynamic property and emit nothing, so the count below also proves that the name is
    // declared.
    bridge.setProperty("strDownloadResult", QStringLiteral("downloadSucceed_3"));
    bridge.setProperty("strDownloadResult", QStringLiteral("downloadSucceed_3"));
    // The second write carries the same text and must stay silent: two writes, one signal. The
    // changed text further down brings the count to 2.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("downloadSucceed_3"));
    bridge.setProperty("strDownloadResult", QStringLiteral("downloadSucceed_4"));
    QCOMPARE(spy.count(), 2);

    QSignalSpy version(&bridge, &QConnect::jsonVersionInfoResult);
    const QJsonObject object{{QStringLiteral("iUpdate"), 1}};
    bridge.setProperty("jsonSoftVersionResult", object);
    // JSON objects compare by content, so writing an equal object counts as no change.
    bridge.setProperty("jsonSoftVersionResult", object);
    QCOMPARE(version.count(), 1);
    QCOMPARE(bridge.jsonSoftVersionResult(), object);
}

void TestQConnect::slotsEmitTheirSignals_data()
{
    // Both columns hold full signatures with argument types, because the meta object looks methods
    // up by signature and not by bare name.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("signal");
    // The slot takes a text but its signal has no parameter, so this row checks the emission
    // alone.
    QTest::newRow("showMsgBox") << "showMsgBox(QString)" << "uDiskConnectToJs()";
    QTest::newRow("versionInfo") << "versionInfo()" << "versionInfoSignal()";
    QTest::newRow("internetInfo") << "internetInfo()" << "internetInfoSignal()";
    QTest::newRow("teachHouTai") << "teachHouTai()" << "teachHouTaiSignal()";
    QTest::newRow("showWindowMin") << "showWindowMin()" << "showWindowMinSignal()";
    QTest::newRow("showWindowMax") << "showWindowMax()" << "showWindowMaxSignal()";
    QTest::newRow("autoLogin") << "autoLogin()" << "autoLoginSignal()";
    QTest::newRow("updateSoftware") << "updateSoftware(QString)" << "updateSoftwareSignal(QString)";
    QTest::newRow("updateFlashStatus") << "updateFlashStatus(QString)" << "updateFlashStatusSignal(QString)";
    QTest::newRow("pageLoadFinish") << "pageLoadFinish()" << "pageLoadFinishSignal()";
    QTest::newRow("windowsTitleClicked") << "windowsTitleClicked()" << "windowsTitleClickedSignal()";
    QTest::newRow("windowsTitleMove") << "windowsTitleMove()" << "windowsTitleMoveSignal()";
    QTest::newRow("WindowsTitleRelease") << "WindowsTitleRelease()" << "WindowsTitleReleaseSignal()";
    QTest::newRow("windowsTitleDbClicked") << "windowsTitleDbClicked()" << "widnwosTitleDbClickedSignal()";
    QTest::newRow("downloadFile") << "downloadFile(QString)" << "downloadFileSignal(QString)";
    QTest::newRow("closeWindow") << "closeWindow()" << "closeWindowSignal()";
    QTest::newRow("flashStatus") << "flashStatus()" << "flashStatusSignal()";
}

void TestQConnect::slotsEmitTheirSignals()
{
    QFETCH(QString, slot);
    QFETCH(QString, signal);
    QConnect bridge;
    const QMetaObject &mo = QConnect::staticMetaObject;
    // An unknown signature gives index -1 and thus an invalid method. The check below then fails
    // the row, so a typo in the table cannot pass unnoticed.
    const QMetaMethod s = mo.method(mo.indexOfSignal(QMetaObject::normalizedSignature(qPrintable(signal))));
    QVERIFY(s.isValid());
    QSignalSpy spy(&bridge, s);
    const QMetaMethod m = mo.method(mo.indexOfSlot(QMetaObject::normalizedSignature(qPrintable(slot))));
    QVERIFY(m.isValid());
    // The argument count decides how the slot is invoked. A direct connection runs it before
    // invoke() returns, so the spy can be read without an event loop.
    if (m.parameterCount() == 1)
        QVERIFY(m.invoke(&bridge, Qt::DirectConnection, Q_ARG(QString, QStringLiteral("1"))));
    else
        QVERIFY(m.invoke(&bridge, Qt::DirectConnection));
    QCOMPARE(spy.count(), 1);
    // Where the signal has a parameter, the "1" given to the slot must arrive unchanged.
    if (s.parameterCount() == 1)
        QCOMPARE(spy.first().first().toString(), QStringLiteral("1"));
}

void TestQConnect::userLoginInfo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("loginId");
    QTest::newRow("login answer") << R"({"UserID":"1001","UserName":"王芳","LoginID":"wangfang"})" << "1001" << "wangfang";
    QTest::newRow("not JSON: an empty p4") << "not json" << "" << "";
    // A JSON number is not converted to text: 1001 and 7 both read as empty strings.
    QTest::newRow("numbers are no texts") << R"({"UserID":1001,"LoginID":7})" << "" << "";
}

// The sign-in goes to the settings file (p4), never into the log.
void TestQConnect::userLoginInfo()
{
    QFETCH(QString, text);
    QFETCH(QString, userId);
    QFETCH(QString, loginId);
    // An old value is stored first, so the rows that expect an empty p4 prove that it was
    // overwritten and not merely absent.
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), QStringLiteral("earlier")));
    QConnect bridge;
    bridge.userLoginInfo(text);
    QCOMPARE(uLoginInfo.strUserID, userId);
    QCOMPARE(uLoginInfo.strLoginID, loginId);
    QCOMPARE(ConfigIni::read(QStringLiteral("p4")), loginId);
    QDir logs(QStringLiteral("system_log"));
    // Without a log folder the list is empty and the loop has nothing to check.
    for (const QString &name : logs.entryList(QDir::Files)) {
        QFile log(logs.filePath(name));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray content = log.readAll();
        QVERIFY2(!content.contains("wangfang"), content.constData());
    }
}

void TestQConnect::downloadAndCancel_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");   // g_strCurFtpPath afterwards
    QTest::newRow("course folder") << "/work/Course/c1101a/" << "/work/Course/c1101a/";
    // The path climbs out of the working directory. It is still passed on with the signal but
    // never stored, so a later cancel has no folder to remove.
    QTest::newRow("outside the course folder") << "/../../victim/" << "";
}

void TestQConnect::downloadAndCancel()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QConnect bridge;
    // Both globals start with values that downloadFile() has to change; otherwise the checks for 0
    // and false would prove nothing.
    g_iFtpFileCount = 7;
    g_bDownloadCancel = true;
    QSignalSpy spy(&bridge, &QConnect::downloadFileSignal);
    bridge.downloadFile(path);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), path);   // the window decides what to do with it
    QCOMPARE(g_strCurFtpPath, stored);
    QCOMPARE(g_iFtpFileCount, 0);
    QVERIFY(!g_bDownloadCancel);

    // The download began to fill the folder.
    QVERIFY(QDir().mkpath(QStringLiteral("work/Course/c1101a/sub")));
    // The mark tells a folder with a partial download from one that nothing was fetched into.
    // Without it a cancel leaves the folder alone, as closeWindowRemovesTheDownload() shows.
    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c1101a")), true);
    bridge.downloadFileCancel();
    QVERIFY(g_bDownloadCancel);
    // In the first row stored is not empty, so the folder must be gone. In the second row no path
    // was stored, so the same marked folder must survive the cancel.
    QCOMPARE(QFileInfo::exists(QStringLiteral("work/Course/c1101a")), stored.isEmpty());
    QCOMPARE(g_strCurFtpPath, stored);   // not cleared
}

void TestQConnect::closeWindowRemovesTheDownload()
{
    QConnect bridge;
    // Counts closeWindow() alone: it is called twice here, and the two existUserLogin() calls must
    // not add to the 2 expected at the end.
    QSignalSpy spy(&bridge, &QConnect::closeWindowSignal);
    QVERIFY(QDir().mkpath(QStringLiteral("work/Course/c1101a")));
    bridge.closeWindow();   // no download in hand
    QVERIFY(QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    // This one call sets the path for all later steps. Neither a cancel nor existUserLogin()
    // clears it, so the folder made again further down is found without a second downloadFile().
    bridge.downloadFile(QStringLiteral("/work/Course/c1101a/"));
    bridge.existUserLogin();   // the same as a cancel: nothing was fetched into it, so it stays
    QVERIFY(QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c1101a")), true);
    bridge.existUserLogin();
    QVERIFY(!QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    QVERIFY(QDir().mkpath(QStringLiteral("work/Course/c1101a")));
    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c1101a")), true);
    bridge.closeWindow();
    QVERIFY(!QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    QCOMPARE(spy.count(), 2);
}

void TestQConnect::flashStatusReadsTheSettings()
{
    QConnect bridge;
    // Both globals begin with values other than the expected ones, so 0 and 22 can only come from
    // the call.
    g_iFlashStatus = 5;
    g_iLocalVersion = 0;
    bridge.flashStatus();
    QCOMPARE(g_iFlashStatus, 0);   // no file: "0"
    QCOMPARE(g_iLocalVersion, 22);
    QVERIFY(ConfigIni::write(QStringLiteral("p3"), QStringLiteral("1")));
    // The same bridge is asked again after the file changed, which shows that the setting is read
    // on each call and not kept from the first.
    bridge.flashStatus();
    QCOMPARE(g_iFlashStatus, 1);
}

void TestQConnect::skipVersion()
{
    QConnect bridge;
    bridge.updateBanBenHuNue();   // no version answer: nothing to skip
    // With an empty list the call must not even create the settings file.
    QVERIFY(!QFile::exists(ConfigIni::filePath()));
    struSoftwareVersion v;
    // The number 23 is stored as the text "23" under p5.
    v.version_num = 23;
    g_listSoftwareVersion = {v};
    bridge.updateBanBenHuNue();
    QCOMPARE(ConfigIni::read(QStringLiteral("p5")), QStringLiteral("23"));
}

void TestQConnect::pageScript_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::newRow("online") << int(PageCheckInternet) << "1" << "checkInternet(1)";
    QTest::newRow("offline") << int(PageCheckInternet) << "0" << "checkInternet(0)";
    // Text that is no number becomes a quoted string. Put in bare, it would close the call and add
    // a second statement, alert(1.
    QTest::newRow("state that is no number") << int(PageCheckInternet) << "0);alert(1" << "checkInternet(\"0);alert(1\")";
    // The script takes no argument, so the "0" is dropped.
    QTest::newRow("timer") << int(PageTimerMsg) << "0" << "timerMsg()";
    QTest::newRow("load disk") << int(PageLoadDisk) << "" << "loadDisk()";
    // Unlike the state above, a code made of digits is still quoted, so the page receives a
    // string.
    QTest::newRow("city code") << int(PageCityCode) << "110105" << "CityFn(\"110105\")";
    // The quotes inside the text are escaped. The input 1");x(" therefore stays one string
    // argument and does not end the call early.
    QTest::newRow("city code with a quote") << int(PageCityCode) << "1\");x(\"" << "CityFn(\"1\\\");x(\\\"\")";
    QTest::newRow("version: a property") << int(PageVersionInfo) << "" << "";
    // An empty script means there is nothing to run in the page.
    QTest::newRow("unknown code") << 5008 << "" << "";
}

void TestQConnect::pageScript()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, script);
    QCOMPARE(QConnect::pageScript(code, text), script);
}

void TestQConnect::sendMsgDirectRunsOnlyItsCodes()
{
    QStringList scripts;
    // The observer is static and shared by all bridges. It receives the script text, so the test
    // needs no loaded page to see what would run.
    QConnect::setScriptObserver([&](QWebEnginePage *, const QString &script) { scripts << script; });
    QWebEnginePage page;
    QConnect bridge;
    // Nine codes go in and four scripts come out, in the order of the calls. The other codes must
    // run nothing.
    for (int code : {5000, 5001, 5002, 5003, 5005, 5006, 5007, 5009, 5010})
        bridge.sendMsgDirect(&page, code, QStringLiteral("1"));
    bridge.sendMsgDirect(nullptr, PageTimerMsg, QString());   // no page: nothing
    // The observer holds a reference to the local list, so it has to be removed before this
    // function returns.
    QConnect::setScriptObserver({});
    QCOMPARE(scripts, (QStringList{QStringLiteral("checkInternet(1)"), QStringLiteral("timerMsg()"),
                                   QStringLiteral("loadDisk()"), QStringLiteral("CityFn(\"1\")")}));
}

void TestQConnect::blankNetAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");   // "" for nothing opened
    // The text comes without a scheme, and http is put in front.
    QTest::newRow("host and path") << "www.example.com/help" << "http://www.example.com/help";
    QTest::newRow("host and port") << "127.0.0.1:8080/a?b=1" << "http://127.0.0.1:8080/a?b=1";
    QTest::newRow("empty") << "" << "";
    // With the scheme in front, the part where a host belongs is empty.
    QTest::newRow("no host") << "/etc/passwd" << "";
    QTest::newRow("user info") << "user:pw@host.example/" << "";
    QTest::newRow("blank in host") << "bad host/" << "";
}

void TestQConnect::blankNetAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    m_catcher.urls.clear();
    // The handlers replace the system's browser for both schemes, so running the test opens no
    // window.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_catcher, "open");
    QConnect bridge;
    bridge.blankNetAddress(text);
    // Unset before the checks: a failed check returns at once and would leave the handlers in
    // place for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    if (opened.isEmpty()) {
        QVERIFY(m_catcher.urls.isEmpty());
    } else {
        QCOMPARE(m_catcher.urls.size(), 1);
        QCOMPARE(m_catcher.urls.first().toString(), opened);
    }
}

// A bridge that serves a page acts only while the page shows the platform.
void TestQConnect::boundToAPageOutsideThePlatform()
{
    QWebEnginePage page;   // about:blank: no platform page
    QConnect bridge;
    // Binding the page is what makes the slots check it. The other tests never call setPage(), and
    // there the slots act without a page.
    bridge.setPage(&page);
    QSignalSpy spy(&bridge, &QConnect::downloadFileSignal);
    // downloadAndCancel() shows this same path being accepted, so the refusal here comes from the
    // page and not from the path.
    bridge.downloadFile(QStringLiteral("/work/Course/c1101a/"));
    bridge.userLoginInfo(QStringLiteral(R"({"LoginID":"x"})"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(g_strCurFtpPath.isEmpty());
    // The missing settings file shows that the sign-in was dropped before p4 was written.
    QVERIFY(!QFile::exists(ConfigIni::filePath()));
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has an effect only if it is set
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestQConnect test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qconnect.moc"
