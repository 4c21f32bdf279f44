// The updater's window while it waits for another computer's updater that stopped (its lock file
// left in the shared program folder), on a real X server (a private Xvfb, under the window
// manager $VEMO_TEST_WINDOW_MANAGER names, or none), her click made by the X server itself
// (XTest): a click posted to a widget would skip the window system's queue, where a wait that
// takes no input holds it back. 退出 ends the wait and the run at once, nothing of the update
// is begun, and no click is held back to land after the wait, where the status has moved the
// labels.

#include "downloaddialog.h"
#include "filelock.h"
#include "lockholder.h"
#include "mainwindow.h"
#include "programswap.h"
#include "recordingprogramlauncher.h"
#include "updatedownloader.h"
#include "writertexts.h"
#include "x11testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

namespace {

const QByteArray installedScript = "#!/bin/sh\necho \"vemo 2.3.0.2 (installed)\"\n";

// Counts the presses of the mouse the program is given.
class Presses : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            ++count;
        return false;
    }
};

DownloadDialog *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<DownloadDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// With VEMO_SCREENSHOT_DIR set, the screen goes there as a picture.
void saveScreen(const QString &name)
{
    const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    QScreen *screen = QGuiApplication::primaryScreen();
    if (shots.isEmpty() || !screen)
        return;
    QDir().mkpath(shots);
    screen->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestUpdaterWaitX11 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
    }
    void cleanup()
    {
        QDir::setCurrent(m_previous);
        m_dir.reset();
    }

    void quitWhileWaitingForAStoppedUpdater()
    {
        QVERIFY2(m_input.ok(), "no XTest on the private display");
        QFile program(QDir(m_dir->path()).filePath(ProgramSwap::programFileName()));
        QVERIFY(program.open(QIODevice::WriteOnly) && program.write(installedScript) == installedScript.size());
        program.close();
        const QString lock = QDir(m_dir->path()).filePath(QStringLiteral(".vemoUpdate.lock"));
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("4242\nvemoUpdate\nclassroom-pc-17\nteacher2\n1a2b\n" + WriterTexts::otherComputer().toLatin1() + "\n") > 0);
        file.close();

        // The wait runs the window: a timer fires there. The lock's watch runs a little further
        // each tick, so that updater's lock would count no more after some seconds; once the
        // window stands where the X server has it and says that updater stopped, she clicks 退出
        // (once).
        bool clicked = false;
        QString saying;
        QTimer tick;
        tick.setInterval(100);
        connect(&tick, &QTimer::timeout, [&] {
            LockHolder::passTimeForTests(300);
            DownloadDialog *dialog = shownDialog();
            if (clicked || !dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()
                || m_input.originOf(dialog->winId()) != dialog->mapToGlobal(QPoint()))
                return;
            saying = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
            if (!saying.contains(QStringLiteral("没有动静")))
                return;
            saveScreen(QStringLiteral("updater-waiting-for-a-stopped-updater"));
            auto *quit = dialog->findChild<QLabel *>(QStringLiteral("label_tuichu"));
            m_input.click(quit->mapToGlobal(quit->rect().center()));
            clicked = true;
        });
        tick.start();
        RecordingProgramLauncher launcher;
        std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
        tick.stop();

        QVERIFY2(clicked, qPrintable(saying));
        // Her click was taken in the wait, which it ended before that updater's lock counted no more.
        QVERIFY(window->downloadDialog()->endingChosen());
        QVERIFY(!window->holdsLock());
        QCOMPARE(FileLock::readHolder(lock).host, QStringLiteral("classroom-pc-17"));
        // The run ends once its owner listens; no click comes after the wait.
        Presses presses;
        qApp->installEventFilter(&presses);
        QSignalSpy ended(window.get(), &MainWindow::runEnded);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toInt(), 0);
        QTest::qWait(300);
        qApp->removeEventFilter(&presses);
        QCOMPARE(presses.count, 0);
        QCOMPARE(ended.size(), 1);
        // Nothing of the update was begun.
        QCOMPARE(window->downloadDialog()->downloader()->downloadSize(), 0);
        QVERIFY(launcher.starts.isEmpty());
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), installedScript);
    }

private:
    XTestInput m_input;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestUpdaterWaitX11>(argc, argv);
}

#include "tst_updaterwait_x11.moc"
