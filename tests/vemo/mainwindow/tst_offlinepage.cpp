/*
 * Drives the offline page in a single view that initTestCase opens and all tests share. Data
 * reaches the page in two ways: as object properties set on VEMOCefViewA and as jsSet calls run in
 * the page. What the page then shows is read back through evaluate(), and what it calls is caught
 * by a spy on callFunction. The page keeps its state from test to test, so the tests after the
 * first put in the lists they need, while the first relies on what was set before the view was
 * made.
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
    // The order matters: listsCoursesOfTheObject checks the list set in initTestCase, which the
    // test after it replaces.
    void initTestCase();
    void cleanupTestCase();
    void listsCoursesOfTheObject();
    void followsCourseListAndOnlineState();
    void playsCourseThroughBridge();
    void listsDownloadedPackages_data();
    void listsDownloadedPackages();
    void redrawsDownloadedPackagesWithCourseList();
    void playsDownloadedPackageAsSavedUser_data();
    void playsDownloadedPackageAsSavedUser();

private:
    QVariant evaluate(const QString &script);
    static QJsonObject course(const QString &name, int type, const QString &path);
    static QJsonObject package(const QString &userId, const QString &courseId, const QString &version);
    static QString json(const QJsonArray &list);

    QTemporaryDir m_dir;
    // Parent of m_view, which is therefore deleted along with it.
    QWidget *m_host = nullptr;
    VEMOCefViewA *m_view = nullptr;
};

// The type decides which key holds the path: 0 fills exe_file_path, any other value swf_file_path.
// The page shows type 0 under diskCourses and type 1 under localCourses.
QJsonObject TestOfflinePage::course(const QString &name, int type, const QString &path)
{
    QJsonObject o;
    o.insert(QStringLiteral("full_name"), name);
    o.insert(QStringLiteral("course_type"), type);
    o.insert(type == 0 ? QStringLiteral("exe_file_path") : QStringLiteral("swf_file_path"), path);
    o.insert(QStringLiteral("subject"), QStringLiteral("语文"));
    return o;
}

// The course id also goes into the address and the saved path, so c2101a gives
// /opt/vemo/download/c2101a.zip. The version stands only in its own key.
QJsonObject TestOfflinePage::package(const QString &userId, const QString &courseId, const QString &version)
{
    // As the main window writes a finished download record.
    QJsonObject o;
    o.insert(QStringLiteral("user_id"), userId);
    o.insert(QStringLiteral("download_url"), QStringLiteral("http://files.example/files/course/%1.zip").arg(courseId));
    o.insert(QStringLiteral("course_id"), courseId);
    o.insert(QStringLiteral("course_version"), version);
    o.insert(QStringLiteral("save_file_path"), QStringLiteral("/opt/vemo/download/%1.zip").arg(courseId));
    return o;
}

QString TestOfflinePage::json(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Makes the asynchronous runJavaScript look like a plain call by spinning the event loop until the
// answer is in. The result is the value of the script's last statement.
QVariant TestOfflinePage::evaluate(const QString &script)
{
    BrowserWindow *browser = m_view->cefWindowHandle();
    // Without a browser window the answer is an invalid value, which reads as an empty text or 0,
    // so a waiting check simply tries again.
    if (!browser)
        return QVariant();
    // Shared with the callback because an answer may come after the wait has run out, when this
    // function's own variables are gone.
    auto reply = std::make_shared<QPair<bool, QVariant>>(false, QVariant());
    browser->page()->runJavaScript(script, [reply](const QVariant &value) {
        reply->first = true;
        reply->second = value;
    });
    // The engine always answers; a busy machine only makes it late.
    QTest::qWaitFor([&reply]() { return reply->first; }, 30000);
    // Still invalid if the wait ran out.
    return reply->second;
}

void TestOfflinePage::initTestCase()
{
    // Laid out as beside the program, found relative to the current folder.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("offline_edition")));
    // The page is taken from the source tree, so the tests cover the page itself and not a copy
    // kept for them.
    QVERIFY(QFile::copy(QStringLiteral(VEMO_SOURCE_DIR "/vemo/mainwindow/offline_edition/index.html"),
                        m_dir.filePath(QStringLiteral("offline_edition/index.html"))));
    // Must come before the view is made, since the page's path is built from the current folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(initCef());

    QJsonArray list;
    // One course of each type, so that each of the two lists on the page gets exactly one entry.
    list.append(course(QStringLiteral("语文一年级上册*生字"), 0, QStringLiteral("/media/cd/yuwen.exe")));
    list.append(course(QStringLiteral("数学二年级"), 1, QStringLiteral("/opt/vemo/local_course/a/start.swf")));
    // These properties belong to the class and not to a view, so they can be set before the view
    // exists and are there when the page loads.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"),
                                    QString::fromUtf8(QJsonDocument(list).toJson()));
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), false);

    m_host = new QWidget;
    m_host->resize(900, 600);
    m_view = new VEMOCefViewA(QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html")), m_host);
    m_view->resize(900, 600);
    m_host->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->cefWindowHandle() != nullptr, 10000);
    // Both parts are checked in one text: "file:" and "complete" give "file:complete". A blank
    // page that has finished loading would give "about:complete" and is not mistaken for ours.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("location.protocol + document.readyState")).toString(),
                              QStringLiteral("file:complete"), 30000);
}

void TestOfflinePage::cleanupTestCase()
{
    // Takes m_view with it as its child; m_view must not be used after this.
    delete m_host;
    m_host = nullptr;
}

void TestOfflinePage::listsCoursesOfTheObject()
{
    // Waits, because the page may draw its lists only some time after it has loaded. The checks
    // below then read without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('#diskCourses .course').length")).toInt(),
                              1, 10000);
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#localCourses .course').length")).toInt(), 1);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#diskCourses .name').textContent")).toString(),
             QStringLiteral("语文一年级上册*生字"));
    // Follows from cppIsOnline, which was set to false before the page was loaded.
    QCOMPARE(evaluate(QStringLiteral("document.getElementById('state').textContent")).toString(), QStringLiteral("离线"));
}

void TestOfflinePage::followsCourseListAndOnlineState()
{
    // As the main window calls it: the JSON text bare between the parentheses.
    QJsonArray list;
    // Tags and quotes in the name test both ways in: the quotes must survive the script call and
    // the tags must survive the drawing.
    list.append(course(QStringLiteral("<b>标签</b> 'quoted'"), 1, QStringLiteral("/x/start.swf")));
    m_view->executeJavaScript(QStringLiteral("jsSetCourseList(%1)")
                                  .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('#localCourses .course').length")).toInt(), 1, 10000);
    // Names are text, never markup.
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#localCourses .name').textContent")).toString(),
             QStringLiteral("<b>标签</b> 'quoted'"));
    // Had the name been set as markup, its tag would have become a real element and been counted
    // here.
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#localCourses b').length")).toInt(), 0);
    // A new list replaces the old one as a whole: it holds no course of type 0, so the disk list
    // falls back to its placeholder.
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#diskCourses .empty') !== null")).toBool(), true);

    m_view->executeJavaScript(QStringLiteral("jsSetIsOnline(true)"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.getElementById('state').textContent")).toString(),
                              QStringLiteral("在线"), 10000);
    // Back to offline, which checks the other direction too and leaves the state the page started
    // with.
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
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('#localCourses .course').length")).toInt(), 1, 10000);

    // Created only after the list is drawn, so just the calls caused by the click are counted.
    QSignalSpy calls(m_view, &VEMOCefViewA::callFunction);
    m_view->executeJavaScript(QStringLiteral("document.querySelector('#localCourses .course button').click()"));
    // The click reaches the program through the browser engine, so the signal comes later and has
    // to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(calls.count(), 1, 10000);
    QCOMPARE(calls.first().at(0).toString(), QStringLiteral("cppPlayCourse"));
    // The signal carries the function name first and its arguments as a list of texts second.
    const QStringList args = calls.first().at(1).toStringList();
    QCOMPARE(args.size(), 1);
    // The page hands back the whole course as one JSON text. The type must still be a number in
    // it, since toInt() gives 0 for a text and the check for 1 would fail.
    const QJsonObject played = QJsonDocument::fromJson(args.first().toUtf8()).object();
    QCOMPARE(played.value(QStringLiteral("course_type")).toInt(), 1);
    QCOMPARE(played.value(QStringLiteral("swf_file_path")).toString(), QStringLiteral("/opt/vemo/local_course/k1/start.swf"));
}

// An empty, a missing and a broken list are all expected to look alike: no cards, only the
// placeholder.
void TestOfflinePage::listsDownloadedPackages_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("infos");

    QJsonArray two;
    two.append(package(QStringLiteral("1001"), QStringLiteral("c2101a"), QStringLiteral("v3")));
    // Markup in the id and in the version, because both are drawn: the id as the name, the version
    // behind "版本".
    two.append(package(QStringLiteral("1001"), QStringLiteral("<img src=x onerror=cppQuitApp()>"), QStringLiteral("<b>v1</b>")));
    QTest::newRow("records as text") << json(two)
                                     << QStringList{"c2101a", "<img src=x onerror=cppQuitApp()>"}
                                     << QStringList{"版本 v3", "版本 <b>v1</b>"};
    QTest::newRow("empty list") << "[]" << QStringList{} << QStringList{};
    QTest::newRow("no list") << "" << QStringList{} << QStringList{};
    QTest::newRow("broken list") << "[{\"course_id\":" << QStringList{} << QStringList{};
}

void TestOfflinePage::listsDownloadedPackages()
{
    QFETCH(QString, records);
    QFETCH(QStringList, names);
    QFETCH(QStringList, infos);

    // No call tells the page: it reads the list again by itself.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), QStringLiteral("[{\"course_id\":\"before\"}]"));
    // A known record is shown first. Without it the rows that expect an empty list could pass on
    // what an earlier row left behind. The script answers with an empty text as long as there is
    // no name, instead of failing on null.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelector('#downloadedCourses .name') ? "
                                                      "document.querySelector('#downloadedCourses .name').textContent : ''"))
                                  .toString(),
                              QStringLiteral("before"), 10000);
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), records);
    // Joins all names into one text, so their number, order and content are checked in a single
    // comparison. The map function is borrowed from Array because a node list has none of its own.
    const QString readNames = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('#downloadedCourses .course .name'), "
        "function (e) { return e.textContent; }).join('\\n')");
    if (names.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelector('#downloadedCourses .empty') !== null")).toBool(),
                                 10000);
        QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#downloadedCourses .course').length")).toInt(), 0);
        QVERIFY(!evaluate(QStringLiteral("document.querySelector('#downloadedCourses .empty').textContent")).toString().isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(readNames).toString(), names.join(QLatin1Char('\n')), 10000);
    // The same script with the other class in its selector. It works on a copy, since replace()
    // changes the text it is called on.
    const QString readInfos = QString(readNames).replace(QStringLiteral(".name"), QStringLiteral(".info"));
    QCOMPARE(evaluate(readInfos).toString(), infos.join(QLatin1Char('\n')));
    // Neither the img of the id nor the b of the version may have become an element.
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('#downloadedCourses img, #downloadedCourses b').length")).toInt(), 0);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#downloadedCourses .empty') === null")).toBool(), true);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('#downloadedCourses button').textContent")).toString(),
             QStringLiteral("播放"));
}

void TestOfflinePage::redrawsDownloadedPackagesWithCourseList()
{
    // Starts from a list known to be empty, so the one card counted below cannot be an old one.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), QStringLiteral("[]"));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelector('#downloadedCourses .empty') !== null")).toBool(),
                             10000);
    QJsonArray one;
    one.append(package(QStringLiteral("1001"), QStringLiteral("c2101a"), QStringLiteral("v3")));
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), json(one));
    // Read within the same script as the call: only the call itself can have drawn it.
    QCOMPARE(evaluate(QStringLiteral("jsSetCourseList([]); document.querySelectorAll('#downloadedCourses .course').length"))
                 .toInt(),
             1);
}

// The saved user wins if it has an id; otherwise the record's own user, 4004, is used with member
// 0. A member without an id is dropped as well: {"Member":1} gives 4004 and 0. Ids and members
// saved as texts must come out as numbers.
void TestOfflinePage::playsDownloadedPackageAsSavedUser_data()
{
    QTest::addColumn<QString>("savedUser");
    QTest::addColumn<int>("userId");
    QTest::addColumn<int>("member");

    QTest::newRow("saved user") << "{\"UserID\":1001,\"Member\":1,\"UserName\":\"t\"}" << 1001 << 1;
    QTest::newRow("saved user with texts") << "{\"UserID\":\"1002\",\"Member\":\"2\"}" << 1002 << 2;
    QTest::newRow("saved user without member") << "{\"UserID\":1003}" << 1003 << 0;
    QTest::newRow("no saved user") << "" << 4004 << 0;
    QTest::newRow("broken saved user") << "{\"UserID\":" << 4004 << 0;
    QTest::newRow("saved user without id") << "{\"Member\":1}" << 4004 << 0;
}

void TestOfflinePage::playsDownloadedPackageAsSavedUser()
{
    QFETCH(QString, savedUser);
    QFETCH(int, userId);
    QFETCH(int, member);

    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), savedUser);
    // Cleared first, so that the card clicked is surely this record's.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), QStringLiteral("[]"));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelector('#downloadedCourses .empty') !== null")).toBool(),
                             10000);
    QJsonArray one;
    // The record's user differs from all the saved ones, so the id the page sends shows which
    // source it took.
    const QJsonObject record = package(QStringLiteral("4004"), QStringLiteral("c2101a"), QStringLiteral("v3"));
    one.append(record);
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), json(one));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.querySelectorAll('#downloadedCourses .course').length")).toInt(),
                              1, 10000);

    QSignalSpy calls(m_view, &VEMOCefViewA::callFunction);
    m_view->executeJavaScript(QStringLiteral("document.querySelector('#downloadedCourses .course button').click()"));
    // One click makes two calls, and their order is part of the check: the user has to be set
    // before the course is played.
    QTRY_COMPARE_WITH_TIMEOUT(calls.count(), 2, 10000);
    QCOMPARE(calls.at(0).at(0).toString(), QStringLiteral("cppSetCurrentUser"));
    const QStringList userArgs = calls.at(0).at(1).toStringList();
    QCOMPARE(userArgs.size(), 1);
    const QJsonObject user = QJsonDocument::fromJson(userArgs.first().toUtf8()).object();
    // The program reads both as JSON numbers.
    QVERIFY(user.value(QStringLiteral("UserID")).isDouble());
    QCOMPARE(user.value(QStringLiteral("UserID")).toInt(), userId);
    // Needed beside the value: toInt() gives 0 for a text, so the rows expecting member 0 would
    // pass even if the page sent a text.
    QVERIFY(user.value(QStringLiteral("Member")).isDouble());
    QCOMPARE(user.value(QStringLiteral("Member")).toInt(), member);

    QCOMPARE(calls.at(1).at(0).toString(), QStringLiteral("cppPlayFlash"));
    // The player gets the download address of the record and the member, here as text: "2" for the
    // user saved with texts.
    QCOMPARE(calls.at(1).at(1).toStringList(),
             (QStringList{record.value(QStringLiteral("download_url")).toString(), QString::number(member)}));

    // The property outlives the test, so the saved user is taken away again for whatever runs
    // next.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), QString());
}

int main(int argc, char *argv[])
{
    // Called before the application object is created, as Qt reads its high DPI attributes at that
    // point.
    BrowserLibrary::enableHighDpiSupport();
    QApplication app(argc, argv);
    TestOfflinePage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_offlinepage.moc"
