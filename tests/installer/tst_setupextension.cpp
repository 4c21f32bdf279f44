// The running-program test of both installer libraries, loaded with dlopen: a running program
// is found by its exact executable file name only.
#include "instalvo.h"
#include "vemo_setup_extension.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <memory>

namespace {

// A copy of a harmless program (sleep) under the given name, running.
struct RunningCopy
{
    QProcess process;
    // A missing sleep program or a failed copy makes this return false, which the callers turn
    // into a test failure with QVERIFY.
    bool start(const QString &folder, const QString &fileName)
    {
        const QString path = QDir(folder).filePath(fileName);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        // The file is copied only once per name: QFile::copy refuses to overwrite, so a second
        // start with the same folder and name has to run the file already there.
        if (sleep.isEmpty() || (!QFile::exists(path) && !QFile::copy(sleep, path)))
            return false;
        // The program sleeps for 120 seconds, so it is still in the process list when the question
        // is asked.
        process.start(path, {QStringLiteral("120")});
        return process.waitForStarted();
    }
    // Runs also when a QVERIFY returns early. The wait matters: a copy still listed after this
    // would answer 1 to a later row that expects 0.
    ~RunningCopy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class TestSetupExtension : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void isTaskRunning_data();
    void isTaskRunning();
    void twoOfTheName();
    void ownProgram();

private:
    int both(const QString &name);

    // decltype takes only the types from the headers, so this program needs no link to either
    // library; the addresses come from dlsym.
    decltype(&::VEMO_IsTaskRunning) m_isTaskRunning = nullptr;
    decltype(&::SetupSystemHasProcess) m_systemHasProcess = nullptr;
    // Shared by all rows and tests, so a copy made by one is started again by the next.
    QTemporaryDir m_dir;
    // Names no other program of the machine carries.
    QString m_name = QStringLiteral("VemoTaskProbe%1").arg(QCoreApplication::applicationPid());
    // The 26 letters before the process id already exceed the 15 characters Linux keeps as a
    // process name, so a search by that field alone can't match.
    QString m_longName = QStringLiteral("VemoTaskProbeWithALongName%1").arg(QCoreApplication::applicationPid());
};

// A failure here makes Qt Test leave out the other tests, so they never call through a null
// pointer. The libraries stay loaded because the pointers lead into them.
void TestSetupExtension::initTestCase()
{
    // RTLD_NOW resolves undefined functions while loading, so a library with a missing dependency
    // fails here and not in the middle of a test. RTLD_LOCAL keeps its symbols from serving the
    // library loaded next.
    void *extension = dlopen(SETUP_EXTENSION_FILE, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(extension, dlerror());
    m_isTaskRunning = reinterpret_cast<decltype(m_isTaskRunning)>(dlsym(extension, "VEMO_IsTaskRunning"));
    QVERIFY(m_isTaskRunning);
    void *instalvo = dlopen(INSTALVO_FILE, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(instalvo, dlerror());
    m_systemHasProcess = reinterpret_cast<decltype(m_systemHasProcess)>(dlsym(instalvo, "SetupSystemHasProcess"));
    QVERIFY(m_systemHasProcess);
}

// The two exports answer alike; -1 when they differ.
int TestSetupExtension::both(const QString &name)
{
    const std::wstring wide = name.toStdWString();
    const int a = m_isTaskRunning(wide.c_str());
    const int b = m_systemHasProcess(wide.c_str());
    // The rows expect 0 or 1, so -1 fails the comparison whatever the expected answer was.
    return a == b ? a : -1;
}

// The endings :upper, :lower, :prefix and :15 are markers that isTaskRunning replaces; they are
// never asked as written.
void TestSetupExtension::isTaskRunning_data()
{
    QTest::addColumn<QString>("running");   // "" for nothing started; "long" for the long name
    QTest::addColumn<QString>("asked");     // "%1" stands for the running name
    QTest::addColumn<int>("result");

    QTest::newRow("exact name") << "name" << "%1" << 1;
    // The probe name mixes both cases, so this row and the next each differ from the running file
    // name.
    QTest::newRow("upper case") << "name" << "%1:upper" << 0;
    QTest::newRow("lower case") << "name" << "%1:lower" << 0;
    // With VemoTaskProbe4321 running, VemoTaskProbe4321.exe counts as the same program; the next
    // row shows that the ending must be in lower case.
    QTest::newRow("the Windows name of the program") << "name" << "%1.exe" << 1;
    QTest::newRow("the Windows name in another case") << "name" << "%1.EXE" << 0;
    // A path is refused even though its last part is the running name.
    QTest::newRow("with a folder part") << "name" << "/tmp/%1" << 0;
    QTest::newRow("with a Windows folder part") << "name" << "C:\\vemo\\%1" << 0;
    QTest::newRow("a part of the name") << "name" << "%1:prefix" << 0;
    QTest::newRow("longer than a process name field") << "long" << "%1" << 1;
    // Asks for VemoTaskProbeWi, what a cut process name would hold. With the row above it proves
    // that the full file name is compared.
    QTest::newRow("the first 15 letters of a long name") << "long" << "%1:15" << 0;
    // The file itself still lies in the folder from earlier rows, so only a live process may
    // count.
    QTest::newRow("not running") << "" << "%1" << 0;
    QTest::newRow("empty name") << "name" << "" << 0;
}

void TestSetupExtension::isTaskRunning()
{
    QFETCH(QString, running);
    QFETCH(QString, asked);
    QFETCH(int, result);
    const QString name = running == QLatin1String("long") ? m_longName : m_name;
    // Declared outside the if block so that the program lives until the question below has been
    // answered; it stays null when nothing is to run.
    std::unique_ptr<RunningCopy> program;
    if (!running.isEmpty()) {
        program = std::make_unique<RunningCopy>();
        QVERIFY(program->start(m_dir.path(), name));
    }
    // A marker discards the whole pattern and builds the question from the name: %1:prefix with
    // VemoTaskProbe4321 asks for VemoTaskProbe432.
    QString question = asked;
    if (question.endsWith(QLatin1String(":upper")))
        question = name.toUpper();
    else if (question.endsWith(QLatin1String(":lower")))
        question = name.toLower();
    else if (question.endsWith(QLatin1String(":prefix")))
        question = name.left(name.size() - 1);
    else if (question.endsWith(QLatin1String(":15")))
        question = name.left(15);
    else
        question = question.arg(name);
    QCOMPARE(both(question), result);
}

// The answer is yes or no, not a count: 1 with two copies, still 1 after one has ended, and 0 only
// after both have.
void TestSetupExtension::twoOfTheName()
{
    RunningCopy first;
    RunningCopy second;
    QVERIFY(first.start(m_dir.path(), m_name));
    QVERIFY(second.start(m_dir.path(), m_name));
    QCOMPARE(both(m_name), 1);
    first.process.kill();
    // kill() only sends the signal; until the wait has collected the process it may still be
    // listed.
    QVERIFY(first.process.waitForFinished());
    QCOMPARE(both(m_name), 1);
    second.process.kill();
    QVERIFY(second.process.waitForFinished());
    QCOMPARE(both(m_name), 0);
}

// The calling program counts as well: the process list holds it.
void TestSetupExtension::ownProgram()
{
    // Only the file name is asked, since a question with a folder part is answered 0.
    QCOMPARE(both(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), 1);
}

QTEST_GUILESS_MAIN(TestSetupExtension)
#include "tst_setupextension.moc"
