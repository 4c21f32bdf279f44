// The ending's own mechanics, in a real process ended by a real signal: this program started
// again as a small program with the application object, the ending and a window whose close
// writes a file (as the main window's close saves the open page). The ending does not run inside
// a wait, a long ending that goes on is not cut off by the deadline, a box shown while the
// program ends is settled, a box whose OK is still waiting is not answered a second time, a
// save's file work going in is finished before the window closes, and a stderr nobody reads any
// longer loses nothing.

#include "application.h"
#include "atomicfile.h"
#include "endingwait.h"
#include "endsignals.h"
#include "filework.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The window whose close "saves": it writes "saved" into its file. What comes before, by mode:
// "slow" five steps of a second, each syncing a file (a slow disk that goes on); "box" a box
// nobody answers.
class SavingWindow : public QWidget
{
public:
    SavingWindow(const QString &mode, const QString &file)
        : m_mode(mode)
        , m_file(file)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        for (int i = 0; m_mode == QLatin1String("slow") && i < 5; ++i) {
            QThread::msleep(1000);
            AtomicFile::writeBytes(m_file + QStringLiteral(".step"), QByteArray::number(i));
        }
        if (m_mode == QLatin1String("box"))
            QMessageBox(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("保存失败"), QMessageBox::Ok, this).exec();
        // After a save's file work: only once it is in.
        if (m_mode.startsWith(QLatin1String("file work")) && readFile(m_file + QStringLiteral(".work")) != "written") {
            AtomicFile::writeBytes(m_file, "closed before the work was in");
            QWidget::closeEvent(event);
            return;
        }
        AtomicFile::writeBytes(m_file, "saved");
        QWidget::closeEvent(event);
    }

private:
    QString m_mode;
    QString m_file;
};

// A box whose OK asks the platform, then hands what was typed on (as a lesson is added): each
// hand-on is a line in its file. In "ok" the platform never answers; in "ok logout" it answers
// after a moment, and the logout's request to save comes while the first OK waits.
class AskingBox : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)
public:
    AskingBox(const QString &file, int answerMs)
        : m_file(file)
        , m_answerMs(answerMs)
    {
        m_line = new QLineEdit(this);
        m_typed.open(this);
    }
    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { ok(); }

    void type(const QString &text) { m_line->setText(text); }
    // The OK: the platform first, then the hand-on.
    void ok()
    {
        QEventLoop loop;
        QTimer::singleShot(m_answerMs, &loop, &QEventLoop::quit);
        if (m_waits++ == 0)
            emit waiting();
        EndingWait::run(loop);
        QFile handedOn(m_file + QStringLiteral(".handed"));
        if (handedOn.open(QIODevice::Append))
            handedOn.write(m_line->text().toUtf8() + '\n');
        handedOn.close();
        accept();
    }

signals:
    void waiting();

private:
    QString m_file;
    int m_answerMs;
    int m_waits = 0;
    QLineEdit *m_line;
    TypedFields m_typed;
};

// The child: <mode> <deadline ms> <file>. Mode "wait": a wait for an answer that never comes
// runs when the signal arrives; after it "wait left: yes|no, saved before: yes|no".
int runChild(int argc, char **argv)
{
    Application app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.at(2);
    const QString file = args.at(4);
    EndSignals ending(args.at(3).toInt());
    SavingWindow window(mode, file);
    ending.setWindow(&window);
    window.show();
    if (mode == QLatin1String("wait")) {
        QTimer::singleShot(0, [file] {
            QEventLoop loop;
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            say("ready");
            const bool left = !EndingWait::run(loop);
            const bool saved = readFile(file) == "saved";
            std::printf("wait left: %s, saved before: %s\n", left ? "yes" : "no", saved ? "yes" : "no");
            std::fflush(stdout);
        });
    } else if (mode.startsWith(QLatin1String("ok"))) {
        // The box typed into and its OK pressed; "ready" while the OK waits for the platform.
        const bool logout = mode == QLatin1String("ok logout");
        auto *box = new AskingBox(file, logout ? 300 : 60000);
        QObject::connect(box, &AskingBox::waiting, box, [&ending, &app, logout] {
            if (!logout) {
                say("ready");
                return;
            }
            // The logout's request comes while the OK waits; the session then ends the program.
            QTimer::singleShot(0, [&ending, &app] {
                ending.commitData([] { return false; });
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            });
        });
        QTimer::singleShot(0, box, [box] {
            QTimer::singleShot(0, box, [box] {
                box->type(QStringLiteral("新课文"));
                box->ok();
            });
            box->exec();
        });
        if (logout)
            say("ready");
    } else if (mode.startsWith(QLatin1String("file work"))) {
        // A save's file work (a second and more) going in when the program ends: "ready" once it
        // runs. In "file work logout" the logout's request comes while it runs; the session ends
        // the program once the request was answered.
        const bool logout = mode == QLatin1String("file work logout");
        QTimer::singleShot(0, [file, logout, &ending, &app] {
            FileWork::run([file, logout, &ending, &app] {
                FileWork::onWindow([] { say("ready"); });
                if (logout)
                    QTimer::singleShot(0, &app, [&ending, &app] {
                        ending.commitData([] { return false; });
                        QTimer::singleShot(0, &app, [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); });
                    });
                for (int i = 0; i < 5; ++i) {
                    QThread::msleep(250);
                    AtomicFile::writeBytes(file + QStringLiteral(".work"), QByteArray::number(i));
                }
                AtomicFile::writeBytes(file + QStringLiteral(".work"), "written");
            });
        });
    } else {
        QTimer::singleShot(0, [] { say("ready"); });
    }
    return app.exec();
}

// A child whose stderr, when asked, is a pipe of the test's own (SIGPIPE as a terminal leaves it).
class Child : public QProcess
{
public:
    int stderrPipe = -1;
    QByteArray output;

protected:
    void setupChildProcess() override
    {
        if (stderrPipe >= 0)
            ::dup2(stderrPipe, STDERR_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
    }
};

} // namespace

class TestEndSignals : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    // The child in mode, ready for its signal; the file its close writes.
    void start(Child &child, const QString &mode, int deadlineMs, QString *file)
    {
        const QString folder = m_tmp.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                                              + QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        *file = folder + "/page";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", folder);
        env.insert("HOME", folder);
        env.insert("XDG_RUNTIME_DIR", folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VEMO_PLATFORM_PROBE_HOST", "localhost");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(child.stderrPipe >= 0 ? QProcess::SeparateChannels : QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--child", mode, QString::number(deadlineMs), *file});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT((child.output += child.readAllStandardOutput()).contains("ready\n")
                                     || child.state() != QProcess::Running,
                                 60000);
        // Ready, whether or not it ended since (a logout it asks for itself may end it at once).
        QVERIFY2(child.output.contains("ready\n"), child.output.constData());
    }
    // What the child said, once it ended.
    static QByteArray endOf(Child &child)
    {
        child.waitForFinished(60000);
        return child.output += child.readAll();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
    }

    // Five seconds of a save that syncs a file every second: not cut off by a deadline of three.
    void aLongEndingThatGoesOnIsNotCutOff()
    {
        Child child;
        QString file;
        start(child, "slow", 3000, &file);
        QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const QByteArray seen = endOf(child);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, seen.right(2000).constData());
        QCOMPARE(readFile(file), QByteArray("saved"));
    }

    // A box the close shows nobody answers: it is closed, and the close goes on.
    void aBoxShownWhileEndingIsSettled()
    {
        Child child;
        QString file;
        start(child, "box", 5000, &file);
        QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const QByteArray seen = endOf(child);
        QVERIFY2(child.exitCode() == 0, seen.right(2000).constData());
        QCOMPARE(readFile(file), QByteArray("saved"));
        QVERIFY2(seen.contains("a box nobody can answer was closed: QMessageBox"), seen.right(2000).constData());
    }

    // A signal while a wait runs: the wait is left, and the window closes once it has unwound.
    void theEndingRunsAfterTheWaitUnwinds()
    {
        Child child;
        QString file;
        start(child, "wait", 60000, &file);
        QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const QByteArray seen = endOf(child);
        QVERIFY2(child.exitCode() == 0, seen.right(2000).constData());
        QVERIFY2(seen.contains("wait left: yes, saved before: no"), seen.right(2000).constData());
        QCOMPARE(readFile(file), QByteArray("saved"));
    }

    // The teacher pressed OK in a box and its OK waits for the platform when the program ends:
    // the ending does not run that OK a second time (what was typed would be handed on twice, a
    // lesson added twice); it waits for the OK to unwind, and the window closes after it.
    void aBoxWhoseOKWaitsIsAnsweredOnce_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("signal") << "ok";
        QTest::newRow("logout, nobody to ask") << "ok logout";
    }
    void aBoxWhoseOKWaitsIsAnsweredOnce()
    {
        QFETCH(QString, mode);
        Child child;
        QString file;
        start(child, mode, 5000, &file);
        if (mode == QLatin1String("ok"))
            QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const QByteArray seen = endOf(child);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, seen.right(2000).constData());
        QCOMPARE(readFile(file), QByteArray("saved"));
        QCOMPARE(QString::fromUtf8(readFile(file + ".handed")), QStringLiteral("新课文\n"));
    }

    // A save's file work is going in (off the GUI thread) when the program ends: the ending
    // leaves it running, and the window closes (saving) once it is in.
    void aSaveGoingInIsFinishedFirst_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("signal") << "file work";
        QTest::newRow("logout, nobody to ask") << "file work logout";
    }
    void aSaveGoingInIsFinishedFirst()
    {
        QFETCH(QString, mode);
        Child child;
        QString file;
        start(child, mode, 60000, &file);
        if (mode == QLatin1String("file work"))
            QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const QByteArray seen = endOf(child);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, seen.right(2000).constData());
        QCOMPARE(readFile(file + ".work"), QByteArray("written"));
        QCOMPARE(readFile(file), QByteArray("saved"));
    }

    // stderr a pipe nobody reads any longer (a closed terminal, a pager that quit): the signal's
    // log line fails to be written, and the program still saves and ends.
    void aStderrNobodyReadsLosesNothing()
    {
        int fds[2];
        QVERIFY(::pipe2(fds, O_CLOEXEC) == 0);
        Child child;
        child.stderrPipe = fds[1];
        QString file;
        start(child, "plain", 60000, &file);
        ::close(fds[1]);
        // What it wrote so far is read, then nobody reads.
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        char buffer[4096];
        while (::read(fds[0], buffer, sizeof buffer) > 0) {
        }
        ::close(fds[0]);
        QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        endOf(child);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(readFile(file), QByteArray("saved"));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestEndSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endsignals.moc"
