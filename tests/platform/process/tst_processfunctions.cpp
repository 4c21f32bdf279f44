// Process look-up by program name within one folder, and termination.
#include "processfunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace ProcessFunctions;

namespace {

// A copy of a harmless program (sleep) under the given file name, started from its folder.
struct RunningCopy
{
    QString path;
    QProcess process;

    // The copy's file name is what the look-ups have to match. Returns false when there is no
    // sleep to copy or the target file already exists, since QFile::copy does not overwrite.
    bool start(const QString &folder, const QString &fileName)
    {
        QDir().mkpath(folder);
        path = QDir(folder).filePath(fileName);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (sleep.isEmpty() || !QFile::copy(sleep, path))
            return false;
        process.setProgram(path);
        // A copy that outlives the test ends by itself after a minute.
        process.setArguments({QStringLiteral("60")});
        process.start();
        return process.waitForStarted();
    }
    // Also runs when a failed QVERIFY leaves a test early. The tests declare their QTemporaryDir
    // before the copy, so the process has ended before its folder is removed.
    ~RunningCopy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

// Look-ups run against real processes started from a temporary folder, so equally named programs
// elsewhere on the machine do not count. The ids found are compared with those QProcess reports.
class TestProcessFunctions : public QObject
{
    Q_OBJECT
private slots:
    void lookUp_data();
    void lookUp();
    void firstOfSeveral();
    void ownProcessNeverMatches();
    void terminates();
    void refusesToTerminate_data();
    void refusesToTerminate();
};

// The name asked for may carry ".exe" where the file has none, and case is ignored: "vemo.exe"
// finds "VEMO". The rest must match as a whole, so "vemo.exe" does not find "vemo_web".
void TestProcessFunctions::lookUp_data()
{
    QTest::addColumn<QString>("fileName");   // the running program's file
    QTest::addColumn<QString>("asked");      // the name looked up
    QTest::addColumn<bool>("sameFolder");    // asked in the program's folder
    QTest::addColumn<bool>("found");

    QTest::newRow("windows name of the program") << "vemoUpdate" << "vemoUpdate.exe" << true << true;
    QTest::newRow("case ignored") << "VEMO" << "vemo.exe" << true << true;
    QTest::newRow("plain name") << "vemo" << "vemo" << true << true;
    QTest::newRow("a program that keeps its windows name") << "tovrak.exe" << "TOVRAK.EXE" << true << true;
    QTest::newRow("another name") << "vemo" << "vemoUpdate.exe" << true << false;
    QTest::newRow("a longer name") << "vemo_web" << "vemo.exe" << true << false;
    QTest::newRow("same name in another folder") << "vemo" << "vemo.exe" << false << false;
    // A name with a separator finds nothing, though vemo itself is running in the folder searched.
    QTest::newRow("path as name") << "vemo" << "../vemo" << true << false;
    QTest::newRow("empty name") << "vemo" << "" << true << false;
}

void TestProcessFunctions::lookUp()
{
    QFETCH(QString, fileName);
    QFETCH(QString, asked);
    QFETCH(bool, sameFolder);
    QFETCH(bool, found);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("install"));
    RunningCopy copy;
    QVERIFY(copy.start(folder, fileName));

    const QString searched = sameFolder ? folder : dir.filePath(QStringLiteral("elsewhere"));
    // The other folder has to exist, so that the look-up fails for want of a process there and not
    // for want of the folder.
    QDir().mkpath(searched);
    // A marker value: a look-up that finds nothing must leave the caller's id as it was.
    ProcessId pid = 4242;
    QCOMPARE(findProcessByNameIn(searched, asked.toLocal8Bit().constData(), &pid), found);
    if (found)
        QCOMPARE(pid, ProcessId(copy.process.processId()));
    else
        QCOMPARE(pid, ProcessId(4242));   // untouched
}

void TestProcessFunctions::firstOfSeveral()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("install"));
    RunningCopy first;
    QVERIFY(first.start(folder, QStringLiteral("vemo")));
    // A second process of the same program file.
    QProcess second;
    // Runs the same file, as a second copy under this name could not lie in the same folder.
    second.start(first.path, {QStringLiteral("60")});
    QVERIFY(second.waitForStarted());

    ProcessId pid = 0;
    QVERIFY(findProcessByNameIn(folder, "vemo.exe", &pid));
    // The lowest id wins: of 812 and 815 it is 812. Ids can wrap round, so the process started
    // first need not have the lower one.
    QCOMPARE(pid, qMin(ProcessId(first.process.processId()), ProcessId(second.processId())));
    second.kill();
    second.waitForFinished();
}

void TestProcessFunctions::ownProcessNeverMatches()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ProcessId pid = 0;
    // This program is running under exactly that name, so finding nothing means that the asker is
    // left out.
    QVERIFY(!findProcessByName(self.toLocal8Bit().constData(), &pid));
    QCOMPARE(installFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(executableOf(ProcessId(::getpid())), QCoreApplication::applicationFilePath());
}

void TestProcessFunctions::terminates()
{
    QTemporaryDir dir;
    RunningCopy copy;
    QVERIFY(copy.start(dir.filePath(QStringLiteral("install")), QStringLiteral("vemoUpdate")));
    ProcessId pid = 0;
    QVERIFY(findProcessByNameIn(dir.filePath(QStringLiteral("install")), "vemoUpdate.exe", &pid));
    QVERIFY(killProcess(pid));
    // Also collects the ended child, so the last look-up cannot meet a remnant of it in the
    // process table.
    QVERIFY(copy.process.waitForFinished(30000));
    // QProcess reports a death by signal as CrashExit; a sleep that ran out would give NormalExit.
    QCOMPARE(copy.process.exitStatus(), QProcess::CrashExit);   // ended by the signal
    QVERIFY(!findProcessByNameIn(dir.filePath(QStringLiteral("install")), "vemoUpdate.exe", &pid));
}

void TestProcessFunctions::refusesToTerminate_data()
{
    QTest::addColumn<quint32>("pid");
    QTest::newRow("own process") << quint32(::getpid());
    // For POSIX kill(), 0 means the caller's whole process group, so it must be refused before the
    // call.
    QTest::newRow("no process") << quint32(0);
    // As a signed 32-bit id this is -16, which kill() would take as process group 16.
    QTest::newRow("beyond the id range") << quint32(0xFFFFFFF0u);
}

void TestProcessFunctions::refusesToTerminate()
{
    QFETCH(quint32, pid);
    QVERIFY(!killProcess(pid));
}

QTEST_GUILESS_MAIN(TestProcessFunctions)
#include "tst_processfunctions.moc"
