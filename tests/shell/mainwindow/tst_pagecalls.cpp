// The main window's answers to the page's calls: the dispatcher, playing courses,
// starting programs and the texts it hands back to the page.
#include "application.h"
#include "browserlibrary.h"
#include "programfiles.h"
#include "recordingprogramlauncher.h"
#include "shellglobals.h"
#include "vemocefviewa.h"
#include "vemomainwindow.h"
#include "vemomainwindowmask.h"
#include "webviewdialog.h"
#include "volumes.h"
#include "xmlsettings.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>

namespace {

// Missing parent folders are created first, so callers can name a file deep in a folder tree that
// doesn't exist yet. The result of mkpath isn't looked at, because a folder that couldn't be made
// shows up as a failed open. True means the file opened and took the full byte count; an older
// file of that name is replaced.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Builds the player's path through ProgramFiles, so the expected program follows the install
// location instead of being spelled out in the tests.
QString playerPath()
{
    return ProgramFiles::programPath(QStringLiteral("vemo_flashplayer.exe"));
}

// Closes every modal window that turns up and remembers what it was.
class ModalWatcher : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QStringList buttons;
        QSize size;
    };
    // Entries are in order of appearance. The tests read the size as the number of dialogs shown
    // so far, so it keeps growing for as long as the watcher lives.
    QList<Seen> seen;

    // Polling by timer works because a modal dialog's exec() runs its own event loop, which still
    // delivers timeouts. The test thread is blocked inside the call under test, and the tick that
    // closes the window is what lets that call return.
    ModalWatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The details are copied before the window is closed, since its owner may destroy it
            // as soon as its loop ends.
            Seen s;
            s.className = QString::fromLatin1(modal->metaObject()->className());
            s.title = modal->windowTitle();
            s.size = modal->size();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                s.text = box->text();
            // Hidden buttons and buttons without text are left out, so the list holds the labels a
            // user could read and can be compared with an exact list.
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
                if (b->isVisible() && !b->text().isEmpty())
                    s.buttons.append(b->text());
            // Dialogs that aren't a QMessageBox carry their message in a label with this object
            // name. If such a label exists, its text replaces whatever was read above.
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("label_msg")))
                s.text = label->text();
            seen.append(s);
            // reject() ends a dialog's loop with the Rejected result, like pressing Escape, so a
            // question put to the user counts as declined. Other modal widgets can just be closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// QDesktopServices calls its handler by slot name, so this class needs Q_OBJECT, and the moc file
// included at the end of the source supplies that code.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// The window with page calls recorded and the file dialogs answered by the test.
class RecordingMainWindow : public VEMOMainWindow
{
public:
    // Scripts are kept in the order they were sent instead of reaching a browser. Tests clear the
    // list after building the window, so that what they count comes from the call under test.
    QStringList scripts;
    int fileDialogs = 0;

protected:
    void executePageScript(const QString &script) override { scripts.append(script); }
    // An empty name is what a cancelled file dialog gives, so the code that asked takes its cancel
    // path and the test doesn't block. The counter shows whether a dialog was asked for at all.
    QString chooseSaveFileName(const QString &, const QString &) override
    {
        ++fileDialogs;
        return QString();
    }
    QString chooseOpenFileName(const QStringList &) override
    {
        ++fileDialogs;
        return QString();
    }
};

// Qt Test runs the private slots in declaration order and calls a test once per row of the
// matching _data slot. init() and cleanup() surround each row, not just each test.
class TestPageCalls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tooFewArgumentsDoNothing_data();
    void tooFewArgumentsDoNothing();
    void unknownNamesAreIgnored();
    void pageReceivesTextsUnchanged_data();
    void pageReceivesTextsUnchanged();
    void playFlashPrefersDownloadedCopy_data();
    void playFlashPrefersDownloadedCopy();
    void playFlashStopsOnBrokenUser();
    void playCourse_data();
    void playCourse();
    void openUrlOnlyWeb_data();
    void openUrlOnlyWeb();
    void setUserWritesSettingsAtOnce();
    void browserDialogs();
    void writtenRecordsReachThePage();
    void upgradeQuitsAfterUpdaterOrMessage();

private:
    // Holds the course disk and the redirected settings file, and is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_diskRoot;       // a course disk with one program
    QString m_diskProgram;
    QString m_downloadFolder; // extracted package of the download tests (in the download folder)
    UrlRecorder m_urls;
};

void TestPageCalls::initTestCase()
{
    // Builds a folder that passes for a removable course disk: a descriptor file in the root and
    // one program beside it. The program needs no real content, because starts are recorded.
    QVERIFY(m_dir.isValid());
    m_diskRoot = m_dir.filePath(QStringLiteral("course disk"));
    m_diskProgram = QDir(m_diskRoot).filePath(QStringLiteral("sorla.exe"));
    QVERIFY(writeFile(QDir(m_diskRoot).filePath(g_courseDiskDescriptorFileName), "c1203a-1-2"));
    QVERIFY(writeFile(m_diskProgram, "MZ"));
    const QString root = m_diskRoot;
    // The override outlives this function, so the root path is captured by value. It replaces the
    // machine's real volumes, which keeps the catalogue of startable disk programs the same
    // everywhere.
    Volumes::setVolumeListOverride([root]() {
        VolumeInfo v;
        v.rootPath = root;
        v.device = QStringLiteral("/dev/fake");
        v.removable = true;
        return QList<VolumeInfo>{v};
    });
    // The unwanted schemes are registered too. If the window did pass on a file or ftp address, it
    // would land in the recorder and fail the count instead of opening something on the desktop.
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
}

// Both settings are global to the process. The URL handlers point at m_urls, so they must be unset
// before the test object goes away.
void TestPageCalls::cleanupTestCase()
{
    Volumes::setVolumeListOverride({});
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

// The current user is a global shared by the windows of the tests, so every row starts with nobody
// logged in and no recorded addresses.
void TestPageCalls::init()
{
    currentUserJson.clear();
    m_urls.opened.clear();
}

// The extracted package is removed here rather than at the end of its test, because a failed check
// returns from the test function early while cleanup() still runs. The empty check matters: a QDir
// made from an empty path means the current directory, which would then be deleted with its
// contents.
void TestPageCalls::cleanup()
{
    if (!m_downloadFolder.isEmpty())
        QDir(m_downloadFolder).removeRecursively();
    m_downloadFolder.clear();
    currentUserJson.clear();
}

// Rows are named after the call they make, so a failure report names the function. Rows with an
// empty list cover calls made with no arguments; the others stop short of the full list, such as
// an address without the user type for cppPlayFlash.
void TestPageCalls::tooFewArgumentsDoNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("cppShowYdjgWidget") << "cppShowYdjgWidget" << QStringList{"200", "c"};
    QTest::newRow("cppShowWebViewMask") << "cppShowWebViewMask" << QStringList{"400"};
    QTest::newRow("cppDownloadZip") << "cppDownloadZip" << QStringList{};
    QTest::newRow("cppPlayFlash") << "cppPlayFlash" << QStringList{"http://h/c2101a/start.swf"};
    QTest::newRow("cppPlayVideo") << "cppPlayVideo" << QStringList{};
    QTest::newRow("cppPlayCourse") << "cppPlayCourse" << QStringList{};
    QTest::newRow("cppPlayCourseSimple") << "cppPlayCourseSimple" << QStringList{};
    QTest::newRow("cppSetUser") << "cppSetUser" << QStringList{};
    QTest::newRow("cppOpenUrl") << "cppOpenUrl" << QStringList{};
    QTest::newRow("cppUploadProfilePhoto") << "cppUploadProfilePhoto" << QStringList{};
    QTest::newRow("cppDownloadFile") << "cppDownloadFile" << QStringList{};
    QTest::newRow("cppUpgradeApp") << "cppUpgradeApp" << QStringList{"1"};
    QTest::newRow("cppLoadUrlInNewWindow") << "cppLoadUrlInNewWindow" << QStringList{};
    QTest::newRow("cppSetBrowserZoomLevel") << "cppSetBrowserZoomLevel" << QStringList{};
    QTest::newRow("cppPlayEncryptedVideo") << "cppPlayEncryptedVideo" << QStringList{};
    QTest::newRow("cppSetCurrentUser") << "cppSetCurrentUser" << QStringList{};
}

void TestPageCalls::tooFewArgumentsDoNothing()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    // Taken as a baseline, because the stored user comes from the settings and may hold anything.
    // cppSetUser without an argument must leave it as it was.
    const QString userBefore = app->m_settings->m_userJsonStr;
    // A recognisable user is set so that cppSetCurrentUser without arguments can be caught
    // clearing or replacing it.
    currentUserJson = QStringLiteral("{\"UserID\":5}");
    window.scripts.clear();

    window.onCefViewCallFunction(name, args);
    // The wait covers about four ticks of the watcher's 20 ms timer, so a dialog opened later from
    // the event loop would be noticed as well.
    QTest::qWait(80);

    QVERIFY(launcher.starts.isEmpty());
    QCOMPARE(window.scripts, QStringList());
    QCOMPARE(window.fileDialogs, 0);
    QCOMPARE(modals.seen.size(), 0);
    QVERIFY(m_urls.opened.isEmpty());
    QVERIFY(!window.isWindowMaskVisible());
    QVERIFY(!window.isYdjgWidgetVisible());
    QVERIFY(!window.zipDownloads()->m_isDownloadingZip);
    QCOMPARE(app->m_settings->m_userJsonStr, userBefore);
    QCOMPARE(currentUserJson, QStringLiteral("{\"UserID\":5}"));

    // With one argument more the same call is served (non-numbers read as 0).
    if (name == QLatin1String("cppPlayFlash")) {
        // The appended text makes two arguments, which is enough to start the player. The last
        // launch argument is the user type, and "no number" arrives there as "0" instead of
        // stopping the call.
        window.onCefViewCallFunction(name, args << QStringLiteral("no number"));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.first().arguments.last(), QStringLiteral("0"));
    } else if (name == QLatin1String("cppSetCurrentUser")) {
        window.onCefViewCallFunction(name, {QStringLiteral("{\"UserID\":6}")});
        QCOMPARE(currentUserJson, QStringLiteral("{\"UserID\":6}"));
    } else if (name == QLatin1String("cppPlayEncryptedVideo")) {
        window.onCefViewCallFunction(name, {QStringLiteral("v0001")});
        // The message may turn up only once the event loop runs, so the check is retried until the
        // watcher has recorded it or the time limit passes.
        QTRY_COMPARE(modals.seen.size(), 1);
        QCOMPARE(modals.seen.first().title, QStringLiteral("Message"));
        QCOMPARE(modals.seen.first().buttons, QStringList{QStringLiteral("Yes")});
    }
}

// Names must match exactly. The list varies case, adds a trailing space, leaves the name empty and
// uses a function that belongs to the page. The two arguments would satisfy cppPlayFlash, so a
// lookup that ignored case or trimmed spaces would show up as a recorded start.
void TestPageCalls::unknownNamesAreIgnored()
{
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    window.scripts.clear();
    for (const char *name : {"cppNoSuchFunction", "CPPPLAYFLASH", "cppplayflash", "cppPlayFlash ", "", "jsMessageBox"})
        window.onCefViewCallFunction(QLatin1String(name), {QStringLiteral("http://h/c/start.swf"), QStringLiteral("1")});
    QTest::qWait(50);
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(window.scripts.isEmpty());
    QVERIFY(modals.seen.isEmpty());
}

// The rows hold characters that end or break a JavaScript string literal: both quote marks,
// backslashes, line ends, and U+2028 and U+2029, which older engines treat as line ends. The third
// row finishes with a backslash, which would swallow the closing quote if it were passed on bare.
void TestPageCalls::pageReceivesTextsUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("Download file finished!");
    QTest::newRow("apostrophe") << QStringLiteral("This download task already exists, and it's finished!");
    QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\课程\\\"第一课\"\\'start'.swf\\");
    QTest::newRow("line ends and tab") << QStringLiteral("one\ntwo\r\nthree\tfour");
    QTest::newRow("script end and separators") << QStringLiteral("</script><b>x</b>\u2028\u2029");
    QTest::newRow("breakout attempt") << QStringLiteral("'); jsHacked('x'); ('");
}

void TestPageCalls::pageReceivesTextsUnchanged()
{
    QFETCH(QString, text);
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    window.scripts.clear();

    // Page-given text that comes back to the page: the movie of a purchase request.
    window.onCefViewCallFunction(QStringLiteral("cppPlayFlash"), {text, QStringLiteral("2")});
    // The signal carries no text. The window fills in the address remembered from the last
    // cppPlayFlash, so that call has to come first. It yields one script, and the three direct
    // calls below bring the total to four.
    emit app->buyFlashCourseRequested();
    window.callPageFunction(QStringLiteral("jsMessageBox"), text);
    window.callPageFunction(QStringLiteral("jsSetUploadedProfilePhotoUrl"), text);
    window.callPageFunction(QStringLiteral("jsSetExtractZipFinished"), text);
    QCOMPARE(window.scripts.size(), 4);

    // The scripts are run rather than compared with an expected spelling, so any way of escaping
    // passes as long as the page function receives the original text. Text that broke out of its
    // literal would give a syntax error, a different number of calls or a jsHacked entry.
    QJSEngine engine;
    engine.evaluate(QStringLiteral(
        "var received = [];"
        "function record(name, value) { received.push({name: name, value: value}); }"
        "function jsBuyFlashCourse(v) { record('jsBuyFlashCourse', v); }"
        "function jsMessageBox(v) { record('jsMessageBox', v); }"
        "function jsSetUploadedProfilePhotoUrl(v) { record('jsSetUploadedProfilePhotoUrl', v); }"
        "function jsSetExtractZipFinished(v) { record('jsSetExtractZipFinished', v); }"
        "function jsHacked() { record('jsHacked', ''); }"));
    for (const QString &script : qAsConst(window.scripts)) {
        const QJSValue result = engine.evaluate(script);
        QVERIFY2(!result.isError(), qPrintable(script + QStringLiteral(" -> ") + result.toString()));
    }
    const QJSValue received = engine.globalObject().property(QStringLiteral("received"));
    QCOMPARE(received.property(QStringLiteral("length")).toInt(), 4);
    // The order follows the calls above, with the purchase request first, so names and values can
    // be compared by position.
    const QStringList names{"jsBuyFlashCourse", "jsMessageBox", "jsSetUploadedProfilePhotoUrl", "jsSetExtractZipFinished"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(received.property(i).property(QStringLiteral("name")).toString(), names.at(i));
        QCOMPARE(received.property(i).property(QStringLiteral("value")).toString(), text);
    }
}

// A local copy is played with the user's Member value, here 3, while the address is played with
// the type the page passed, here 7. The expected type therefore also tells which path was taken.
// The CD2 row finds the lower-case folder cd2, and CD3, which has no folder, goes back to the
// address instead of taking cd1.
void TestPageCalls::playFlashPrefersDownloadedCopy_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("flashUrl");
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QString>("expectedFile");   // relative to the extracted folder; "" = the address
    QTest::addColumn<int>("expectedType");

    const QString base = QStringLiteral("http://files.example/course/c2101a/");
    const QString user = QStringLiteral("{\"UserID\":1001,\"Member\":3}");
    QTest::newRow("disc segment picks its copy") << user << base + "CD2/start.swf" << true << "c2101a/cd2/start.swf" << 3;
    QTest::newRow("no disc segment: first copy") << user << base + "start.swf" << true << "c2101a/cd1/start.swf" << 3;
    QTest::newRow("another user") << QStringLiteral("{\"UserID\":1002,\"Member\":3}") << base + "CD2/start.swf" << true
                                  << "" << 7;
    QTest::newRow("no current user") << QString() << base + "CD2/start.swf" << true << "" << 7;
    QTest::newRow("copy not extracted") << user << base + "CD2/start.swf" << false << "" << 7;
    QTest::newRow("another course") << user << QStringLiteral("http://files.example/course/c1101a/start.swf") << true
                                    << "" << 7;
    QTest::newRow("disc without a copy") << user << base + "CD3/start.swf" << true << "" << 7;
}

void TestPageCalls::playFlashPrefersDownloadedCopy()
{
    QFETCH(QString, user);
    QFETCH(QString, flashUrl);
    QFETCH(bool, extracted);
    QFETCH(QString, expectedFile);
    QFETCH(int, expectedType);

    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ZipDownloadController *downloads = window.zipDownloads();
    // The controller's real list is set aside, because the test replaces it with made-up records.
    const QList<ZipDownloadRecord> keep = downloads->m_zipDownloadRecordList;

    // A package downloaded and extracted earlier, named uniquely in the shared download folder.
    const QString folderName = QStringLiteral("k-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The folder is stored in the member before any file is written, so cleanup() removes it even
    // if one of the writes below fails.
    m_downloadFolder = QDir(downloads->downloadDir()).filePath(folderName);
    if (extracted) {
        QVERIFY(writeFile(m_downloadFolder + QStringLiteral("/c2101a/cd1/start.swf"), "FWS"));
        QVERIFY(writeFile(m_downloadFolder + QStringLiteral("/c2101a/cd2/start.swf"), "FWS"));
    }
    // This record belongs to the same user but to another course, and it comes first in the list.
    // A lookup that took the user's first record without comparing the course would pick the wrong
    // package.
    ZipDownloadRecord other;
    other.userId = QStringLiteral("1001");
    other.downloadUrl = QStringLiteral("http://files.example/files/course/x9.zip");
    other.saveFilePath = QDir(downloads->downloadDir()).filePath(QStringLiteral("x9.zip"));
    ZipDownloadRecord record;
    record.userId = QStringLiteral("1001");
    record.downloadUrl = QStringLiteral("http://files.example/files/course/c2101a.zip");
    // The archive name is the extracted folder plus ".zip", and that is how the copy is found:
    // k-<id>.zip leads to k-<id>/c2101a/cd2/start.swf. The archive itself doesn't exist, and its
    // name lacks the course, which appears in the download address and inside the folder.
    record.saveFilePath = m_downloadFolder + QStringLiteral(".zip");
    record.status = ZipDownloadRecord::Finished;
    downloads->m_zipDownloadRecordList = {other, record};

    currentUserJson = user;
    window.onCefViewCallFunction(QStringLiteral("cppPlayFlash"), {flashUrl, QStringLiteral("7")});
    downloads->m_zipDownloadRecordList = keep;   // the window writes its records when it goes

    QCOMPARE(launcher.starts.size(), 1);
    const RecordingProgramLauncher::Start start = launcher.starts.first();
    QCOMPARE(start.program, playerPath());
    // An empty expectedFile means the player must get the page's address unchanged. For the first
    // row the whole list is -url, the cd2 file in the extracted folder, -user_type and 3.
    const QString movie = expectedFile.isEmpty() ? flashUrl : QDir(m_downloadFolder).filePath(expectedFile);
    QCOMPARE(start.arguments, (QStringList{"-url", movie, "-user_type", QString::number(expectedType)}));
}

// A user text that is present but can't be parsed stops playback with a message, unlike an empty
// one, which just plays the address.
void TestPageCalls::playFlashStopsOnBrokenUser()
{
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    currentUserJson = QStringLiteral("{\"UserID\":");
    window.onCefViewCallFunction(QStringLiteral("cppPlayFlash"), {QStringLiteral("http://h/a/start.swf"), QStringLiteral("1")});
    // The message box blocks, so cppPlayFlash has returned only after the watcher closed it, and
    // the count can be checked without waiting.
    QCOMPARE(modals.seen.size(), 1);
    QCOMPARE(modals.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(modals.seen.first().text, QStringLiteral("Parse Json Error!"));
    QVERIFY(launcher.starts.isEmpty());
    // Called directly, the local lookup reports the broken user by returning false and shows the
    // message again, hence the second entry.
    QVERIFY(!window.playFlashLocalCourse(QString(), 0));
    QCOMPARE(modals.seen.size(), 2);
}

// For a local course the user type is a yes or no taken from Member: 3 becomes "1" and 0 becomes
// "0". A broken user counts as no member here and doesn't stop the course. The swf path is filled
// in at once, while %1 in the disk program rows stays until playCourse() replaces it.
void TestPageCalls::playCourse_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");   // %1 = the disk program
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("program");    // %1 = the disk program, %2 = the player
    QTest::addColumn<QStringList>("arguments");

    const QString swf = QStringLiteral("/opt/courses/c1203a/start.swf");
    const QString flash = QStringLiteral("{\"course_type\":1,\"swf_file_path\":\"%1\"}").arg(swf);
    QTest::newRow("local course, member") << "cppPlayCourse" << flash << "{\"UserID\":1,\"Member\":3}" << true << "%2"
                                          << QStringList{"-url", swf, "-user_type", "1"};
    QTest::newRow("local course, no member") << "cppPlayCourse" << flash << "{\"UserID\":1,\"Member\":0}" << true << "%2"
                                             << QStringList{"-url", swf, "-user_type", "0"};
    QTest::newRow("local course, broken user") << "cppPlayCourse" << flash << "{" << true << "%2"
                                               << QStringList{"-url", swf, "-user_type", "0"};
    QTest::newRow("disk program") << "cppPlayCourse" << "{\"course_type\":0,\"exe_file_path\":\"%1\"}" << "" << true
                                  << "%1" << QStringList();
    QTest::newRow("program outside the catalogue")
        << "cppPlayCourse" << "{\"course_type\":0,\"exe_file_path\":\"/usr/bin/xterm\"}" << "" << false << "" << QStringList();
    QTest::newRow("no course type, no program") << "cppPlayCourse" << "{}" << "" << false << "" << QStringList();
    QTest::newRow("not json") << "cppPlayCourse" << "/usr/bin/xterm" << "" << false << "" << QStringList();
    // The program is a valid one from the disk, so it is the course type alone that keeps it from
    // starting.
    QTest::newRow("other course type") << "cppPlayCourse" << "{\"course_type\":2,\"exe_file_path\":\"%1\"}" << "" << false
                                       << "" << QStringList();
    QTest::newRow("simple: disk program") << "cppPlayCourseSimple" << "%1" << "" << true << "%1" << QStringList();
    QTest::newRow("simple: outside the catalogue") << "cppPlayCourseSimple" << "/bin/sh" << "" << false << ""
                                                   << QStringList();
    // The path begins with that of a catalogue program, so comparing just the start of the path
    // would let it through.
    QTest::newRow("simple: sibling of a disk program") << "cppPlayCourseSimple" << "%1.bak" << "" << false << ""
                                                       << QStringList();
}

void TestPageCalls::playCourse()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QString, user);
    QFETCH(bool, started);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    currentUserJson = user;
    // Arguments without the placeholder pass through unchanged. The path uses forward slashes, so
    // it can go into the JSON text without escaping.
    window.onCefViewCallFunction(call, {argument.replace(QStringLiteral("%1"), m_diskProgram)});
    QCOMPARE(launcher.starts.size(), started ? 1 : 0);
    // Rows that must not start anything end here, and their program and arguments columns stay
    // empty.
    if (!started)
        return;
    const RecordingProgramLauncher::Start start = launcher.starts.first();
    QCOMPARE(start.program, program.replace(QStringLiteral("%1"), m_diskProgram).replace(QStringLiteral("%2"), playerPath()));
    QCOMPARE(start.arguments, arguments);
    // A disk program runs with its own folder as working directory, here the root of the course
    // disk. The player's working directory isn't checked.
    if (start.program == m_diskProgram)
        QCOMPARE(start.workingDirectory, m_diskRoot);
}

void TestPageCalls::openUrlOnlyWeb_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://www.example.com/a?b=1" << true;
    QTest::newRow("https") << "HTTPS://www.example.com/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("local path") << "/usr/bin/xterm" << false;
    QTest::newRow("ftp") << "ftp://www.example.com/x" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "http:///x" << false;
}

void TestPageCalls::openUrlOnlyWeb()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    RecordingMainWindow window;
    window.onCefViewCallFunction(QStringLiteral("cppOpenUrl"), {url});
    // The handler is called during the request itself, so the recorder is up to date as soon as
    // the page call returns.
    QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_urls.opened.first(), QUrl(url));
}

void TestPageCalls::setUserWritesSettingsAtOnce()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    const QString keepPath = app->m_settings->m_filePath;
    const QString keepUser = app->m_settings->m_userJsonStr;
    // Redirected before the call, so the test user is written to the temporary folder and not over
    // the real settings.
    app->m_settings->m_filePath = m_dir.filePath(QStringLiteral("general_settings.xml"));
    RecordingMainWindow window;
    // The name mixes Chinese text with characters that XML must escape, so a match after reloading
    // covers both encoding and escaping.
    const QString user = QStringLiteral("{\"UserID\":1001,\"UserName\":\"王芳 <&>\"}");
    window.onCefViewCallFunction(QStringLiteral("cppSetUser"), {user});

    // Loading the file into a second object shows that it was on disk when the call returned, not
    // just changed in memory.
    XmlSettings reread;
    const bool loaded = reread.load(app->m_settings->m_filePath);
    // Path and user are put back before the first check, because a failed check leaves the
    // function at once and later tests would go on using the temporary file.
    app->m_settings->m_filePath = keepPath;
    app->m_settings->m_userJsonStr = keepUser;
    QVERIFY(loaded);
    QCOMPARE(reread.m_userJsonStr, user);
    QCOMPARE(BrowserLibrary::objectProperty(QStringLiteral("cppUser")).toString(), user);
}

void TestPageCalls::browserDialogs()
{
    RecordingMainWindow window;
    ModalWatcher modals;
    const QSize screen = window.screen()->geometry().size();
    // The fixed size applies if the screen is larger in both directions; otherwise each side is 90
    // percent, cut to whole pixels. A 1920 by 1080 screen gives 1440 by 960, and a 1366 by 768
    // screen gives 1229 by 691.
    const QSize expected = screen.width() > 1440 && screen.height() > 960
                               ? QSize(1440, 960)
                               : QSize(int(screen.width() * 0.9), int(screen.height() * 0.9));

    // Modal, and gone once closed.
    window.onCefViewCallFunction(QStringLiteral("cppLoadUrlInNewWindow"), {QStringLiteral("http://h/page.html")});
    window.onCefViewCallFunction(QStringLiteral("cppPlayVideo"), {QStringLiteral("http://h/video.html")});
    // Each of the two calls blocks until the watcher rejects its dialog, so both entries are
    // present without waiting.
    QCOMPARE(modals.seen.size(), 2);
    QCOMPARE(modals.seen.at(0).className, QStringLiteral("WebViewDialog"));
    QCOMPARE(modals.seen.at(0).size, expected);
    QCOMPARE(modals.seen.at(1).className, QStringLiteral("WebViewDialog"));
    // Deletion may be left to the event loop, so the check is retried until no dialog remains a
    // child of the window.
    QTRY_VERIFY(window.findChildren<WebViewDialog *>().isEmpty());

    // One kept dialog, shown without blocking.
    window.showWebViewDialog(QStringLiteral("http://h/a.html"));
    QList<WebViewDialog *> kept = window.findChildren<WebViewDialog *>();
    // With just an address given, the title and the 800 by 600 size come from the defaults.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first()->windowTitle(), QStringLiteral("Lan Xi Tang"));
    QCOMPARE(kept.first()->size(), QSize(800, 600));
    window.showWebViewDialog(QStringLiteral("http://h/b.html"), QStringLiteral("Title"), 500, 400);
    // Comparing the lists compares pointers, so the second call must have reused the same dialog
    // and changed its title and size.
    QCOMPARE(window.findChildren<WebViewDialog *>(), kept);
    QVERIFY(kept.first()->isVisible());
    QCOMPARE(kept.first()->windowTitle(), QStringLiteral("Title"));
    QCOMPARE(kept.first()->size(), QSize(500, 400));
    // Still the two entries from before: a kept dialog run modally would have been recorded and
    // closed by the watcher.
    QCOMPARE(modals.seen.size(), 2);
}

// The page's course list must follow the records as soon as they are written, and a download still
// running must not appear in it.
void TestPageCalls::writtenRecordsReachThePage()
{
    RecordingMainWindow window;
    ZipDownloadController *downloads = window.zipDownloads();
    const QList<ZipDownloadRecord> keep = downloads->m_zipDownloadRecordList;
    ZipDownloadRecord running;
    running.downloadUrl = QStringLiteral("http://h/files/course/k-running.zip");
    running.status = ZipDownloadRecord::Running;
    ZipDownloadRecord finished;
    finished.downloadUrl = QStringLiteral("http://h/files/course/k-finished.zip");
    finished.courseId = QStringLiteral("k-finished");
    finished.status = ZipDownloadRecord::Finished;
    downloads->m_zipDownloadRecordList = {running, finished};
    // The records are restored on the next line, so the page's list has to be rebuilt while the
    // signal is being emitted.
    emit downloads->recordsWritten();
    downloads->m_zipDownloadRecordList = keep;

    // The property holds the list as JSON text, not as an array, so it is parsed before counting.
    const QJsonArray cached =
        QJsonDocument::fromJson(BrowserLibrary::objectProperty(QStringLiteral("cppCachedCourseList")).toString().toUtf8())
            .array();
    QCOMPARE(cached.size(), 1);
    QVERIFY(QJsonDocument(cached).toJson().contains("k-finished.zip"));
}

void TestPageCalls::upgradeQuitsAfterUpdaterOrMessage()
{
    const QString updater = ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe"));
    // True if no updater is installed beside the program. The missing-file part runs in that case
    // alone, and the file made for the second part is removed again; an updater that was already
    // there is left untouched.
    const bool made = !QFileInfo::exists(updater);
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;

    // Missing updater: the message first, then the quit.
    if (made) {
        // A quit asked for before the box would end the box's loop before anyone saw it.
        bool boxSeen = false;
        // ModalWatcher would close the box within a tick, but here it has to stay open for a
        // while, so this test polls for itself.
        QTimer boxTimer;
        connect(&boxTimer, &QTimer::timeout, this, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped at the first sighting, or further ticks during the 200 ms below would queue
            // more clicks on the same box.
            boxTimer.stop();
            boxSeen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("提示"));
            QCOMPARE(box->text(), QStringLiteral("更新文件丢失，请重新安装软件"));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().first()->text(), QStringLiteral("确定"));
            // The delay gives a quit requested too early time to end the box's loop. With the box
            // as context, the click is dropped if the box is already gone.
            QTimer::singleShot(200, box, [box]() { box->buttons().first()->click(); });
        });
        boxTimer.start(20);
        // Queued so that the call runs inside exec(); a quit requested before the loop starts
        // would have no effect.
        QTimer::singleShot(0, &window, [&window]() {
            window.onCefViewCallFunction(QStringLiteral("cppUpgradeApp"), {QStringLiteral("x"), QStringLiteral("y")});
        });
        // If the quit doesn't come, the loop ends after ten seconds with 7, which the check for 0
        // reports instead of hanging.
        QTimer::singleShot(10000, []() { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(boxSeen);
        QVERIFY(launcher.starts.isEmpty());
        // The content hardly matters, since the launcher records the start; the file just has to
        // exist for the window to go on.
        QVERIFY(writeFile(updater, "#!/bin/sh\n"));
    }

    // The updater beside the program is started by its full path, then the program quits.
    QTimer::singleShot(0, &window, [&window]() {
        window.onCefViewCallFunction(QStringLiteral("cppUpgradeApp"), {QStringLiteral("1"), QStringLiteral("2")});
    });
    QTimer::singleShot(10000, []() { QCoreApplication::exit(7); });
    // The exit code is kept and the made updater removed before the checks, so a failure doesn't
    // leave the file behind for the next run.
    const int code = QCoreApplication::exec();
    if (made)
        QFile::remove(updater);
    QCOMPARE(code, 0);
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, updater);
    // The two values the page passed, "1" and "2", are not handed on to the updater.
    QVERIFY(launcher.starts.first().arguments.isEmpty());
}

// Written out instead of using QTEST_MAIN, because the tests cast the application instance to
// Application and reach its settings. Qt wants the context sharing attribute set before the
// application object exists. The test object is created after the application and so is destroyed
// before it.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    TestPageCalls test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagecalls.moc"
