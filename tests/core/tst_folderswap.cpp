#include "filelock.h"
#include "filereplace.h"
#include "folderswap.h"
#include "lockfilecases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QStringList filesIn(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

const QByteArray kOld("old");
const QByteArray kNew("new");

// A course folder of one edition.
bool writeCourse(const QString &folder, const QByteArray &edition)
{
    return writeFile(folder + QStringLiteral("/vemoyw/index.html"), edition)
           && writeFile(folder + QStringLiteral("/%1-only.txt").arg(QString::fromLatin1(edition)), edition);
}

QStringList courseFiles(const QByteArray &edition)
{
    return {QString::fromLatin1(edition) + QStringLiteral("-only.txt"), QStringLiteral("vemoyw/index.html")};
}

// The child: replaces parent/c1 by a new edition made in a work folder, on a file system
// without the exchange. At stopAt it says so and waits to be killed; refuseAt fails with EACCES.
int swapChild(const QString &parent, const QString &stopAt, const QString &refuseAt)
{
    FolderSwap::setRenameHook([&](const char *step) {
        if (std::strcmp(step, "exchange") == 0)
            return EINVAL;
        if (stopAt == QLatin1String(step)) {
            std::printf("at %s\n", step);
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return refuseAt == QLatin1String(step) ? EACCES : 0;
    });
    std::unique_ptr<FileLock> lock;
    const QString work = FolderSwap::makeWorkFolder(parent, QStringLiteral(".w-"), &lock);
    const QString package = work + QStringLiteral("/package");
    if (work.isEmpty() || !writeCourse(package, kNew))
        return 2;
    QString error;
    const bool replaced = FolderSwap::replaceFolder(package, parent + QStringLiteral("/c1"), &error);
    const bool removed = FolderSwap::removeWorkFolder(work);
    std::printf("%s %s\n", replaced ? "replaced" : "failed", removed ? "removed" : "kept");
    return 0;
}

// A sweep of parent's ".w-" folders in a child process, so that a sweep that hangs fails the
// test instead of stopping it. How many folders went; -1 when it did not answer.
int sweepInChild(const QString &parent)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sweep"), parent});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    const QByteArray said = child.readAllStandardOutput().trimmed();
    return said.startsWith("removed ") ? said.mid(8).toInt() : -1;
}

// A work folder of a run that was killed: made here, its lock gone.
QString leftWorkFolder(const QString &parent)
{
    std::unique_ptr<FileLock> lock;
    return FolderSwap::makeWorkFolder(parent, QStringLiteral(".w-"), &lock);
}

// Copies a tree as a teacher's file manager does: new folders, the files' bytes.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(path, copy))
            return false;
    }
    return true;
}

// Every entry beneath folder, links as links: a folder ends in "/", a link in "-> where".
QMap<QString, QByteArray> treeOf(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            tree.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            tree.insert(name + QLatin1Char('/'), QByteArray());
        } else {
            QFile f(path);
            tree.insert(name, info.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not a file>"));
        }
    }
    return tree;
}
} // namespace

class TestFolderSwap : public QObject
{
    Q_OBJECT
private slots:
    void replaceFolder_data();
    void replaceFolder();
    void refusals();
    void workFoldersOfKilledRuns();
    void swapCutBetweenItsRenames_data();
    void swapCutBetweenItsRenames();
    void workFolderWithALockNobodyHolds_data() { LockFileCases::addRows(); }
    void workFolderWithALockNobodyHolds();
    void foldersTheSweepLeaves_data();
    void foldersTheSweepLeaves();
    void workFolderWithLinksInside_data();
    void workFolderWithLinksInside();
    void newFolderIsOnDiskBeforeTheSwap_data();
    void newFolderIsOnDiskBeforeTheSwap();
};

void TestFolderSwap::replaceFolder_data()
{
    QTest::addColumn<QString>("before");   // what is at the target: "", "folder", "link"
    QTest::newRow("nothing there") << "";
    QTest::newRow("an older folder") << "folder";
    QTest::newRow("a link to a folder elsewhere") << "link";
}

// The new folder stands at the target's name alone: nothing of the old one stays beside it or
// in it, and a linked folder elsewhere is left as it was.
void TestFolderSwap::replaceFolder()
{
    QFETCH(QString, before);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("courses/c1"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/kept.txt"), "kept"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("courses"))));
    if (before == QLatin1String("folder")) {
        QVERIFY(writeFile(target + QStringLiteral("/old-only.txt"), "old"));
        QVERIFY(writeFile(target + QStringLiteral("/sub/common.txt"), "old"));
    } else if (before == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, target));
    }
    std::unique_ptr<FileLock> lock;
    const QString work = FolderSwap::makeWorkFolder(dir.filePath(QStringLiteral("courses")), QStringLiteral(".w-"), &lock);
    QVERIFY(!work.isEmpty());
    QVERIFY(QFileInfo(work).fileName().startsWith(QLatin1String(".w-")));
    QVERIFY(writeFile(work + QStringLiteral("/package/sub/common.txt"), "new"));
    QVERIFY(writeFile(work + QStringLiteral("/package/new-only.txt"), "new"));

    QString error;
    QVERIFY(!FolderSwap::replaceFolder(work, target, &error));   // its marker would go along
    QVERIFY2(FolderSwap::replaceFolder(work + QStringLiteral("/package"), target, &error), qPrintable(error));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(filesIn(target), (QStringList{QStringLiteral("new-only.txt"), QStringLiteral("sub/common.txt")}));
    QVERIFY(FolderSwap::removeWorkFolder(work));
    lock.reset();
    QCOMPARE(entriesOf(dir.filePath(QStringLiteral("courses"))), QStringList{QStringLiteral("c1")});
    QCOMPARE(filesIn(elsewhere), QStringList{QStringLiteral("kept.txt")});
}

void TestFolderSwap::refusals()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("c1"));
    QVERIFY(writeFile(target + QStringLiteral("/inner/a.txt"), "a"));
    QString error;
    QVERIFY(!FolderSwap::replaceFolder(target + QStringLiteral("/inner"), target, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!FolderSwap::replaceFolder(target, target));
    QVERIFY(!FolderSwap::replaceFolder(dir.filePath(QStringLiteral("c1")), QStringLiteral("/")));
    QVERIFY(!FolderSwap::replaceFolder(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("c2"))));
    QCOMPARE(filesIn(target), QStringList{QStringLiteral("inner/a.txt")});

    // The new folder is reached beneath the target's folder without a link, or not at all.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Documents/exam/answers.txt")), "teacher's"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("Documents")), dir.filePath(QStringLiteral("l"))));
    const auto documents = treeOf(dir.filePath(QStringLiteral("Documents")));
    QVERIFY(!FolderSwap::replaceFolder(dir.filePath(QStringLiteral("l/exam")), target, &error));
    QVERIFY(!FolderSwap::replaceFolder(dir.filePath(QStringLiteral("Documents/exam")), target + QStringLiteral("/inner/x"), &error));
    QCOMPARE(treeOf(dir.filePath(QStringLiteral("Documents"))), documents);
    QCOMPARE(filesIn(target), QStringList{QStringLiteral("inner/a.txt")});
}

// What a killed run left under the prefix goes (its lock is gone or stale); a folder whose
// work still runs stays, and nothing else is touched: neither a folder that only shares the
// prefix (a course so named, an old course stepped aside by an earlier version) nor a work
// folder copied under another name.
void TestFolderSwap::workFoldersOfKilledRuns()
{
    QTemporaryDir dir;
    std::unique_ptr<FileLock> lock;
    const QString left = FolderSwap::makeWorkFolder(dir.path(), QStringLiteral(".w-"), &lock);
    QVERIFY(!left.isEmpty());
    QVERIFY(QFileInfo::exists(left + QStringLiteral(".lock")));
    QVERIFY(writeFile(left + QStringLiteral("/deep/x.txt"), "x"));
    lock.reset();   // its process ended without removing the folder
    std::unique_ptr<FileLock> runningLock;
    const QString running = FolderSwap::makeWorkFolder(dir.path(), QStringLiteral(".w-"), &runningLock);
    QVERIFY(writeFile(running + QStringLiteral("/y.txt"), "y"));
    const QStringList others{QStringLiteral(".w-abc-old"), QStringLiteral(".w-copy"), QStringLiteral(".w-course"),
                             QStringLiteral("c1"), QStringLiteral("record.downloadrecord")};
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".w-abc-old/y.txt")), "y"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".w-course/vemoyw/index.html")), "course"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("c1/z.txt")), "z"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("record.downloadrecord")), "r"));
    const auto contentOf = [&] {
        QMap<QString, QStringList> content;
        for (const QString &name : others)
            content.insert(name, filesIn(dir.filePath(name)));
        return content;
    };
    std::unique_ptr<FileLock> copiedLock;
    const QString copied = FolderSwap::makeWorkFolder(dir.path(), QStringLiteral(".w-"), &copiedLock);
    QVERIFY(writeFile(copied + QStringLiteral("/deep/x.txt"), "x"));
    QVERIFY(QDir().rename(copied, dir.filePath(QStringLiteral(".w-copy"))));
    copiedLock.reset();
    const auto before = contentOf();

    QCOMPARE(FolderSwap::removeWorkFolders(dir.path(), QStringLiteral(".w-")), 1);
    const QString runningName = QFileInfo(running).fileName();
    QStringList expected = others + QStringList{runningName, runningName + QStringLiteral(".lock")};
    expected.sort();
    QCOMPARE(entriesOf(dir.path()), expected);
    QCOMPARE(contentOf(), before);
    runningLock.reset();
    QCOMPARE(FolderSwap::removeWorkFolders(dir.path(), QStringLiteral(".w-")), 1);
    QCOMPARE(entriesOf(dir.path()), others);
    QCOMPARE(contentOf(), before);
}

void TestFolderSwap::swapCutBetweenItsRenames_data()
{
    QTest::addColumn<QString>("stopAt");     // the rename before which the child is killed
    QTest::addColumn<QString>("refuseAt");   // the rename that fails
    QTest::addColumn<bool>("dropNew");       // the new copy is gone before the sweep
    QTest::addColumn<QByteArray>("edition"); // at the course's name in the end
    QTest::addColumn<bool>("remounted");     // the work folder has other numbers at the sweep

    QTest::newRow("whole swap") << "" << "" << false << kNew << false;
    QTest::newRow("killed before the old one steps aside") << "aside" << "" << false << kOld << false;
    QTest::newRow("killed between the renames") << "into place" << "" << false << kNew << false;
    QTest::newRow("killed between the renames, the new copy gone") << "into place" << "" << true << kOld << false;
    QTest::newRow("the new one refused the name") << "" << "into place" << false << kOld << false;
    // A stick mounted again gives its folders other numbers: the folder is no longer proven
    // ours, so it stays, but the course gets its name back all the same.
    QTest::newRow("killed between the renames, mounted again") << "into place" << "" << false << kNew << true;
    QTest::newRow("killed between the renames, the new copy gone, mounted again")
        << "into place" << "" << true << kOld << true;
}

// On a file system without the exchange a swap runs in two renames. Cut anywhere, the next
// sweep of the work folders leaves one edition whole at the course's name and nothing else.
void TestFolderSwap::swapCutBetweenItsRenames()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, refuseAt);
    QFETCH(bool, dropNew);
    QFETCH(QByteArray, edition);
    QFETCH(bool, remounted);

    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("courses"));
    QVERIFY(writeCourse(parent + QStringLiteral("/c1"), kOld));
    QVERIFY(writeFile(parent + QStringLiteral("/c2/kept.txt"), "c2"));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray said;
    connect(&child, &QProcess::readyReadStandardOutput, &child, [&] { said += child.readAllStandardOutput(); });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--swap"), parent, stopAt, refuseAt});
    if (stopAt.isEmpty()) {
        QVERIFY(child.waitForFinished(30000));
        said += child.readAllStandardOutput();
        QCOMPARE(said.trimmed(), refuseAt.isEmpty() ? QByteArray("replaced removed") : QByteArray("failed removed"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(said.trimmed(), "at " + stopAt.toUtf8(), 30000);
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        const QStringList left = QDir(parent).entryList({QStringLiteral(".w-*")}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        const QString work = parent + QStringLiteral("/") + left.first();
        if (dropNew)
            QVERIFY(QDir(work + QStringLiteral("/package")).removeRecursively());
        if (remounted) {
            const QString copy = dir.filePath(QStringLiteral("copy"));
            QVERIFY(copyTree(work, copy));
            QVERIFY(QDir(work).removeRecursively());
            QVERIFY(QDir().rename(copy, work));
        }
        QCOMPARE(FolderSwap::removeWorkFolders(parent, QStringLiteral(".w-")), remounted ? 0 : 1);
        if (remounted) {
            QVERIFY(QDir(work).removeRecursively());
            QFile::remove(work + QStringLiteral(".lock"));
        }
    }
    QCOMPARE(entriesOf(parent), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    QCOMPARE(filesIn(parent + QStringLiteral("/c1")), courseFiles(edition));
    QFile index(parent + QStringLiteral("/c1/vemoyw/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(index.readAll(), edition);
    QCOMPARE(filesIn(parent + QStringLiteral("/c2")), QStringList{QStringLiteral("kept.txt")});
}

// Whatever lock file a killed run, another computer or another user left, its folder goes.
void TestFolderSwap::workFolderWithALockNobodyHolds()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    const QString left = leftWorkFolder(dir.path());
    QVERIFY(!left.isEmpty());
    QVERIFY(writeFile(left + QStringLiteral("/deep/x.txt"), "x"));
    QVERIFY(LockFileCases::make(left + QStringLiteral(".lock"), kind));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(dir.path(), {left + QStringLiteral(".lock")}));
    const QString parent = dir.path();
    QCOMPARE(LockFileCases::runAs(otherUser, [&parent] { return FolderSwap::removeWorkFolders(parent, QStringLiteral(".w-")); }),
             1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestFolderSwap::foldersTheSweepLeaves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a course named as a work folder was, with its marker copied") << "copied";
    QTest::newRow("a work folder of an earlier version (its marker names no inode)") << "earlier";
    QTest::newRow("the lock a pipe") << "pipe";
    QTest::newRow("the lock a link to a pipe") << "link to pipe";
    QTest::newRow("the lock a link to a teacher's file") << "link to file";
    QTest::newRow("the lock a folder") << "folder";
}

// What a stranger may leave under a work folder's name is left as it is, and the sweep answers
// at once: nothing in the folder, nothing its lock name leads to, is touched or waited on.
void TestFolderSwap::foldersTheSweepLeaves()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("courses"));
    const QString outside = dir.filePath(QStringLiteral("Documents"));
    QVERIFY(writeFile(outside + QStringLiteral("/plan.txt"), "teacher's"));
    QString folder = leftWorkFolder(parent);
    QVERIFY(!folder.isEmpty());
    const QString lock = folder + QStringLiteral(".lock");
    if (kind == QLatin1String("copied")) {
        // Copied away while it was there, its name free again, the copy back under that name.
        const QString copy = dir.filePath(QStringLiteral("copy"));
        QVERIFY(copyTree(folder, copy));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().rename(copy, folder));
    } else if (kind == QLatin1String("earlier")) {
        QVERIFY(writeFile(folder + QStringLiteral("/.vemo-workfolder"), QFileInfo(folder).fileName().toUtf8()));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    } else if (kind == QLatin1String("link to pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(outside + QStringLiteral("/pipe")).constData(), 0644), 0);
        QVERIFY(QFile::link(outside + QStringLiteral("/pipe"), lock));
    } else if (kind == QLatin1String("link to file")) {
        QVERIFY(QFile::link(outside + QStringLiteral("/plan.txt"), lock));
    } else {
        QVERIFY(QDir().mkpath(lock));
    }
    QVERIFY(writeFile(folder + QStringLiteral("/vemoyw/index.html"), "teacher's edits"));
    const auto before = treeOf(dir.path());

    QCOMPARE(sweepInChild(parent), 0);
    QCOMPARE(treeOf(dir.path()), before);
    // Only the lock kept a folder of this program; taken on its own, it goes.
    const bool ours = kind != QLatin1String("copied") && kind != QLatin1String("earlier");
    QCOMPARE(FolderSwap::removeWorkFolder(folder), ours);
    QCOMPARE(QFileInfo::exists(folder), !ours);
}

void TestFolderSwap::workFolderWithLinksInside_data()
{
    QTest::addColumn<QByteArray>("note");      // the swap note in the work folder, "" none
    QTest::addColumn<QStringList>("inside");   // more in it: "name/" an old course, "name=>x" a link to Documents/x
    QTest::addColumn<bool>("removed");         // the work folder goes
    QTest::addColumn<bool>("courseBack");      // the old course is at c1 in the end

    QTest::newRow("no note") << QByteArray() << QStringList() << true << false;
    QTest::newRow("the old course aside, the new one gone")
        << QByteArray(R"({"target":"c1","new":"package"})") << QStringList{"package-old/"} << true << true;
    QTest::newRow("a note leading through a link")
        << QByteArray(R"({"target":"c1","new":"l/exam"})") << QStringList() << true << false;
    QTest::newRow("the folder aside a link")
        << QByteArray(R"({"target":"c1","new":"package"})") << QStringList{"package=>exam", "package-old=>exam-old"}
        << true << false;
    QTest::newRow("the new folder a link, the old course aside")
        << QByteArray(R"({"target":"c1","new":"package"})") << QStringList{"package=>exam", "package-old/"} << true
        << true;
    QTest::newRow("a note naming a target elsewhere")
        << QByteArray(R"({"target":"../Documents/exam","new":"package"})") << QStringList{"package-old/"} << false
        << false;
    QTest::newRow("a note that is a link to a file outside")
        << QByteArray("=>swap.json") << QStringList{"package-old/"} << false << false;
}

// A work folder of a killed run holding links to a folder and a file outside the courses goes
// with its links; what they lead to stays as it was, and a swap note moves only folders that
// lie in the work folder itself.
void TestFolderSwap::workFolderWithLinksInside()
{
    QFETCH(QByteArray, note);
    QFETCH(QStringList, inside);
    QFETCH(bool, removed);
    QFETCH(bool, courseBack);

    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("courses"));
    const QString outside = dir.filePath(QStringLiteral("Documents"));
    QVERIFY(writeCourse(outside + QStringLiteral("/exam"), kNew));
    QVERIFY(writeCourse(outside + QStringLiteral("/exam-old"), kOld));
    QVERIFY(writeFile(outside + QStringLiteral("/swap.json"), R"({"target":"c1","new":"package"})"));
    QVERIFY(writeFile(parent + QStringLiteral("/c2/kept.txt"), "c2"));
    const QString work = leftWorkFolder(parent);
    QVERIFY(!work.isEmpty());
    QVERIFY(QFile::link(outside, work + QStringLiteral("/l")));
    QVERIFY(QFile::link(outside + QStringLiteral("/swap.json"), work + QStringLiteral("/f")));
    QVERIFY(QDir().mkpath(work + QStringLiteral("/deep")));
    QVERIFY(QFile::link(outside + QStringLiteral("/exam"), work + QStringLiteral("/deep/d")));
    for (const QString &entry : inside) {
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(writeCourse(work + QLatin1Char('/') + entry, kOld));
        else
            QVERIFY(QFile::link(outside + QLatin1Char('/') + entry.section(QStringLiteral("=>"), 1),
                                work + QLatin1Char('/') + entry.section(QStringLiteral("=>"), 0, 0)));
    }
    const QString notePath = work + QStringLiteral("/.vemo-swap");
    if (note.startsWith("=>"))
        QVERIFY(QFile::link(outside + QLatin1Char('/') + QString::fromUtf8(note.mid(2)), notePath));
    else if (!note.isEmpty())
        QVERIFY(writeFile(notePath, note));
    const auto documents = treeOf(outside);

    QCOMPARE(FolderSwap::removeWorkFolders(parent, QStringLiteral(".w-")), removed ? 1 : 0);
    QCOMPARE(treeOf(outside), documents);
    QStringList expected{QStringLiteral("c2")};
    if (courseBack)
        expected << QStringLiteral("c1");
    if (!removed)
        expected << QFileInfo(work).fileName();
    expected.sort();
    QCOMPARE(entriesOf(parent), expected);
    if (courseBack)
        QCOMPARE(filesIn(parent + QStringLiteral("/c1")), courseFiles(kOld));
}

void TestFolderSwap::newFolderIsOnDiskBeforeTheSwap_data()
{
    QTest::addColumn<QString>("before");    // at the target: "" nothing, "folder" an older one
    QTest::addColumn<bool>("exchange");     // the file system exchanges two names in one step
    QTest::newRow("no old folder") << "" << true;
    QTest::newRow("exchanged") << "folder" << true;
    QTest::newRow("in two renames") << "folder" << false;
}

// The new folder's files are written to the disk while the target still holds the old folder:
// a power cut after the swap finds whole files at the course's name.
void TestFolderSwap::newFolderIsOnDiskBeforeTheSwap()
{
    QFETCH(QString, before);
    QFETCH(bool, exchange);
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("courses"));
    const QString target = parent + QStringLiteral("/c1");
    if (!before.isEmpty())
        QVERIFY(writeCourse(target, kOld));
    std::unique_ptr<FileLock> lock;
    const QString work = FolderSwap::makeWorkFolder(parent, QStringLiteral(".w-"), &lock);
    const QString package = work + QStringLiteral("/package");
    QVERIFY(writeCourse(package, kNew));

    QStringList steps;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        if (folder != package)
            return;
        steps << QStringLiteral("synced");
        QVERIFY(QFile::exists(package + QStringLiteral("/new-only.txt")));
        QCOMPARE(filesIn(target), before.isEmpty() ? QStringList() : courseFiles(kOld));
    });
    FolderSwap::setRenameHook([&](const char *step) {
        steps << QString::fromLatin1(step);
        return std::strcmp(step, "exchange") == 0 && !exchange ? EINVAL : 0;
    });
    QString error;
    const bool replaced = FolderSwap::replaceFolder(package, target, &error);
    FileReplace::setFolderSyncHook(nullptr);
    FolderSwap::setRenameHook(nullptr);
    QVERIFY2(replaced, qPrintable(error));
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first(), QStringLiteral("synced"));
    QCOMPARE(steps.count(QStringLiteral("synced")), 1);
    QCOMPARE(filesIn(target), courseFiles(kNew));
    QVERIFY(FolderSwap::removeWorkFolder(work));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--swap") == 0) {
        const QStringList args = app.arguments();
        return swapChild(args.at(2), args.at(3), args.at(4));
    }
    if (argc == 3 && std::strcmp(argv[1], "--sweep") == 0) {
        std::printf("removed %d\n", FolderSwap::removeWorkFolders(app.arguments().at(2), QStringLiteral(".w-")));
        return 0;
    }
    TestFolderSwap test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folderswap.moc"
