// The writer a work file's name names is gone for certain only where this computer can tell:
// a process of this boot and pid namespace that ended (its number free, taken by another since,
// or a zombie), or a writer of another boot on a file system no other computer writes to.

#include <QtTest>

#include "testmount.h"
#include "workfilewriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// This process's text with fields changed (0 boot, 1 pid namespace, 2 pid, 3 start).
QString changed(const QList<QPair<int, QString>> &changes)
{
    QStringList fields = WorkFileWriter::thisProcess().split(QLatin1Char('-'));
    for (const auto &change : changes)
        fields[change.first] = change.second;
    return fields.join(QLatin1Char('-'));
}

// The writer text of another process of this namespace, read as WorkFileWriter reads its own.
QString writerOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
    return changed({{2, QString::number(pid)}, {3, QString::fromLatin1(fields.value(19))}});
}

char stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1).at(0);
}

// A number no process has: one above the highest the system gives.
qint64 freeNumber()
{
    QFile max(QStringLiteral("/proc/sys/kernel/pid_max"));
    return max.open(QIODevice::ReadOnly) ? max.readAll().trimmed().toLongLong() + 1 : 4194305;
}

} // namespace

class TestWorkFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void thisProcessIsTold()
    {
        const QString me = WorkFileWriter::thisProcess();
        QVERIFY2(QRegularExpression(QStringLiteral("^%1$").arg(WorkFileWriter::pattern())).match(me).hasMatch(), qPrintable(me));
        QVERIFY2(!me.split(QLatin1Char('-')).contains(QStringLiteral("x")), qPrintable(me));
        QCOMPARE(me.split(QLatin1Char('-')).at(2), QString::number(::getpid()));
    }

    void goneOnlyForCertain_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("gone");
        QTest::newRow("this process") << WorkFileWriter::thisProcess() << false;
        const QString free = QString::number(freeNumber());
        QTest::newRow("a number no process has") << changed({{2, free}}) << true;
        QTest::newRow("its number taken by another process since") << changed({{3, "1"}}) << true;
        QTest::newRow("another pid namespace") << changed({{1, "abc"}}) << false;
        QTest::newRow("another pid namespace, a number free here") << changed({{1, "abc"}, {2, free}}) << false;
        QTest::newRow("an earlier boot, on this computer's disk") << changed({{0, "0123456789ab"}}) << true;
        QTest::newRow("a field not told") << changed({{2, free}, {3, "x"}}) << false;
        QTest::newRow("no writer's text") << QStringLiteral("4242") << false;
    }
    void goneOnlyForCertain()
    {
        QFETCH(QString, writer);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QCOMPARE(WorkFileWriter::isGone(writer, folder), gone);
        ::close(folder);
    }

    // A child that runs is not gone; once it ended it is, reaped or not.
    void aChildIsGoneOnceItEnds()
    {
        int go[2];
        QVERIFY(::pipe(go) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            char c;
            ::close(go[1]);
            while (::read(go[0], &c, 1) < 0) {
            }
            ::_exit(0);
        }
        ::close(go[0]);
        const QString writer = writerOf(child);
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(!writer.isEmpty());
        QVERIFY(!WorkFileWriter::isGone(writer, folder));
        ::close(go[1]);   // it ends
        QTRY_COMPARE(stateOf(child), 'Z');
        QVERIFY(WorkFileWriter::isGone(writer, folder));
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WorkFileWriter::isGone(writer, folder));
        ::close(folder);
    }

    // Another computer may write through a share or a FUSE mount at the same time: a writer of
    // another boot there may still be writing (a disk mounted here only is this computer's).
    void anotherBootBehindAFuseMountMayStillWrite()
    {
        TestMount mount;
        if (!mount.mount(TestMount::Bindfs))
            QSKIP(qPrintable(mount.why()));
        const int folder = ::open(QFile::encodeName(mount.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QVERIFY(WorkFileWriter::mayBeShared(folder));
        QVERIFY(!WorkFileWriter::isGone(changed({{0, "0123456789ab"}}), folder));
        // This boot's ended writers are known here whatever the file system.
        QVERIFY(WorkFileWriter::isGone(changed({{2, QString::number(freeNumber())}}), folder));
        ::close(folder);
    }
};

QTEST_GUILESS_MAIN(TestWorkFileWriter)
#include "tst_workfilewriter.moc"
