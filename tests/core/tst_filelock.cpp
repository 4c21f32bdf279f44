// The lock of a set of files: whatever file a killed holder, another computer or another user
// left is taken over at once; a lock a running process holds is not, and says who holds it
// until that process is killed.
#include "filelock.h"
#include "lockfilecases.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Result codes of an attempt that may run in a child.
enum { Taken = 0, NotTaken = 1, NotNamed = 2, Kept = 3 };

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

// A child process that holds the lock until it is killed.
struct Holder
{
    pid_t pid = -1;
    bool start(const QString &path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            FileLock lock(path);
            const char said = lock.tryLock(0) ? 'y' : 'n';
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

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { FileLock::setNativeLocksForTests(true); }
    void lockNobodyHoldsIsTakenOver_data() { LockFileCases::addRows(); }
    void lockNobodyHoldsIsTakenOver();
    void runningHolderKeepsItUntilKilled();
    void withoutNativeLocks_data();
    void withoutNativeLocks();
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
    QTest::newRow("this program, fresh") << "this program, fresh";
    QTest::newRow("this program, past the age") << "this program, past the age";
}

// Where the file system has no locks, the file decides: only a fresh one of a running process of
// this computer and user holds.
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
        if (kind.endsWith(QLatin1String("age")))
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addMSecs(-FileLock::kSaveStaleAgeMs - 1000),
                                     QFileDevice::FileModificationTime));
    } else {
        QVERIFY(LockFileCases::make(path, kind));
    }
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(dir.path(), {path}));
    const int expected = kind == QLatin1String("this program, fresh") ? NotTaken : Taken;
    QCOMPARE(LockFileCases::runAs(otherUser, [&path] { return takeAndCheck(path); }), expected);
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
