// The lock of a set of files: whatever file a killed holder or another user left is taken over at
// once, another computer's once this computer has seen it unchanged for the stale age; a lock a
// running process holds is not, and says who holds it until that process is killed.
#include "clockshift.h"
#include "countingview.h"
#include "filelock.h"
#include "insidefolder.h"
#include "lockfilecases.h"
#include "lockholder.h"
#include "othercomputer.h"
#include "ownworkfiles.h"
#include "testmount.h"
#include "testshareserver.h"
#include "workfilewriter.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Result codes of an attempt that may run in a child.
enum { Taken = 0, NotTaken = 1, NotNamed = 2, Kept = 3, NotLogged = 4, Untrue = 5 };

bool &setAsideLogged()
{
    static bool logged = false;
    return logged;
}

void noteSetAside(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("set aside")))
        setAsideLogged() = true;
}

int takeAndCheck(const QString &path)
{
    FileLock lock(path);
    if (!lock.tryLock(0))
        return NotTaken;
    if (FileLock::readHolder(path).pid != ::getpid())
        return NotNamed;
    lock.unlock();
    return QFile::exists(path) ? Kept : Taken;
}

// A child process that holds the lock until it is killed; with watchedMs, one that takes it once
// it has watched what keeps it unchanged that long.
struct Holder
{
    pid_t pid = -1;
    bool start(const QString &path, qint64 watchedMs = 0)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            FileLock lock(path);
            bool taken = lock.tryLock(0);
            if (!taken && watchedMs > 0) {
                LockHolder::passTimeForTests(watchedMs);
                taken = lock.tryLock(0);
            }
            const char said = taken ? 'y' : 'n';
            if (::write(ready[1], &said, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char said = 0;
        const bool held = ::read(ready[0], &said, 1) == 1 && said == 'y';
        ::close(ready[0]);
        return held;
    }
    void kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~Holder() { kill(); }
};

// The name another computer of the class goes by.
const char kOtherComputer[] = "classroom-pc-17";

// This process goes by another computer's name from now on (a name space of its own; root only).
bool becomeOtherComputer()
{
    return ::unshare(CLONE_NEWUTS) == 0 && ::sethostname(kOtherComputer, sizeof(kOtherComputer) - 1) == 0;
}

// Sets the file's change of content that far from now.
bool setAge(const QString &path, qint64 msFromNow)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTime().addMSecs(msFromNow), QFileDevice::FileModificationTime);
}

// A child process that takes the lock at path, stopped under its guard (right after it made it)
// until it is let go on; it then says whether it took the lock, and holds it until it is killed.
struct StalledTaker
{
    pid_t pid = -1;
    int said = -1;
    bool start(const QString &path)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return false;
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::close(pipe[0]);
            FileLock::setBreakStepForTests([] { ::raise(SIGSTOP); });
            FileLock lock(path);
            const char took = lock.tryLock(0) ? 'y' : 'n';
            if (::write(pipe[1], &took, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(pipe[1]);
        said = pipe[0];
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }
    // Goes on; whether it took the lock.
    bool goOn()
    {
        char took = 0;
        return ::kill(pid, SIGCONT) == 0 && ::read(said, &took, 1) == 1 && took == 'y';
    }
    ~StalledTaker()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (said >= 0)
            ::close(said);
    }
};

// The child of aTakerUnderItsGuardIsNeverClearedByAClockApart: tries the lock at path once and says
// "taken" or "busy".
int tryOnce(const QString &path)
{
    FileLock lock(path);
    std::cout << (lock.tryLock(0) ? "taken" : lock.error() == FileLock::BusyError ? "busy" : "failed") << std::endl;
    return 0;
}

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        FileLock::setNativeLocksForTests(true);
        InsideFolder::setFolderRemovalAnswerForTests({});
    }
    void lockNobodyHoldsIsTakenOver_data() { LockFileCases::addRows(); }
    void lockNobodyHoldsIsTakenOver();
    void runningHolderKeepsItUntilKilled();
    void withoutNativeLocks_data();
    void withoutNativeLocks();
    void strangerAtTheNameIsSetAside_data();
    void strangerAtTheNameIsSetAside();
    void processesAtOnceExactlyOneHolds_data();
    void processesAtOnceExactlyOneHolds();
    void liveHoldersTextIsCleaned();
    void othersLockThatCannotBeTaken_data();
    void othersLockThatCannotBeTaken();
    void unrelatedLockOfTheSameNumberNamesNobody();
    void strangerAtTheGuardsNameIsSetAside_data() { LockFileCases::addStrangerRows(); }
    void strangerAtTheGuardsNameIsSetAside();
    void takerStalledPastItsGuardTakesNothing();
    void aGuardLeftDatedAnyTimeHoldsNoSave_data();
    void aGuardLeftDatedAnyTimeHoldsNoSave();
    void aTakerUnderItsGuardIsNeverClearedByAClockApart_data() { ClockShift::addRows(); }
    void aTakerUnderItsGuardIsNeverClearedByAClockApart();
    void aGuardOnAShareIsJudgedByNoClock_data();
    void aGuardOnAShareIsJudgedByNoClock();
    void aStaleGuardIsClearedByOneAtATime();
    void aGuardWhoseRemovalIsRefusedHoldsNoTake();
    void aLockFileMadeMeanwhileIsNeverMoved();
    void aTakeAndLetGoCostsFewCalls_data();
    void aTakeAndLetGoCostsFewCalls();
    void leftoversOfAKillAreSwept();
    void privateFilesOfOtherComputersGoByAge_data();
    void privateFilesOfOtherComputersGoByAge();
    void whatAnyTakerLeftGoesOnceUnused_data();
    void whatAnyTakerLeftGoesOnceUnused();
    void aLockFileThatCannotGoNamesNobodyOnceLetGo();
    void aLockLetGoBelowIsFreeThroughAView();
    void takenThroughAShare_data();
    void takenThroughAShare();
    void takenOnceAShareAnswersAgain_data() { takenThroughAShare_data(); }
    void takenOnceAShareAnswersAgain();
    void computersOnAShareNeverBothHold_data();
    void computersOnAShareNeverBothHold();
    void lockBeingMadeOnAShareIsNoFreeLock_data();
    void lockBeingMadeOnAShareIsNoFreeLock();
};

void TestFileLock::lockNobodyHoldsIsTakenOver()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::make(path, kind));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(dir.path(), {path}));
    QElapsedTimer took;
    took.start();
    QCOMPARE(LockFileCases::runAs(otherUser, [&path] { return takeAndCheck(path); }), int(Taken));
    QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
}

// Also a second lock of the same process is refused; the holder is named as its file says.
void TestFileLock::runningHolderKeepsItUntilKilled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    Holder holder;
    QVERIFY(holder.start(path));
    FileLock lock(path);
    QVERIFY(!lock.tryLock(100));
    QCOMPARE(lock.error(), FileLock::BusyError);
    QVERIFY(lock.holder().held);
    QVERIFY(lock.holder().known);
    QCOMPARE(lock.holder().pid, qint64(holder.pid));
    QCOMPARE(lock.holder().host, QSysInfo::machineHostName());
    QVERIFY(lock.errorString().contains(QString::number(holder.pid)));

    holder.kill();
    QVERIFY(lock.tryLock(0));
    FileLock second(path);
    QVERIFY(!second.tryLock(0));
    QCOMPARE(second.holder().pid, qint64(::getpid()));
    lock.unlock();
    QVERIFY(!QFile::exists(path));
    QVERIFY(second.tryLock(0));
}

void TestFileLock::withoutNativeLocks_data()
{
    LockFileCases::addRows();
    for (const char *kind : {"this program, fresh", "this program, past the age", "this program, in the future",
                             "another computer, fresh", "another computer, a little ahead",
                             "another computer, past the age", "another computer, in the future"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Where the file system has no locks, the file decides: a fresh one of a running process of this
// computer and user holds until it is older than the stale age (a time far ahead counts as none),
// and so does another computer's (nobody here can tell whether its process runs) until this
// process has seen it unchanged for that long, whatever time it bears. One seen empty or cut while
// nobody holds the guard was left so by a killed maker, and is taken at once.
void TestFileLock::withoutNativeLocks()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    FileLock::setNativeLocksForTests(false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    const bool ours = kind.startsWith(QLatin1String("this program"));
    if (ours) {
        FileLock first(path);
        QVERIFY(first.tryLock(0));
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray text = copy.readAll();
        copy.close();
        first.unlock();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text) == text.size() && file.flush());
    } else {
        QVERIFY(LockFileCases::make(path, kind));
    }
    const QHash<QString, qint64> ages = {{QStringLiteral("past the age"), -FileLock::kSaveStaleAgeMs - 1000},
                                         {QStringLiteral("in the future"), 365LL * 24 * 3600 * 1000},
                                         {QStringLiteral("a little ahead"), 5000}};
    const QString age = kind.section(QLatin1String(", "), 1);
    if (ages.contains(age))
        QVERIFY(setAge(path, ages.value(age)));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(dir.path(), {path}));
    const QStringList held = {QStringLiteral("this program, fresh"), QStringLiteral("another computer, fresh"),
                              QStringLiteral("another computer, a little ahead"), QStringLiteral("another computer, past the age"),
                              QStringLiteral("another computer, in the future")};
    const int expected = held.contains(kind) ? NotTaken : Taken;
    QCOMPARE(LockFileCases::runAs(otherUser, [&path] { return takeAndCheck(path); }), expected);
}

void TestFileLock::strangerAtTheNameIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("native");
    for (const QString &kind : LockFileCases::strangerKinds()) {
        QTest::newRow(qPrintable(kind)) << kind << true;
        QTest::newRow(qPrintable(kind + QStringLiteral(", no flock"))) << kind << false;
    }
}

// Whatever lies at the lock's name that is no lock file is set aside as it is, with a log line,
// and the lock taken at once: nothing is opened, followed or waited on.
void TestFileLock::strangerAtTheNameIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(bool, native);
    FileLock::setNativeLocksForTests(native);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::makeStranger(path, kind, outside.path()));
    const int result = LockFileCases::runGuarded([&path] {
        if (FileLock::readHolder(path).known)   // read without opening it
            return int(Untrue);
        qInstallMessageHandler(noteSetAside);
        const int taken = takeAndCheck(path);
        return taken == Taken && !setAsideLogged() ? int(NotLogged) : taken;
    });
    QCOMPARE(result, int(Taken));
    QVERIFY(LockFileCases::strangerKept(dir.path(), QStringLiteral("set.lock"), kind, outside.path()));
}

void TestFileLock::processesAtOnceExactlyOneHolds_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("mount");   // -1: the temporary folder as it is
    QTest::addColumn<bool>("twoComputers");   // half of the processes go by another computer's name
    for (const int mount : {-1, int(TestMount::Bindfs), int(TestMount::Ntfs3g)}) {
        for (const bool native : {true, false}) {
            for (const char *left : {"nothing", "a process that ended", "empty", "being made"}) {
                QString row = QStringLiteral("%1, %2").arg(QLatin1String(left), native ? "flock" : "no flock");
                if (mount >= 0)
                    row += QStringLiteral(", ") + TestMount::kindName(TestMount::Kind(mount));
                QTest::newRow(qPrintable(row)) << native << QString::fromLatin1(left) << mount << false;
            }
        }
    }
    for (const char *left : {"nothing", "a process that ended", "empty", "being made"})
        QTest::newRow(qPrintable(QStringLiteral("%1, no flock, two computers").arg(QLatin1String(left))))
            << false << QString::fromLatin1(left) << -1 << true;
}

// Eight processes try at the same moment, round after round: exactly one holds each time, also
// where the file system has no locks and the file's text alone decides, among processes of two
// computers where the text decides, and on FUSE mounts whose each name of a file is a node of its
// own (an NTFS stick through ntfs-3g, bindfs). A lock file being made (the guard held by a maker
// that was killed, an empty file at the name) is no free lock: nobody takes it at first; once the
// guard is as old as a killed maker's, exactly one does.
void TestFileLock::processesAtOnceExactlyOneHolds()
{
    QFETCH(bool, native);
    QFETCH(QString, left);
    QFETCH(int, mount);
    QFETCH(bool, twoComputers);
    if (twoComputers && !LockFileCases::canSwitchUser())
        QSKIP("only root can give a process another computer's name");
    FileLock::setNativeLocksForTests(native);
    QTemporaryDir dir;
    TestMount mounted;
    if (mount >= 0 && !mounted.mount(TestMount::Kind(mount)))
        QSKIP(qPrintable(mounted.why()));
    const QString path = (mount >= 0 ? mounted.path() : dir.path()) + QStringLiteral("/set.lock");
    const int processes = 8;
    const bool beingMade = left == QLatin1String("being made");
    // What the children say on a pipe, one byte each, waited for within 20 s.
    const auto collect = [processes](int fd) {
        QByteArray answers;
        QElapsedTimer waited;
        waited.start();
        while (answers.size() < processes && waited.elapsed() < 20000) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) == 1) {
                char byte = 0;
                if (::read(fd, &byte, 1) != 1)
                    break;
                answers += byte;
            }
        }
        return answers;
    };
    // Fewer rounds where the losers wait: each of those rounds lasts the wait.
    const int rounds = beingMade ? 8 : 30;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(path);
        QDir().rmdir(path + QStringLiteral(".taking"));
        if (beingMade)
            QVERIFY(LockFileCases::makeBeingMade(path));
        else if (left != QLatin1String("nothing"))
            QVERIFY(LockFileCases::make(path, left));
        int go[2];
        int looked[2];
        int again[2];
        int said[2];
        int release[2];
        QVERIFY(::pipe(go) == 0 && ::pipe(looked) == 0 && ::pipe(again) == 0 && ::pipe(said) == 0 && ::pipe(release) == 0);
        std::fflush(nullptr);
        QList<pid_t> children;
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                ::close(go[1]);
                ::close(looked[0]);
                ::close(again[1]);
                ::close(said[0]);
                ::close(release[1]);
                if (twoComputers && i % 2 == 1 && !becomeOtherComputer())
                    ::_exit(1);
                char byte = 0;
                (void)::read(go[0], &byte, 1);   // all start when the parent closes it
                FileLock lock(path);
                bool taken = lock.tryLock(0);
                if (beingMade) {
                    // Each has looked once before any looks again, the stale age later.
                    const char first = taken ? 'y' : 'n';
                    if (::write(looked[1], &first, 1) != 1)
                        ::_exit(1);
                    (void)::read(again[0], &byte, 1);
                    LockHolder::passTimeForTests(FileLock::kSaveStaleAgeMs + 1000);
                    // A while: a FUSE mount (ntfs-3g) may let go of the others' looks a moment late.
                    taken = taken || lock.tryLock(2000);
                }
                const char took = taken ? 'y' : 'n';
                if (::write(said[1], &took, 1) != 1)
                    ::_exit(1);
                (void)::read(release[0], &byte, 1);   // holds until the parent has counted
                lock.unlock();
                ::_exit(0);
            }
            children << pid;
        }
        for (const int fd : {go[0], looked[1], again[0], said[1], release[0]})
            ::close(fd);
        ::close(go[1]);
        const QByteArray first = beingMade ? collect(looked[0]) : QByteArray();
        // On a disk of this computer, a view of one or a stick through ntfs-3g too, a guard is
        // judged by its time (on a share, by how long each has seen it: the children pass that time).
        if (beingMade)
            QVERIFY(LockFileCases::ageGuard(path));
        ::close(looked[0]);
        ::close(again[1]);
        const QByteArray answers = collect(said[0]);
        ::close(said[0]);
        ::close(release[1]);
        for (const pid_t child : children) {
            if (answers.size() < processes)
                ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        QVERIFY2(first.count('y') == 0, qPrintable(QStringLiteral("round %1, taken as a free lock: %2").arg(round).arg(QString::fromLatin1(first))));
        QCOMPARE(answers.size(), processes);
        QVERIFY2(answers.count('y') == 1, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(answers))));
    }
    // Nothing is left behind: no lock, no mark, no file under a private name.
    const QDir folder(QFileInfo(path).absolutePath());
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(folder.entryList(all).isEmpty(), qPrintable(folder.entryList(all).join(QLatin1String(", "))));
}

// A running holder whose file says 2,000 characters with a direction override: the holder
// found is named in a few clean words.
void TestFileLock::liveHoldersTextIsCleaned()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    Holder holder;
    QVERIFY(holder.start(path));
    const QByteArray noise = QString(QChar(0x202E)).toUtf8() + QByteArray(2000, 'x');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));   // the same file: the holder's lock stays on it
    const QByteArray text = QByteArray::number(holder.pid) + "\nvemo" + noise + "\npc" + noise + "\nteacher" + noise + '\n';
    QVERIFY(file.write(text) == text.size() && file.flush());
    file.close();
    FileLock lock(path);
    QVERIFY(!lock.tryLock(0));
    QCOMPARE(lock.error(), FileLock::BusyError);
    const FileLock::Holder found = lock.holder();
    QCOMPARE(found.pid, qint64(holder.pid));
    for (const QString &field : {found.program, found.host, found.user}) {
        QVERIFY2(field.size() <= FileLock::kMaxFieldLength + 1, qPrintable(QString::number(field.size())));
        QVERIFY(!field.contains(QChar(0x202E)));
    }
    QVERIFY(found.program.startsWith(QLatin1String("vemoxxx")));
    QVERIFY(found.user.startsWith(QLatin1String("teacherxxx")));
}

void TestFileLock::othersLockThatCannotBeTaken_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOurs");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("error");
    QTest::newRow("a sticky folder") << 01777 << false << false << int(FileLock::OtherUserError);
    QTest::newRow("a folder we may not write") << 0755 << false << false << int(FileLock::OtherUserError);
    QTest::newRow("held by a running process") << 0755 << true << true << int(FileLock::BusyError);
}

// Another user's lock file that we can neither open nor replace is not taken and says whose it
// is, never that a program of ours is saving; one its user's process holds is named by it.
void TestFileLock::othersLockThatCannotBeTaken()
{
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QFETCH(int, folderMode);
    QFETCH(bool, folderOurs);
    QFETCH(bool, held);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("course"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString path = folder + QStringLiteral("/set.lock");
    Holder holder;
    if (held)
        QVERIFY(holder.start(path));
    else
        QVERIFY(LockFileCases::make(path, QStringLiteral("another user's, owner only")));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    if (folderOurs)
        QVERIFY(LockFileCases::giveToOtherUser(folder, {path}));
    const qint64 holderPid = holder.pid;
    const int result = LockFileCases::runAs(true, [&path, error, holderPid] {
        FileLock lock(path);
        if (lock.tryLock(100))
            return int(Taken);
        if (int(lock.error()) != error)
            return 10 + int(lock.error());
        const FileLock::Holder found = lock.holder();
        if (error == FileLock::OtherUserError)
            return found.othersLock && !found.held && found.owner == QLatin1String("root")
                           && lock.errorString().contains(QLatin1String("root"))
                       ? int(NotTaken)
                       : int(Untrue);
        return found.held && found.pid == holderPid ? int(NotTaken) : int(Untrue);
    });
    QCOMPARE(result, int(NotTaken));
    QVERIFY(QFileInfo::exists(path));
}

// Another user's old lock file that nobody holds, on a file system where a program holds a lock
// on a file of the same inode number (two tmpfs mounts number their files alike): that lock says
// nothing of ours, the lock is taken over, and that program is never named.
void TestFileLock::unrelatedLockOfTheSameNumberNamesNobody()
{
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root mounts and switches to another user");
    TestMount here;
    TestMount elsewhere;
    if (!here.mount(TestMount::Tmpfs) || !elsewhere.mount(TestMount::Tmpfs))
        QSKIP(qPrintable(here.why() + elsewhere.why()));
    const QString folder = here.path() + QStringLiteral("/course");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(here.path()).absolutePath()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const QString path = folder + QStringLiteral("/set.lock");
    // Unreadable to the other user, who cannot tell whose it is: it goes where nobody holds it
    // once seen unchanged for the stale age.
    QVERIFY(LockFileCases::make(path, QStringLiteral("another user's, owner only")));
    struct stat lockFile;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &lockFile) == 0);
    QString twin;
    struct stat other;
    for (int n = 0; n < 64 && twin.isEmpty(); ++n) {
        const QString name = elsewhere.path() + QStringLiteral("/file%1").arg(n);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (::stat(QFile::encodeName(name).constData(), &other) == 0 && other.st_ino == lockFile.st_ino)
            twin = name;
    }
    if (twin.isEmpty())
        QSKIP("no file of the same inode number on the second tmpfs");
    QVERIFY(other.st_dev != lockFile.st_dev);

    std::fflush(nullptr);
    const pid_t unrelated = ::fork();
    QVERIFY(unrelated >= 0);
    if (unrelated == 0) {
        const int fd = ::open(QFile::encodeName(twin).constData(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    auto end = qScopeGuard([unrelated] {
        ::kill(unrelated, SIGKILL);
        ::waitpid(unrelated, nullptr, 0);
    });
    // Held once the table of locks names it.
    QTRY_VERIFY([unrelated] {
        QFile table(QStringLiteral("/proc/locks"));
        return table.open(QIODevice::ReadOnly) && table.readAll().contains(" " + QByteArray::number(unrelated) + " ");
    }());
    const qint64 unrelatedPid = unrelated;
    const int result = LockFileCases::runAs(true, [&path, unrelatedPid] {
        FileLock lock(path);
        if (!lock.tryLock(0) && lock.holder().pid == unrelatedPid)
            return int(Untrue);
        LockHolder::passTimeForTests(FileLock::kSaveStaleAgeMs + 1000);
        if (lock.tryLock(0))
            return FileLock::readHolder(path).pid == ::getpid() ? int(Taken) : int(NotNamed);
        return lock.holder().pid == unrelatedPid ? int(Untrue) : int(NotTaken);
    });
    QCOMPARE(result, int(Taken));
}

// Where flock is refused, anything at the guard's name "<lock>.taking" that is no empty folder is
// set aside as the lock's own name is, and the stale lock is taken: it never blocks a save for good.
void TestFileLock::strangerAtTheGuardsNameIsSetAside()
{
    QFETCH(QString, kind);
    FileLock::setNativeLocksForTests(false);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::make(path, QStringLiteral("a process that ended")));
    QVERIFY(LockFileCases::makeStranger(path + QStringLiteral(".taking"), kind, outside.path()));
    QCOMPARE(LockFileCases::runGuarded([&path] { return takeAndCheck(path); }), int(Taken));
    QVERIFY(LockFileCases::strangerKept(dir.path(), QStringLiteral("set.lock.taking"), kind, outside.path()));
}

// Where flock is refused, a taker stopped past its guard's age right before it replaces the stale
// lock, while a second one takes the lock, holds nothing once it goes on: the second keeps the
// lock, and its file stays at the name.
void TestFileLock::takerStalledPastItsGuardTakesNothing()
{
    FileLock::setNativeLocksForTests(false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::make(path, QStringLiteral("a process that ended")));
    int said[2];
    QVERIFY(::pipe(said) == 0);
    std::fflush(nullptr);
    const pid_t stalled = ::fork();
    QVERIFY(stalled >= 0);
    if (stalled == 0) {
        ::close(said[0]);
        FileLock::setBreakStepForTests([] { ::raise(SIGSTOP); });
        FileLock lock(path);
        const char took = lock.tryLock(0) ? 'y' : 'n';
        if (::write(said[1], &took, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(said[1]);
    auto end = qScopeGuard([stalled, said] {
        ::kill(stalled, SIGKILL);
        ::waitpid(stalled, nullptr, 0);
        ::close(said[0]);
    });
    int status = 0;
    QCOMPARE(::waitpid(stalled, &status, WUNTRACED), stalled);
    QVERIFY(WIFSTOPPED(status));

    // As long a stop as the guard's age, without the wait: its time, and what the second watched.
    QVERIFY(LockFileCases::ageGuard(path));
    Holder second;
    QVERIFY(second.start(path, 11000));
    QVERIFY(::kill(stalled, SIGCONT) == 0);
    char took = 0;
    QCOMPARE(::read(said[0], &took, 1), ssize_t(1));
    QCOMPARE(took, 'n');
    QCOMPARE(FileLock::readHolder(path).pid, qint64(second.pid));
}

void TestFileLock::aGuardLeftDatedAnyTimeHoldsNoSave_data()
{
    QTest::addColumn<int>("mount");     // -1: the temporary folder as it is
    QTest::addColumn<qint64>("dated");  // ms from now
    QTest::addColumn<bool>("taken");
    const qint64 hour = 3600 * 1000;
    for (const int mount : {-1, int(TestMount::Bindfs), int(TestMount::Ntfs3g)}) {
        const QString on = mount < 0 ? QStringLiteral("a disk") : TestMount::kindName(TestMount::Kind(mount));
        QTest::newRow(qPrintable(on + QStringLiteral(", dated 10 s ahead"))) << mount << qint64(10000) << true;
        QTest::newRow(qPrintable(on + QStringLiteral(", dated a day ahead"))) << mount << 24 * hour << true;
        QTest::newRow(qPrintable(on + QStringLiteral(", dated an hour back"))) << mount << -hour << true;
    }
    QTest::newRow("a disk, dated now") << -1 << qint64(0) << false;
}

// An empty guard "<lock>.taking" left on a disk of this computer (by a save cut off on a computer
// whose clock ran ahead, a stick pulled out, a course copied with its times): whatever its date,
// a take with a page save's wait gets the lock, and nothing is left once it is let go. One made
// just now may be a taker's that holds it a moment longer (another computer's, through this
// computer's file server): the lock is busy, held by someone not named yet, as for any holder.
void TestFileLock::aGuardLeftDatedAnyTimeHoldsNoSave()
{
    QFETCH(int, mount);
    QFETCH(qint64, dated);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    TestMount mounted;
    if (mount >= 0 && !mounted.mount(TestMount::Kind(mount)))
        QSKIP(qPrintable(mounted.why()));
    const QString folder = mount >= 0 ? mounted.path() : dir.path();
    const QString path = folder + QStringLiteral("/set.lock");
    const QString guard = path + QStringLiteral(".taking");
    QVERIFY(QDir().mkdir(guard));
    const time_t when = ::time(nullptr) + time_t(dated / 1000);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(guard).constData(), times, 0) == 0);
    {
        FileLock lock(path);
        if (!taken) {
            QVERIFY(!lock.tryLock(1000));
            QCOMPARE(lock.error(), FileLock::BusyError);
            QVERIFY(lock.holder().held);
            QVERIFY(QDir().rmdir(guard));
        }
        QVERIFY2(lock.tryLock(1000), qPrintable(lock.errorString()));
        QCOMPARE(FileLock::readHolder(path).pid, qint64(::getpid()));
    }
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(QDir(folder).entryList(all).isEmpty(), qPrintable(QDir(folder).entryList(all).join(QLatin1String(", "))));
}

// A taker stopped under the guard it just made (it replaces a killed holder's lock file) while a
// program whose clock is set otherwise tries the lock: that program finds the lock busy and leaves
// the guard, the taker goes on and takes the lock, and once it lets go nothing is left.
void TestFileLock::aTakerUnderItsGuardIsNeverClearedByAClockApart()
{
    QFETCH(qint64, shiftMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::make(path, QStringLiteral("a process that ended")));
    StalledTaker taker;
    QVERIFY(taker.start(path));
    const QString guard = path + QStringLiteral(".taking");
    struct stat made;
    QVERIFY(::stat(QFile::encodeName(guard).constData(), &made) == 0);
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.setProcessEnvironment(ClockShift::environment(shiftMs));
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try"), path});
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.readAll().trimmed(), QByteArray("busy"));
    struct stat still;
    QVERIFY(::stat(QFile::encodeName(guard).constData(), &still) == 0);
    QCOMPARE(still.st_ino, made.st_ino);
    QVERIFY(taker.goOn());
    QCOMPARE(FileLock::readHolder(path).pid, qint64(taker.pid));
    QVERIFY(!QFileInfo::exists(guard));
}

void TestFileLock::aGuardOnAShareIsJudgedByNoClock_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("dated");   // ms from now, by the clock of the computer that made it
    const qint64 hour = 3600 * 1000;
    for (const int kind : {int(TestMount::Smbnetfs), int(TestMount::Gvfs), int(TestMount::Sshfs)}) {
        const QString through = TestMount::kindName(TestMount::Kind(kind));
        QTest::newRow(qPrintable(through + QStringLiteral(", dated an hour back"))) << kind << -hour;
        QTest::newRow(qPrintable(through + QStringLiteral(", dated an hour ahead"))) << kind << hour;
    }
}

// Another computer's taker holds the guard on the school's file server, dated by its own clock (an
// hour behind this one's, or ahead): the guard stays and the lock is busy, whatever its date, until
// this computer has seen the guard unchanged for a guard's age; then the lock is taken.
void TestFileLock::aGuardOnAShareIsJudgedByNoClock()
{
    QFETCH(int, kind);
    QFETCH(qint64, dated);
    TestMount share;
    if (!share.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(share.why()));
    const QString guard = share.below() + QStringLiteral("/set.lock.taking");
    QVERIFY(QDir().mkdir(guard));
    const time_t when = ::time(nullptr) + time_t(dated / 1000);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(guard).constData(), times, 0) == 0);
    FileLock lock(share.filePath(QStringLiteral("set.lock")));
    QVERIFY(!lock.tryLock(500));
    QCOMPARE(lock.error(), FileLock::BusyError);
    QVERIFY(QFileInfo(guard).isDir());
    LockHolder::passTimeForTests(11000);
    QVERIFY2(lock.tryLock(5000), qPrintable(lock.errorString()));
    QCOMPARE(FileLock::readHolder(share.below() + QStringLiteral("/set.lock")).pid, qint64(::getpid()));
}

// Two processes find one stale guard at once: one clears it, the other never moves a guard
// meanwhile (it would take one made since with it), but waits; the lock is taken after.
void TestFileLock::aStaleGuardIsClearedByOneAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(QDir().mkdir(path + QStringLiteral(".taking")));
    QVERIFY(LockFileCases::ageGuard(path));
    // Each stops right before it moves the guard it judged stale, and says whether it took the lock.
    const auto clearer = [&path](int said) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            FileLock::setClearStepForTests([] { ::raise(SIGSTOP); });
            FileLock lock(path);
            const char took = lock.tryLock(2000) ? 'y' : 'n';
            lock.unlock();
            if (::write(said, &took, 1) != 1)
                ::_exit(1);
            ::_exit(0);
        }
        return pid;
    };
    int said[2];
    QVERIFY(::pipe(said) == 0);
    const pid_t first = clearer(said[1]);
    auto end = qScopeGuard([&] {
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
    });
    int status = 0;
    QCOMPARE(::waitpid(first, &status, WUNTRACED), first);
    QVERIFY(WIFSTOPPED(status));
    const pid_t second = clearer(said[1]);
    QCOMPARE(::waitpid(second, &status, WUNTRACED), second);
    if (WIFSTOPPED(status)) {
        ::kill(second, SIGKILL);
        ::waitpid(second, nullptr, 0);
        QFAIL("the second moved the guard the first was clearing");
    }
    char took = 0;
    QCOMPARE(::read(said[0], &took, 1), ssize_t(1));
    QCOMPARE(took, 'n');
    QVERIFY(::kill(first, SIGCONT) == 0);
    QCOMPARE(::read(said[0], &took, 1), ssize_t(1));
    QCOMPARE(took, 'y');
    ::close(said[0]);
    ::close(said[1]);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(QDir(dir.path()).entryList(all).isEmpty(), qPrintable(QDir(dir.path()).entryList(all).join(QLatin1String(", "))));
}

// A taker's guard whose removal the share refuses a while as it lets go (another computer looks
// into it): the guard's name is free at once all the same, so the next take gets the lock within
// a page save's wait; what stays under the guard's name of a guard let go goes with that take.
void TestFileLock::aGuardWhoseRemovalIsRefusedHoldsNoTake()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    InsideFolder::setFolderRemovalAnswerForTests([](const QString &name) { return name.contains(QLatin1String(".taking")) ? EBUSY : 0; });
    {
        FileLock lock(path);
        QVERIFY(lock.tryLock(0));
    }
    InsideFolder::setFolderRemovalAnswerForTests({});
    {
        FileLock lock(path);
        QVERIFY2(lock.tryLock(1000), qPrintable(lock.errorString()));
    }
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(QDir(dir.path()).entryList(all).isEmpty(), qPrintable(QDir(dir.path()).entryList(all).join(QLatin1String(", "))));
}

// A taker judged the lock file stale (its holder ended) and stopped under its guard; meanwhile a
// live holder's file took the name (another computer's): once the taker goes on, it leaves that
// file where it is, untouched, and the lock is busy.
void TestFileLock::aLockFileMadeMeanwhileIsNeverMoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QVERIFY(LockFileCases::make(path, QStringLiteral("a process that ended")));
    StalledTaker taker;
    QVERIFY(taker.start(path));
    const QString made = dir.filePath(QStringLiteral("made"));
    QVERIFY(LockFileCases::make(made, QStringLiteral("another computer")));
    QVERIFY(::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) == 0);
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
    QVERIFY(!taker.goOn());
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    QCOMPARE(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

void TestFileLock::aTakeAndLetGoCostsFewCalls_data()
{
    QTest::addColumn<bool>("listed");   // the caller gives what it just listed of the folder
    QTest::addColumn<int>("most");      // file calls at most (the versions before: 50, then 27 and 26)
    QTest::newRow("a take alone") << false << 21;
    QTest::newRow("a take given the folder's listing") << true << 20;
}

// One take of a free lock and its letting go, as a save makes them, through a view of the folder
// that counts each file call (each a round trip to a share's server): the guard is made, renamed
// away and removed, and nothing else is asked of it; the folder is not looked at (its rights for
// the lock file's are those this computer holds) nor listed, neither for leftovers at each take
// nor for a client's hidden copy of the lock file let go; the lock file is not looked at before it
// is removed; what the caller just listed is not looked at again.
void TestFileLock::aTakeAndLetGoCostsFewCalls()
{
    QFETCH(bool, listed);
    QFETCH(int, most);
    QTemporaryDir dir;
    CountingView view;
    if (!view.mount(dir.path()))
        QSKIP(qPrintable(view.why()));
    const QString path = view.filePath(QStringLiteral("set.lock"));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    {
        FileLock first(path);   // what is learnt once per mount, and the first sweep of the folder
        QVERIFY(first.tryLock(0));
    }
    QTRY_VERIFY(QDir(dir.path()).entryList(all).isEmpty());
    QTest::qWait(100);   // the kernel's release of the file, after close() returned
    view.reset();
    {
        FileLock lock(path);
        if (listed)
            lock.setListed({});
        QVERIFY(lock.tryLock(0));
        lock.unlock();
    }
    QTRY_VERIFY(QDir(dir.path()).entryList(all).isEmpty());
    const QString guard = QStringLiteral("set.lock.taking");
    QTRY_COMPARE(view.counts().ofKind(QStringLiteral("release")), 1);   // after close() returned
    const CountingView::Counts counts = view.counts();
    QVERIFY2(counts.total() <= most, qPrintable(counts.dump()));
    QCOMPARE(counts.of(guard, QStringLiteral("mkdir")), 1);
    QVERIFY2(counts.within(guard, QStringLiteral("opendir")) == 0 && counts.within(guard, QStringLiteral("setattr")) == 0,
             qPrintable(counts.dump()));
    QVERIFY2(counts.of(QStringLiteral(".")) == 0, qPrintable(counts.dump()));
    if (listed)
        QVERIFY2(counts.of(QStringLiteral("set.lock"), QStringLiteral("getattr")) < 6, qPrintable(counts.dump()));
}

// What a holder killed while it made or broke the lock left under a private name goes with the
// next holder, as soon as its process is gone for certain; a running process's stays (it may
// be about to give it the lock's name), and so do a link of such a name and anything else.
void TestFileLock::leftoversOfAKillAreSwept()
{
    QTemporaryDir dir;
    const QString me = WorkFileWriter::thisProcess();
    QStringList gone = me.split(QLatin1Char('-'));
    QFile max(QStringLiteral("/proc/sys/kernel/pid_max"));
    QVERIFY(max.open(QIODevice::ReadOnly));
    gone[gone.size() - 2] = QString::number(max.readAll().trimmed().toLongLong() + 1);   // a number no process has
    const auto leftBy = [&](OwnWorkFiles::Kind kind, const QString &of, const QString &writer) {
        return OwnWorkFiles::name(kind, of).replace(me, writer);
    };
    const QString killed = gone.join(QLatin1Char('-'));
    const QStringList left = {leftBy(OwnWorkFiles::Kind::LockMaking, "set.lock", killed),
                              leftBy(OwnWorkFiles::Kind::LockLookedAt, "set.lock", killed),
                              leftBy(OwnWorkFiles::Kind::LockMaking, "set.lock.breaking", killed),
                              leftBy(OwnWorkFiles::Kind::LockLookedAt, "set.lock.breaking", killed)};
    const QStringList kept = {"set.lock.notalock-20240101000000", leftBy(OwnWorkFiles::Kind::LockMaking, "other.lock", killed),
                              leftBy(OwnWorkFiles::Kind::LockMaking, "set.lock", me),
                              "set.lock.new-4242-1a2b", leftBy(OwnWorkFiles::Kind::LockLookedAt, "set.lock", killed)};
    for (const QString &name : left + kept.mid(0, kept.size() - 1)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("4242\nvemo\npc\nteacher\n") > 0);
    }
    QVERIFY(QFile::link(dir.filePath(left.first()), dir.filePath(kept.last())));
    {
        FileLock lock(dir.filePath(QStringLiteral("set.lock")));
        QVERIFY(lock.tryLock(0));
    }
    for (const QString &name : left)
        QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink(), qPrintable(name));
}

// A private file's writer is judged as every work file's: only this computer tells that one of its
// own boots is over; another computer's file (here on this computer's disk, as in a folder it
// serves) goes once it was left unwritten for long, and so does one of a version before that named
// no computer.
void TestFileLock::privateFilesOfOtherComputersGoByAge_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("swept");
    QStringList fields = WorkFileWriter::thisProcess().split(QLatin1Char('-'));
    const auto withBoot = [&](const char *boot, int drop) {
        QStringList changed = fields.mid(drop);
        changed[changed.size() - 4] = QLatin1String(boot);
        return changed.join(QLatin1Char('-'));
    };
    QStringList otherComputer = fields;
    otherComputer[0] = QStringLiteral("0123456789ab");
    otherComputer[1] = QStringLiteral("ba9876543210");
    QTest::newRow("another computer's") << otherComputer.join(QLatin1Char('-')) << false << false;
    QTest::newRow("another computer's, written long ago") << otherComputer.join(QLatin1Char('-')) << true << true;
    QTest::newRow("an earlier boot's of this computer") << withBoot("ba9876543210", 0) << false << true;
    QTest::newRow("a version before's of another boot") << withBoot("ba9876543210", fields.size() - 4) << false << false;
    QTest::newRow("a version before's of another boot, written long ago") << withBoot("ba9876543210", fields.size() - 4) << true
                                                                          << true;
    // The version before named its process alone, and only beside the course files' lock is
    // such a name surely the program's.
    QTest::newRow("a version before's, named by its process") << QString() << false << false;
    QTest::newRow("a version before's, named by its process, written long ago") << QString() << true << true;
}

void TestFileLock::privateFilesOfOtherComputersGoByAge()
{
    QFETCH(QString, writer);
    QFETCH(bool, old);
    QFETCH(bool, swept);
    QTemporaryDir dir;
    const QString lockName = writer.isNull() ? QStringLiteral("coursefiles.lock") : QStringLiteral("set.lock");
    QStringList left;
    for (const QString &of : {lockName, lockName + QStringLiteral(".breaking")}) {
        if (writer.isNull()) {
            left << of + QStringLiteral(".new-4242-1a2b") << of + QStringLiteral(".stale-17-0");
            continue;
        }
        for (const OwnWorkFiles::Kind kind : {OwnWorkFiles::Kind::LockMaking, OwnWorkFiles::Kind::LockLookedAt})
            left << OwnWorkFiles::name(kind, of).replace(WorkFileWriter::thisProcess(), writer);
    }
    const time_t when = time(nullptr) - (old ? WorkFileWriter::kUntoldAgeSecs + 600 : 5);
    for (const QString &name : left) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("4242\nvemo\npc\nteacher\n") > 0);
        file.close();
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), times, 0) == 0);
    }
    {
        FileLock lock(dir.filePath(lockName));
        QVERIFY(lock.tryLock(0));
    }
    for (const QString &name : left)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)) != swept, qPrintable(name));
}

void TestFileLock::whatAnyTakerLeftGoesOnceUnused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("of");       // the lock's name, or its guard's
    QTest::addColumn<bool>("ours");        // this process's; else another computer's
    QTest::addColumn<bool>("touched");     // changed between the two takes, as a holder keeps its file
    QTest::addColumn<int>("mount");        // -1: the temporary folder as it is
    QTest::addColumn<bool>("atOnce");      // gone after the first take
    QTest::addColumn<bool>("watched");     // gone after a take that saw it unchanged for the lock's ages
    const int letGo = int(OwnWorkFiles::Kind::LockLetGo);
    const int movedAside = int(OwnWorkFiles::Kind::LockLookedAt);
    const QString lock = QStringLiteral("set.lock");
    const QString guard = QStringLiteral("set.lock.taking");
    for (const int mount : {-1, int(TestMount::Smbnetfs)}) {
        const QString on = mount < 0 ? QString() : QStringLiteral(", on a share through ") + TestMount::kindName(TestMount::Kind(mount));
        const auto row = [&on](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QLatin1String(name) + on)); };
        row("a guard another computer let go") << letGo << guard << false << false << mount << true << true;
        row("a guard another computer moved aside") << movedAside << guard << false << false << mount << false << true;
        row("a lock file another computer moved aside") << movedAside << lock << false << false << mount << false << true;
        if (mount >= 0)
            continue;
        row("a guard this process let go") << letGo << guard << true << false << mount << true << true;
        row("a guard this process moved aside") << movedAside << guard << true << false << mount << true << true;
        row("a lock file this process moved aside") << movedAside << lock << true << false << mount << true << true;
        row("a lock file another computer moved aside, its holder keeping it fresh") << movedAside << lock << false << true << mount
                                                                                    << false << false;
    }
}

// What a taker left under a private name (a guard it let go, or a guard or lock file it moved aside
// to look at, where its removal failed or it was killed) goes with the next take, whoever takes:
// what was let go, and what this process itself moved aside, at once; what another computer moved
// aside once this process has seen it unchanged for as long as its holder or taker would keep it
// so, never while its holder keeps it fresh.
void TestFileLock::whatAnyTakerLeftGoesOnceUnused()
{
    QFETCH(int, kind);
    QFETCH(QString, of);
    QFETCH(bool, ours);
    QFETCH(bool, touched);
    QFETCH(int, mount);
    QFETCH(bool, atOnce);
    QFETCH(bool, watched);
    QTemporaryDir dir;
    TestMount mounted;
    if (mount >= 0 && !mounted.mount(TestMount::Kind(mount)))
        QSKIP(qPrintable(mounted.why()));
    const QString folder = mount >= 0 ? mounted.path() : dir.path();
    QStringList otherComputer = WorkFileWriter::thisProcess().split(QLatin1Char('-'));
    otherComputer[0] = QStringLiteral("0123456789ab");
    otherComputer[1] = QStringLiteral("ba9876543210");
    QString name = OwnWorkFiles::name(OwnWorkFiles::Kind(kind), of);
    if (!ours)
        name.replace(WorkFileWriter::thisProcess(), otherComputer.join(QLatin1Char('-')));
    // Made where its computer made it: on the server's disk.
    const QString left = (mount >= 0 ? mounted.below() : folder) + QLatin1Char('/') + name;
    if (of.endsWith(QLatin1String(".taking"))) {
        QVERIFY(QDir().mkdir(left));
    } else {
        QFile file(left);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(LockFileCases::holderText(4242, "classroom-pc-17", "teacher")) > 0);
    }
    const auto take = [&folder] {
        FileLock lock(folder + QStringLiteral("/set.lock"));
        return lock.tryLock(1000);
    };
    QVERIFY(take());
    QTRY_COMPARE(QFileInfo::exists(left), !atOnce);
    if (atOnce)
        return;
    LockHolder::passTimeForTests(FileLock::kSaveStaleAgeMs + 1000);
    if (touched) {
        QFile file(left);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(1), QFileDevice::FileModificationTime));
    }
    QVERIFY(take());
    QTRY_COMPARE(QFileInfo::exists(left), !watched);
}

// Another user may write the lock file but make no file in its folder: the lock is taken on that
// file, and let go it cannot be removed. It then names nobody, so the next process takes it at
// once, while the one that let go still runs.
void TestFileLock::aLockFileThatCannotGoNamesNobodyOnceLetGo()
{
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("course"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const QString path = folder + QStringLiteral("/set.lock");
    QVERIFY(LockFileCases::make(path, QStringLiteral("a process that ended")));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    int said[2];
    QVERIFY(::pipe(said) == 0);
    std::fflush(nullptr);
    const pid_t other = ::fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        ::close(said[0]);
        if (::setgid(LockFileCases::kOtherUser) != 0 || ::setuid(LockFileCases::kOtherUser) != 0)
            ::_exit(1);
        FileLock lock(path);
        char took = lock.tryLock(0) && FileLock::readHolder(path).pid == ::getpid() ? 'y' : 'n';
        lock.unlock();
        if (took == 'y' && !QFileInfo::exists(path))
            took = 'r';   // removed after all
        if (::write(said[1], &took, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(said[1]);
    auto end = qScopeGuard([other, said] {
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        ::close(said[0]);
    });
    char took = 0;
    QCOMPARE(::read(said[0], &took, 1), ssize_t(1));
    QCOMPARE(took, 'y');
    QCOMPARE(::kill(other, 0), 0);
    FileLock lock(path);
    QVERIFY2(lock.tryLock(0), qPrintable(lock.errorString()));
}

// A view of the folder (bindfs) still shows for a second a lock file that its holder below
// removed as it let go: the lock is free through the view at once all the same.
void TestFileLock::aLockLetGoBelowIsFreeThroughAView()
{
    TestMount mount;
    if (!mount.mount(TestMount::Bindfs))
        QSKIP(qPrintable(mount.why()));
    const QString below = mount.below() + QStringLiteral("/set.lock");
    const QString through = mount.filePath(QStringLiteral("set.lock"));
    FileLock held(below);
    QVERIFY(held.tryLock(0));
    QVERIFY(QFileInfo::exists(through));
    held.unlock();
    if (!QFileInfo::exists(through))
        QSKIP("this view shows no name removed below");
    FileLock lock(through);
    QVERIFY2(lock.tryLock(0), qPrintable(lock.errorString()));
    QCOMPARE(FileLock::readHolder(below).pid, qint64(::getpid()));
}

void TestFileLock::takenThroughAShare_data()
{
    QTest::addColumn<int>("kind");
    for (const int kind : {int(TestMount::Smbnetfs), int(TestMount::Gvfs), int(TestMount::Cifs), int(TestMount::Sshfs)})
        QTest::newRow(qPrintable(TestMount::kindName(TestMount::Kind(kind)))) << kind;
}

// A teacher's course on a school's file server, reached through her desktop's client: the lock
// is taken there (gvfs opens no file for reading and writing at once), names her process on the
// server, is refused to a second take, and goes from the server once let go.
void TestFileLock::takenThroughAShare()
{
    QFETCH(int, kind);
    TestMount share;
    if (!share.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(share.why()));
    const QString path = share.filePath(QStringLiteral("set.lock"));
    FileLock lock(path);
    QVERIFY2(lock.tryLock(0), qPrintable(lock.errorString()));
    QCOMPARE(FileLock::readHolder(share.below() + QStringLiteral("/set.lock")).pid, qint64(::getpid()));
    FileLock second(path);
    QVERIFY(!second.tryLock(0));
    QCOMPARE(second.error(), FileLock::BusyError);
    lock.unlock();
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(QDir(share.below()).entryList(all).isEmpty(), qPrintable(QDir(share.below()).entryList(all).join(QLatin1String(", "))));
}

// The school's server stops answering for a while (switched off, or its client's connection lost:
// smbnetfs connects anew seconds later, and every step fails with EIO meanwhile): a take then
// waits its wait out and takes the lock once the share answers again, instead of failing at the
// first refusal.
void TestFileLock::takenOnceAShareAnswersAgain()
{
    QFETCH(int, kind);
    TestMount share;
    if (!share.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(share.why()));
    TestShareServer &server = TestShareServer::instance();
    auto serving = qScopeGuard([&] { server.serveAgain(); });
    QString why;
    QVERIFY2(server.stopServing(&why), qPrintable(why));
    FileLock lock(share.filePath(QStringLiteral("set.lock")));
    bool taken = false;
    std::unique_ptr<QThread> taker(QThread::create([&] { taken = lock.tryLock(120000); }));
    taker->start();
    QVERIFY2(server.serveAgain(&why), qPrintable(why));
    serving.dismiss();
    QVERIFY(taker->wait(180000));
    QVERIFY2(taken, qPrintable(lock.errorString()));
    QCOMPARE(FileLock::readHolder(share.below() + QStringLiteral("/set.lock")).pid, qint64(::getpid()));
    lock.unlock();
}

namespace {

// The tries of each taker in computersOnAShareNeverBothHold.
const int kTakesEach = 200;

// Appends a line to the record at fd, opened for appending on a local disk: each line is written
// whole, after the other's.
void mark(int fd, const QByteArray &line)
{
    const QByteArray text = line + '\n';
    if (::write(fd, text.constData(), size_t(text.size())) != text.size())
        ::_exit(3);
}

// A process taking the lock at path in turns with another, holding it 20 ms each time, as a
// course save holds it: its record has "enter <id>" right after each take and "leave <id>" right
// before each unlock, so a take while the other held the lock shows as two enters in a row. Says
// "ready", starts at the next line of its input, tells each failure ("failed <why>") and at the
// end "took <n> busy <n>".
int takeInTurns(const QString &path, const QString &record, const QByteArray &id, int tries)
{
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    const int fd = ::open(QFile::encodeName(record).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return 2;
    std::minstd_rand pause(std::random_device{}());
    int took = 0;
    int busy = 0;
    for (int i = 0; i < tries; ++i) {
        FileLock lock(path);
        if (lock.tryLock(5000)) {
            mark(fd, "enter " + id);
            ::usleep(20000);   // the work done under the lock
            mark(fd, "leave " + id);
            lock.unlock();
            ++took;
        } else if (lock.error() == FileLock::BusyError) {
            ++busy;
        } else {
            std::cout << "failed " << lock.errorString().toStdString() << std::endl;
        }
        ::usleep(useconds_t(2000 + pause() % 10000));   // the other's turn
    }
    std::cout << "took " << took << " busy " << busy << std::endl;
    return 0;
}

// A process of another computer looking at the lock file at path: says "taken" or "refused
// <error> <why>"; at the next line of its input the same once more, waiting a while and watching
// meanwhile as if each round of the wait were a second.
int lookTwice(const QString &path)
{
    for (int look = 0; look < 2; ++look) {
        if (look > 0) {
            std::string go;
            std::getline(std::cin, go);
        }
        FileLock lock(path);
        const auto watched = [](const FileLock::Holder &, qint64) {
            LockHolder::passTimeForTests(1000);
            return true;
        };
        if (look == 0 ? lock.tryLock(0) : lock.tryLock(10000, watched))
            std::cout << "taken " << (FileLock::readHolder(path).pid == ::getpid() ? "named" : "unnamed") << std::endl;
        else
            std::cout << "refused " << int(lock.error()) << ' ' << lock.errorString().toStdString() << std::endl;
    }
    return 0;
}

} // namespace

void TestFileLock::computersOnAShareNeverBothHold_data()
{
    QTest::addColumn<int>("first");    // -1: a folder of this computer's disk
    QTest::addColumn<int>("second");   // -1: the second taker on the first's computer, in its folder
    QTest::addColumn<qint64>("shiftMs");   // the second taker's clock, from this computer's
    QTest::newRow("two computers, each through smbnetfs") << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs) << qint64(0);
    QTest::newRow("one computer, one smbnetfs mount") << int(TestMount::Smbnetfs) << -1 << qint64(0);
    QTest::newRow("one computer, one gvfs mount") << int(TestMount::Gvfs) << -1 << qint64(0);
    QTest::newRow("two computers, through gvfs and through smbnetfs") << int(TestMount::Gvfs) << int(TestMount::Smbnetfs) << qint64(0);
    QTest::newRow("two computers, each through cifs") << int(TestMount::Cifs) << int(TestMount::Cifs) << qint64(0);
    QTest::newRow("two computers, through cifs and through smbnetfs") << int(TestMount::Cifs) << int(TestMount::Smbnetfs) << qint64(0);
    // A program whose clock is away from its disk's: the server's, or this computer's own.
    QTest::newRow("two computers, each through smbnetfs, the second's clock 20 s behind")
        << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs) << qint64(-20000);
    QTest::newRow("two programs on a disk, the second's clock 20 s ahead") << -1 << -1 << qint64(20000);
    QTest::newRow("two programs on a disk, the second's clock 20 s behind") << -1 << -1 << qint64(-20000);
    QTest::newRow("two computers, each through sshfs") << int(TestMount::Sshfs) << int(TestMount::Sshfs) << qint64(0);
    QTest::newRow("two computers, through sshfs and through smbnetfs") << int(TestMount::Sshfs) << int(TestMount::Smbnetfs) << qint64(0);
}

// Two teachers' computers reach one course on the school's file server, each through a client of
// its own (a connection of its own to the server): a flock taken through one is not seen through
// the other, and no rename there keeps a name that another made meanwhile. Each takes the lock in
// turns with the other, hundreds of times: never both at once, none refused but as busy, and
// nothing left; so too two programs of one computer, one of them with its clock set otherwise.
void TestFileLock::computersOnAShareNeverBothHold()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(qint64, shiftMs);
    OtherComputer computer;
    if (second >= 0 && !computer.ready())
        QSKIP(qPrintable(computer.why()));
    TestMount mounts[2];
    QTemporaryDir disk;
    if (first >= 0 && !mounts[0].mount(TestMount::Kind(first)))
        QSKIP(qPrintable(mounts[0].why()));
    if (second >= 0 && !mounts[1].mount(TestMount::Kind(second), mounts[0].below()))
        QSKIP(qPrintable(mounts[1].why()));
    const QString folders[2] = {first >= 0 ? mounts[0].path() : disk.path(), second >= 0 ? mounts[1].path() : QString()};
    QTemporaryDir local;
    const QString record = local.filePath(QStringLiteral("record"));
    QFile made(record);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    QProcess takers[2];
    for (int i = 0; i < 2; ++i) {
        const QString &through = second >= 0 ? folders[i] : folders[0];
        const QStringList arguments{QStringLiteral("--take"), through + QStringLiteral("/set.lock"), record,
                                    QStringLiteral("taker%1").arg(i), QString::number(kTakesEach)};
        takers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (i == 1)
            takers[i].setProcessEnvironment(ClockShift::environment(shiftMs));
        if (second >= 0 && i == 1)
            computer.start(takers[i], QCoreApplication::applicationFilePath(), arguments);
        else
            takers[i].start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(takers[i].waitForStarted());
        QVERIFY(takers[i].waitForReadyRead(60000));
        QCOMPARE(takers[i].readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess &taker : takers)
        QVERIFY(taker.write("go\n") == 3 && taker.waitForBytesWritten());
    QSet<QString> failed;
    QList<int> took;
    for (QProcess &taker : takers) {
        QVERIFY(taker.waitForFinished(600000));
        QCOMPARE(taker.exitCode(), 0);
        for (const QByteArray &line : taker.readAll().split('\n')) {
            if (line.startsWith("failed "))
                failed << QString::fromUtf8(line.mid(7));
            else if (line.startsWith("took "))
                took << line.split(' ').value(1).toInt();
        }
    }
    QVERIFY(made.open(QIODevice::ReadOnly));
    int takes = 0;
    int whileHeld = 0;
    QSet<QByteArray> holding;
    for (const QByteArray &line : made.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "enter") {
            ++takes;
            whileHeld += holding.isEmpty() ? 0 : 1;
            holding.insert(words.value(1));
        } else if (words.first() == "leave") {
            holding.remove(words.value(1));
        }
    }
    const QString figures = QStringLiteral("%1 of %2 takes while the other held it").arg(whileHeld).arg(takes);
    qInfo().noquote() << figures;
    QVERIFY2(whileHeld == 0, qPrintable(figures));
    QVERIFY2(failed.isEmpty(), qPrintable(QStringList(failed.values()).join(QLatin1Char('\n'))));
    // Each had its turns.
    QCOMPARE(took.size(), 2);
    QVERIFY2(took.at(0) > 0 && took.at(1) > 0, qPrintable(figures));
    // Nothing is left behind (on the server).
    const QDir folder(first >= 0 ? mounts[0].below() : disk.path());
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTRY_VERIFY2(folder.entryList(all).isEmpty(), qPrintable(folder.entryList(all).join(QLatin1String(", "))));
}

void TestFileLock::lockBeingMadeOnAShareIsNoFreeLock_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("guarded");
    const QByteArray half = LockFileCases::holderText(::getpid(), "classroom-pc-17", "teacher").left(9);
    const QList<QPair<int, int>> clients{{TestMount::Smbnetfs, TestMount::Smbnetfs}, {TestMount::Gvfs, TestMount::Smbnetfs},
                                         {TestMount::Sshfs, TestMount::Sshfs}};
    for (const auto &pair : clients) {
        const QString through = TestMount::kindName(TestMount::Kind(pair.first)) + QStringLiteral(" and ")
                                + TestMount::kindName(TestMount::Kind(pair.second));
        for (const bool guarded : {true, false}) {
            const QString guard = guarded ? QString() : QStringLiteral(", its guard let go");
            QTest::newRow(qPrintable(QStringLiteral("empty, ") + through + guard)) << QByteArray() << pair.first << pair.second
                                                                               << guarded;
            QTest::newRow(qPrintable(QStringLiteral("half-written, ") + through + guard)) << half << pair.first << pair.second
                                                                                      << guarded;
        }
    }
}

// A lock file another computer is making on the share (its text not whole yet: empty, or cut
// short), seen through this computer's client: it is being made, never a free lock, and stays as it
// is. So too where its guard was let go: another client (sshfs) may show this computer a holder's
// text only later, and nobody keeps the file open at the server (here, the file as the server's
// disk holds it). Left so (its maker was killed), it is taken once this computer has seen it and
// its guard unchanged long enough.
void TestFileLock::lockBeingMadeOnAShareIsNoFreeLock()
{
    QFETCH(QByteArray, text);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, guarded);
    OtherComputer computer;
    if (!computer.ready())
        QSKIP(qPrintable(computer.why()));
    TestMount mounts[2];
    if (!mounts[0].mount(TestMount::Kind(first)))
        QSKIP(qPrintable(mounts[0].why()));
    if (!mounts[1].mount(TestMount::Kind(second), mounts[0].below()))
        QSKIP(qPrintable(mounts[1].why()));
    if (guarded)
        QVERIFY(QDir().mkdir(mounts[0].filePath(QStringLiteral("set.lock.taking"))));
    const QString below = mounts[0].below() + QStringLiteral("/set.lock");
    QFile making(guarded ? mounts[0].filePath(QStringLiteral("set.lock")) : below);
    QVERIFY(making.open(QIODevice::WriteOnly));
    QVERIFY(making.write(text) == text.size() && making.flush());
    if (!guarded)
        making.close();
    QTRY_VERIFY(QFileInfo::exists(below) && QFileInfo(below).size() == text.size());
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    computer.start(other, QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--look"), mounts[1].filePath(QStringLiteral("set.lock"))});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(60000));
    const QByteArray firstLook = other.readLine().trimmed();
    QVERIFY2(firstLook.startsWith("refused " + QByteArray::number(int(FileLock::BusyError))),
             qPrintable(QStringLiteral("a lock file being made, looked at: ") + QString::fromUtf8(firstLook)));
    QFile server(below);
    QVERIFY(server.open(QIODevice::ReadOnly));
    QCOMPARE(server.readAll(), text);
    // Its maker is gone, and the file with it.
    making.close();
    QVERIFY(other.write("go\n") == 3 && other.waitForBytesWritten());
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(other.readAll().trimmed(), QByteArray("taken named"));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::string(argv[1]) == "--take")
        return takeInTurns(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]), std::atoi(argv[5]));
    if (argc == 3 && std::string(argv[1]) == "--look")
        return lookTwice(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--try")
        return tryOnce(QString::fromLocal8Bit(argv[2]));
    TestFileLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filelock.moc"
