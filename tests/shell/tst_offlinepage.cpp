/*
 * Runs the offline page from disk in a real browser view and checks what it shows and what it
 * sends back. The fixture sets a course list and an offline flag as object properties, then loads
 * a copy of the page. After that the tests push new state in by script, read the DOM back through
 * one synchronous helper, and watch the bridge signal for the way out. All tests share the one
 * loaded page, so they depend on their order: the first needs the fixture's two courses, which the
 * later ones replace.
 */
#include "browserlibrary.h"
#include "browserwindow.h"
#include "vemocefviewa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>
#include <memory>

// The shipped offline page in a real browser view: it lists what the program gives it and
// plays a course through the bridge.
class TestOfflinePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsCoursesOfTheObject();
    void followsCourseListAndOnlineState();
    void playsCourseThroughBridge();

private:
    QVariant evaluate(const QString &script);
    static QJsonObject course(const QString &name, int type, const QString &path);

    // Removes the folder when the test object is destroyed at the end of main, so the copied page
    // outlives all the tests.
    QTemporaryDir m_dir;
    QWidget *m_host = nullptr;
    VEMOCefViewA *m_view = nullptr;
};

// Builds one course entry. The type decides which path key exists: 0 gives exe_file_path, any
// other value swf_file_path, never both.
QJsonObject TestOfflinePage::course(const QString &name, int type, const QString &path)
{
    QJsonObject o;
    o.insert(QStringLiteral("full_name"), name);
    o.insert(QStringLiteral("course_type"), type);
    o.insert(type == 0 ? QStringLiteral("exe_file_path") : QStringLiteral("swf_file_path"), path);
    o.insert(QStringLiteral("subject"), QStringLiteral("语文"));
    return o;
}

// Makes the asynchronous runJavaScript look synchronous by spinning the event loop until the
// callback has run. An invalid QVariant comes back if there is no browser yet or no answer within
// 3 seconds, so toInt() then reads 0 and toString() an empty string.
QVariant TestOfflinePage::evaluate(const QString &script)
{
    BrowserWindow *browser = m_view->cefWindowHandle();
    if (!browser)
        return QVariant();
    // Shared with the callback, because a late answer may arrive after this function has timed out
    // and returned; a captured local would be gone by then.
    auto reply = std::make_shared<QPair<bool, QVariant>>(false, QVariant());
    browser->page()->runJavaScript(script, [reply](const QVariant &value) {
        reply->first = true;
        reply->second = value;
    });
    QElapsedTimer timer;
    timer.start();
    while (!reply->first && timer.elapsed() < 3000)
        QTest::qWait(10);
    return reply->second;
}

void TestOfflinePage::initTestCase()
{
    // Laid out as beside the program, found relative to the current folder.
    QVERIFY(m_dir.isValid());
    // QFile::copy does not create folders, so the target folder has to exist first.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("offline_edition")));
    QVERIFY(QFile::copy(QStringLiteral(VEMO_SOURCE_DIR "/shell/offline_edition/index.html"),
                        m_dir.filePath(QStringLiteral("offline_edition/index.html"))));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(initCef());

    QJsonArray list;
    list.append(course(QStringLiteral("语文一年级上册*生字"), 0, QStringLiteral("/media/cd/yuwen.exe")));
    list.append(course(QStringLiteral("数学二年级"), 1, QStringLiteral("/opt/vemo/local_course/a/start.swf")));
    // Both properties are set before the view is built, so the page finds them when it loads.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"),
                                    QString::fromUtf8(QJsonDocument(list).toJson()));
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), false);

    m_host = new QWidget;
    m_host->resize(900, 600);
    m_view = new VEMOCefViewA(QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html")), m_host);
    m_view->resize(900, 600);
    m_host->show();
    // The browser window may appear some time after the widget is shown, and evaluate() has
    // nothing to ask until then.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->cefWindowHandle() != nullptr, 10000);
    // Checks scheme and load state in one string. A blank start document would give
    // "about:complete" and so is not mistaken for the loaded page.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("location.protocol + document.readyState")).toString(),
                              QStringLiteral("file:complete"), 30000);
}

void TestOfflinePage::cleanupTestCase()
{
    delete m_host;
    m_host = nullptr;
}

// One course of each type was set: type 0 belongs under diskCourses, type 1 under localCourses.
// Only the first check waits; once the list is there, the rest is read once.
void TestOfflinePage::listsCoursesOfTheObject()
{
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('#diskCourses .course').length")).toInt(),
                              1, 10000);
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#localCourses .course').length")).toInt(), 1);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#diskCourses .name').textContent")).toString(),
             QStringLiteral("语文一年级上册*生字"));
    QCOMPARE(evaluate(QStringLiteral("document.getElementById('state').textContent")).toString(), QStringLiteral("离线"));
}

void TestOfflinePage::followsCourseListAndOnlineState()
{
    // As the main window calls it: the JSON text bare between the parentheses.
    QJsonArray list;
    list.append(course(QStringLiteral("<b>标签</b> 'quoted'"), 1, QStringLiteral("/x/start.swf")));
    m_view->executeJavaScript(QStringLiteral("jsSetCourseList(%1)")
                                  .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // The fixture's list showed two courses, so a count of 1 means the new list replaced the old
    // one instead of being added to it.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('.course').length")).toInt(), 1, 10000);
    // Names are text, never markup.
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#localCourses .name').textContent")).toString(),
             QStringLiteral("<b>标签</b> 'quoted'"));
    // Had the name been inserted as HTML, its tag would have become a b element here.
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#localCourses b').length")).toInt(), 0);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#diskCourses .empty') !== null")).toBool(), true);

    // The page starts offline, so switching on and then off again proves both directions.
    m_view->executeJavaScript(QStringLiteral("jsSetIsOnline(true)"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.getElementById('state').textContent")).toString(),
                              QStringLiteral("在线"), 10000);
    m_view->executeJavaScript(QStringLiteral("jsSetIsOnline(false)"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.getElementById('state').textContent")).toString(),
                              QStringLiteral("离线"), 10000);
}

void TestOfflinePage::playsCourseThroughBridge()
{
    QJsonArray list;
    list.append(course(QStringLiteral("课程"), 1, QStringLiteral("/opt/vemo/local_course/k1/start.swf")));
    m_view->executeJavaScript(QStringLiteral("jsSetCourseList(%1)")
                                  .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('.course').length")).toInt(), 1, 10000);

    // The spy must exist before the click, or the signal could be missed.
    QSignalSpy calls(m_view, &VEMOCefViewA::callFunction);
    m_view->executeJavaScript(QStringLiteral("document.querySelector('.course button').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(calls.count(), 1, 10000);
    QCOMPARE(calls.first().at(0).toString(), QStringLiteral("cppPlayCourse"));
    // The bridge passes the arguments as a string list; the whole course travels as JSON text in
    // its single entry.
    const QStringList args = calls.first().at(1).toStringList();
    QCOMPARE(args.size(), 1);
    const QJsonObject played = QJsonDocument::fromJson(args.first().toUtf8()).object();
    QCOMPARE(played.value(QStringLiteral("course_type")).toInt(), 1);
    QCOMPARE(played.value(QStringLiteral("swf_file_path")).toString(), QStringLiteral("/opt/vemo/local_course/k1/start.swf"));
}

int main(int argc, char *argv[])
{
    // Comes before the QApplication, since Qt takes its high DPI attributes into account only when
    // they are set before that object is created.
    BrowserLibrary::enableHighDpiSupport();
    QApplication app(argc, argv);
    TestOfflinePage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_offlinepage.moc"
