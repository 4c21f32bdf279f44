// The three course files are one set: a save killed at any of its steps (a real process) leaves
// each file's name holding a whole file and, once the next open has repaired it, the old set or
// the new one whole, and nothing of the save behind, also where the file system refuses hard
// links; a save that fails on a full disk leaves the old set; a save of another editor is waited
// for, not broken into; each file and folder is synced once.

#include <QtTest>

#include "backupfolder.h"
#include "clockshift.h"
#include "coursefileset.h"
#include "coursefixture.h"
#include "filelock.h"
#include "coursetreefile.h"
#include "filereplace.h"
#include "filesizelimit.h"
#include "insidefolder.h"
#include "linksrefused.h"
#include "lockfilecases.h"
#include "framefile.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "othercomputer.h"
#include "scriptdatareader.h"
#include "testmount.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

struct CourseSet
{
    QByteArray tree;
    QByteArray frame;
    QByteArray minFrame;
    bool operator==(const CourseSet &o) const { return tree == o.tree && frame == o.frame && minFrame == o.minFrame; }
};

// The fixture course ('A'), or the same with a lesson added to its second unit, holding a
// column with pages ('B'): each of the three files changes between the two; or 'A' with its first
// lesson renamed ('R'): only the tree file changes.
CourseSet courseSet(char which, int pagesOfNewLesson = 1)
{
    QList<struKeWenNeiRong> lessons = CourseFixture::lessons();
    CourseOutline outline = CourseFixture::outline();
    if (which == 'R')
        outline.units[0].lessons[0].title += QStringLiteral("（改）");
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

// The backups of a course file as paths, oldest first, found as the program finds them.
QStringList copiesOf(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    QStringList paths;
    for (const QString &name : BackupFolder::copies(InsideFolder(folder), QStringLiteral("backup")))
        paths << folder + QStringLiteral("/backup/") + name;
    return paths;
}

// The backups of the three course files, oldest first in each folder.
QStringList backupsOf(const QString &project)
{
    QStringList all;
    for (const QString &file : {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                                NavigationFiles::minFrameFilePath(project)})
        all << copiesOf(file);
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
    // A lesson renamed: the one file that changes is written alone.
    QList<CourseFileSet::File> files = filesOf(project, courseSet(set));
    if (set == 'R')
        files = files.mid(0, 1);
    const bool saved = CourseFileSet::write(project, files, &error);
    std::cout << (saved ? "saved" : qPrintable(QStringLiteral("failed: ") + error)) << std::endl;
    return saved ? 0 : 1;
}

// A teacher's editor in a child, on this computer or another one: answers each line of its input
// ("open": the opening's repair, "save <n>": n saves one after the other, "quit") with what came
// of it.
int serveInChild(const QString &project)
{
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '));
        QString error;
        if (words.first() == QLatin1String("open")) {
            FileLock::Holder blockedBy;
            const CourseFileSet::Repair repaired = CourseFileSet::repair(project, &error, &blockedBy);
            if (repaired == CourseFileSet::NotRepaired)
                std::cerr << "not repaired: " << error.toStdString() << std::endl;
            std::cout << "opened " << int(repaired) << ' '
                      << (blockedBy.held ? blockedBy.host.toStdString() : std::string("-")) << std::endl;
        } else if (words.first() == QLatin1String("save")) {
            int failed = 0;
            for (int i = 0; i < words.value(1).toInt(); ++i) {
                if (!CourseFileSet::write(project, filesOf(project, courseSet('B', 100 + i)), &error, nullptr, nullptr, true)) {
                    ++failed;
                    std::cerr << "save failed: " << error.toStdString() << std::endl;
                }
            }
            std::cout << "failed " << failed << std::endl;
        } else {
            break;
        }
    }
    return 0;
}

// The child's answer to the line it was given last; "" when it ended first.
QByteArray answer(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

// This computer saves set B over mine, and the child's opening is asked for while that save
// stands after its journal, one file in place: what the child answered; "" where the save
// failed (*error says why).
QByteArray openWhileSaving(QProcess &child, const QString &mine, QString *error)
{
    QByteArray opened;
    CourseFileSet::setStepHook([&](int step) {
        if (step != 5)
            return;
        child.write("open\n");
        opened = answer(child);
    });
    const bool saved = CourseFileSet::write(mine, filesOf(mine, courseSet('B')), error, nullptr, nullptr, true);
    CourseFileSet::setStepHook(nullptr);
    return saved ? opened : QByteArray();
}

// Each course file's name holds the file of one of the two sets, whole.
QString nameWithoutWholeFile(const QString &project, const CourseSet &a, const CourseSet &b)
{
    const CourseSet onDisk = readSet(project);
    if (onDisk.tree != a.tree && onDisk.tree != b.tree)
        return QStringLiteral("js/json.js");
    if (onDisk.frame != a.frame && onDisk.frame != b.frame)
        return QStringLiteral("frame/js/json.js");
    if (onDisk.minFrame != a.minFrame && onDisk.minFrame != b.minFrame)
        return QStringLiteral("minFrame/js/json.js");
    return QString();
}

quint64 inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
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

// Kills a save of set `to` (a child process) before each of its changes in turn, until one runs
// through; reset puts the course back to `from` first. After each kill every course file's name
// holds a whole file, and the next open makes the course one whole set: the new one once the
// journal was written, else the one on disk. Sets *kills to the number of kills.
void killAtEachStep(const QString &project, const CourseSet &from, char to, const std::function<bool()> &reset,
                    int *kills)
{
    const CourseSet next = courseSet(to);
    *kills = 0;
    for (int step = 0; step < 100; ++step) {
        QVERIFY(reset());
        QProcess saver;
        QByteArray said;
        QVERIFY2(startSave(saver, project, to, step, &said), said.constData());
        if (said == "saved") {
            QVERIFY(saver.waitForFinished(60000));
            QVERIFY(readSet(project) == next);
            QCOMPARE(othersThan(project), QStringList());
            return;
        }
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));
        ++*kills;
        const QString where = QStringLiteral("killed before change %1 of a save of %2").arg(step).arg(to);
        const QString broken = nameWithoutWholeFile(project, from, next);
        QVERIFY2(broken.isEmpty(), qPrintable(where + ": no whole file at " + broken));

        // What the next open makes of it.
        const bool journal = QFileInfo::exists(CourseFileSet::commitListPath(project));
        const CourseSet atKill = readSet(project);
        QVERIFY2(journal || atKill == from || atKill == next, qPrintable(where + ": files of two saves"));
        QString error;
        const CourseFileSet::Repair repaired = CourseFileSet::repair(project, &error);
        QVERIFY2(repaired != CourseFileSet::NotRepaired && repaired != CourseFileSet::SetAside,
                 qPrintable(where + ": " + error));
        QVERIFY2(readSet(project) == (journal ? next : atKill), qPrintable(where + ": not the set expected"));
        QVERIFY2(othersThan(project).isEmpty(), qPrintable(where + ": left " + othersThan(project).join(", ")));
    }
    QFAIL("the save never ran through");
}

} // namespace

class TestCourseFileSet : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOneSet_data();
    void killedSaveLeavesOneSet();
    void savesWhereLinksAreRefused();
    void failedSaveLeavesTheOldSet();
    void journalCutShortChangesNothing();
    void anotherEditorsSaveIsWaitedFor();
    void lockNobodyHoldsStopsNothing_data() { LockFileCases::addRows(); }
    void lockNobodyHoldsStopsNothing();
    void courseSavedWholeIsOpenedWithoutAChange();
    void teachersOfOneGroupSaveInTurn();
    void newCourseFolderTakesItsFoldersRights();
    void replacedFilesAreBackedUpFirst_data();
    void replacedFilesAreBackedUpFirst();
    void renamesAreSyncedBeforeTheSaveEnds();
    void failedSavesOnAFullDiskKeepEveryBackup();
    void whatAPackageCarriesAtTheSetsNamesBlocksNoSave_data();
    void whatAPackageCarriesAtTheSetsNamesBlocksNoSave();
    void anotherEditorsSaveSinceReadingIsNotWrittenOver();
    void cutOffSaveIsFinishedOnlyOverWhatItReplaced_data();
    void cutOffSaveIsFinishedOnlyOverWhatItReplaced();
    void killedSaveOnAReadOnlyMountOpens_data();
    void killedSaveOnAReadOnlyMountOpens();
    void savesOfTwoComputersAtOnce_data();
    void savesOfTwoComputersAtOnce();
    void anOpeningOfAnotherClockLeavesASaveAlone_data() { ClockShift::addRows(); }
    void anOpeningOfAnotherClockLeavesASaveAlone();
    void aJournalClosedBelowAViewIsNone_data();
    void aJournalClosedBelowAViewIsNone();
};

void TestCourseFileSet::killedSaveLeavesOneSet_data()
{
    QTest::addColumn<char>("from");
    QTest::addColumn<char>("to");
    QTest::addColumn<int>("steps");   // kills at the least: the changes of such a save
    // Three new files, the journal, a second name and a rename for each file, and the end.
    QTest::newRow("a lesson added") << 'A' << 'B' << 10;
    QTest::newRow("a lesson deleted") << 'B' << 'A' << 10;
    // One file: its new file and its rename, no journal.
    QTest::newRow("a lesson renamed, one file") << 'A' << 'R' << 2;
}

void TestCourseFileSet::killedSaveLeavesOneSet()
{
    QFETCH(char, from);
    QFETCH(char, to);
    QFETCH(int, steps);
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet start = courseSet(from);
    int kills = 0;
    killAtEachStep(project, start, to, [&] { return writeSet(project, start); }, &kills);
    QVERIFY2(kills >= steps, qPrintable(QString::number(kills)));
}

// Where the file system gives a file no second name (a stick's FAT; here a file at the link
// limit), the old file's backup and aside are copies, and a kill at any step still leaves a
// whole set.
void TestCourseFileSet::savesWhereLinksAreRefused()
{
    QTemporaryDir dir;
    const QString project = dir.filePath("course");
    const CourseSet a = courseSet('A');
    QVERIFY(writeSet(project, a));
    const QString tree = NavigationFiles::treeFilePath(project);
    LinksRefused refused(tree, dir.filePath("farm"));
    if (!refused.ok())
        QSKIP("this file system sets no limit on a file's links");
    int kills = 0;
    killAtEachStep(project, a, 'B', [&] { return writeSet(project, a) && refused.giveName(tree); }, &kills);
    QVERIFY(kills >= 10);
    // The backups of the tree file are copies, each a file of its own.
    const QStringList backups = copiesOf(tree);
    QVERIFY(!backups.isEmpty());
    for (const QString &backup : backups) {
        QCOMPARE(readFile(backup), a.tree);
        QVERIFY(QFileInfo(backup).isFile() && inodeOf(backup) != inodeOf(dir.filePath("farm/0")));
    }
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

// A power cut while the journal was written leaves it cut short at its name: nothing of the
// save was renamed yet, so the old set stays, the journal and the new files go aside unread.
void TestCourseFileSet::journalCutShortChangesNothing()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    const CourseSet a = courseSet('A');
    QVERIFY(writeSet(project, a));
    const QString journal = CourseFileSet::commitListPath(project);
    for (int step = 0; step < 20 && !QFileInfo::exists(journal); ++step) {
        QVERIFY(writeSet(project, a));
        QProcess saver;
        QByteArray said;
        QVERIFY2(startSave(saver, project, 'B', step, &said), said.constData());
        QVERIFY(said != "saved");
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));
    }
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(readSet(project) == a);
    QFile cut(journal);
    QVERIFY(cut.resize(cut.size() / 2));

    QString error;
    QCOMPARE(CourseFileSet::repair(project, &error), CourseFileSet::SetAside);
    QVERIFY(readSet(project) == a);
    QVERIFY(!QFileInfo::exists(journal));
    for (const QString &left : othersThan(project))
        QVERIFY2(left.contains(QLatin1String(".unreadable-")), qPrintable(left));
    QVERIFY(CourseFileSet::write(project, filesOf(project, courseSet('B')), &error));
    QVERIFY(readSet(project) == courseSet('B'));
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

// A save that answered true outlives a power cut, at the cost of the syncs that promise needs:
// each new file is synced once before the journal, the journal and its folder once before the
// first rename, and each course file's folder once after its new file took the name, while the
// journal still says the save may need finishing. The backups are second names of the old
// files, which need no sync.
void TestCourseFileSet::renamesAreSyncedBeforeTheSaveEnds()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(writeSet(project, courseSet('A')));
    const CourseSet b = courseSet('B');
    const QList<CourseFileSet::File> files = filesOf(project, b);
    QList<quint64> oldFiles;
    for (const CourseFileSet::File &file : files)
        oldFiles << inodeOf(file.path);
    QStringList syncs;   // "file <name>" and "folder <name>", in their order
    QStringList syncedInPlace;
    auto relative = [&](const QString &path) { return QDir(project).relativeFilePath(path); };
    FileReplace::setFileSyncHook([&](const QString &file) { syncs << "file " + relative(file); });
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        syncs << "folder " + relative(folder);
        if (!QFileInfo::exists(CourseFileSet::commitListPath(project)))
            return;
        for (const CourseFileSet::File &file : files) {
            if (QFileInfo(file.path).absolutePath() == QDir::cleanPath(folder) && readFile(file.path) == file.bytes)
                syncedInPlace << relative(folder);
        }
    });
    const bool written = CourseFileSet::write(project, files);
    FileReplace::setFolderSyncHook({});
    FileReplace::setFileSyncHook({});
    QVERIFY(written);
    syncedInPlace.sort();
    QCOMPARE(syncedInPlace, (QStringList{"vemoyw/frame/js", "vemoyw/js", "vemoyw/minFrame/js"}));
    QCOMPARE(syncs, (QStringList{"file vemoyw/js/json.js.new", "file vemoyw/frame/js/json.js.new",
                                 "file vemoyw/minFrame/js/json.js.new", "file vemoyw/coursefiles.commit",
                                 "folder vemoyw", "folder vemoyw/js", "folder vemoyw/frame/js",
                                 "folder vemoyw/minFrame/js"}));
    // Each backup is the old file itself under a second name.
    const QStringList backups = backupsOf(project);
    QCOMPARE(backups.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(inodeOf(backups.at(i)), oldFiles.at(i));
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
    // Set aside: nothing is made or pruned through a link.
    QTest::newRow("a file where the backup folder goes") << "file";
    QTest::newRow("a link to a folder elsewhere where the backup folder goes") << "link";
    // A backup takes room only where the old file cannot get a second name.
    QTest::newRow("disk full, links refused") << "disk full";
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
    // Elsewhere: more files named as copies than a backup folder keeps.
    QTemporaryDir elsewhere;
    QStringList elsewhereFiles;
    if (failure == "link") {
        for (int i = 0; i < BackupFolder::kKept + 5; ++i) {
            const QString name = QStringLiteral("202001010000%1").arg(i, 2, 10, QLatin1Char('0')) + "000.js";
            QFile own(elsewhere.filePath(name));
            QVERIFY(own.open(QIODevice::WriteOnly) && own.write("a teacher's own") > 0);
            elsewhereFiles << name;
        }
        QVERIFY(QFile::link(elsewhere.path(), frameBackups));
    }
    std::unique_ptr<LinksRefused> refused;
    if (failure == "disk full") {
        refused = std::make_unique<LinksRefused>(NavigationFiles::frameFilePath(project), dir.filePath("farm"));
        if (!refused->ok())
            QSKIP("this file system sets no limit on a file's links");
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
    // A file or a link a course carries at the backup folder's name is set aside, never
    // followed, and the save goes on.
    if (failure.isEmpty() || failure == "file" || failure == "link") {
        QVERIFY2(written, qPrintable(error));
        QVERIFY(readSet(project) == b);
        const QStringList backups = backupsOf(project);
        QCOMPARE(backups.size(), 3);
        QCOMPARE(readFile(backups.at(0)), a.tree);
        QCOMPARE(readFile(backups.at(1)), a.frame);
        QCOMPARE(readFile(backups.at(2)), a.minFrame);
        const QStringList aside = QDir(QFileInfo(frameBackups).path())
                                      .entryList({"backup.unexpected-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), failure.isEmpty() ? 0 : 1);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files, QDir::Name), elsewhereFiles);
        return;
    }
    QVERIFY(!written);
    QVERIFY2(error.contains("backup"), qPrintable(error));
    QVERIFY(readSet(project) == a);
    QCOMPARE(copiesOf(NavigationFiles::frameFilePath(project)), QStringList());
    QCOMPARE(othersThan(project), QStringList());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files, QDir::Name), elsewhereFiles);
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

// The first save of a new course makes its folder, in a folder the teachers share, with the
// rights that folder grants its group and others, whatever the umask.
void TestCourseFileSet::newCourseFolderTakesItsFoldersRights()
{
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0775) == 0);
    const QString project = dir.filePath(QStringLiteral("新课程"));
    const mode_t before = ::umask(077);
    QString error;
    const bool written = CourseFileSet::write(project, filesOf(project, courseSet('A')), &error);
    ::umask(before);
    QVERIFY2(written, qPrintable(error));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(project).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 077), 075);
}

// The backups and each course file, for a look before and after.
QMap<QString, QByteArray> backupBytes(const QString &project)
{
    QMap<QString, QByteArray> bytes;
    for (const QString &copy : backupsOf(project))
        bytes.insert(copy, readFile(copy));
    return bytes;
}

bool anyCourseFileHasASecondName(const QString &project)
{
    for (const QString &file : {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                                NavigationFiles::minFrameFilePath(project)}) {
        struct stat st;
        if (::stat(QFile::encodeName(file).constData(), &st) != 0 || st.st_nlink != 1)
            return true;
    }
    return false;
}

// On a full disk a second name takes no room, but the new files do: each failed save takes
// its backups back and prunes nothing, so every older version stays and no backup is the
// current file itself (a write into it in place would change them all).
void TestCourseFileSet::failedSavesOnAFullDiskKeepEveryBackup()
{
    TestMount disk;
    if (!disk.mount(TestMount::Tmpfs, {}, 1024))
        QSKIP(qPrintable(disk.why()));
    const QString project = disk.filePath("course");
    for (int version = 0; version < 5; ++version) {
        QList<CourseFileSet::File> files;
        for (const CourseFileSet::File &file : filesOf(project, courseSet('A')))
            files.append({file.path, file.bytes + "// version " + QByteArray::number(version)});
        QString error;
        QVERIFY2(CourseFileSet::write(project, files, &error), qPrintable(error));
    }
    const QMap<QString, QByteArray> older = backupBytes(project);
    QCOMPARE(older.size(), 3 * 4);
    const CourseSet current = readSet(project);
    // Room for the lock, not for the new files.
    QVERIFY(disk.fill(16 * 1024));
    QList<CourseFileSet::File> large;
    for (const CourseFileSet::File &file : filesOf(project, courseSet('B')))
        large.append({file.path, file.bytes + QByteArray(64 * 1024, ' ')});
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString error;
        QVERIFY(!CourseFileSet::write(project, large, &error));
        QVERIFY2(!error.isEmpty() && !error.contains("backup"), qPrintable(error));
        QCOMPARE(backupBytes(project), older);
        QVERIFY(!anyCourseFileHasASecondName(project));
    }
    QVERIFY(readSet(project) == current);
    // With room again, the save goes through and its backups count.
    QVERIFY(disk.empty());
    QString error;
    QVERIFY2(CourseFileSet::write(project, large, &error), qPrintable(error));
    QCOMPARE(backupsOf(project).size(), 3 * 5);
    QVERIFY(!anyCourseFileHasASecondName(project));
}

void TestCourseFileSet::whatAPackageCarriesAtTheSetsNamesBlocksNoSave_data()
{
    QTest::addColumn<QString>("name");   // below vemoyw
    QTest::addColumn<bool>("folder");    // a folder there, else a file
    QTest::newRow("a folder at the tree's new file") << "js/json.js.new" << true;
    QTest::newRow("a folder at the frame's new file") << "frame/js/json.js.new" << true;
    QTest::newRow("a folder at the old file's second name") << "minFrame/js/json.js.old" << true;
    QTest::newRow("a file at the backup folder") << "js/backup" << false;
}
// A course package may carry anything at the names a save uses for itself: it is set aside
// (kept for a look) and the save goes through.
void TestCourseFileSet::whatAPackageCarriesAtTheSetsNamesBlocksNoSave()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString project = dir.path();
    QVERIFY(writeSet(project, courseSet('A')));
    const QString path = project + "/vemoyw/" + name;
    if (folder) {
        QVERIFY(QDir().mkpath(path));
        QFile inside(path + "/carried.txt");
        QVERIFY(inside.open(QIODevice::WriteOnly) && inside.write("carried") == 7);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("carried") == 7);
    }
    for (int save = 0; save < 2; ++save) {
        QString error;
        QVERIFY2(CourseFileSet::write(project, filesOf(project, courseSet(save ? 'A' : 'B')), &error), qPrintable(error));
    }
    QVERIFY(readSet(project) == courseSet('A'));
    QCOMPARE(backupsOf(project).size(), 6);
    const QFileInfo info(path);
    const QStringList aside = info.dir().entryList({info.fileName() + ".*-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(info.dir().filePath(aside.first()) + (folder ? "/carried.txt" : "")), QByteArray("carried"));
    QCOMPARE(CourseFileSet::repair(project), CourseFileSet::NothingToRepair);
}

// A course on a read-only mount (a course disc, a write-protected stick, a share mounted
// read-only) carrying what a save killed at any of its steps left (its lock file, its new files)
// opens as it lies, without a lock it cannot make and without a change, where its names hold one
// whole set; a save cut off halfway while it put the files in place left files of two saves,
// which are not repaired there (nothing can be) and so never read. On its writable mount the
// same course is then repaired as ever. Without the lock file (none can be made there) too.
void TestCourseFileSet::killedSaveOnAReadOnlyMountOpens_data()
{
    QTest::addColumn<bool>("lockLeft");
    QTest::newRow("its lock file left") << true;
    QTest::newRow("no lock file") << false;
}

void TestCourseFileSet::killedSaveOnAReadOnlyMountOpens()
{
    QFETCH(bool, lockLeft);
    QTemporaryDir dir;
    const QString project = dir.filePath("course");
    const CourseSet from = courseSet('A');
    const CourseSet next = courseSet('B');
    int readAsItLies = 0;
    int mixes = 0;
    for (int step = 0; step < 100; ++step) {
        QVERIFY(QDir(project).removeRecursively() && writeSet(project, from));
        QProcess saver;
        QByteArray said;
        QVERIFY2(startSave(saver, project, 'B', step, &said), said.constData());
        if (said == "saved") {
            QVERIFY(saver.waitForFinished(60000));
            QVERIFY(readAsItLies > 0);
            QVERIFY(mixes > 0);   // a kill while placing left files of two saves
            return;
        }
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));
        const QString where = QStringLiteral("killed before change %1").arg(step);
        QVERIFY2(QFileInfo::exists(CourseFileSet::lockPath(project)), qPrintable(where + ": no lock file left"));
        if (!lockLeft)
            QVERIFY(QFile::remove(CourseFileSet::lockPath(project)));
        const bool journal = QFileInfo::exists(CourseFileSet::commitListPath(project));
        const CourseSet atKill = readSet(project);
        const QStringList left = othersThan(project);

        TestMount readOnly;
        if (!readOnly.mount(TestMount::ReadOnlyBind, project))
            QSKIP(qPrintable(readOnly.why()));
        QString error;
        int cause = 0;
        const CourseFileSet::Repair repaired = CourseFileSet::repair(readOnly.path(), &error, nullptr, &cause);
        if (journal) {
            // One whole set is read as it lies; files of two saves are never read as a course.
            const CourseSet lying = readSet(readOnly.path());
            const bool whole = lying == from || lying == next;
            QVERIFY2(whole ? repaired == CourseFileSet::NothingToRepair || repaired == CourseFileSet::Finished
                           : repaired == CourseFileSet::NotRepaired && cause == EROFS,
                     qPrintable(where + ": " + QString::number(repaired) + " " + error));
            mixes += whole ? 0 : 1;
        } else {
            QVERIFY2(repaired == CourseFileSet::NothingToRepair, qPrintable(where + ": " + error));
            QVERIFY2(readSet(readOnly.path()) == atKill, qPrintable(where));
            ++readAsItLies;
        }
        QCOMPARE(othersThan(project), left);
        readOnly.unmount();

        QVERIFY2(CourseFileSet::repair(project, &error) != CourseFileSet::NotRepaired, qPrintable(where + ": " + error));
        QVERIFY2(readSet(project) == (journal ? next : atKill), qPrintable(where));
    }
    QFAIL("the save never ran through");
}

void TestCourseFileSet::savesOfTwoComputersAtOnce_data()
{
    QTest::addColumn<int>("views");   // 0: one folder; 1: the child through a bindfs mount, this one below;
                                      // 2: each through a bindfs mount of its own
    QTest::addColumn<bool>("elsewhere");   // the child is another computer
    QTest::newRow("another computer, one folder") << 0 << true;
    QTest::newRow("another computer through a bindfs mount, this one below") << 1 << true;
    QTest::newRow("another computer and this one, each through a bindfs mount") << 2 << true;
    QTest::newRow("this computer, through a bindfs mount and below") << 1 << false;
}

// A colleague's editor (another computer: a boot id, machine id and host name of its own; or
// this computer through another view of the folder, where a lock taken in one view is free in
// the other) opens the course while this one saves it. Its opening never takes this save in
// progress for a cut-off one: while it stands in the middle it is waited for and, past the
// bound, told as busy, nothing looked at; at once, 60 saves each, every save of both goes
// through and the course is one whole set.
void TestCourseFileSet::savesOfTwoComputersAtOnce()
{
    QFETCH(int, views);
    QFETCH(bool, elsewhere);
    OtherComputer computer;
    if (elsewhere && !computer.ready())
        QSKIP(qPrintable(computer.why()));
    QTemporaryDir dir;
    TestMount first;
    TestMount second;
    QString mine = dir.filePath(QStringLiteral("course"));
    QString theirs = mine;
    if (views > 0) {
        if (!first.mount(TestMount::Bindfs))
            QSKIP(qPrintable(first.why()));
        mine = first.below() + QStringLiteral("/course");
        theirs = first.filePath(QStringLiteral("course"));
    }
    if (views > 1) {
        if (!second.mount(TestMount::Bindfs, first.below()))
            QSKIP(qPrintable(second.why()));
        mine = second.filePath(QStringLiteral("course"));
    }
    QVERIFY(writeSet(mine, courseSet('A')));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments{QStringLiteral("--serve"), theirs};
    if (elsewhere)
        computer.start(child, QCoreApplication::applicationFilePath(), arguments);
    else
        child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForStarted());
    QCOMPARE(answer(child), QByteArray("ready"));
    const auto unhook = qScopeGuard([] { CourseFileSet::setStepHook(nullptr); });

    // Its opening meets this save standing after its journal, one file in place.
    QString error;
    const QByteArray opened = openWhileSaving(child, mine, &error);
    QVERIFY2(!opened.isEmpty(), qPrintable(error));
    QCOMPARE(opened, QByteArray("opened ") + QByteArray::number(CourseFileSet::Blocked) + ' '
                         + QSysInfo::machineHostName().toUtf8());
    QVERIFY(readSet(mine) == courseSet('B'));
    QTRY_VERIFY2(othersThan(mine).isEmpty(), qPrintable(othersThan(mine).join(QLatin1String(", "))));

    // At once: its opening, asked for while this computer's first save stands after its journal,
    // and its saves beside this one's.
    QList<CourseSet> written{courseSet('B')};
    for (int i = 0; i < 60; ++i)
        written << courseSet('B', 1 + i) << courseSet('B', 100 + i);
    bool asked = false;
    CourseFileSet::setStepHook([&](int step) {
        if (step == 5 && !asked && child.write("open\nsave 60\n") > 0)
            asked = child.waitForBytesWritten();
    });
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        if (!CourseFileSet::write(mine, filesOf(mine, courseSet('B', 1 + i)), &error, nullptr, nullptr, true)) {
            ++failed;
            qWarning().noquote() << "save failed:" << error;
        }
    }
    CourseFileSet::setStepHook(nullptr);
    const QByteArray theirOpening = answer(child);
    const QByteArray theirSaves = answer(child);
    child.write("quit\n");
    QVERIFY(child.waitForFinished(60000));
    const QByteArray counts = "this computer's saves failed: " + QByteArray::number(failed) + "; the child's " + theirOpening
                              + ", saves " + theirSaves;
    QVERIFY2(failed == 0 && theirSaves == "failed 0", counts.constData());
    QVERIFY2(theirOpening.startsWith("opened " + QByteArray::number(CourseFileSet::NothingToRepair))
                 || theirOpening.startsWith("opened " + QByteArray::number(CourseFileSet::Blocked)),
             counts.constData());
    QVERIFY(written.contains(readSet(mine)));
    QTRY_VERIFY2(othersThan(mine).isEmpty(), qPrintable(othersThan(mine).join(QLatin1String(", "))));
}

// A colleague's editor on another computer, through its view of the shared course folder (where
// this save's flock is not seen), opens the course while this one saves it; that computer's clock
// is set otherwise. Its opening never takes this save in progress for a cut-off one: it is
// waited for and told as busy, nothing looked at, and this save goes through.
void TestCourseFileSet::anOpeningOfAnotherClockLeavesASaveAlone()
{
    QFETCH(qint64, shiftMs);
    OtherComputer computer;
    if (!computer.ready())
        QSKIP(qPrintable(computer.why()));
    TestMount view;
    if (!view.mount(TestMount::Bindfs))
        QSKIP(qPrintable(view.why()));
    const QString mine = view.below() + QStringLiteral("/course");
    QVERIFY(writeSet(mine, courseSet('A')));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setProcessEnvironment(ClockShift::environment(shiftMs));
    computer.start(child, QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), view.filePath(QStringLiteral("course"))});
    QVERIFY(child.waitForStarted());
    const auto end = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });
    QCOMPARE(answer(child), QByteArray("ready"));

    // Its opening meets this save standing after its journal, one file in place.
    QString error;
    const QByteArray opened = openWhileSaving(child, mine, &error);
    QVERIFY2(!opened.isEmpty(), qPrintable(error));
    QCOMPARE(opened, QByteArray("opened ") + QByteArray::number(CourseFileSet::Blocked) + ' '
                         + QSysInfo::machineHostName().toUtf8());
    QVERIFY(readSet(mine) == courseSet('B'));
    QTRY_VERIFY2(othersThan(mine).isEmpty(), qPrintable(othersThan(mine).join(QLatin1String(", "))));
}

void TestCourseFileSet::aJournalClosedBelowAViewIsNone_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("an opening") << false;
    QTest::newRow("a save") << true;
}

// A view of the course folder (bindfs) still shows for a moment the journal that a save through
// the folder below has just closed: the opening through the view finds no save to finish, and a
// save through it goes through.
void TestCourseFileSet::aJournalClosedBelowAViewIsNone()
{
    QFETCH(bool, save);
    TestMount view;
    if (!view.mount(TestMount::Bindfs))
        QSKIP(qPrintable(view.why()));
    const QString below = view.below() + QStringLiteral("/course");
    const QString through = view.filePath(QStringLiteral("course"));
    QVERIFY(writeSet(below, courseSet('A')));
    // The view remembers a name for a second: the repair must come within it.
    bool stillShown = false;
    for (int tries = 0; tries < 10 && !stillShown; ++tries) {
        QFile journal(CourseFileSet::commitListPath(below));
        QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write("{}") == 2);
        journal.close();
        QVERIFY(QFileInfo::exists(CourseFileSet::commitListPath(through)));
        QVERIFY(journal.remove());
        stillShown = QFileInfo::exists(CourseFileSet::commitListPath(through));
    }
    if (!stillShown)
        QSKIP("this view shows no name removed below");
    QString error;
    if (save)
        QVERIFY2(CourseFileSet::write(through, filesOf(through, courseSet('B')), &error), qPrintable(error));
    else
        QCOMPARE(CourseFileSet::repair(through, &error), CourseFileSet::NothingToRepair);
    QVERIFY(readSet(below) == courseSet(save ? 'B' : 'A'));
    // A file removed while open through the view lies hidden until the view closes it.
    QTRY_VERIFY2(othersThan(below).isEmpty(), qPrintable(othersThan(below).join(QLatin1String(", "))));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--serve") {
        QCoreApplication app(argc, argv);
        return serveInChild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 5 && std::string(argv[1]) == "--save") {
        QCoreApplication app(argc, argv);
        return saveAndStop(QString::fromLocal8Bit(argv[2]), argv[3][0], std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TestCourseFileSet test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_coursefileset.moc"
