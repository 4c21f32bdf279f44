// The writer a work file's name names is gone only where this computer can tell: a process of
// this boot that ended (its number free, taken by another since, or a zombie), or a writer of
// another boot of this computer. Another computer's file, on whatever disk it lies here, and a
// file whose writer nobody here can tell about go once they were left unwritten for long.

#include <QtTest>

#include "atomicfile.h"
#include "filelock.h"
#include "filewatch.h"
#include "insidefolder.h"
#include "othercomputer.h"
#include "ownworkfiles.h"
#include "testmount.h"
#include "workfilewriter.h"
#include "writertexts.h"

#include <iostream>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace WriterTexts;

namespace {

// As a version before wrote it: without the computer.
QString withoutComputer(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('-'));
    return fields.mid(fields.size() - 4).join(QLatin1Char('-'));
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

// A page's temporary as writer would name it, last written ageSecs ago, in folder.
QString leaveTemporary(const QString &folder, const QString &writer, qint64 ageSecs)
{
    const QString name = writer.isNull() ? QStringLiteral("json.js.86cfec")
                                         : OwnWorkFiles::name(OwnWorkFiles::Kind::Temporary, QStringLiteral("json.js"))
                                               .replace(WorkFileWriter::thisProcess(), writer);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write("pageData = {}") <= 0)
        return QString();
    file.close();
    const struct timespec times[2] = {{time(nullptr) - ageSecs, 0}, {time(nullptr) - ageSecs, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), times, 0) != 0)
        return QString();
    return name;
}

const qint64 kFresh = 5;
const qint64 kOld = WorkFileWriter::kUntoldAgeSecs + 600;


} // namespace

class TestWorkFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void thisProcessIsTold()
    {
        const QString me = WorkFileWriter::thisProcess();
        QVERIFY2(QRegularExpression(QStringLiteral("^%1$").arg(WorkFileWriter::pattern())).match(me).hasMatch(), qPrintable(me));
        const QStringList fields = me.split(QLatin1Char('-'));
        QVERIFY2(!fields.contains(QStringLiteral("x")), qPrintable(me));
        // Its computer first: every Linux's first pid namespace has the same number, so the
        // namespace names no computer.
        QCOMPARE(fields.size(), 5);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(fields.first()).hasMatch(), qPrintable(me));
        QCOMPARE(fields.at(fields.size() - Pid), QString::number(::getpid()));
        // A version before's text is a writer's text too.
        QVERIFY(QRegularExpression(QStringLiteral("^%1$").arg(WorkFileWriter::pattern())).match(withoutComputer(me)).hasMatch());
    }

    // A sweep takes a temporary only once its writer is gone: what this computer can tell of its
    // own, and by the time it was last written for any other, on whatever disk the folder lies.
    void sweptOnlyOnceGone_data()
    {
        QTest::addColumn<QString>("writer");   // a null text: the name holds none (a version before's)
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("fuse");        // the folder lies behind a FUSE mount (bindfs)
        QTest::addColumn<bool>("gone");
        const QString me = WorkFileWriter::thisProcess();
        const QString free = QString::number(freeNumber());
        const QString otherComputer = WriterTexts::otherComputer();
        for (const bool fuse : {false, true}) {
            const QString on = fuse ? QStringLiteral(", behind a FUSE mount") : QStringLiteral(", on this computer's disk");
            const auto row = [&](const QString &name) -> QTestData & { return QTest::newRow(qPrintable(name + on)); };
            row("this process") << me << kFresh << fuse << false;
            row("this process, written long ago") << me << kOld << fuse << false;
            row("a number no process has") << changed({{Pid, free}}) << kFresh << fuse << true;
            row("its number taken by another process since") << changed({{Start, "1"}}) << kFresh << fuse << true;
            row("an earlier boot of this computer") << changed({{Boot, kOtherBoot}}) << kFresh << fuse << true;
            // Its pid namespace and number may be this process's: they tell nothing here.
            row("another computer") << otherComputer << kFresh << fuse << false;
            row("another computer, written long ago") << otherComputer << kOld << fuse << true;
            row("another computer, its clock ahead") << otherComputer << -kOld << fuse << false;
            row("another pid namespace") << changed({{Space, "abc"}, {Pid, free}}) << kFresh << fuse << false;
            row("another pid namespace, written long ago") << changed({{Space, "abc"}}) << kOld << fuse << true;
            row("its computer not told") << changed({{Computer, "x"}, {Boot, kOtherBoot}}) << kFresh << fuse << false;
            row("its computer not told, written long ago") << changed({{Computer, "x"}, {Boot, kOtherBoot}}) << kOld << fuse
                                                           << true;
            row("its start not told") << changed({{Pid, free}, {Start, "x"}}) << kFresh << fuse << false;
            row("its start not told, written long ago") << changed({{Pid, free}, {Start, "x"}}) << kOld << fuse << true;
            // Versions before named no computer: another boot may be another computer's.
            row("a version before's, this boot, a number no process has") << withoutComputer(changed({{Pid, free}})) << kFresh
                                                                          << fuse << true;
            row("a version before's, this process") << withoutComputer(me) << kOld << fuse << false;
            row("a version before's, another boot") << withoutComputer(changed({{Boot, kOtherBoot}})) << kFresh << fuse << false;
            row("a version before's, another boot, written long ago") << withoutComputer(changed({{Boot, kOtherBoot}})) << kOld
                                                                      << fuse << true;
            row("a version before's name without a writer") << QString() << kFresh << fuse << false;
            row("a version before's name without a writer, written long ago") << QString() << kOld << fuse << true;
        }
    }
    void sweptOnlyOnceGone()
    {
        QFETCH(QString, writer);
        QFETCH(qint64, age);
        QFETCH(bool, fuse);
        QFETCH(bool, gone);
        TestMount mount;
        QTemporaryDir dir;
        if (fuse && !mount.mount(TestMount::Bindfs))
            QSKIP(qPrintable(mount.why()));
        const QString course = fuse ? mount.path() : dir.path();
        const QString page = QStringLiteral("vemoyw/html/1/2/line/js");
        QVERIFY(QDir(course).mkpath(page));
        const QString left = leaveTemporary(course + QLatin1Char('/') + page, writer, age);
        QVERIFY(!left.isEmpty());
        AtomicFile::sweepTemporaries(InsideFolder(course), page + QStringLiteral("/json.js"));
        QCOMPARE(!QFileInfo::exists(course + QLatin1Char('/') + page + QLatin1Char('/') + left), gone);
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
        QTemporaryDir dir;
        const QString entry = leaveTemporary(dir.path(), writer, kOld);
        QVERIFY(!entry.isEmpty());
        const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(!writer.isEmpty());
        QVERIFY(!WorkFileWriter::isGone(writer, folder, entry));
        ::close(go[1]);   // it ends
        QTRY_COMPARE(stateOf(child), 'Z');
        QVERIFY(WorkFileWriter::isGone(writer, folder, entry));
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WorkFileWriter::isGone(writer, folder, entry));
        ::close(folder);
    }

    // A program on another computer (here: one with a boot id, machine id and host name of its
    // own; or one copied from this computer's disk image, its machine id this one's) tells itself
    // apart, and its temporary in a folder of this computer's disk (one this computer serves to
    // the lab) stays while it is fresh, whatever its pid namespace and number; one its save
    // dropped goes with the first sweep after this process has seen it unchanged for as long as a
    // save may hold the course files' lock, never while its writer changes it.
    void anotherComputersWriterIsJudgedByAge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("another computer") << int(OtherComputer::Another);
        QTest::newRow("a computer cloned from this one's disk image") << int(OtherComputer::Clone);
    }
    void anotherComputersWriterIsJudgedByAge()
    {
        QFETCH(int, kind);
        OtherComputer other{OtherComputer::Kind(kind)};
        if (!other.ready())
            QSKIP(qPrintable(other.why()));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(child, QCoreApplication::applicationFilePath(), {QStringLiteral("--writer")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QString writer = QString::fromLatin1(child.readAll().trimmed());
        QVERIFY2(QRegularExpression(QStringLiteral("^%1$").arg(WorkFileWriter::pattern())).match(writer).hasMatch(), qPrintable(writer));
        for (const qint64 age : {kFresh, kOld}) {
            QTemporaryDir dir;
            const QString left = leaveTemporary(dir.path(), writer, age);
            QVERIFY(!left.isEmpty());
            AtomicFile::sweepTemporaries(InsideFolder(dir.path()), QStringLiteral("json.js"));
            QCOMPARE(QFileInfo::exists(dir.filePath(left)), age == kFresh);
        }
        for (const bool written : {true, false}) {
            QTemporaryDir dir;
            const QString left = leaveTemporary(dir.path(), writer, kFresh);
            AtomicFile::sweepTemporaries(InsideFolder(dir.path()), QStringLiteral("json.js"));
            FileWatch::passTimeForTests(FileLock::kSaveStaleAgeMs + 1000);
            QFile file(dir.filePath(left));
            QVERIFY(!written || (file.open(QIODevice::Append) && file.write("more") == 4));
            file.close();
            AtomicFile::sweepTemporaries(InsideFolder(dir.path()), QStringLiteral("json.js"));
            QCOMPARE(QFileInfo::exists(dir.filePath(left)), written);
        }
        const QStringList fields = writer.split(QLatin1Char('-'));
        const QStringList mine = WorkFileWriter::thisProcess().split(QLatin1Char('-'));
        QCOMPARE(fields.size(), mine.size());
        QVERIFY2(fields.at(0) != mine.at(0) && fields.at(1) != mine.at(1), qPrintable(writer));
        QCOMPARE(fields.at(2), mine.at(2));   // the same pid namespace: it names no computer
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "--writer") {
        std::cout << WorkFileWriter::thisProcess().toStdString() << std::endl;
        return 0;
    }
    TestWorkFileWriter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_workfilewriter.moc"
