#include "filelock.h"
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

    QTest::newRow("whole swap") << "" << "" << false << kNew;
    QTest::newRow("killed before the old one steps aside") << "aside" << "" << false << kOld;
    QTest::newRow("killed between the renames") << "into place" << "" << false << kNew;
    QTest::newRow("killed between the renames, the new copy gone") << "into place" << "" << true << kOld;
    QTest::newRow("the new one refused the name") << "" << "into place" << false << kOld;
}

// On a file system without the exchange a swap runs in two renames. Cut anywhere, the next
// sweep of the work folders leaves one edition whole at the course's name and nothing else.
void TestFolderSwap::swapCutBetweenItsRenames()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, refuseAt);
    QFETCH(bool, dropNew);
    QFETCH(QByteArray, edition);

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
        if (dropNew)
            QVERIFY(QDir(parent + QStringLiteral("/") + left.first() + QStringLiteral("/package")).removeRecursively());
        QCOMPARE(FolderSwap::removeWorkFolders(parent, QStringLiteral(".w-")), 1);
    }
    QCOMPARE(entriesOf(parent), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    QCOMPARE(filesIn(parent + QStringLiteral("/c1")), courseFiles(edition));
    QFile index(parent + QStringLiteral("/c1/vemoyw/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(index.readAll(), edition);
    QCOMPARE(filesIn(parent + QStringLiteral("/c2")), QStringList{QStringLiteral("kept.txt")});
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--swap") == 0) {
        const QStringList args = app.arguments();
        return swapChild(args.at(2), args.at(3), args.at(4));
    }
    TestFolderSwap test;
    return QTest::qExec(&test, argc, argv);
}

// Whatever lock file a killed run, another computer or another user left, its folder goes.
void TestFolderSwap::workFolderWithALockNobodyHolds()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral(".w-Ab12Cd"));
    QVERIFY(writeFile(left + QStringLiteral("/deep/x.txt"), "x"));
    QVERIFY(LockFileCases::make(left + QStringLiteral(".lock"), kind));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(dir.path(), {left + QStringLiteral(".lock")}));
    const QString parent = dir.path();
    QCOMPARE(LockFileCases::runAs(otherUser, [&parent] { return FolderSwap::removeWorkFolders(parent, QStringLiteral(".w-")); }),
             1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestFolderSwap)
#include "tst_folderswap.moc"
