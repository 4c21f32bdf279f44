// The three course files are one set: a save killed at any point (a real process, stopped
// at points drawn with a fixed seed) leaves, once the next open has repaired it, the old
// set or the new one whole, and nothing of the save behind; a save that fails on a full
// disk leaves the old set; a save of another editor is waited for, not broken into.

#include <QtTest>

#include "backupfolder.h"
#include "coursefileset.h"
#include "coursefixture.h"
#include "filelock.h"
#include "coursetreefile.h"
#include "filereplace.h"
#include "filesizelimit.h"
#include "lockfilecases.h"
#include "framefile.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "scriptdatareader.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

struct CourseSet
{
    QByteArray tree;
    QByteArray frame;
    QByteArray minFrame;
    bool operator==(const CourseSet &o) const { return tree == o.tree && frame == o.frame && minFrame == o.minFrame; }
};

// The fixture course ('A'), or the same with a lesson added to its second unit, holding a
// column with pages ('B'): each of the three files changes between the two.
CourseSet courseSet(char which, int pagesOfNewLesson = 1)
{
    QList<struKeWenNeiRong> lessons = CourseFixture::lessons();
    CourseOutline outline = CourseFixture::outline();
    if (which == 'B') {
        struKeWenNeiRong added;
        added.iKeWenId = 1003;
        struKeWenLanMu column = CourseFixture::column(1003, 2003, "课后练习", "lianxi");
        for (int i = 0; i < pagesOfNewLesson; ++i) {
            const QByteArray dir = "line" + QByteArray::number(3004 + i);
            column.neiRongList << CourseFixture::page(3004 + i, "连一连", "lianyilian", dir.constData(), "/line/", 1003, 2003);
        }
        added.lanMuList = {column};
        lessons << added;
        outline.units[1].lessons << CourseOutline::Lesson{QStringLiteral("秋天"), QStringLiteral("1003")};
    }
    return {CourseTreeFile::write(outline, CourseFixture::courseName(), QString(), QString()).toUtf8(),
            FrameFile::write(FrameFile::Pc, outline, lessons, QString()).toUtf8(), MinFrameFile::write(lessons).toUtf8()};
}

QList<CourseFileSet::File> filesOf(const QString &project, const CourseSet &set)
{
    return {{NavigationFiles::treeFilePath(project), set.tree},
            {NavigationFiles::frameFilePath(project), set.frame},
            {NavigationFiles::minFrameFilePath(project), set.minFrame}};
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

CourseSet readSet(const QString &project)
{
    return {readFile(NavigationFiles::treeFilePath(project)), readFile(NavigationFiles::frameFilePath(project)),
            readFile(NavigationFiles::minFrameFilePath(project))};
}

// The backups of the three course files, oldest first in each folder.
QStringList backupsOf(const QString &project)
{
    QStringList all;
    for (const QString &file : {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                                NavigationFiles::minFrameFilePath(project)})
        all << BackupFolder::copies(NavigationFiles::backupFolder(file));
    return all;
}

// Every file below vemoyw but the three course files and their backups (and the folders).
QStringList othersThan(const QString &project)
{
    QStringList others;
    QDirIterator it(project + "/vemoyw", QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QStringList set = QStringList{NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                                        NavigationFiles::minFrameFilePath(project)}
                            + backupsOf(project);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!set.contains(path))
            others << QDir(project).relativeFilePath(path);
    }
    return others;
}

// A save of set ('A' or 'B') in another process that stops before its change number step
// and waits there (until its input closes); true once it stands there or, with no such
// step, has saved.
bool startSave(QProcess &saver, const QString &project, char set, int step, QByteArray *said)
{
    saver.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--save"), project, QString(QLatin1Char(set)), QString::number(step)});
    if (!saver.waitForStarted())
        return false;
    while (!saver.canReadLine()) {
        if (!saver.waitForReadyRead(60000))
            return false;
    }
    *said = saver.readLine().trimmed();
    return said->startsWith("at ") || *said == "saved";
}

// The child: saves set into project, stopping before change number stopAt.
int saveAndStop(const QString &project, char set, int stopAt)
{
    CourseFileSet::setStepHook([stopAt](int step) {
        if (step != stopAt)
            return;
        std::cout << "at " << step << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    });
    QString error;
    const bool saved = CourseFileSet::write(project, filesOf(project, courseSet(set)), &error);
    std::cout << (saved ? "saved" : qPrintable(QStringLiteral("failed: ") + error)) << std::endl;
    return saved ? 0 : 1;
}

bool writeSet(const QString &project, const CourseSet &set)
{
    for (const CourseFileSet::File &file : filesOf(project, set)) {
        QDir().mkpath(QFileInfo(file.path).absolutePath());
        QFile f(file.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file.bytes) != file.bytes.size())
            return false;
    }
    return true;
}

} // namespace

class TestCourseFileSet : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOneSet();
    void failedSaveLeavesTheOldSet();
    void anotherEditorsSaveIsWaitedFor();
    void lockNobodyHoldsStopsNothing_data() { LockFileCases::addRows(); }
    void lockNobodyHoldsStopsNothing();
    void courseSavedWholeIsOpenedWithoutAChange();
    void teachersOfOneGroupSaveInTurn();
    void replacedFilesAreBackedUpFirst_data();
    void replacedFilesAreBackedUpFirst();
    void renamesAreSyncedBeforeTheSaveEnds();
    void anotherEditorsSaveSinceReadingIsNotWrittenOver();
    void cutOffSaveIsFinishedOnlyOverWhatItReplaced_data();
    void cutOffSaveIsFinishedOnlyOverWhatItReplaced();
};

void TestCourseFileSet::killedSaveLeavesOneSet()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    const CourseSet b = courseSet('B');
    QVERIFY(writeSet(project, a));

    // A save of three files makes eight changes on disk (points 0 to 7); later points let it end.
    QRandomGenerator points(20260311);
    bool onDiskA = true;
    int keptOld = 0;
    int tookNew = 0;
    for (int round = 0; round < 40; ++round) {
        const int step = int(points.bounded(10));
        // Each save adds the lesson with its page, or deletes them again.
        const char next = onDiskA ? 'B' : 'A';
        QProcess saver;
        QByteArray said;
        QVERIFY2(startSave(saver, project, next, step, &said), said.constData());
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));

        // What the next open makes of it.
        QString error;
        QVERIFY2(CourseFileSet::repair(project, &error) != CourseFileSet::NotRepaired, qPrintable(error));
        const CourseSet onDisk = readSet(project);
        const QString where = QStringLiteral("round %1, killed before change %2 of a save of %3").arg(round).arg(step).arg(next);
        QVERIFY2(onDisk == a || onDisk == b, qPrintable(where + ": files of two saves"));
        QVERIFY2(othersThan(project).isEmpty(), qPrintable(where + ": left " + othersThan(project).join(", ")));
        const bool nowA = onDisk == a;
        (nowA == onDiskA ? keptOld : tookNew)++;
        onDiskA = nowA;
    }
    // The kills came before and after the point where a save's new set is whole.
    QVERIFY(keptOld > 5);
    QVERIFY(tookNew > 5);
}

void TestCourseFileSet::failedSaveLeavesTheOldSet()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    QVERIFY(writeSet(project, a));
    // The new lesson's many pages make a minFrame file larger than the disk takes.
    const CourseSet big = courseSet('B', 300);
    QVERIFY(big.tree.size() < 4096 && big.frame.size() < 4096 && big.minFrame.size() > 4096);

    QString error;
    bool written = true;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        written = CourseFileSet::write(project, filesOf(project, big), &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QVERIFY(readSet(project) == a);
    QCOMPARE(othersThan(project), QStringList());
    QCOMPARE(CourseFileSet::repair(project), CourseFileSet::NothingToRepair);

    // With room again the same save goes through.
    QVERIFY(CourseFileSet::write(project, filesOf(project, big), &error));
    QVERIFY(readSet(project) == big);
    QCOMPARE(othersThan(project), QStringList());
}

// Two editors on one course: the second saves only once the first one's save is over.
void TestCourseFileSet::anotherEditorsSaveIsWaitedFor()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    const CourseSet b = courseSet('B');
    QVERIFY(writeSet(project, a));

    // The other editor stands in the middle of its save of B: one file replaced, the rest not.
    QProcess other;
    QByteArray said;
    QVERIFY(startSave(other, project, 'B', 5, &said));
    QCOMPARE(said, QByteArray("at 5"));
    QString error;
    FileLock::Holder blockedBy;
    QVERIFY(!CourseFileSet::write(project, filesOf(project, a), &error, &blockedBy));
    QVERIFY(blockedBy.held);
    QCOMPARE(blockedBy.pid, other.processId());
    QVERIFY2(error.contains(QString::number(other.processId())), qPrintable(error));

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.readAll().trimmed(), QByteArray("saved"));
    QVERIFY(readSet(project) == b);
    QCOMPARE(othersThan(project), QStringList());
    QVERIFY(CourseFileSet::write(project, filesOf(project, a), &error));
    QVERIFY(readSet(project) == a);
}

// Whatever lock file a killed editor, another computer or another user left, the open and the
// save go through at once, and the lock goes with the save.
void TestCourseFileSet::lockNobodyHoldsStopsNothing()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(writeSet(project, courseSet('A')));
    const QString lock = CourseFileSet::lockPath(project);
    QVERIFY(LockFileCases::make(lock, kind));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(project, {lock}));
    QElapsedTimer took;
    took.start();
    const int result = LockFileCases::runAs(otherUser, [&project] {
        QString error;
        const CourseFileSet::Repair repaired = CourseFileSet::repair(project, &error);
        if (repaired != CourseFileSet::NothingToRepair)
            return 1;
        if (!CourseFileSet::write(project, filesOf(project, courseSet('B')), &error))
            return 2;
        return 0;
    });
    QCOMPARE(result, 0);
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QVERIFY(readSet(project) == courseSet('B'));
    QCOMPARE(othersThan(project), QStringList());
}

// Opening a course saved whole makes nothing in it, not even a lock, also when it cannot
// be written.
void TestCourseFileSet::courseSavedWholeIsOpenedWithoutAChange()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(writeSet(project, courseSet('A')));
    const QString folder = project + "/vemoyw";
    const QFile::Permissions was = QFile::permissions(folder);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const CourseFileSet::Repair repaired = CourseFileSet::repair(project);
    QFile::setPermissions(folder, was);
    QCOMPARE(repaired, CourseFileSet::NothingToRepair);
    QCOMPARE(othersThan(project), QStringList());
    QVERIFY(readSet(project) == courseSet('A'));
}

// A save that answered true outlives a power cut: each course file's folder is synced after its
// new file took the name, while the list still says the save may need finishing.
void TestCourseFileSet::renamesAreSyncedBeforeTheSaveEnds()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(writeSet(project, courseSet('A')));
    const CourseSet b = courseSet('B');
    const QList<CourseFileSet::File> files = filesOf(project, b);
    QStringList syncedInPlace;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        if (!QFileInfo::exists(CourseFileSet::commitListPath(project)))
            return;
        for (const CourseFileSet::File &file : files) {
            if (QFileInfo(file.path).absolutePath() == folder && readFile(file.path) == file.bytes)
                syncedInPlace << QDir(project).relativeFilePath(folder);
        }
    });
    const bool written = CourseFileSet::write(project, files);
    FileReplace::setFolderSyncHook({});
    QVERIFY(written);
    syncedInPlace.sort();
    QCOMPARE(syncedInPlace, (QStringList{"vemoyw/frame/js", "vemoyw/js", "vemoyw/minFrame/js"}));
}

// Two editors opened one course; the other one added a lesson and saved. This one's save would
// remove that lesson: it is refused and said, and goes through only when told to write over.
void TestCourseFileSet::anotherEditorsSaveSinceReadingIsNotWrittenOver()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    const CourseSet b = courseSet('B');
    QVERIFY(writeSet(project, a));
    // This editor opens it.
    QCOMPARE(CourseFileSet::repair(project), CourseFileSet::NothingToRepair);
    for (const CourseFileSet::File &file : filesOf(project, a)) {
        ScriptDataReader reader;
        QVERIFY(NavigationFiles::load(reader, file.path));
    }

    QProcess other;
    QByteArray said;
    QVERIFY(startSave(other, project, 'B', -1, &said));
    QCOMPARE(said, QByteArray("saved"));
    QVERIFY(other.waitForFinished(60000));

    QString error;
    bool changedSince = false;
    QVERIFY(!CourseFileSet::write(project, filesOf(project, a), &error, nullptr, &changedSince));
    QVERIFY(changedSince);
    QVERIFY(!error.isEmpty());
    QVERIFY(readSet(project) == b);
    QCOMPARE(othersThan(project), QStringList());

    // Written over on purpose; from then on this editor's own saves are what it knows.
    QVERIFY(CourseFileSet::write(project, filesOf(project, a), &error, nullptr, &changedSince, true));
    QVERIFY(readSet(project) == a);
    QVERIFY(CourseFileSet::write(project, filesOf(project, b), &error, nullptr, &changedSince));
    QVERIFY(!changedSince);
    QVERIFY(readSet(project) == b);
}

void TestCourseFileSet::cutOffSaveIsFinishedOnlyOverWhatItReplaced_data()
{
    QTest::addColumn<QString>("after");   // what happened to the course after the cut-off save
    QTest::addColumn<bool>("finished");
    QTest::newRow("nothing: finished") << "" << true;
    QTest::newRow("another writer changed the frame file") << "frame written" << false;
    QTest::newRow("the frame's new file is gone") << "new frame gone" << false;
    QTest::newRow("the frame's new file is cut") << "new frame cut" << false;
}

// A save killed once its journal was written: the next open puts its files in place only over
// the files it replaced, and only when all its new files are there whole; otherwise the course
// keeps the files it has, never one of the save beside two others.
void TestCourseFileSet::cutOffSaveIsFinishedOnlyOverWhatItReplaced()
{
    QFETCH(QString, after);
    QFETCH(bool, finished);
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    QVERIFY(writeSet(project, a));

    // Changes 0 to 2 write the new files, 3 the journal; at 4 it is on disk and nothing renamed.
    QProcess saver;
    QByteArray said;
    QVERIFY(startSave(saver, project, 'B', 4, &said));
    QCOMPARE(said, QByteArray("at 4"));
    saver.kill();
    QVERIFY(saver.waitForFinished(60000));
    QVERIFY(QFileInfo::exists(CourseFileSet::commitListPath(project)));

    const QString frame = NavigationFiles::frameFilePath(project);
    CourseSet expected = finished ? courseSet('B') : a;
    if (after == QLatin1String("frame written")) {
        expected.frame = "frameHref={bg:\"another editor's\",href:[]}";
        QVERIFY(writeSet(project, {a.tree, expected.frame, a.minFrame}));
    } else if (after == QLatin1String("new frame gone")) {
        QVERIFY(QFile::remove(CourseFileSet::newFilePath(frame)));
    } else if (after == QLatin1String("new frame cut")) {
        QVERIFY(QFile::resize(CourseFileSet::newFilePath(frame), 10));
    }
    QString error;
    QCOMPARE(CourseFileSet::repair(project, &error), finished ? CourseFileSet::Finished : CourseFileSet::Undone);
    QVERIFY(readSet(project) == expected);
    QCOMPARE(othersThan(project), QStringList());
}

// Each file a save replaces is backed up first; a backup that fails fails the save, and the
// old set stays whole.
void TestCourseFileSet::replacedFilesAreBackedUpFirst_data()
{
    QTest::addColumn<QString>("failure");   // "" none
    QTest::newRow("backed up") << "";
    QTest::newRow("read-only backup folder") << "read-only";
    QTest::newRow("a file where the backup folder goes") << "file";
    QTest::newRow("disk full") << "disk full";
}
void TestCourseFileSet::replacedFilesAreBackedUpFirst()
{
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    const CourseSet b = courseSet('B');
    QVERIFY(writeSet(project, a));
    const QString frameBackups = NavigationFiles::backupFolder(NavigationFiles::frameFilePath(project));
    if (failure == "read-only") {
        QVERIFY(QDir().mkpath(frameBackups));
        QVERIFY(QFile::setPermissions(frameBackups, QFile::ReadOwner | QFile::ExeOwner));
    } else if (failure == "file") {
        QFile blocker(frameBackups);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QString error;
    bool written = false;
    {
        // The old frame file does not fit in the room left, its small new one would.
        std::unique_ptr<FileSizeLimit> limit;
        if (failure == "disk full") {
            QVERIFY(a.frame.size() > 64);
            limit = std::make_unique<FileSizeLimit>(rlim_t(a.frame.size() - 1));
            QVERIFY(limit->ok());
            written = CourseFileSet::write(project, {{NavigationFiles::frameFilePath(project), "frameHref={}"}}, &error);
        } else {
            written = CourseFileSet::write(project, filesOf(project, b), &error);
        }
    }
    if (failure == "read-only")
        QFile::setPermissions(frameBackups, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (failure.isEmpty()) {
        QVERIFY2(written, qPrintable(error));
        QVERIFY(readSet(project) == b);
        const QStringList backups = backupsOf(project);
        QCOMPARE(backups.size(), 3);
        QCOMPARE(readFile(backups.at(0)), a.tree);
        QCOMPARE(readFile(backups.at(1)), a.frame);
        QCOMPARE(readFile(backups.at(2)), a.minFrame);
        return;
    }
    QVERIFY(!written);
    QVERIFY2(error.contains("backup"), qPrintable(error));
    QVERIFY(readSet(project) == a);
    QCOMPARE(BackupFolder::copies(frameBackups), QStringList());
    QCOMPARE(othersThan(project), failure == "file" ? QStringList{"vemoyw/frame/js/backup"} : QStringList());
    QCOMPARE(CourseFileSet::repair(project), CourseFileSet::NothingToRepair);
}

// Two teachers share a course folder through a group, each with a umask of 077: A saves (making
// the backup folders, the journal, the staged files) and is killed holding the lock; B then
// saves, into A's folders, over A's lock.
void TestCourseFileSet::teachersOfOneGroupSaveInTurn()
{
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    const gid_t shared = 4242;
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString project = dir.filePath(QStringLiteral("course"));
    QVERIFY(writeSet(project, courseSet('A')));
    // The course as the administrator put it there for the group.
    QDirIterator it(project, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    for (QString path = project; !path.isEmpty(); path = it.hasNext() ? it.next() : QString()) {
        QVERIFY(::chown(QFile::encodeName(path).constData(), 0, shared) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0775 : 0664) == 0);
    }
    const int a = LockFileCases::runAsUser(4101, 4101, {shared}, 077, [&project] {
        QString error;
        if (!CourseFileSet::write(project, filesOf(project, courseSet('B')), &error)) {
            qWarning().noquote() << error;
            return 1;
        }
        FileLock lock(CourseFileSet::lockPath(project));
        if (!lock.tryLock(0))
            return 2;
        ::_exit(0);
    });
    QCOMPARE(a, 0);
    QVERIFY(QFileInfo::exists(CourseFileSet::lockPath(project)));
    const int b = LockFileCases::runAsUser(4102, 4102, {shared}, 077, [&project] {
        QString error;
        if (CourseFileSet::repair(project, &error) == CourseFileSet::NotRepaired
            || !CourseFileSet::write(project, filesOf(project, courseSet('A')), &error)) {
            qWarning().noquote() << error;
            return 1;
        }
        return 0;
    });
    QCOMPARE(b, 0);
    QVERIFY(readSet(project) == courseSet('A'));
    QCOMPARE(backupsOf(project).size(), 6);
}

int main(int argc, char *argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--save") {
        QCoreApplication app(argc, argv);
        return saveAndStop(QString::fromLocal8Bit(argv[2]), argv[3][0], std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TestCourseFileSet test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_coursefileset.moc"
