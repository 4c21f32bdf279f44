// The main web page: the router of page result codes, the disk courses for the page, the
// bridge set-up and the delayed start-page load.
#include "cmainwebpagedialog.h"
#include "coursecodecatalogue.h"
#include "dialogrunner.h"
#include "pageresultcode.h"
#include "qconnect.h"
#include "servicesettings.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

// Feeds result codes and calls to CMainWebPageDialog and reads the outcome from the bridge's
// properties and signals, the page's load signals and the scripts run in the page. One observer,
// set in initTestCase(), appends those scripts to m_scripts for the whole run, so a test that
// compares the list clears it first. The tests also share the shell's globals and the environment
// variable of the start page: a test that depends on one of them sets it before building its page,
// and the variable is removed again at the end.
class TestMainWebPageDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void router_data();
    void router();
    void versionObjectOfTheRouter_data();
    void versionObjectOfTheRouter();
    void timerMessageOnlyThroughItsCall();
    void diskCoursesForThePage();
    void newBridgeOnEverySetUp();
    void startPageLoadsAfterEachCall();
    void invalidStartPage();

private:
    QTemporaryDir m_dir;
    QStringList m_scripts;
};

void TestMainWebPageDialog::initTestCase()
{
    // Anything opened by a relative path from here on lands in the temporary folder, not where the
    // test was started.
    QDir::setCurrent(m_dir.path());
    QConnect::setScriptObserver([this](QWebEnginePage *, const QString &script) { m_scripts << script; });
}

void TestMainWebPageDialog::cleanupTestCase()
{
    // The observer captures this object, which goes away when main() returns, so it is taken out
    // while the object still lives.
    QConnect::setScriptObserver({});
    DialogRunner::setRunner({});
}

void TestMainWebPageDialog::router_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("property");   // the property set, "" for none
    QTest::addColumn<QString>("script");     // the page function run, "" for none

    QTest::newRow("5000 download result") << 5000 << "downloadSucceed_3" << "strDownloadResult" << "";
    // The text goes into the call bare here, whereas 5010 wraps it in quotes: 0 gives
    // checkInternet(0), 110105 gives CityFn("110105").
    QTest::newRow("5001 online state") << 5001 << "0" << "" << "checkInternet(0)";
    QTest::newRow("5005 Flash status") << 5005 << "1" << "strFlashStatus" << "";
    QTest::newRow("5006 disks") << 5006 << "" << "" << "loadDisk()";
    QTest::newRow("5007 sign-in") << 5007 << "wangfang,," << "strAutoLoginResult" << "";
    QTest::newRow("5008 nothing") << 5008 << "x" << "" << "";
    QTest::newRow("5009 progress") << 5009 << "66" << "strFinishFileCount" << "";
    QTest::newRow("5010 city code") << 5010 << "110105" << "" << "CityFn(\"110105\")";
    QTest::newRow("other code") << 4999 << "x" << "" << "";
}

void TestMainWebPageDialog::router()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, property);
    QFETCH(QString, script);
    CMainWebPageDialog page;
    QConnect *bridge = page.connectObject();
    // Cleared after the page is built, so that only scripts run by sendToPage() are compared.
    m_scripts.clear();
    page.sendToPage(text, code);
    // The whole list is read for each row, so text that lands in the wrong property fails too. For
    // 5009 with "66", strFinishFileCount has to be "66" and the other four empty; a row without a
    // property expects five empty ones.
    static const char *const properties[] = {"strDownloadResult", "strFinishFileCount", "strFlashStatus",
                                             "strAutoLoginResult", "strCourseData"};
    for (const char *name : properties) {
        const QString value = bridge->property(name).toString();
        QCOMPARE(value, QLatin1String(name) == property ? text : QString());
    }
    QCOMPARE(m_scripts, script.isEmpty() ? QStringList() : QStringList{script});
}

// 5002 builds the version object from the last answer.
void TestMainWebPageDialog::versionObjectOfTheRouter_data()
{
    QTest::addColumn<int>("server");   // 0 for no answer
    QTest::addColumn<int>("skip");
    QTest::addColumn<QByteArray>("object");
    // The local version is 22 in each row. 23 is newer, so iUpdate is 1, and with nothing skipped
    // iNotice is 1 too; skipping 23 in the next row silences the notice but leaves iUpdate at 1.
    QTest::newRow("newer, nothing skipped") << 23 << 0 << QByteArray(R"({"iNotice":1,"iUpdate":1,"versionString":"V2.3.0.2"})");
    QTest::newRow("newer, skipped") << 23 << 23 << QByteArray(R"({"iNotice":0,"iUpdate":1,"versionString":"V2.3.0.2"})");
    QTest::newRow("the same version") << 22 << 0 << QByteArray(R"({"iNotice":0,"iUpdate":0,"versionString":"V2.3.0.2"})");
    QTest::newRow("no answer: no update") << 0 << 0 << QByteArray(R"({"iNotice":0,"iUpdate":0,"versionString":"V2.3.0.2"})");
}

void TestMainWebPageDialog::versionObjectOfTheRouter()
{
    QFETCH(int, server);
    QFETCH(int, skip);
    QFETCH(QByteArray, object);
    // The list is global and keeps the entry of the row before; without this, "no answer" would
    // still find version 22.
    g_listSoftwareVersion.clear();
    if (server) {
        struSoftwareVersion v;
        v.version_num = server;
        g_listSoftwareVersion.append(v);
    }
    g_iLocalVersion = 22;
    g_iSkipVersion = skip;
    CMainWebPageDialog page;
    QSignalSpy spy(page.connectObject(), &QConnect::jsonVersionInfoResult);
    page.sendToPage(QString(), PageVersionInfo);
    // No event loop runs between the call and this check, so the signal has to come from within
    // sendToPage().
    QCOMPARE(spy.count(), 1);
    // QJsonObject keeps its keys sorted, so the compact text can be compared as a whole with the
    // expected one.
    QCOMPARE(QJsonDocument(page.connectObject()->jsonSoftVersionResult()).toJson(QJsonDocument::Compact), object);
}

// The router takes PageTimerMsg without running a script; the page function runs once, through
// sendTimerMsg().
void TestMainWebPageDialog::timerMessageOnlyThroughItsCall()
{
    CMainWebPageDialog page;
    m_scripts.clear();
    page.sendToPage(QStringLiteral("0"), PageTimerMsg);
    QVERIFY(m_scripts.isEmpty());
    page.sendTimerMsg();
    QCOMPARE(m_scripts, QStringList{QStringLiteral("timerMsg()")});
}

void TestMainWebPageDialog::diskCoursesForThePage()
{
    g_listDiskCourse.clear();
    QCOMPARE(QJsonDocument::fromJson(CMainWebPageDialog::diskCoursesJson().toUtf8()).array().size(), 0);

    // Set before the codes are parsed; the same folder has to come back as strDir of the entry
    // below.
    g_strDiskDir = QStringLiteral("/media/teacher/DISK/");
    parseCourseCode(QStringLiteral("3204a"));   // English, grade four, first term, deluxe edition
    parseCourseCode(QStringLiteral("6201a"));   // a series title has no edition end
    CMainWebPageDialog page;
    QSignalSpy spy(page.connectObject(), &QConnect::strCourseDataChanged);
    page.uDiskCourseToJsSlot();
    // One signal for the whole list, not one for each course.
    QCOMPARE(spy.count(), 1);
    const QString text = page.connectObject()->strCourseData();
    QVERIFY(text.contains(QLatin1Char('\n')));   // the writer's indented form
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    QCOMPARE(array.size(), 2);
    const QJsonObject english = array.at(0).toObject();
    // keys() comes sorted, so this fixes the complete set: an added, dropped or renamed key fails.
    QCOMPARE(english.keys(), (QStringList{"strBanBen", "strCourseName", "strCourseNameFrom", "strDir", "strExeName",
                                          "strKeMu", "strNianJi", "strXueQi"}));
    QCOMPARE(english.value(QStringLiteral("strCourseName")).toString(), QStringLiteral("英语四年级上册"));
    QCOMPARE(english.value(QStringLiteral("strBanBen")).toString(), QStringLiteral("精装版"));
    QCOMPARE(english.value(QStringLiteral("strDir")).toString(), QStringLiteral("/media/teacher/DISK/"));
    QCOMPARE(array.at(1).toObject().value(QStringLiteral("strCourseName")).toString(), QStringLiteral("国学启蒙第一辑"));
    g_listDiskCourse.clear();
}

void TestMainWebPageDialog::newBridgeOnEverySetUp()
{
    // The spy looks up the signal's argument types when it is built, and can keep the pointer only
    // if its type is registered by then.
    qRegisterMetaType<QConnect *>();
    CMainWebPageDialog page;
    QSignalSpy spy(&page, &CMainWebPageDialog::bridgeCreated);
    // The constructor has already set up this first bridge, before the spy could count it.
    // QPointer turns null once the object is destroyed, which the wait at the end relies on.
    QPointer<QConnect> first = page.connectObject();
    page.setupWebChannel();
    QCOMPARE(spy.count(), 1);
    QVERIFY(page.connectObject() != first.data());
    QCOMPARE(spy.first().first().value<QConnect *>(), page.connectObject());
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 60000);   // the earlier one is let go
}

void TestMainWebPageDialog::startPageLoadsAfterEachCall()
{
    // No start.html is ever written: the spy counts loadFinished without looking at its result, so
    // a failed load counts as well.
    const QString start = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("start.html"))).toString();
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", start.toUtf8());
    // The settings take up the variable on reload(), hence the order: variable, reload, page.
    ServiceSettings::instance().reload();
    CMainWebPageDialog page;
    auto *stack = page.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_2"));
    QSignalSpy loads(page.webPage(), &QWebEnginePage::loadStarted);
    QSignalSpy finished(page.webPage(), &QWebEnginePage::loadFinished);
    page.waitForXpRender(QString());
    QCOMPARE(loads.count(), 0);   // half a second later
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // Called only after the first load has ended, so that the two loads are counted apart.
    page.waitForXpRender(QString());   // every call loads the page once more
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
    QCOMPARE(loads.count(), 2);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_1"));
    QCOMPARE(page.lastUrl(), start);
    qunsetenv("VEMO_PLATFORM_WEBSHELL_HOME");
    ServiceSettings::instance().reload();
}

void TestMainWebPageDialog::invalidStartPage()
{
    // A host name holds no blank and a port ends at 65535, so QUrl cannot take this as valid.
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", "http://exa mple.com:99999/");
    ServiceSettings::instance().reload();
    QStringList boxes;
    // Being handed the dialog and answering 0, the runner spares the test a message box that waits
    // for a click.
    DialogRunner::setRunner([&](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        return 0;
    });
    CMainWebPageDialog page;
    QSignalSpy loads(page.webPage(), &QWebEnginePage::loadStarted);
    page.renderWebviewOnXp();
    // Taken out before the first check: a failing QCOMPARE leaves the function, and the runner
    // refers to the local list.
    DialogRunner::setRunner({});
    QCOMPARE(boxes, QStringList{QStringLiteral("Information|Url is invalid!")});
    QCOMPARE(loads.count(), 0);
    qunsetenv("VEMO_PLATFORM_WEBSHELL_HOME");
    ServiceSettings::instance().reload();
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has to be set before the
    // application object exists. QTEST_MAIN builds that object itself, hence a main() of its own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWebPageDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwebpagedialog.moc"
