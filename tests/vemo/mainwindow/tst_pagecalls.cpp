// The main window's answers to the page's calls: the dispatcher, playing courses,
// starting programs and the texts it hands back to the page.
#include "application.h"
#include "browserlibrary.h"
#include "coursediskdescriptor.h"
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

#include "folderchoice.h"
#include "msgbox.h"
#include "picturesfolder.h"
#include "servicesettings.h"
#include "testmount.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QTranslator>
#include <QtTest>

#include <climits>

namespace {

// The one limit of every wait here: reached only when what is awaited never comes, whatever
// the machine's load.
constexpr int kPatience = 60000;

// Parent folders are made first because opening a QFile for writing does not create them. True
// means that the file opened and that every byte was taken. An existing file is emptied before the
// write, so a repeated call leaves just the new bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes the bytes through writeFile and then sets the whole permission set, not just one bit.
// Group and others lose what the umask gave them, and without ExeOwner nobody may run the file,
// whatever its content. Both steps must succeed for true.
bool writeProgram(const QString &path, const QByteArray &bytes, bool executable)
{
    if (!writeFile(path, bytes))
        return false;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        p |= QFileDevice::ExeOwner;
    return QFile::setPermissions(path, p);
}

// The player's path is asked of ProgramFiles instead of being spelled out, so the expected value
// follows the place the tests run from.
QString playerPath()
{
    return ProgramFiles::programPath(QStringLiteral("vemo_flashplayer.exe"));
}

// Closes every modal window that turns up and remembers what it was.
class ModalWatcher : public QObject
{
public:
    // A copy of what the box showed, taken before it is closed. The values stay readable after the
    // box itself has been deleted, which is why no pointer to it is kept. The text stays empty for
    // a window that is neither a QMessageBox nor has a label_msg.
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QStringList buttons;
        QSize size;
    };
    QList<Seen> seen;

    // A modal box runs its own event loop inside the call that opened it, and timers go on firing
    // there. The tick closes the box, so the blocked call returns and the test can check at once.
    // The watcher must therefore exist before the call that may open a box.
    ModalWatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            // Each tick handles just the active modal. With boxes nested in each other the
            // innermost goes first and the next tick finds the one beneath it, so each is noted
            // once in the order it is closed.
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            Seen s;
            s.className = QString::fromLatin1(modal->metaObject()->className());
            s.title = modal->windowTitle();
            s.size = modal->size();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                s.text = box->text();
            // Hidden buttons and buttons with no text are left out, so the list holds what a user
            // could read. A box with one visible "Yes" gives exactly {"Yes"}, which the tests
            // compare as a whole.
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
                if (b->isVisible() && !b->text().isEmpty())
                    s.buttons.append(b->text());
            // Runs after the QMessageBox case and wins over it: where a window has a label of this
            // name, the label's words are what the tests compare.
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("label_msg")))
                s.text = label->text();
            seen.append(s);
            // Pictures are taken just when the variable names a folder, and before the box is
            // closed. The entry is already in the list, so numbering starts at 1: the first box of
            // playCourse becomes page-call-box-playCourse-1.png.
            const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                modal->grab().save(QStringLiteral("%1/page-call-box-%2-%3.png").arg(shots, QTest::currentTestFunction()).arg(seen.size()));
            // Rejecting ends the dialog's exec() with the cancel result, so the code under test
            // goes on as if the user had dismissed it. Windows that are not dialogs have no such
            // result and are just closed.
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

// An HTTP server that asks for a password (401) unless one comes, and notes what it got.
class AccountServer : public QTcpServer
{
public:
    // The heads of the complete requests, without their bodies, in order of arrival. A request
    // that breaks off before its announced body has come is not listed.
    QList<QByteArray> requests;
    int credentialsSeen = 0;

    AccountServer()
    {
        // One signal can stand for several waiting connections, hence the loop. Each socket
        // deletes itself when the peer leaves, and being the context of its own read handler it
        // also takes that handler with it.
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    // TCP may deliver a request in pieces. What has come so far is kept in a
                    // property of the socket, so each connection has its own buffer and an early
                    // return simply waits for the next piece.
                    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                    socket->setProperty("request", request);
                    const int end = request.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = request.left(end);
                    const int lengthAt = head.toLower().indexOf("content-length:");
                    // The search runs on a lower-case copy, whose positions also hold in the
                    // original. 15 is the length of "content-length:". From "Content-Length:
                    // 12\r\nHost: h" the rest up to the carriage return is " 12", which gives 12.
                    // A missing header counts as an empty body.
                    const int length = lengthAt < 0 ? 0 : head.mid(lengthAt + 15).split('\r').first().trimmed().toInt();
                    // The 4 covers the blank line's own "\r\n\r\n". With the head ending at 200
                    // and a body of 12 bytes, the answer waits until 216 bytes are there.
                    if (request.size() < end + 4 + length)
                        return;
                    // The connection stays open after an answer, so the buffer is emptied: the
                    // repeat of a request that got a 401 may come over the same socket and must
                    // start from nothing.
                    socket->setProperty("request", QByteArray());
                    requests.append(head);
                    // The leading line end ties the match to the start of a header line, so the
                    // word inside the address or at the end of a longer header name does not count
                    // as an account.
                    const bool withAccount = head.toLower().contains("\r\nauthorization:");
                    if (withAccount)
                        ++credentialsSeen;
                    // A client that holds back its account until asked gets the 401 challenge and
                    // has to send the request again with it. The zero Content-Length tells it that
                    // the answer is complete although the connection is not closed.
                    socket->write(withAccount ? QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n")
                                              : QByteArray("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"files\"\r\n"
                                                           "Content-Length: 0\r\n\r\n"));
                });
            }
        });
    }
};

// QDesktopServices calls its handler by slot name through the meta-object, so the class needs
// Q_OBJECT and a slot called "open" that takes a QUrl. Addresses end up in the list and no browser
// or file manager starts.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// Returns once everything the event loop held when it was called has run (zero timers included):
// what a call set going has then happened, or never will.
void drainEvents()
{
    // Two steps are needed: the zero timer fires in a turn of the loop, and the call it queues
    // goes behind whatever was posted by then. The wait macro returns from this function alone, so
    // after a timeout the test is marked failed but the caller carries on.
    bool drained = false;
    QTimer::singleShot(0, qApp, [&drained]() {
        QMetaObject::invokeMethod(qApp, [&drained]() { drained = true; }, Qt::QueuedConnection);
    });
    QTRY_VERIFY_WITH_TIMEOUT(drained, kPatience);
}

// The window with page calls recorded and the file dialogs answered by the test.
class RecordingMainWindow : public VEMOMainWindow
{
public:
    QStringList scripts;
    int fileDialogs = 0;
    // Picks the scripts that call exactly this function. The start anchor and the opening bracket
    // matter: "jsMessageBox" finds jsMessageBox('x') but neither jsMessageBoxOld('x') nor a script
    // that has the name inside an argument.
    QStringList scriptsOf(const QString &function) const
    {
        return scripts.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(function) + "\\("));
    }

protected:
    // The scripts stop here and run in no page. Tests look at the text the window would have run,
    // in the order it was sent.
    void executePageScript(const QString &script) override { scripts.append(script); }
    // No box opens. The filter is noted and the prepared answer returned; an answer that was never
    // set is empty, which is also what Qt's own file box returns when it is cancelled.
    QString chooseSaveFileName(const QString &filter, const QString &) override
    {
        ++fileDialogs;
        offeredFilters.append(filter);
        return saveFileAnswer;
    }
    // The counter goes up before a real box opens, because the base class call blocks until that
    // box is closed. A count of 1 therefore means that a box was asked for, not that it is on the
    // screen yet.
    QString chooseOpenFileName(const QString &folder, const QString &filter) override
    {
        ++fileDialogs;
        offeredFilters += filter;
        if (realBoxes)
            return VEMOMainWindow::chooseOpenFileName(folder, filter);
        return openFileAnswer;
    }

public:
    bool realBoxes = false;   // Qt's own file box opens
    QString openFileAnswer;
    QString saveFileAnswer;
    QStringList offeredFilters;
};

// QtTest runs the private slots in declared order, with init and cleanup around each data row. A
// row builds its own window and, where programs may start, its own launcher. The launcher is not
// handed to the window: it records by existing, so it must outlive the call under test. The
// temporary folder, the course disk, the recorded addresses and the global currentUserJson are
// shared between rows.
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
    void fileDialogFiltersAreTranslated_data();
    void fileDialogFiltersAreTranslated();
    void profilePhotoBoxIsThePictureBox_data();
    void profilePhotoBoxIsThePictureBox();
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
    void browserDialogsOnlyForWebAddresses_data();
    void browserDialogsOnlyForWebAddresses();
    void floodsOpenOneModalPerKind_data();
    void floodsOpenOneModalPerKind();
    void userRecordsStayReadable_data();
    void userRecordsStayReadable();
    void maskSizesAreClamped_data();
    void maskSizesAreClamped();
    void accountOnlyToTheCourseFileServer_data();
    void accountOnlyToTheCourseFileServer();
    void unwritableDownloadTargetIsToldInChinese_data();
    void unwritableDownloadTargetIsToldInChinese();
    void downloadZipOnlyForPackageNames_data();
    void downloadZipOnlyForPackageNames();

private:
    QTemporaryDir m_dir;
    QString m_diskRoot;       // a course disk with one program
    QString m_diskProgram;
    QString m_windowsProgram;  // a Windows program on the same disk
    QString m_plainFile;       // a program file we may not execute
    QString m_downloadFolder; // extracted package of the download tests (in the download folder)
    UrlRecorder m_urls;
};

void TestPageCalls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A picked picture's folder is kept here, not in the user's own choices.
    FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("choices/course_folder.ini")));
    // The folder's name has a space in it, so the programs started from it and their working
    // folder are checked with a path that careless splitting would break.
    m_diskRoot = m_dir.filePath(QStringLiteral("course disk"));
    m_diskProgram = QDir(m_diskRoot).filePath(QStringLiteral("sorla.exe"));
    // The descriptor sits at the root of the folder that is presented as a volume below. The
    // playCourse rows count on programs of this disk being accepted and those elsewhere being
    // refused.
    QVERIFY(writeFile(QDir(m_diskRoot).filePath(CourseDiskDescriptor::fileName), "c1203a-1-2"));
    QVERIFY(writeProgram(m_diskProgram, "#!/bin/sh\n", true));
    m_windowsProgram = QDir(m_diskRoot).filePath(QStringLiteral("mentu.exe"));
    // The length is given because the bytes contain a zero: read as a C string they would end
    // after the third. The file has the execute bit, so a refusal has to come from its content and
    // not from its permissions.
    QVERIFY(writeProgram(m_windowsProgram, QByteArray("MZ\x90\0\3", 5), true));
    m_plainFile = QDir(m_diskRoot).filePath(QStringLiteral("vandri.exe"));
    // The opposite case: the content is that of the program that does start, and just the execute
    // bit is missing.
    QVERIFY(writeProgram(m_plainFile, "#!/bin/sh\n", false));
    const QString root = m_diskRoot;
    // The root is captured by value because the function is kept and called long after this method
    // has returned. It stays in force for all tests, until cleanupTestCase.
    Volumes::setVolumeListOverride([root]() {
        VolumeInfo v;
        v.rootPath = root;
        v.device = QStringLiteral("/dev/fake");
        v.removable = true;
        return QList<VolumeInfo>{v};
    });
    // Schemes that must be refused get a handler too. Should the window pass on a file address by
    // mistake, it shows up in the list as a failure and is not opened on the desktop of whoever
    // runs the tests.
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
}

void TestPageCalls::cleanupTestCase()
{
    // Both are settings of the whole process. The handlers are taken away while m_urls still
    // exists, since QDesktopServices would otherwise keep a pointer to a deleted object.
    Volumes::setVolumeListOverride({});
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

// The current user and the recorded addresses outlive a row. Emptying them here lets a test
// compare counts from zero, whatever the row before it did or left after a failure.
void TestPageCalls::init()
{
    currentUserJson.clear();
    m_urls.opened.clear();
}

// QtTest calls this after a failed row as well, and a failed check leaves the test method early.
// That is why the extracted package is removed here and not at the end of the test that made it.
void TestPageCalls::cleanup()
{
    // An empty path must not get through: QDir takes it for the current folder, which would then
    // be deleted with everything in it.
    if (!m_downloadFolder.isEmpty())
        QDir(m_downloadFolder).removeRecursively();
    m_downloadFolder.clear();
    currentUserJson.clear();
}

// The rows with arguments stop one short of what other tests pass: cppShowYdjgWidget gets two of
// three, cppShowWebViewMask, cppPlayFlash and cppUpgradeApp one of two. A new call with required
// arguments belongs in this list.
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
    const QString userBefore = app->m_settings->m_userJsonStr;
    // A known user is set so that a call that stores its missing argument anyway would be noticed.
    // With an empty user before and after, the difference could not be seen.
    currentUserJson = QStringLiteral("{\"UserID\":5}");
    // Scripts the window may have sent while it was being built are not part of the answer to the
    // call.
    window.scripts.clear();

    window.onCefViewCallFunction(name, args);
    // Calls may put off their work to the event loop. Without this turn the checks below would
    // pass simply because a box or a start had not come yet.
    drainEvents();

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
        // The added text is not a number, so the user type handed to the player must read "0". The
        // start itself shows that the number of arguments, and not their content, decides whether
        // the call is served.
        window.onCefViewCallFunction(name, args << QStringLiteral("no number"));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.first().arguments.last(), QStringLiteral("0"));
    } else if (name == QLatin1String("cppSetCurrentUser")) {
        window.onCefViewCallFunction(name, {QStringLiteral("{\"UserID\":6}")});
        QCOMPARE(currentUserJson, QStringLiteral("{\"UserID\":6}"));
    } else if (name == QLatin1String("cppPlayEncryptedVideo")) {
        // No voucher server: the stand-in of another test may be running, and its answer would play.
        qputenv("VEMO_PLATFORM_VOUCHER_BASE", "http://127.0.0.1:1");
        // The variable counts only once the settings are read again, so every change of the
        // environment is followed by a reload. The guard does the same in reverse, also when a
        // check below fails and leaves the method.
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([]() {
            qunsetenv("VEMO_PLATFORM_VOUCHER_BASE");
            ServiceSettings::instance().reload();
        });
        window.onCefViewCallFunction(name, {QStringLiteral("v0001")});
        // Nothing answers at the address set above, and that becomes known later through the event
        // loop. The box is therefore waited for and not expected straight after the call.
        QTRY_COMPARE_WITH_TIMEOUT(modals.seen.size(), 1, kPatience);
        QCOMPARE(modals.seen.first().title, QStringLiteral("Message"));
        QCOMPARE(modals.seen.first().buttons, QStringList{QStringLiteral("Yes")});
    }
}

void TestPageCalls::unknownNamesAreIgnored()
{
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    window.scripts.clear();
    // Near misses of real names: other case, a trailing blank, no name at all, and a function that
    // belongs to the page. The arguments would do for cppPlayFlash, so the name alone must be the
    // reason that nothing happens.
    for (const char *name : {"cppNoSuchFunction", "CPPPLAYFLASH", "cppplayflash", "cppPlayFlash ", "", "jsMessageBox"})
        window.onCefViewCallFunction(QLatin1String(name), {QStringLiteral("http://h/c/start.swf"), QStringLiteral("1")});
    drainEvents();
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(window.scripts.isEmpty());
    QVERIFY(modals.seen.isEmpty());
}

// The download's filter is made from the address: "第三课.doc" has the ending "doc" and gives "doc
// 文件(*.doc)". The picture filter is the same for every address.
void TestPageCalls::fileDialogFiltersAreTranslated_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("file download") << "cppDownloadFile" << "ftp://127.0.0.1/work/第三课.doc"
                                   << QStringList{QStringLiteral("doc 文件(*.doc)")};
    QTest::newRow("profile picture") << "cppUploadProfilePhoto" << "http://127.0.0.1:1/files/photos"
                                     << QStringList{QStringLiteral("图片文件(*.jpg *.png *.gif)")};
}

// The file dialogs' type filters are texts the teacher reads: Chinese with the program's catalogue.
void TestPageCalls::fileDialogFiltersAreTranslated()
{
    QFETCH(QString, call);
    QFETCH(QString, address);
    QFETCH(QStringList, filters);
    // Order of destruction matters here. The window declared last goes first, then the guard
    // removes the translator from the application and reloads the settings, and the translator
    // itself goes last.
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/resources/translations/vemo_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    qputenv("VEMO_PLATFORM_FILES_BASE", "http://127.0.0.1:1/files");
    qputenv("VEMO_FTP_HOST", "127.0.0.1");
    ServiceSettings::instance().reload();
    auto restore = qScopeGuard([&chinese]() {
        QCoreApplication::removeTranslator(&chinese);
        qunsetenv("VEMO_PLATFORM_FILES_BASE");
        qunsetenv("VEMO_FTP_HOST");
        ServiceSettings::instance().reload();
    });

    RecordingMainWindow window;
    window.onCefViewCallFunction(call, {address});
    // The prepared answer is empty, so the call ends as if cancelled and nothing is transferred.
    // The wait allows for a box that is asked for from the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(window.fileDialogs, 1, kPatience);
    QCOMPARE(window.offeredFilters, filters);
}

// 上传头像 opens the picture box every part of the editor opens: the folder pictures were last
// picked from, else the user's Pictures folder (never the program's own), with the pictures
// filter first, so PNG photos are listed as JPG ones are. Qt's box runs for real; the test reads
// where it opened and closes it.
void TestPageCalls::profilePhotoBoxIsThePictureBox_data()
{
    QTest::addColumn<bool>("pickedBefore");
    QTest::newRow("first time") << false;
    QTest::newRow("after a picture picked elsewhere") << true;
}

void TestPageCalls::profilePhotoBoxIsThePictureBox()
{
    QFETCH(bool, pickedBefore);
    PicturesFolder pictures;
    // A file box can open just in a folder that exists. The expected folders are created so that
    // the place it shows is the one that was asked for and not a fallback.
    QVERIFY(QDir().mkpath(pictures.path()));
    // Each row has a store of its own, named after its tag. In a common one, the folder remembered
    // by one row would still be there for "first time", which needs an empty store.
    FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("choices %1/course_folder.ini").arg(QTest::currentDataTag())));
    const QString album = m_dir.filePath(QStringLiteral("相册"));
    QVERIFY(QDir().mkpath(album));
    // What is handed over is the path of a picked file, not of a folder. The picture need not
    // exist: the box is expected to open in 相册, the folder part of that path.
    if (pickedBefore)
        FolderChoice::rememberFileFolder(FolderChoice::Pictures, album + QStringLiteral("/合影.png"));
    qputenv("VEMO_PLATFORM_FILES_BASE", "http://127.0.0.1:1/files");
    ServiceSettings::instance().reload();
    auto restore = qScopeGuard([this] {
        FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("choices/course_folder.ini")));
        qunsetenv("VEMO_PLATFORM_FILES_BASE");
        ServiceSettings::instance().reload();
    });

    QString folder;
    QStringList filters;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The list doubles as the mark that the box has been read, because the selected filter
        // puts at least one entry in it. Later ticks just reject, so they cannot overwrite what
        // was read first.
        if (filters.isEmpty()) {
            folder = box->directory().absolutePath();
            filters = QStringList{box->selectedNameFilter()} + box->nameFilters();
        }
        box->reject();
    });
    // The timer has to run before the call below: the real box blocks inside that call, and this
    // timer is what reads and closes it.
    poll.start();
    RecordingMainWindow window;
    window.realBoxes = true;
    window.onCefViewCallFunction(QStringLiteral("cppUploadProfilePhoto"), {QStringLiteral("http://127.0.0.1:1/files/photos")});
    QTRY_COMPARE_WITH_TIMEOUT(window.fileDialogs, 1, kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!filters.isEmpty(), kPatience);
    // With a picture picked before, the box must open in 相册, otherwise in the Pictures folder. The
    // working folder is ruled out separately, since it is where a box with no given folder would
    // open.
    QCOMPARE(folder, pickedBefore ? QFileInfo(album).absoluteFilePath() : pictures.path());
    QVERIFY(folder != QDir::currentPath());
    // Entry 0 is the filter selected when the box opened and entry 1 the first one offered. Both
    // must be the pictures filter: being listed first is not enough if another one were active.
    QCOMPARE(filters.value(0), FolderChoice::pictureFilter());
    QCOMPARE(filters.value(1), FolderChoice::pictureFilter());
    // Cancelled: nothing is sent.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kPatience);
    QVERIFY(window.scriptsOf(QStringLiteral("jsSetUploadedProfilePhotoUrl")).isEmpty());
}

// Each text would damage a script that just puts quotes around it. An apostrophe ends the string,
// a last backslash swallows the closing quote, and line ends or U+2028 break a string in older
// JavaScript. The last row would run jsHacked if it got out of its quotes.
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
    // The purchase request carries no text of its own: the window must hand the page the movie it
    // was last asked to play. So the play call has to come first.
    emit app->buyFlashCourseRequested();
    window.callPageFunction(QStringLiteral("jsMessageBox"), text);
    window.callPageFunction(QStringLiteral("jsSetUploadedProfilePhotoUrl"), text);
    window.callPageFunction(QStringLiteral("jsSetExtractZipFinished"), text);
    // One script for the purchase and one for each direct call. Starting the movie sends none, or
    // there would be five.
    QCOMPARE(window.scripts.size(), 4);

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
    // A text that broke out of its string would add a fifth entry through jsHacked, so the number
    // is checked as well as the values.
    QCOMPARE(received.property(QStringLiteral("length")).toInt(), 4);
    const QStringList names{"jsBuyFlashCourse", "jsMessageBox", "jsSetUploadedProfilePhotoUrl", "jsSetExtractZipFinished"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(received.property(i).property(QStringLiteral("name")).toString(), names.at(i));
        QCOMPARE(received.property(i).property(QStringLiteral("value")).toString(), text);
    }
}

// The type shows which way was taken. When the copy is played, the user's own Member is passed on,
// here 3. When the address is played, the page's 7 goes through unchanged. "CD2" in the address
// must find the folder "cd2", so letter case does not count.
void TestPageCalls::playFlashPrefersDownloadedCopy_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("flashUrl");
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QString>("expectedFile");   // relative to the extracted folder; "" = the address
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<QString>("folderPrefix");   // of the package's folder in the download folder

    const QString base = QStringLiteral("http://files.example/course/c2101a/");
    const QString user = QStringLiteral("{\"UserID\":1001,\"Member\":3}");
    QTest::newRow("disc segment picks its copy") << user << base + "CD2/start.swf" << true << "c2101a/cd2/start.swf" << 3
                                                 << "k-";
    QTest::newRow("no disc segment: first copy") << user << base + "start.swf" << true << "c2101a/cd1/start.swf" << 3
                                                 << "k-";
    QTest::newRow("another user") << QStringLiteral("{\"UserID\":1002,\"Member\":3}") << base + "CD2/start.swf" << true
                                  << "" << 7 << "k-";
    QTest::newRow("no current user") << QString() << base + "CD2/start.swf" << true << "" << 7 << "k-";
    QTest::newRow("copy not extracted") << user << base + "CD2/start.swf" << false << "" << 7 << "k-";
    QTest::newRow("another course") << user << QStringLiteral("http://files.example/course/c1101a/start.swf") << true
                                    << "" << 7 << "k-";
    QTest::newRow("disc without a copy") << user << base + "CD3/start.swf" << true << "" << 7 << "k-";
    // The folders around the package are not the disc's name.
    QTest::newRow("package folder named like a disc") << user << base + "CD3/start.swf" << true << "" << 7 << "kcd3-";
}

void TestPageCalls::playFlashPrefersDownloadedCopy()
{
    QFETCH(QString, user);
    QFETCH(QString, flashUrl);
    QFETCH(bool, extracted);
    QFETCH(QString, expectedFile);
    QFETCH(int, expectedType);
    QFETCH(QString, folderPrefix);

    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ZipDownloadController *downloads = window.zipDownloads();
    // The controller comes with its own records. They are kept here and put back right after the
    // call, since the list is replaced by two made-up ones for the lookup.
    const QList<ZipDownloadRecord> keep = downloads->m_zipDownloadRecordList;

    // A package downloaded and extracted earlier, named uniquely in the shared download folder.
    const QString folderName = folderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_downloadFolder = QDir(downloads->downloadDir()).filePath(folderName);
    // The record says Finished even when no files are written. The "copy not extracted" row thus
    // checks that the record alone is not taken as proof that a copy is there.
    if (extracted) {
        QVERIFY(writeFile(m_downloadFolder + QStringLiteral("/c2101a/cd1/start.swf"), "FWS"));
        QVERIFY(writeFile(m_downloadFolder + QStringLiteral("/c2101a/cd2/start.swf"), "FWS"));
    }
    // A record of the same user for another package comes first in the list. The lookup has to
    // pass over it and go on to the one that fits the course.
    ZipDownloadRecord other;
    other.userId = QStringLiteral("1001");
    other.downloadUrl = QStringLiteral("http://files.example/files/course/x9.zip");
    other.saveFilePath = QDir(downloads->downloadDir()).filePath(QStringLiteral("x9.zip"));
    ZipDownloadRecord record;
    record.userId = QStringLiteral("1001");
    record.downloadUrl = QStringLiteral("http://files.example/files/course/c2101a.zip");
    // The record names the zip and the copy is looked for in the folder of the same name without
    // ".zip". The zip itself is not created, so the lookup must not depend on it.
    record.saveFilePath = m_downloadFolder + QStringLiteral(".zip");
    record.status = ZipDownloadRecord::Finished;
    downloads->m_zipDownloadRecordList = {other, record};

    currentUserJson = user;
    window.onCefViewCallFunction(QStringLiteral("cppPlayFlash"), {flashUrl, QStringLiteral("7")});
    downloads->m_zipDownloadRecordList = keep;   // the window writes its records when it goes

    QCOMPARE(launcher.starts.size(), 1);
    const RecordingProgramLauncher::Start start = launcher.starts.first();
    QCOMPARE(start.program, playerPath());
    // For "CD2/start.swf" and user 1001 the movie is c2101a/cd2/start.swf inside the extracted
    // folder. An empty expectation stands for the address exactly as the page gave it, CD2 in
    // capitals included.
    const QString movie = expectedFile.isEmpty() ? flashUrl : QDir(m_downloadFolder).filePath(expectedFile);
    QCOMPARE(start.arguments, (QStringList{"-url", movie, "-user_type", QString::number(expectedType)}));
}

void TestPageCalls::playFlashStopsOnBrokenUser()
{
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    // The record breaks off in the middle, so it cannot be parsed. That is different from an empty
    // user, which playFlashPrefersDownloadedCopy expects to play the address without any box.
    currentUserJson = QStringLiteral("{\"UserID\":");
    window.onCefViewCallFunction(QStringLiteral("cppPlayFlash"), {QStringLiteral("http://h/a/start.swf"), QStringLiteral("1")});
    QCOMPARE(modals.seen.size(), 1);
    QCOMPARE(modals.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(modals.seen.first().text, QStringLiteral("Parse Json Error!"));
    QVERIFY(launcher.starts.isEmpty());
    // Asked directly, the lookup reports the broken record itself and returns false, which
    // accounts for the second box. An empty movie and type 0 do not keep it from getting that far.
    QVERIFY(!window.playFlashLocalCourse(QString(), 0));
    QCOMPARE(modals.seen.size(), 2);
}

// %1, %3 and %4 stand for the programs on the test disk and %2 for the player; playCourse fills
// them in. A refusal comes in two kinds: silent for a program outside the disk or an unusable
// request, with a box for a disk program that cannot run here.
void TestPageCalls::playCourse_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");   // %1 = the disk program
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("program");    // %1 = the disk program, %2 = the player
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("message");       // "cannot run" shown

    const QString swf = QStringLiteral("/opt/courses/c1203a/start.swf");
    // Course type 1 plays a local movie. The user type is a yes or no here: Member 3 becomes "1",
    // Member 0 becomes "0". A broken user also counts as "0" and, unlike with cppPlayFlash, causes
    // no box.
    const QString flash = QStringLiteral("{\"course_type\":1,\"swf_file_path\":\"%1\"}").arg(swf);
    QTest::newRow("local course, member") << "cppPlayCourse" << flash << "{\"UserID\":1,\"Member\":3}" << true << "%2"
                                          << QStringList{"-url", swf, "-user_type", "1"} << false;
    QTest::newRow("local course, no member") << "cppPlayCourse" << flash << "{\"UserID\":1,\"Member\":0}" << true << "%2"
                                             << QStringList{"-url", swf, "-user_type", "0"} << false;
    QTest::newRow("local course, broken user") << "cppPlayCourse" << flash << "{" << true << "%2"
                                               << QStringList{"-url", swf, "-user_type", "0"} << false;
    QTest::newRow("disk program") << "cppPlayCourse" << "{\"course_type\":0,\"exe_file_path\":\"%1\"}" << "" << true
                                  << "%1" << QStringList() << false;
    QTest::newRow("program outside the catalogue")
        << "cppPlayCourse" << "{\"course_type\":0,\"exe_file_path\":\"/usr/bin/xterm\"}" << "" << false << "" << QStringList() << false;
    QTest::newRow("no course type, no program") << "cppPlayCourse" << "{}" << "" << false << "" << QStringList() << false;
    QTest::newRow("not json") << "cppPlayCourse" << "/usr/bin/xterm" << "" << false << "" << QStringList() << false;
    QTest::newRow("other course type") << "cppPlayCourse" << "{\"course_type\":2,\"exe_file_path\":\"%1\"}" << "" << false
                                       << "" << QStringList() << false;
    QTest::newRow("simple: disk program") << "cppPlayCourseSimple" << "%1" << "" << true << "%1" << QStringList() << false;
    QTest::newRow("simple: outside the catalogue") << "cppPlayCourseSimple" << "/bin/sh" << "" << false << ""
                                                   << QStringList() << false;
    QTest::newRow("windows program on the disk") << "cppPlayCourse" << "{\"course_type\":0,\"exe_file_path\":\"%3\"}"
                                                 << "" << false << "" << QStringList() << true;
    QTest::newRow("simple: windows program") << "cppPlayCourseSimple" << "%3" << "" << false << "" << QStringList() << true;
    QTest::newRow("simple: program not executable") << "cppPlayCourseSimple" << "%4" << "" << false << "" << QStringList()
                                                    << true;
    // The path begins with that of an accepted program but names another file, "sorla.exe.bak".
    // Comparing just the beginning of the path would let it through.
    QTest::newRow("simple: sibling of a disk program") << "cppPlayCourseSimple" << "%1.bak" << "" << false << ""
                                                       << QStringList() << false;
}

void TestPageCalls::playCourse()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QString, user);
    QFETCH(bool, started);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, message);

    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    ModalWatcher modals;
    currentUserJson = user;
    window.onCefViewCallFunction(call, {argument.replace(QStringLiteral("%1"), m_diskProgram)
                                            .replace(QStringLiteral("%3"), m_windowsProgram)
                                            .replace(QStringLiteral("%4"), m_plainFile)});
    // No wait is needed: starts are recorded during the call, and a box holds the call until the
    // watcher has closed it.
    QCOMPARE(launcher.starts.size(), started ? 1 : 0);
    QCOMPARE(modals.seen.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(modals.seen.first().title, QStringLiteral("Message"));
        QCOMPARE(modals.seen.first().text, QStringLiteral("This course program cannot run on this computer!"));
    }
    if (!started)
        return;
    const RecordingProgramLauncher::Start start = launcher.starts.first();
    QCOMPARE(start.program, program.replace(QStringLiteral("%1"), m_diskProgram).replace(QStringLiteral("%2"), playerPath()));
    QCOMPARE(start.arguments, arguments);
    // Programs on the disk must start with the disk's root as their working folder. The player's
    // working folder is left open.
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
    // init has emptied the list, so the count belongs to this row. For refused schemes it is the
    // handlers set in initTestCase that make a wrong opening visible.
    QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_urls.opened.first(), QUrl(url));
}

void TestPageCalls::setUserWritesSettingsAtOnce()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    const QString keepPath = app->m_settings->m_filePath;
    const QString keepUser = app->m_settings->m_userJsonStr;
    // From here on the settings write to the temporary folder. The path and the user are saved
    // first because the settings object belongs to the application and is used by the other tests
    // as well.
    app->m_settings->m_filePath = m_dir.filePath(QStringLiteral("general_settings.xml"));
    RecordingMainWindow window;
    // The name holds Chinese characters and the signs that have a meaning in XML, so the file must
    // both encode and escape them for the value to come back equal.
    const QString user = QStringLiteral("{\"UserID\":1001,\"UserName\":\"王芳 <&>\"}");
    window.onCefViewCallFunction(QStringLiteral("cppSetUser"), {user});

    // A second settings object reads the file from disk while the window still lives. The value in
    // memory can then not hide a write that was put off until closing.
    XmlSettings reread;
    const bool loaded = reread.load(app->m_settings->m_filePath);
    // Put back before the first check, because a failing check leaves the method and would send
    // later tests to this file.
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
    // The full size needs more room in both directions. A screen of 1920x1080 gives 1440x960, one
    // of 1280x800 gives 1152x720, and 1920x900 is too low and gives 1728x810.
    const QSize expected = screen.width() > 1440 && screen.height() > 960
                               ? QSize(1440, 960)
                               : QSize(int(screen.width() * 0.9), int(screen.height() * 0.9));

    // Modal, and gone once closed.
    window.onCefViewCallFunction(QStringLiteral("cppLoadUrlInNewWindow"), {QStringLiteral("http://h/page.html")});
    window.onCefViewCallFunction(QStringLiteral("cppPlayVideo"), {QStringLiteral("http://h/video.html")});
    QCOMPARE(modals.seen.size(), 2);
    QCOMPARE(modals.seen.at(0).className, QStringLiteral("WebViewDialog"));
    QCOMPARE(modals.seen.at(0).size, expected);
    QCOMPARE(modals.seen.at(1).className, QStringLiteral("WebViewDialog"));
    // The closed dialogs may be deleted only in a later turn of the loop. They have to be gone
    // before the next part, which counts the dialogs that are children of the window.
    QTRY_VERIFY_WITH_TIMEOUT(window.findChildren<WebViewDialog *>().isEmpty(), kPatience);

    // One kept dialog, shown without blocking.
    window.showWebViewDialog(QStringLiteral("http://h/a.html"));
    QList<WebViewDialog *> kept = window.findChildren<WebViewDialog *>();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first()->windowTitle(), QStringLiteral("Lan Xi Tang"));
    QCOMPARE(kept.first()->size(), QSize(800, 600));
    window.showWebViewDialog(QStringLiteral("http://h/b.html"), QStringLiteral("Title"), 500, 400);
    // The same pointer comes back: the second call changes title and size of the existing dialog
    // and creates no other.
    QCOMPARE(window.findChildren<WebViewDialog *>(), kept);
    QVERIFY(kept.first()->isVisible());
    QCOMPARE(kept.first()->windowTitle(), QStringLiteral("Title"));
    QCOMPARE(kept.first()->size(), QSize(500, 400));
    QCOMPARE(modals.seen.size(), 2);
}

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
    // The signal is sent by hand, so no file is written. The window takes the list while the
    // signal is being handled, which is why the old records can be put back on the next line.
    emit downloads->recordsWritten();
    downloads->m_zipDownloadRecordList = keep;

    // The page gets the list as JSON text in the property cppCachedCourseList. It is parsed here
    // so that the check does not depend on spacing or the order of fields. The running download
    // must not be in it.
    const QJsonArray cached =
        QJsonDocument::fromJson(BrowserLibrary::objectProperty(QStringLiteral("cppCachedCourseList")).toString().toUtf8())
            .array();
    QCOMPARE(cached.size(), 1);
    QVERIFY(QJsonDocument(cached).toJson().contains("k-finished.zip"));
}

void TestPageCalls::upgradeQuitsAfterUpdaterOrMessage()
{
    const QString updater = ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe"));
    // True when no updater lies beside the program. Just then can the missing case be tried, and
    // just then may the test create the file and delete it again: an updater that was already
    // there stays untouched.
    const bool made = !QFileInfo::exists(updater);
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;

    // Missing updater: the message first, then the quit.
    if (made) {
        // A quit asked for before the box would end the box's loop before anyone saw it.
        bool boxSeen = false;
        // ModalWatcher would reject the box. This part has to press the button as a user does, so
        // it brings a timer of its own.
        QTimer boxTimer;
        connect(&boxTimer, &QTimer::timeout, this, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped first, since the box stays open a while and further ticks would examine it
            // again and press the button more than once.
            boxTimer.stop();
            boxSeen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("提示"));
            QCOMPARE(box->text(), QStringLiteral("更新文件丢失，请重新安装软件"));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().first()->text(), QStringLiteral("确定"));
            // The box is the context of the delayed click, so the click is dropped if the box has
            // already gone when the time is up.
            QTimer::singleShot(200, box, [box]() { box->buttons().first()->click(); });
        });
        boxTimer.start(20);
        // The call has to come from inside exec(): asking an application to quit has no effect
        // before its loop is running, and the loop started below would then never end.
        QTimer::singleShot(0, &window, [&window]() {
            window.onCefViewCallFunction(QStringLiteral("cppUpgradeApp"), {QStringLiteral("x"), QStringLiteral("y")});
        });
        // Not quit: fail, do not hang. The limit goes with this block: left running, it would
        // end whatever loop a later test runs (a box's) and every loop after it.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Exit code 7 tells the time limit apart from a regular quit, which gives 0.
        connect(&giveUp, &QTimer::timeout, this, []() { QCoreApplication::exit(7); });
        giveUp.start(kPatience);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(boxSeen);
        QVERIFY(launcher.starts.isEmpty());
        // Now there is something to start. The file needs no execute bit because the launcher just
        // records the start.
        QVERIFY(writeFile(updater, "#!/bin/sh\n"));
    }

    // The updater beside the program is started by its full path, then the program quits.
    QTimer::singleShot(0, &window, [&window]() {
        window.onCefViewCallFunction(QStringLiteral("cppUpgradeApp"), {QStringLiteral("1"), QStringLiteral("2")});
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, []() { QCoreApplication::exit(7); });
    giveUp.start(kPatience);
    const int code = QCoreApplication::exec();
    // Stopped and tidied up before the checks, since a failing one would leave the method with the
    // created updater still lying beside the program.
    giveUp.stop();
    if (made)
        QFile::remove(updater);
    QCOMPARE(code, 0);
    // The launcher is the same as in the first part, so a single start also means that the missing
    // updater led to none. The two arguments of the page's call are not passed on to the updater.
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, updater);
    QVERIFY(launcher.starts.first().arguments.isEmpty());
}

// Page calls that open browser dialogs take web addresses only: a local page (a downloaded
// package's HTML) could otherwise read the user's files.
void TestPageCalls::browserDialogsOnlyForWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("shown");
    QTest::newRow("http") << "http://h/page.html" << true;
    QTest::newRow("https, upper case") << "HTTPS://h/page.html" << true;
    QTest::newRow("file address") << "file:///etc/passwd" << false;
    QTest::newRow("local path") << "/etc/passwd" << false;
    QTest::newRow("relative path") << "userdata/zipdownload/c1/c1/index.html" << false;
    QTest::newRow("data") << "data:text/html,<script>fetch('file:///etc/passwd')</script>" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("qrc") << "qrc:/browser/bridge.js" << false;
    QTest::newRow("ftp") << "ftp://h/x.html" << false;
    QTest::newRow("no host") << "http:///etc/passwd" << false;
}

void TestPageCalls::browserDialogsOnlyForWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, shown);
    RecordingMainWindow window;
    ModalWatcher modals;
    // Both calls are made for each address, so an accepted one gives two dialogs, each closed by
    // the watcher before the next call is made. A refused one gives no box at all, not even a
    // message.
    for (const char *call : {"cppLoadUrlInNewWindow", "cppPlayVideo"})
        window.onCefViewCallFunction(QLatin1String(call), {url});
    QCOMPARE(modals.seen.size(), shown ? 2 : 0);
    for (const ModalWatcher::Seen &seen : qAsConst(modals.seen))
        QCOMPARE(seen.className, QStringLiteral("WebViewDialog"));
}

// A flood of calls that open a modal box: one box of each kind at a time, the others are
// dropped (each nested box would run one more event loop on the stack).
void TestPageCalls::floodsOpenOneModalPerKind_data()
{
    // The user column matters only where the box comes from an unreadable user record. The class
    // name keeps the kinds apart when the open boxes are counted.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("className");
    QTest::newRow("video dialog") << "cppPlayVideo" << QStringList{"http://h/v.html"} << "" << "WebViewDialog";
    QTest::newRow("new window") << "cppLoadUrlInNewWindow" << QStringList{"http://h/p.html"} << "" << "WebViewDialog";
    QTest::newRow("broken user") << "cppPlayFlash" << QStringList{"http://h/a/start.swf", "1"} << "{" << "MsgBox";
    QTest::newRow("broken course") << "cppDownloadZip" << QStringList{"{"} << "" << "QMessageBox";
    QTest::newRow("windows program") << "cppPlayCourseSimple" << QStringList{"%3"} << "" << "MsgBox";
}

void TestPageCalls::floodsOpenOneModalPerKind()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(QString, user);
    QFETCH(QString, className);
    const int calls = 10000;
    args.replaceInStrings(QStringLiteral("%3"), m_windowsProgram);
    RecordingProgramLauncher launcher;
    RecordingMainWindow window;
    currentUserJson = user;

    // The calls arrive queued, as from the browser; the box of the first one runs its loop
    // while the rest come in.
    int modalsAtTheEnd = -1;
    int boxesMade = 0;
    bool marker = false;
    // Name and arguments are copied into each queued call. Events for one receiver run in the
    // order they were posted, also in the nested loop of the box the first call opens.
    for (int i = 0; i < calls; ++i)
        QMetaObject::invokeMethod(&window, [&window, name, args]() { window.onCefViewCallFunction(name, args); },
                                  Qt::QueuedConnection);
    // Posted last, so it runs after all the calls have been handed out, with the first box still
    // open because the closer waits for this mark. The boxes counted now are those the whole flood
    // has produced.
    QMetaObject::invokeMethod(&window, [&]() {
        marker = true;
        modalsAtTheEnd = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isModal() && QString::fromLatin1(w->metaObject()->className()) == className)
                ++modalsAtTheEnd;
        }
    }, Qt::QueuedConnection);
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&]() {
        // Closing earlier would spoil the test: with the first box gone, a later call of the flood
        // could rightly open a new one.
        if (!marker)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++boxesMade;
            dialog->reject();
        }
    });
    closer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(marker && !QApplication::activeModalWidget(), kPatience);
    drainEvents();
    QCOMPARE(modalsAtTheEnd, 1);
    // Counts boxes over time, where the number above is for one moment. Calls that had been stored
    // up and not dropped would open another box after the first closed and make this 2.
    QCOMPARE(boxesMade, 1);
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(!window.isModalOpen(QStringLiteral("video player message")));

    // Once it is closed, the next call opens a box again.
    closer.stop();
    marker = false;
    bool reopened = false;
    // Put off to the event loop because the call blocks as long as its box is open, and the
    // watcher that closes the box is started after this line.
    QTimer::singleShot(0, &window, [&]() {
        marker = true;
        window.onCefViewCallFunction(name, args);
    });
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&]() {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            reopened = true;
            dialog->reject();
        }
    });
    watcher.start(10);
    // A mark that stayed set after the first box would swallow this call as well, and the wait
    // would run into its limit.
    QTRY_VERIFY_WITH_TIMEOUT(reopened, kPatience);
}

// User records from the page: bounded, and only text the settings file can hold, so the
// file stays readable with everything else in it.
void TestPageCalls::userRecordsStayReadable_data()
{
    // An empty third column means "stored exactly as given" for a kept record. It saves repeating
    // the long one; the test fills it in.
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("stored");
    // U+FFFD takes the place of a character the file cannot hold. Half a surrogate pair has no
    // UTF-8 form and U+0001 is not allowed in XML 1.0; either could make the whole file
    // unreadable.
    const QString r(QChar(0xFFFD));
    QTest::newRow("lone surrogate") << QStringLiteral("{\"UserName\":\"王") + QChar(0xD83D) + QStringLiteral("\"}") << true
                                    << QStringLiteral("{\"UserName\":\"王") + r + QStringLiteral("\"}");
    QTest::newRow("control character") << QStringLiteral("{\"UserName\":\"a\x01\"}") << true
                                       << QStringLiteral("{\"UserName\":\"a") + r + QStringLiteral("\"}");
    QTest::newRow("fifty megabytes") << QStringLiteral("{\"UserName\":\"%1\"}").arg(QString(50 * 1024 * 1024, QLatin1Char('x')))
                                     << false << QString();
    QTest::newRow("just below the bound") << QStringLiteral("{\"UserName\":\"%1\"}").arg(QString(60000, QLatin1Char('y')))
                                          << true << QString();
}

void TestPageCalls::userRecordsStayReadable()
{
    QFETCH(QString, user);
    QFETCH(bool, kept);
    QFETCH(QString, stored);
    if (stored.isEmpty() && kept)
        stored = user;
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    const QString keepPath = app->m_settings->m_filePath;
    const QString keepUser = app->m_settings->m_userJsonStr;
    app->m_settings->m_filePath = m_dir.filePath(QStringLiteral("readable/general_settings.xml"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("readable"))));
    // A known user and a course id are saved first. The id has nothing to do with the calls below
    // and shows whether the rest of the file survives them.
    app->m_settings->m_userJsonStr = QStringLiteral("{\"UserID\":1}");
    app->m_settings->m_courseId = QStringLiteral("5001");
    QVERIFY(app->m_settings->save());
    // Setting the field directly does not tell the page, so the page's value is brought in line by
    // hand. Otherwise a refused record could not be compared with the earlier one.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), app->m_settings->m_userJsonStr);
    currentUserJson.clear();

    RecordingMainWindow window;
    window.onCefViewCallFunction(QStringLiteral("cppSetUser"), {user});
    window.onCefViewCallFunction(QStringLiteral("cppSetCurrentUser"), {user});

    XmlSettings reread;
    const bool loaded = reread.load(app->m_settings->m_filePath);
    // Read out before the old values are put back, which in turn happens before the first check,
    // so that a failure cannot leave this user in the shared settings.
    const QString inMemory = app->m_settings->m_userJsonStr;
    app->m_settings->m_filePath = keepPath;
    app->m_settings->m_userJsonStr = keepUser;
    app->m_settings->m_courseId.clear();
    QVERIFY(loaded);
    QCOMPARE(reread.m_courseId, QStringLiteral("5001"));
    // A refused record changes nothing: file, memory and page keep user 1 and the current user
    // stays empty. A record that is taken must be the same in all four places, replaced characters
    // included.
    const QString expected = kept ? stored : QStringLiteral("{\"UserID\":1}");
    QCOMPARE(reread.m_userJsonStr, expected);
    QCOMPARE(inMemory, expected);
    QCOMPARE(BrowserLibrary::objectProperty(QStringLiteral("cppUser")).toString(), expected);
    QCOMPARE(currentUserJson, kept ? stored : QString());

    // The editor's ids go to the same file: bounded too.
    ModalWatcher modals;
    const QString keepCourse = app->m_settings->m_courseId;
    // A course id of 1048576 digits. It must neither be stored nor cause a box: the call is
    // dropped in silence.
    window.onCefViewCallFunction(QStringLiteral("cppShowYdjgWidget"),
                                 {QStringLiteral("200"), QString(1 << 20, QLatin1Char('7')), QStringLiteral("1001")});
    QCOMPARE(app->m_settings->m_courseId, keepCourse);
    QCOMPARE(modals.seen.size(), 0);
}

// Mask sizes from the page are clamped to the view: no mask larger than the view, none off it.
void TestPageCalls::maskSizesAreClamped_data()
{
    // The extreme values are there for the arithmetic. The smallest int has no positive
    // counterpart, and adding to the largest one overflows, so the clamping must come before any
    // sums. "largest and one" has just one side out of range.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("huge") << QStringList{"100000", "100000"};
    QTest::newRow("negative") << QStringList{"-100000", "-100000"};
    QTest::newRow("most negative") << QStringList{QString::number(INT_MIN), QString::number(INT_MIN)};
    QTest::newRow("largest and one") << QStringList{QString::number(INT_MAX), "1"};
}

void TestPageCalls::maskSizesAreClamped()
{
    QFETCH(QStringList, args);
    RecordingMainWindow window;
    window.resize(800, 600);
    window.show();
    // The view's place on the screen is reliable only once the window is really shown, and the
    // comparison below depends on it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.onCefViewCallFunction(QStringLiteral("cppShowWebViewMask"), args);
    QVERIFY(window.isWindowMaskVisible());
    // The view's rectangle is turned into screen coordinates because the geometry of the masks is
    // compared in those.
    const QRect view(window.cefView()->mapToGlobal(QPoint(0, 0)), window.cefView()->size());
    for (VEMOMainWindowMask *mask : window.windowMasks()) {
        const QRect r = mask->geometry();
        QVERIFY2(r.width() <= view.width() && r.height() <= view.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
        // A mask with no width or height covers nothing, so its position does not matter. All the
        // others must lie completely within the view.
        QVERIFY(r.width() <= 0 || r.height() <= 0 || view.contains(r));
    }
    // Taken away again while the window still exists, so that no mask stays on the screen for the
    // tests that follow.
    window.onCefViewCallFunction(QStringLiteral("cppHideWebViewMask"), {});
}

// The course server account goes only to the configured scheme, host and port: never to
// another port of the same host, nor over http where https is configured.
void TestPageCalls::accountOnlyToTheCourseFileServer_data()
{
    // The path plays no part in the decision: /FILES is accepted although the configured base ends
    // in /files. Scheme, host and port must all fit, and "localhost" is another host even where it
    // leads to the same machine. An address that brings its own user and password is refused.
    QTest::addColumn<QString>("folder");   // %g = the configured server's port, %o = another port on the host
    QTest::addColumn<bool>("sent");
    QTest::newRow("configured server") << "http://127.0.0.1:%g/files/photos" << true;
    QTest::newRow("host name in capitals") << "http://127.0.0.1:%g/FILES" << true;
    QTest::newRow("another port") << "http://127.0.0.1:%o/files/photos" << false;
    QTest::newRow("another port, no path") << "http://127.0.0.1:%o" << false;
    QTest::newRow("https on the port") << "https://127.0.0.1:%g/files/photos" << false;
    QTest::newRow("another host") << "http://localhost:%g/files/photos" << false;
    QTest::newRow("credentials of the page") << "http://x:y@127.0.0.1:%g/files/photos" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1:%g/files" << false;
}

void TestPageCalls::accountOnlyToTheCourseFileServer()
{
    QFETCH(QString, folder);
    QFETCH(bool, sent);
    AccountServer good;
    AccountServer other;
    // No port is given, so the system picks a free one for each server. The rows therefore carry
    // %g and %o, which can be filled in only once both are listening.
    QVERIFY(good.listen(QHostAddress::LocalHost));
    QVERIFY(other.listen(QHostAddress::LocalHost));
    qputenv("VEMO_PLATFORM_FILES_BASE", QByteArray("http://127.0.0.1:") + QByteArray::number(good.serverPort()) + "/files");
    qputenv("VEMO_FTP_HOST", "127.0.0.1");
    ServiceSettings::instance().reload();
    folder.replace(QStringLiteral("%g"), QString::number(good.serverPort()))
        .replace(QStringLiteral("%o"), QString::number(other.serverPort()));
    const QString picture = m_dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(writeFile(picture, "\x89PNG\r\n"));

    RecordingMainWindow window;
    ModalWatcher modals;
    window.openFileAnswer = picture;
    window.onCefViewCallFunction(QStringLiteral("cppUploadProfilePhoto"), {folder});
    if (sent) {
        // The page is told the picture's address at the end of the upload, so this marks the whole
        // exchange as done. By then exactly one request has carried the account.
        QTRY_VERIFY_WITH_TIMEOUT(!window.scriptsOf(QStringLiteral("jsSetUploadedProfilePhotoUrl")).isEmpty(), kPatience);
        QCOMPARE(good.credentialsSeen, 1);
    } else {
        // Refused at once, with the page told.
        QTRY_COMPARE_WITH_TIMEOUT(window.scriptsOf(QStringLiteral("jsMessageBox")).size(), 1, kPatience);
        // The message comes first and the loop is then given a turn, so that a file box or a
        // transfer that still followed the refusal would be caught by the checks below.
        drainEvents();
        QCOMPARE(window.fileDialogs, 0);
        QVERIFY(window.scriptsOf(QStringLiteral("jsSetUploadedProfilePhotoUrl")).isEmpty());
        QCOMPARE(window.scriptsOf(QStringLiteral("jsMessageBox")).size(), 1);
    }
    // The second server must not be contacted at all, with or without the account. A bare request
    // to it would already show that the address had been accepted.
    QCOMPARE(other.credentialsSeen, 0);
    QVERIFY(other.requests.isEmpty());
    if (!sent)
        QCOMPARE(good.credentialsSeen, 0);
    qunsetenv("VEMO_PLATFORM_FILES_BASE");
    qunsetenv("VEMO_FTP_HOST");
    ServiceSettings::instance().reload();
}

// A file the page offers that cannot be saved where the teacher chose: one box, in Chinese,
// with the file's name, why in her words and what to do; never the system's English or a path.
void TestPageCalls::unwritableDownloadTargetIsToldInChinese_data()
{
    // Each target leads to another reason: a folder that takes no writing, a name already used by
    // a folder, and a parent folder that does not exist. The texts are compared whole, so a path
    // or a system message added to them fails the test.
    QTest::addColumn<QString>("target");   // beneath a folder of the test's own
    QTest::addColumn<QString>("told");
    QTest::newRow("read-only folder") << "read-only/第三课.doc"
                                      << "“第三课.doc”没有下载：选中的文件夹不能写入（它可能是只读的，或者你没有写入权限）。"
                                         "请另选一个你能写入的文件夹（例如“下载”或桌面），再下载一次。";
    QTest::newRow("a folder of that name") << "第三课.doc"
                                           << "“第三课.doc”没有下载：选中的名称是一个文件夹。请换一个文件名，再下载一次。";
    QTest::newRow("folder gone") << "gone/第三课.doc"
                                 << "“第三课.doc”没有下载：文件不能保存到选中的位置。请另选一个文件夹（例如“下载”或桌面），再下载一次。";
}

void TestPageCalls::unwritableDownloadTargetIsToldInChinese()
{
    QFETCH(QString, target);
    QFETCH(QString, told);
    QTemporaryDir folder;
    // A folder with the name of the document makes the second row's target. "gone" is deliberately
    // not created for the third.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("第三课.doc"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("read-only"))));
    // Declared after the temporary folder and so destroyed before it, since the mount refers to a
    // folder inside it.
    TestMount readOnly;
    QString chosen = folder.filePath(target);
    // Just this row needs a mount. Where the system does not allow one, the row is skipped with
    // the reason and does not count as a failure.
    if (target.startsWith(QLatin1String("read-only"))) {
        // Read-only for whoever runs the test, root included.
        if (!readOnly.mount(TestMount::ReadOnlyBind, folder.filePath(QStringLiteral("read-only"))))
            QSKIP(qPrintable(readOnly.why()));
        // The file is chosen through the mount's own path. The folder behind it can still be
        // written to and would not give the error.
        chosen = readOnly.filePath(QStringLiteral("第三课.doc"));
    }
    qputenv("VEMO_FTP_HOST", "127.0.0.1");
    ServiceSettings::instance().reload();
    auto restore = qScopeGuard([] {
        qunsetenv("VEMO_FTP_HOST");
        ServiceSettings::instance().reload();
    });
    RecordingMainWindow window;
    window.saveFileAnswer = chosen;
    // This test installs no translator, unlike the one for the filters, and still expects title,
    // text and button in Chinese.
    ModalWatcher modals;
    window.onCefViewCallFunction(QStringLiteral("cppDownloadFile"), {QStringLiteral("ftp://127.0.0.1/courses/第三课.doc")});
    QCOMPARE(window.fileDialogs, 1);
    QTRY_COMPARE_WITH_TIMEOUT(modals.seen.size(), 1, kPatience);
    const ModalWatcher::Seen seen = modals.seen.first();
    QCOMPARE(seen.title, QStringLiteral("提示"));
    QCOMPARE(seen.text, told);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("确定")});
    // The box is the only report. A page message as well would tell the teacher the same thing
    // twice.
    QVERIFY(window.scriptsOf(QStringLiteral("jsMessageBox")).isEmpty());
}

// Through the dispatcher: an address that does not name a package writes nothing.
void TestPageCalls::downloadZipOnlyForPackageNames_data()
{
    // "...zip" does end in ".zip", but nothing except dots is left in front of it. The other two
    // have the names of files the program keeps for itself.
    QTest::addColumn<QString>("url");
    QTest::newRow("the records file") << "http://127.0.0.1:9/x/record.downloadrecord";
    QTest::newRow("three dots") << "http://127.0.0.1:9/x/...zip";
    QTest::newRow("the settings") << "http://127.0.0.1:9/x/general_settings.xml";
}

void TestPageCalls::downloadZipOnlyForPackageNames()
{
    QFETCH(QString, url);
    RecordingMainWindow window;
    ZipDownloadController *downloads = window.zipDownloads();
    const int records = downloads->m_zipDownloadRecordList.size();
    const QString recordsFile = downloads->recordFilePath();
    // The file is read in a function called on the spot, so it is closed again before the call
    // under test. A missing file reads as empty, so the comparison also holds when there are no
    // records yet.
    const QByteArray before = [&]() { QFile f(recordsFile); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    window.onCefViewCallFunction(QStringLiteral("cppDownloadZip"),
                                 {QStringLiteral("{\"Url\":\"%1\",\"UserID\":\"1\",\"CourseNo\":\"c\",\"Edition\":\"1\"}").arg(url)});
    // Four signs of a clean refusal: no download is running, the list has not grown, the page has
    // been told once, and the records file is the same byte for byte.
    QVERIFY(!downloads->m_isDownloadingZip);
    QCOMPARE(downloads->m_zipDownloadRecordList.size(), records);
    QCOMPARE(window.scriptsOf(QStringLiteral("jsMessageBox")).size(), 1);
    const QByteArray after = [&]() { QFile f(recordsFile); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    QCOMPARE(after, before);
}

// A main of its own in place of QTEST_MAIN, because the tests cast the application object to
// Application and use its settings. The attribute has to be set before that object is created, as
// Qt requires. The result is the number of failed tests, so 0 means success.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    TestPageCalls test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagecalls.moc"
