// Who holds a lock and whether that holder still holds it: a holder this computer can judge by
// its process, or by its file's age on this computer's clock; any other (another computer's,
// another view's) by its file alone, as this computer sees it change, whatever time the other
// computer's clock gave it. A wait for the lock outlasts only a holder that stopped.
#include "clockshift.h"
#include "filelock.h"
#include "lockfilecases.h"
#include "othercomputer.h"
#include "testmount.h"
#include "workfilewriter.h"
#include "writertexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

#include <unistd.h>

namespace {

// A lock file as this version writes it, naming a holder that holds no flock on it.
QByteArray lockText(qint64 pid, const QByteArray &host, const QString &writer)
{
    return QByteArray::number(pid) + "\nvemo\n" + host + "\nteacher\n1a2b3c\n" + writer.toLatin1() + '\n'
           + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
}

// Touches the file as its holder keeps it fresh.
// A holder's touch: a second on from the time its file has, since "now" may be the millisecond the
// file was written in.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(1), QFileDevice::FileModificationTime);
}

// The child of aHolderElsewhereKeepsItsLock and aWaitOutlastsOnlyAHolderThatStopped: holds the lock at path (its stale age staleMs) until
// its input ends.
int holdInChild(const QString &path, int staleMs)
{
    FileLock lock(path);
    lock.setStaleAge(staleMs);
    if (!lock.tryLock(10000)) {
        std::cout << "not held: " << lock.errorString().toStdString() << std::endl;
        return 1;
    }
    std::cout << "held" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    lock.unlock();
    return 0;
}

// The child of aHolderElsewhereIsJudgedByNoClock: says its clock ("clock <ms since 1970>"), then
// tries the lock at path (its stale age staleMs) for up to waitMs and says "taken" or "busy
// <holder's host>".
int takeInChild(const QString &path, int staleMs, int waitMs)
{
    std::cout << "clock " << QDateTime::currentMSecsSinceEpoch() << std::endl;
    FileLock lock(path);
    lock.setStaleAge(staleMs);
    if (lock.tryLock(waitMs))
        std::cout << "taken" << std::endl;
    else
        std::cout << "busy " << lock.holder().host.toStdString() << std::endl;
    return 0;
}

QByteArray nextLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

QDateTime writtenAt(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

class TestLockHolder : public QObject
{
    Q_OBJECT
private slots:
    void freeFlockJudgedByTheHoldersText_data();
    void freeFlockJudgedByTheHoldersText();
    void aHolderElsewhereKeepsItsLock_data();
    void aHolderElsewhereKeepsItsLock();
    void aHolderElsewhereIsJudgedByNoClock_data() { ClockShift::addRows(); }
    void aHolderElsewhereIsJudgedByNoClock();
    void aWaitOutlastsOnlyAHolderThatStopped_data();
    void aWaitOutlastsOnlyAHolderThatStopped();
    void aChildMadeWhileALockIsHeldTakesItsOwn();
};

void TestLockHolder::freeFlockJudgedByTheHoldersText_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("staleMs");   // the lock's stale age (0: none)
    QTest::addColumn<qint64>("age");    // ms since its file was last written, by this computer's clock
    QTest::addColumn<qint64>("watched");   // ms this process watched it before the try; -1: a first look
    QTest::addColumn<bool>("touched");  // its holder touched it while it was watched
    QTest::addColumn<bool>("taken");
    const qint64 hour = 3600 * 1000;
    const int save = FileLock::kSaveStaleAgeMs;
    const qint64 first = -1;
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("this process's own") << "this process" << save << qint64(0) << first << false << true;
    row("a process of this computer that ended") << "ended" << save << qint64(0) << first << false << true;
    row("an earlier boot of this computer") << "earlier boot" << save << qint64(0) << first << false << true;
    row("a running process of this computer") << "running" << save << qint64(0) << first << false << false;
    // A save's lock outlasts the syncs of a slow stick: seconds are no age.
    row("a running process of this computer, its file 20 s old") << "running" << save << qint64(20000) << first << false
                                                                 << false;
    row("a running process of this computer, past the age") << "running" << save << qint64(save + 5000) << first << false
                                                            << true;
    row("another computer") << "another computer" << save << qint64(0) << first << false << false;
    // Its time is its clock's: behind or ahead of this one's, it proves nothing either way.
    row("another computer, its time past the age") << "another computer" << save << qint64(save + 5000) << first << false
                                                   << false;
    row("another computer, its time two hours back") << "another computer" << save << 2 * hour << first << false << false;
    row("another computer, its clock ahead") << "another computer" << save << qint64(-10 * 60 * 1000) << first << false
                                             << false;
    row("another computer, a time far ahead") << "another computer" << save << -2 * hour << first << false << false;
    row("another computer, watched unchanged for 20 s") << "another computer" << save << qint64(0) << qint64(20000) << false
                                                        << false;
    row("another computer, watched unchanged for less than the age")
        << "another computer" << save << qint64(0) << qint64(save - 1000) << false << false;
    row("another computer, watched unchanged for the age") << "another computer" << save << qint64(0) << qint64(save + 1000)
                                                           << false << true;
    row("another computer, its time far ahead, watched unchanged for the age")
        << "another computer" << save << -2 * hour << qint64(save + 1000) << false << true;
    row("another computer, touched while watched") << "another computer" << save << qint64(0) << qint64(save + 1000)
                                                   << true << false;
    row("another computer, a lock without a stale age, watched for half an hour")
        << "another computer" << 0 << qint64(0) << 30 * 60 * 1000LL << false << false;
    row("another computer, a lock without a stale age, watched past the hour")
        << "another computer" << 0 << qint64(0) << 2 * hour << false << true;
    row("another pid namespace of this boot") << "another namespace" << save << qint64(0) << first << false << false;
    row("a version before's of another host") << "version before, another host" << save << qint64(0) << first << false
                                              << false;
    row("a version before's of another host, past the age")
        << "version before, another host" << save << qint64(save + 5000) << first << false << false;
    row("a version before's of another host, watched unchanged for the age")
        << "version before, another host" << save << qint64(0) << qint64(save + 1000) << false << true;
    row("a version before's of this host that ended") << "version before, ended" << save << qint64(0) << first << false
                                                      << true;
}

// Where nobody holds the lock file's flock in this view of the folder, its holder may still hold
// it through another view or on another computer: it is taken only where this computer tells
// that holder gone (or it is this process's own); from a running process of this computer once
// its file is older than the lock's stale age (an hour where it has none); from any other once
// this process has watched its file unchanged for that long. The time another computer wrote
// counts for nothing: its clock is not this computer's.
void TestLockHolder::freeFlockJudgedByTheHoldersText()
{
    QFETCH(QString, holder);
    QFETCH(int, staleMs);
    QFETCH(qint64, age);
    QFETCH(qint64, watched);
    QFETCH(bool, touched);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(running.waitForStarted());
    const auto stop = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished();
    });
    const qint64 ended = LockFileCases::endedPid();
    using namespace WriterTexts;
    const QString gone = changed({{Pid, QString::number(ended)}});
    const QHash<QString, QByteArray> texts = {
        {QStringLiteral("this process"), lockText(::getpid(), host, WorkFileWriter::thisProcess())},
        {QStringLiteral("ended"), lockText(ended, host, gone)},
        {QStringLiteral("earlier boot"), lockText(ended, host, changed({{Boot, QLatin1String(kOtherBoot)}}))},
        {QStringLiteral("running"), lockText(running.processId(), host, writerOf(pid_t(running.processId())))},
        // Its pid namespace and number may be this process's: they tell nothing here.
        {QStringLiteral("another computer"), lockText(::getpid(), "classroom-pc-17", otherComputer())},
        {QStringLiteral("another namespace"), lockText(ended, host, changed({{Space, QStringLiteral("abc")}, {Pid, QString::number(ended)}}))},
        {QStringLiteral("version before, another host"), LockFileCases::holderText(::getpid(), "classroom-pc-17", "teacher")},
        {QStringLiteral("version before, ended"), LockFileCases::holderText(ended, host, "teacher")}};
    QVERIFY(texts.contains(holder));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(texts.value(holder)) > 0 && file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addMSecs(-age), QFileDevice::FileModificationTime));
    file.close();
    FileLock lock(path);
    lock.setStaleAge(staleMs);
    if (watched >= 0) {
        QVERIFY(!lock.tryLock(0));
        if (touched)
            QVERIFY(touch(path));
        LockHolder::passTimeForTests(watched);
    }
    QCOMPARE(lock.tryLock(0), taken);
    if (taken) {
        QCOMPARE(FileLock::readHolder(path).pid, qint64(::getpid()));
        return;
    }
    QCOMPARE(lock.error(), FileLock::BusyError);
    QVERIFY(lock.holder().held);
    QCOMPARE(QString::fromLatin1(lock.holder().host.toLatin1()), QString::fromLatin1(texts.value(holder).split('\n').at(2)));
    QCOMPARE(QFile(path).size(), qint64(texts.value(holder).size()));   // not written over
}

void TestLockHolder::aHolderElsewhereKeepsItsLock_data()
{
    QTest::addColumn<int>("computer");   // -1: this one; else OtherComputer::Kind
    QTest::addColumn<int>("view");       // the mount the holder reaches the folder through (-1: none)
    QTest::newRow("another computer, one folder") << int(OtherComputer::Another) << -1;
    QTest::newRow("another computer, through a bindfs mount") << int(OtherComputer::Another) << int(TestMount::Bindfs);
    QTest::newRow("a computer cloned from this one's disk image, through a bindfs mount") << int(OtherComputer::Clone)
                                                                                        << int(TestMount::Bindfs);
    QTest::newRow("this computer, through a bindfs mount") << -1 << int(TestMount::Bindfs);
    // gvfs takes a touch "now" (UTIME_NOW) for 1970, every time alike.
    QTest::newRow("another computer, through gvfs") << int(OtherComputer::Another) << int(TestMount::Gvfs);
}

// A holder that takes the lock through a view of the folder (where its flock is not seen below),
// on another computer, a computer cloned from this one or this one, keeps it while it runs, also
// past the lock's stale age (its file is kept fresh), and is named; once it lets go, the lock is
// taken.
void TestLockHolder::aHolderElsewhereKeepsItsLock()
{
    QFETCH(int, computer);
    QFETCH(int, view);
    OtherComputer other{OtherComputer::Kind(qMax(computer, 0))};
    if (computer >= 0 && !other.ready())
        QSKIP(qPrintable(other.why()));
    QTemporaryDir dir;
    TestMount mount;
    if (view >= 0 && !mount.mount(TestMount::Kind(view)))
        QSKIP(qPrintable(mount.why()));
    const QString below = (view >= 0 ? mount.below() : dir.path()) + QStringLiteral("/set.lock");
    const QString through = view >= 0 ? mount.filePath(QStringLiteral("set.lock")) : below;
    const int staleMs = 1500;
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments{QStringLiteral("--hold"), through, QString::number(staleMs)};
    if (computer >= 0)
        other.start(holder, QCoreApplication::applicationFilePath(), arguments);
    else
        holder.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(holder.waitForStarted());
    const auto end = qScopeGuard([&holder] {
        holder.kill();
        holder.waitForFinished();
    });
    QCOMPARE(nextLine(holder), QByteArray("held"));
    const QDateTime taken = writtenAt(below);
    const QString host = computer >= 0 ? other.hostName() : QSysInfo::machineHostName();

    FileLock lock(below);
    lock.setStaleAge(staleMs);
    QVERIFY(!lock.tryLock(0));
    QCOMPARE(lock.error(), FileLock::BusyError);
    QVERIFY(lock.holder().held);
    QCOMPARE(lock.holder().host, host);
    QCOMPARE(lock.holder().pid, holder.processId());
    // Held past twice its stale age, its file is fresh.
    QTRY_VERIFY_WITH_TIMEOUT(writtenAt(below) > taken.addMSecs(2 * staleMs), 30000);
    QVERIFY(!lock.tryLock(0));
    QCOMPARE(lock.holder().pid, holder.processId());

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(lock.tryLock(5000));
    QCOMPARE(FileLock::readHolder(below).pid, qint64(::getpid()));
}

// Another computer's process holds the lock through its view of the shared folder (its flock is
// not seen below) and keeps its file fresh. An opener whose clock is set otherwise (ahead,
// behind, never set, a wrong time zone) never takes it while it does, also watching longer than
// the stale age; once that process is gone its file stays as it is, and the opener takes the
// lock once it has watched it so for the stale age.
void TestLockHolder::aHolderElsewhereIsJudgedByNoClock()
{
    QFETCH(qint64, shiftMs);
    OtherComputer other;
    if (!other.ready())
        QSKIP(qPrintable(other.why()));
    TestMount view;
    if (!view.mount(TestMount::Bindfs))
        QSKIP(qPrintable(view.why()));
    const QString path = view.below() + QStringLiteral("/set.lock");
    const int staleMs = 2000;
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(holder, QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold"), view.filePath(QStringLiteral("set.lock")), QString::number(staleMs)});
    QVERIFY(holder.waitForStarted());
    const auto end = qScopeGuard([&holder] {
        holder.kill();
        holder.waitForFinished();
    });
    QCOMPARE(nextLine(holder), QByteArray("held"));

    const auto open = [&](int waitMs) {
        QProcess opener;
        opener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        opener.setProcessEnvironment(ClockShift::environment(shiftMs));
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        opener.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--take"), path, QString::number(staleMs), QString::number(waitMs)});
        const QByteArray clock = nextLine(opener);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QByteArray said = nextLine(opener);
        opener.waitForFinished(60000);
        // Its clock is moved indeed.
        const qint64 told = clock.mid(6).toLongLong() - shiftMs;
        if (!clock.startsWith("clock ") || told < before || told > after)
            return QByteArray("its clock is not moved: ") + clock;
        return said;
    };
    QCOMPARE(open(staleMs * 3 / 2), QByteArray("busy ") + other.hostName().toUtf8());

    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(open(60000), QByteArray("taken"));
}

void TestLockHolder::aWaitOutlastsOnlyAHolderThatStopped_data()
{
    QTest::addColumn<QString>("holder");   // "stopped" or "freshening" (another computer's), or "here"
    QTest::addColumn<int>("roundsTold");   // told ends the wait in this round; 0: never
    QTest::addColumn<bool>("taken");
    QTest::newRow("another computer's holder that stopped") << "stopped" << 0 << true;
    QTest::newRow("another computer's holder that keeps it fresh") << "freshening" << 0 << false;
    QTest::newRow("another computer's holder that stopped, the wait ended") << "stopped" << 3 << false;
    QTest::newRow("a running process of this computer") << "here" << 0 << false;
}

// A wait that is told each round goes on past its bound only for a holder judged by its file
// that has not changed since the wait began, and takes the lock once that file stayed so for
// the stale age. Its round is told who keeps the lock and whether the holder stopped
// freshening; the round can end the wait.
void TestLockHolder::aWaitOutlastsOnlyAHolderThatStopped()
{
    QFETCH(QString, holder);
    QFETCH(int, roundsTold);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.lock"));
    QProcess running;
    const auto end = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished();
    });
    if (holder == QLatin1String("here")) {
        running.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path, QString::number(FileLock::kSaveStaleAgeMs)});
        QVERIFY(running.waitForStarted());
        QCOMPARE(nextLine(running), QByteArray("held"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(lockText(4242, "classroom-pc-17", WriterTexts::otherComputer())) > 0);
    }
    FileLock lock(path);
    const int staleMs = FileLock::kSaveStaleAgeMs;
    lock.setStaleAge(staleMs);
    int rounds = 0;
    bool sawItStopped = false;
    const bool result = lock.tryLock(100, [&](const FileLock::Holder &keeps, qint64) {
        ++rounds;
        sawItStopped = sawItStopped || keeps.stoppedFreshening();
        if (keeps.host != (holder == QLatin1String("here") ? QSysInfo::machineHostName() : QStringLiteral("classroom-pc-17")))
            return false;
        // A second of this computer's clock a round; a holder that keeps its file fresh touches
        // it every third of the stale age.
        LockHolder::passTimeForTests(1000);
        if (holder == QLatin1String("freshening") && rounds % 10 == 0 && !touch(path))
            return false;
        return rounds != roundsTold;
    });
    QCOMPARE(result, taken);
    if (taken) {
        QVERIFY(sawItStopped);
        QVERIFY2(rounds >= staleMs / 1000, qPrintable(QString::number(rounds)));
        QCOMPARE(FileLock::readHolder(path).pid, qint64(::getpid()));
        return;
    }
    QCOMPARE(lock.error(), FileLock::BusyError);
    QVERIFY(lock.holder().held);
    QVERIFY(!sawItStopped || holder == QLatin1String("stopped"));
    if (roundsTold > 0)
        QCOMPARE(rounds, roundsTold);
}

// A child made by fork() while this process holds a lock takes and lets go a lock of its own: it
// never waits for the parent's freshener, which it does not have (a child forked while that thread
// was being woken hung for good in its first letting go; the moment is rare, hence the rounds).
void TestLockHolder::aChildMadeWhileALockIsHeldTakesItsOwn()
{
    QTemporaryDir dir;
    FileLock held(dir.filePath(QStringLiteral("held.lock")));
    QVERIFY(held.tryLock(0));
    FileLock brief(dir.filePath(QStringLiteral("brief.lock")));
    for (int round = 0; round < 200; ++round) {
        // Let go right before the fork: the freshener is woken, and may not have left its wait.
        QVERIFY(brief.tryLock(0));
        brief.unlock();
        const QString own = dir.filePath(QStringLiteral("own-%1.lock").arg(round));
        const int result = LockFileCases::runAsUser(0, 0, {}, LockFileCases::currentUmask(), [&own] {
            FileLock lock(own);
            if (!lock.tryLock(0))
                return 2;
            lock.unlock();
            return 1;
        }, 10000);
        QCOMPARE(result, 1);
    }
    held.unlock();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--hold")
        return holdInChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 5 && std::string(argv[1]) == "--take")
        return takeInChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    TestLockHolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lockholder.moc"
