#include "filelock.h"
#include "folderswap.h"
#include "lockfilecases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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
} // namespace

class TestFolderSwap : public QObject
{
    Q_OBJECT
private slots:
    void replaceFolder_data();
    void replaceFolder();
    void refusals();
    void workFoldersOfKilledRuns();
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
    QVERIFY(writeFile(work + QStringLiteral("/sub/common.txt"), "new"));
    QVERIFY(writeFile(work + QStringLiteral("/new-only.txt"), "new"));

    QString error;
    QVERIFY2(FolderSwap::replaceFolder(work, target, &error), qPrintable(error));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(filesIn(target), (QStringList{QStringLiteral("new-only.txt"), QStringLiteral("sub/common.txt")}));
    lock.reset();
    QCOMPARE(QDir(dir.filePath(QStringLiteral("courses"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("c1")});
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
// work still runs stays, and nothing else is touched.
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
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".w-abc-old/y.txt")), "y"));   // an older run's, unlocked
    QVERIFY(writeFile(dir.filePath(QStringLiteral("c1/z.txt")), "z"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("record.downloadrecord")), "r"));
    QCOMPARE(FolderSwap::removeWorkFolders(dir.path(), QStringLiteral(".w-")), 2);
    const QString runningName = QFileInfo(running).fileName();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{runningName, runningName + QStringLiteral(".lock"), QStringLiteral("c1"),
                          QStringLiteral("record.downloadrecord")}));
    runningLock.reset();
    QCOMPARE(FolderSwap::removeWorkFolders(dir.path(), QStringLiteral(".w-")), 1);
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
