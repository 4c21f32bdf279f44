// Course packages without the platform: where packages and server folders are, transfer
// percentages, the platform file calls' addresses and replies (also one the program's ending
// left unfinished, from a loopback server), and unpacking beside the project folder (refused,
// broken or foreign packages leave the folder as it was).

#include <QtTest>
#include <QUrlQuery>

#include <sys/stat.h>

#include "cmethodjiexi.h"
#include "coursepackagepaths.h"
#include "coursetestkit.h"
#include "endingwait.h"
#include "failureadvice.h"
#include "linksrefused.h"
#include "pipereaderwatch.h"
#include "platformfileapi.h"
#include "projectunpacker.h"
#include "servicesettings.h"
#include "testmount.h"
#include "unendedanswer.h"
#include "zipprogressdialog.h"

using Kit = CourseTestKit;

class TestCoursePackages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void packagePaths_data();
    void packagePaths();
    void percents_data();
    void percents();
    void queryValuesArePercentEncoded_data();
    void queryValuesArePercentEncoded();
    void replyCodeIsReadAsText_data();
    void replyCodeIsReadAsText();
    void aWaitTheEndingLeftHasNoAnswer();

    void replaceFolderSwapsWholeFolders();
    void replaceFolderKeepsFilesOnRequest();
    void replaceFolderKeepsNoPipe();
    void replaceFolderFailureKeepsTarget();
    void unpackReplacesOnlyOnSuccess_data();
    void unpackReplacesOnlyOnSuccess();
    void unpackOnAFullDiskSaysSo();
    void unpackRefusesFoldersThatAreNoProjectFolder();
    void packageOpenIsRetriedBoundedly();

private:
    // Current folder of the whole run, which also holds the files of the retry test. The tests
    // that build course trees use temporary folders of their own.
    QTemporaryDir m_work;
};

void TestCoursePackages::initTestCase()
{
    QVERIFY(m_work.isValid());
    // The system log goes below the working folder.
    QVERIFY(QDir::setCurrent(m_work.path()));
}

// The paths depend on the folder above the project and on the id, not on the project's own name:
// D:/courses/abc with id 123 gives D:/courses/workTemp/user_course/123/123.zip for publishing and
// D:/courses/123.zip for a download.
void TestCoursePackages::packagePaths_data()
{
    QTest::addColumn<QString>("projectFolder");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("uploadDir");
    QTest::addColumn<QString>("downloadZip");

    QTest::newRow("drive folder") << "D:/courses/abc" << 123 << "D:/courses/workTemp/user_course/123/123.zip"
                                  << "D:/courses/workTemp/user_course/123" << "D:/courses/123.zip";
    QTest::newRow("chinese names") << QStringLiteral("/home/王芳/课件/一年级") << 7
                                   << QStringLiteral("/home/王芳/课件/workTemp/user_course/7/7.zip")
                                   << QStringLiteral("/home/王芳/课件/workTemp/user_course/7")
                                   << QStringLiteral("/home/王芳/课件/7.zip");
}

void TestCoursePackages::packagePaths()
{
    QFETCH(QString, projectFolder);
    QFETCH(int, id);
    QFETCH(QString, zip);
    QFETCH(QString, uploadDir);
    QFETCH(QString, downloadZip);
    QCOMPARE(CoursePackagePaths::publishZipPath(projectFolder, id), zip);
    QCOMPARE(CoursePackagePaths::publishUploadDir(projectFolder, id), uploadDir);
    QCOMPARE(CoursePackagePaths::downloadZipPath(projectFolder, id), downloadZip);
    // The upload of <...>/workTemp/user_course/<id> into /work/user_course/ lands as the
    // server package the unpack request names.
    QCOMPARE(CoursePackagePaths::remoteUploadDir() + CoursePackagePaths::lastPart(uploadDir) + "/"
                 + CoursePackagePaths::lastPart(zip),
             CoursePackagePaths::remotePackage(id));
    // The same package has two spellings: the upload path begins with a slash, the name on the
    // server does not.
    QCOMPARE(CoursePackagePaths::remotePackage(id), "/" + CoursePackagePaths::serverPackage(id));
    QCOMPARE(CoursePackagePaths::serverPackage(id), QStringLiteral("work/user_course/%1/%1.zip").arg(id));
    QCOMPARE(CoursePackagePaths::serverFolder(id), QStringLiteral("work/user_course/%1/").arg(id));
    QCOMPARE(CoursePackagePaths::publishedFolder(id, "abc"), QStringLiteral("work/user_course/%1/abc").arg(id));
}

// Percentages are cut off, not rounded: 2 of 3 is 66.67 and shows as 66. With rounding, a transfer
// that still lacks its last bytes could already show 100.
void TestCoursePackages::percents_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<int>("upload");
    QTest::addColumn<int>("download");
    QTest::newRow("a third") << 1LL << 3LL << 33 << 33;
    QTest::newRow("two thirds") << 2LL << 3LL << 66 << 66;
    QTest::newRow("half") << 512LL << 1024LL << 50 << 50;
    QTest::newRow("whole") << 1024LL << 1024LL << 100 << 100;
    QTest::newRow("nothing yet") << 0LL << 1024LL << 0 << 0;
    // A size of 0 stands for one that is not known, and the result is 0 instead of a division by
    // zero.
    QTest::newRow("unknown size") << 4096LL << 0LL << 0 << 0;
    // Both numbers are beyond a signed 32-bit integer and the total is beyond an unsigned one, so
    // the calculation has to stay in 64 bits throughout.
    QTest::newRow("above 4 GB") << 3000000000LL << 6000000000LL << 50 << 50;
}

void TestCoursePackages::percents()
{
    QFETCH(qlonglong, value);
    QFETCH(qlonglong, total);
    QFETCH(int, upload);
    QFETCH(int, download);
    QCOMPARE(CoursePackagePaths::uploadPercent(value, total), upload);
    QCOMPARE(CoursePackagePaths::downloadPercent(value, total), download);
}

void TestCoursePackages::queryValuesArePercentEncoded_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("chinese") << QStringLiteral("一年级语文 上册");
    // Raw, the & would start another parameter and the # would cut the query off. The %20 is
    // literal text of the name and must come back as those three characters, not as a space.
    QTest::newRow("query characters") << QStringLiteral("a&Type=2#b%20c+d;e=f?");
}

void TestCoursePackages::queryValuesArePercentEncoded()
{
    QFETCH(QString, name);
    const QString folder = CoursePackagePaths::publishedFolder(5, name);
    // The calls here just build addresses, so nothing has to listen on that port.
    const QUrl del = PlatformFileApi::deleteH5FileUrl("http://127.0.0.1:9", folder, 1);
    QCOMPARE(del.path(), QStringLiteral("/api/Platform/deleteH5File"));
    const QUrlQuery q(del);
    // Exactly two parameters show that no & or = of the name has split the value.
    QCOMPARE(q.queryItems().size(), 2);
    QCOMPARE(q.queryItemValue("FileUrl", QUrl::FullyDecoded), folder);
    QCOMPARE(q.queryItemValue("Type"), QString("1"));

    const QUrl unzip = PlatformFileApi::unZipUrl("http://127.0.0.1:9", folder + ".zip", folder + "/");
    QCOMPARE(unzip.path(), QStringLiteral("/api/Platform/UnZipFn"));
    const QUrlQuery u(unzip);
    QCOMPARE(u.queryItems().size(), 2);
    QCOMPARE(u.queryItemValue("fileToUnZip", QUrl::FullyDecoded), folder + ".zip");
    QCOMPARE(u.queryItemValue("zipedFolder", QUrl::FullyDecoded), folder + "/");
    // What goes on the wire holds no raw separator of the query.
    const QString wire = QString::fromLatin1(unzip.toEncoded(QUrl::FullyEncoded));
    // Two parameters need one separator, so any & of the name has to travel as %26. A raw + is
    // refused as well, because servers that decode queries as form data read it as a space.
    QCOMPARE(wire.count('&'), 1);
    QVERIFY(!wire.contains('#'));
    QVERIFY(!wire.contains('+'));
}

// The platform's code may come as the number 0 or the text "0", and both are read as "0". A body
// that is not JSON, or an empty one, gives an empty code, which a caller comparing with "0" does
// not take for success.
void TestCoursePackages::replyCodeIsReadAsText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("number 0") << QByteArray(R"({"Code":0,"Message":"解压成功"})") << "0" << QStringLiteral("解压成功");
    QTest::newRow("text 0") << QByteArray(R"({"Code":"0","Message":"存在"})") << "0" << QStringLiteral("存在");
    QTest::newRow("failure") << QByteArray(R"({"Code":1,"Message":"不存在"})") << "1" << QStringLiteral("不存在");
    // Evaluated as script this body would yield 0, the code of success. Read as JSON it is invalid
    // and leaves both texts empty.
    QTest::newRow("script is not run") << QByteArray("{Code: (function(){return 0})()}") << "" << "";
    QTest::newRow("empty") << QByteArray() << "" << "";
}

void TestCoursePackages::replyCodeIsReadAsText()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    // The reply is put together by hand as one that arrived, so readBody is tested without a
    // network.
    PlatformFileApi::Reply reply;
    reply.ok = true;
    reply.body = body;
    PlatformFileApi::readBody(reply);
    QCOMPARE(reply.code, code);
    QCOMPARE(reply.message, message);
}

// The program's ending leaves the call's wait: no answer, though the platform sent the whole of
// one and only never ended it.
void TestCoursePackages::aWaitTheEndingLeftHasNoAnswer()
{
    // The answer held back here is a complete success, so a call that used what had arrived so far
    // would wrongly report ok.
    UnendedPlatform platform(R"({"Code":0,"Message":"解压成功"})");
    // The address has to be in the environment before reload, and the call has to come after it,
    // or the request would go to the address loaded earlier.
    qputenv("VEMO_PLATFORM_API_BASE", platform.base());
    ServiceSettings::instance().reload();
    bool ended = false;
    // The result of setEnding is kept and checked below, so the test cannot pass when the ending
    // was never set.
    AnswerArrives arrives([&ended] { ended = EndingWait::setEnding(true); });
    const PlatformFileApi::Reply reply = PlatformFileApi::unZip(QStringLiteral("/c/5001.zip"), QStringLiteral("/c/5001/"));
    // The ending flag, the variable and the loaded settings outlive this test. They are put back
    // before the first check, since a failing QVERIFY returns at once and would leave them set for
    // the tests that follow.
    EndingWait::setEnding(false);
    qunsetenv("VEMO_PLATFORM_API_BASE");
    ServiceSettings::instance().reload();
    QVERIFY(ended);
    QVERIFY(!reply.ok);
    QCOMPARE(reply.code, QString());
    // One request in all: the call that was left is not tried again.
    QCOMPARE(platform.requests, 1);
}

// Without the keep flag nothing of the old folder survives, neither a.txt nor the b folder. The
// snapshot is taken one level up, so it also shows that the new folder was moved, not copied, and
// that no set-aside copy of the old one stays behind.
void TestCoursePackages::replaceFolderSwapsWholeFolders()
{
    QTemporaryDir tmp;
    QVERIFY(Kit::writeFile(tmp.filePath("p/课程/a.txt"), "old a"));
    QVERIFY(Kit::writeFile(tmp.filePath("p/课程/b/c.txt"), "old c"));
    QVERIFY(Kit::writeFile(tmp.filePath("p/new/x.txt"), "new x"));
    QString error;
    QVERIFY(ProjectUnpacker::replaceFolder(tmp.filePath("p/new"), tmp.filePath("p/课程"), false, &error));
    QCOMPARE(Kit::snapshot(tmp.filePath("p")), (QMap<QString, QByteArray>{{"课程/", ""}, {"课程/x.txt", "new x"}}));
    // Into a place where nothing was.
    QVERIFY(Kit::writeFile(tmp.filePath("q/new/y.txt"), "y"));
    QVERIFY(ProjectUnpacker::replaceFolder(tmp.filePath("q/new"), tmp.filePath("q/课程"), false, &error));
    QCOMPARE(Kit::snapshot(tmp.filePath("q")), (QMap<QString, QByteArray>{{"课程/", ""}, {"课程/y.txt", "y"}}));
}

void TestCoursePackages::replaceFolderKeepsFilesOnRequest()
{
    // A new course's folder holds its cover before the template's package arrives.
    QTemporaryDir tmp;
    QVERIFY(Kit::writeFile(tmp.filePath("p/新课/vemoyw/images/封面.png"), "cover"));
    QVERIFY(Kit::writeFile(tmp.filePath("p/新课/vemoyw/index.html"), "old page"));
    QVERIFY(Kit::writeFile(tmp.filePath("p/tpl/vemoyw/index.html"), "template page"));
    QVERIFY(Kit::writeFile(tmp.filePath("p/tpl/vemoyw/images/bg.png"), "bg"));
    // With the keep flag the two trees are merged and the new one wins: index.html comes from the
    // template, while the cover, which the template lacks, is carried over from the old folder.
    QVERIFY(ProjectUnpacker::replaceFolder(tmp.filePath("p/tpl"), tmp.filePath("p/新课"), true));
    QCOMPARE(Kit::snapshot(tmp.filePath("p")), (QMap<QString, QByteArray>{{"新课/", ""},
                                                                          {"新课/vemoyw/", ""},
                                                                          {"新课/vemoyw/images/", ""},
                                                                          {"新课/vemoyw/images/bg.png", "bg"},
                                                                          {"新课/vemoyw/images/封面.png", "cover"},
                                                                          {"新课/vemoyw/index.html", "template page"}}));
}

// Where the old folder's files take no further name (a file system without hard links, or one at
// its limit), they are copied: a pipe among them is no part of a course and is left out, never
// opened and waited on.
void TestCoursePackages::replaceFolderKeepsNoPipe()
{
    QTemporaryDir tmp;
    QVERIFY(Kit::writeFile(tmp.filePath("p/新课/vemoyw/images/封面.png"), "cover"));
    // mkfifo takes the name as bytes, so the Chinese path is first put into the encoding of the
    // file system.
    const QByteArray pipe = QFile::encodeName(tmp.filePath("p/新课/vemoyw/pipe"));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    QVERIFY(Kit::writeFile(tmp.filePath("p/tpl/vemoyw/index.html"), "template page"));
    // Further hard links to the cover and to the pipe have to fail, as that is what leads to
    // copying. If either can still be linked, the test would run the other way of keeping files
    // and prove nothing about pipes, so it is skipped.
    const LinksRefused coverLinks(tmp.filePath("p/新课/vemoyw/images/封面.png"), tmp.filePath("cover-names"));
    const LinksRefused pipeLinks(tmp.filePath("p/新课/vemoyw/pipe"), tmp.filePath("pipe-names"));
    if (!coverLinks.ok() || !pipeLinks.ok())
        QSKIP("this file system gives a file more names than a stick's would");

    // Whoever waits on the pipe for a writer is let go, and caught when it reads (PipeReaderWatch).
    PipeReaderWatch watch(tmp.filePath("p/新课/vemoyw/pipe"));
    QString error;
    const bool replaced = ProjectUnpacker::replaceFolder(tmp.filePath("p/tpl"), tmp.filePath("p/新课"), true, &error);
    // Asked first: a pipe that was read is the more telling failure, even when the replacement
    // succeeded.
    QVERIFY(!watch.stop());
    QVERIFY2(replaced, qPrintable(error));
    QCOMPARE(Kit::readFile(tmp.filePath("p/新课/vemoyw/images/封面.png")), QByteArray("cover"));
    QCOMPARE(Kit::readFile(tmp.filePath("p/新课/vemoyw/index.html")), QByteArray("template page"));
    struct stat st;
    // lstat looks up the name itself without opening the pipe or following a link, so any leftover
    // entry of that name is found.
    QVERIFY(::lstat(QFile::encodeName(tmp.filePath("p/新课/vemoyw/pipe")).constData(), &st) != 0);
}

// A source that does not exist must be noticed without harm to the target. The snapshot of the
// folder above also rules out a target that was moved aside and not brought back.
void TestCoursePackages::replaceFolderFailureKeepsTarget()
{
    QTemporaryDir tmp;
    QVERIFY(Kit::writeFile(tmp.filePath("p/课程/a.txt"), "old a"));
    const auto before = Kit::snapshot(tmp.filePath("p"));
    QString error;
    QVERIFY(!ProjectUnpacker::replaceFolder(tmp.filePath("p/missing"), tmp.filePath("p/课程"), false, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Kit::snapshot(tmp.filePath("p")), before);
}

void TestCoursePackages::unpackReplacesOnlyOnSuccess_data()
{
    QTest::addColumn<Kit::Entries>("entries");
    QTest::addColumn<bool>("ok");

    const QByteArray page("<p>new</p>");
    QTest::newRow("whole package") << Kit::Entries{{"课程/", {}}, {"课程/vemoyw/index.html", page}} << true;
    // In the rows that climb out, the good page comes first, so an unpacker working entry by entry
    // may already have written something when it meets the bad name, and that has to be cleared
    // away as well.
    QTest::newRow("climbs out with ..") << Kit::Entries{{"课程/vemoyw/index.html", page}, {"../evil.txt", "evil"}} << false;
    QTest::newRow("climbs out of its folder")
        << Kit::Entries{{"课程/vemoyw/index.html", page}, {"课程/../../evil.txt", "evil"}} << false;
    QTest::newRow("absolute path") << Kit::Entries{{"课程/a.txt", page}, {"/tmp/evil-vemo-courses.txt", "evil"}} << false;
    // Sound as a package, but its top folder is not the one asked for, so it must not replace this
    // course.
    QTest::newRow("package of another folder") << Kit::Entries{{"别的课程/vemoyw/index.html", page}} << false;
    // An empty list means that no package is written at all, and unpacking starts from a path that
    // does not exist.
    QTest::newRow("no package") << Kit::Entries{} << false;
}

// Whatever stops an unpack, the package is at fault here: the teacher is told once, by whoever
// started it, with the words for doing it again (the unzip dialog shows no box of its own).
void TestCoursePackages::unpackReplacesOnlyOnSuccess()
{
    QFETCH(Kit::Entries, entries);
    QFETCH(bool, ok);

    QTemporaryDir tmp;
    const QString parent = tmp.filePath("courses");
    const QString project = parent + QStringLiteral("/课程");
    QVERIFY(Kit::writeFile(project + "/vemoyw/index.html", "<p>old</p>"));
    QVERIFY(Kit::writeFile(project + "/vemoyw/images/a.png", "png"));
    const QString zip = tmp.filePath("pkg.zip");
    if (!entries.isEmpty())
        QVERIFY(Kit::writeZip(zip, entries));
    // Covers the whole temporary folder, the package included, so files that stray beside the
    // course are noticed too.
    const auto before = Kit::snapshot(tmp.path());

    Kit::BoxCloser closer;
    ProjectUnpacker unpacker;
    // Connected before start, so a signal sent early is recorded and not missed.
    QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
    unpacker.start(zip, parent, QStringLiteral("课程"), QStringLiteral("课程"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), ok);
    // The global flag has to agree with the signal, as it is a second place where the outcome can
    // be read.
    QCOMPARE(g_zipSucceeded, ok);
    QCOMPARE(closer.seen, QStringList());
    QCOMPARE(unpacker.failure(), ok ? ProjectUnpacker::Failure::None : ProjectUnpacker::Failure::Package);
    QCOMPARE(unpacker.failureText(QStringLiteral("再来一次。")),
             ok ? QString() : QStringLiteral("课程包不完整或已损坏，没能解压。再来一次。"));

    QVERIFY(!QFileInfo::exists(tmp.filePath("evil.txt")));
    QVERIFY(!QFileInfo::exists(parent + "/evil.txt"));
    QVERIFY(!QFileInfo::exists("/tmp/evil-vemo-courses.txt"));
    if (ok) {
        // images/a.png from the old course is gone: unpacking replaces the folder as a whole and
        // does not merge into it.
        QCOMPARE(Kit::snapshot(project), (QMap<QString, QByteArray>{{"vemoyw/", ""}, {"vemoyw/index.html", "<p>new</p>"}}));
    } else {
        QCOMPARE(Kit::snapshot(tmp.path()), before);
    }
    // No unpack folder is left beside the project.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"课程"});
}

// The disk the course lies on fills while the package comes out: the teacher reads that the disk
// is full and what to do, never that the package is broken, and her course is as it was.
void TestCoursePackages::unpackOnAFullDiskSaysSo()
{
    TestMount disk;
    // Mounting a small file system needs rights that not every machine grants. The test is then
    // skipped with the reason.
    if (!disk.mount(TestMount::Tmpfs, {}, 1024))
        QSKIP(qPrintable(disk.why()));
    const QString parent = disk.filePath("courses");
    const QString project = parent + QStringLiteral("/课程");
    QVERIFY(Kit::writeFile(project + "/vemoyw/index.html", "<p>old</p>"));
    QTemporaryDir tmp;
    // Random bytes hardly compress, so the package is about as large as the 600 KB file in it. It
    // lies in a temporary folder of its own, away from the small disk.
    QByteArray noise(600 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = char(QRandomGenerator::global()->generate());
    QVERIFY(Kit::writeZip(tmp.filePath("pkg.zip"), {{"课程/vemoyw/index.html", "<p>new</p>"}, {"课程/vemoyw/big.mp3", noise}}));
    // Filled after the old course is written, so the shortage strikes the unpacking and not the
    // preparation of the test. The small page comes before the large file in the package, so the
    // failure can come partway through.
    QVERIFY(disk.fill(200 * 1024));
    const auto before = Kit::snapshot(project);

    Kit::BoxCloser closer;
    ProjectUnpacker unpacker;
    QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
    unpacker.start(tmp.filePath("pkg.zip"), parent, QStringLiteral("课程"), QStringLiteral("课程"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(closer.seen, QStringList());
    // Disk, not Package: the package is sound, and fetching it again would not help the teacher.
    QCOMPARE(unpacker.failure(), ProjectUnpacker::Failure::Disk);
    QCOMPARE(unpacker.failureText(QStringLiteral("再来一次。")),
             QStringLiteral("课程包没能解压到这台电脑上。") + FailureAdvice::placingWords(ENOSPC));
    // The advice for a full disk is shared wording. Here it must not speak of copying (复制), since
    // the teacher was unpacking a course and copied nothing.
    QVERIFY(!unpacker.failureText(QString()).contains(QStringLiteral("复制")));
    QCOMPARE(Kit::snapshot(project), before);
}

void TestCoursePackages::unpackRefusesFoldersThatAreNoProjectFolder()
{
    // Every case stays inside this test's own folder even if it were not refused.
    QTemporaryDir tmp;
    QVERIFY(Kit::writeZip(tmp.filePath("a/pkg.zip"), {{"课程/a.txt", "a"}}));
    QVERIFY(Kit::writeFile(tmp.filePath("a/b/keep.txt"), "keep"));
    const auto before = Kit::snapshot(tmp.path());
    struct Case {
        QString parent;
        QString folder;
        QString top;
    };
    // The folder must be one plain name below an absolute parent. With a/b as parent, ".." would
    // mean a, which holds the package, and "." would mean a/b itself; "b/.." hides the same step
    // behind a separator. The top folder inside the package may not be ".." or empty. A relative
    // or empty parent would depend on the current folder.
    const QList<Case> cases{{tmp.filePath("a/b"), "..", "课程"},
                            {tmp.filePath("a/b"), ".", "课程"},
                            {tmp.filePath("a"), "b/..", "课程"},
                            {tmp.filePath("a"), "b", ".."},
                            {tmp.filePath("a"), "b", ""},
                            {"a", "b", "课程"},
                            {"", "b", "课程"}};
    for (const Case &c : cases) {
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(tmp.filePath("a/pkg.zip"), c.parent, c.folder, c.top);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        // A refusal has its own kind of failure, so it is not reported as a broken package or a
        // full disk.
        QCOMPARE(unpacker.failure(), ProjectUnpacker::Failure::Name);
        QVERIFY(!unpacker.failureText(QString()).isEmpty());
    }
    QCOMPARE(Kit::snapshot(tmp.path()), before);
    // Nor is a folder replaced by something inside it.
    QVERIFY(!ProjectUnpacker::replaceFolder(tmp.filePath("a/b"), tmp.filePath("a"), false));
    QCOMPARE(Kit::snapshot(tmp.path()), before);
}

void TestCoursePackages::packageOpenIsRetriedBoundedly()
{
    // Failed attempts are counted by their "bZip:" entries in the day's log. The count from before
    // is subtracted, because earlier tests of the same run may have written such entries.
    const QString log = CMethodJieXi::systemLogFileName(QDate::currentDate());
    const int before = Kit::readFile(log).count("bZip:");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ProjectUnpacker::openWithRetries(m_work.filePath("missing.zip"), 3, 10));
    // Three tries with pauses of 10 ms take far less than this. The wide limit allows for a slow
    // machine and still catches endless retrying.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(Kit::readFile(log).count("bZip:") - before, 3);

    // Two bytes are no valid archive, yet the call succeeds: it tests whether the file can be
    // opened, not whether it is a sound package.
    QVERIFY(Kit::writeFile(m_work.filePath("here.zip"), "PK"));
    QVERIFY(ProjectUnpacker::openWithRetries(m_work.filePath("here.zip"), 3, 10));
    // Still three entries: an attempt that succeeds adds none.
    QCOMPARE(Kit::readFile(log).count("bZip:") - before, 3);
}

// Runs with a full QApplication, unlike a guiless test, because the unpacking involves a dialog
// and BoxCloser looks through widgets.
QTEST_MAIN(TestCoursePackages)
#include "tst_coursepackages.moc"
