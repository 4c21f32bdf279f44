// FileWork: a piece of file work runs on a thread of its own while the GUI thread waits for it
// answering (its timers run, a widget repaints), asks the window through onWindow(), is never left
// by the program's ending nor by the application's quitting, and two works never run at once. Each
// work here is held at its step (FileWork::setStepForTests) until the test lets it go from a timer
// of the GUI thread: a wait that did not answer would never let it go.

#include "endingwait.h"
#include "filework.h"
#include "tidying.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

// A work held at its step until let go; a hold nobody lets go gives up after a while (and the
// test then fails on what it saw).
class Hold
{
public:
    Hold() { FileWork::setStepForTests([this] { held(); }); }
    ~Hold() { FileWork::setStepForTests({}); }

    bool reached() const { return m_reached.loadAcquire() > 0; }
    int reachedCount() const { return m_reached.loadAcquire(); }
    void letGo() { m_go.release(); }
    bool gaveUp() const { return m_gaveUp.loadAcquire() != 0; }

private:
    void held()
    {
        m_reached.fetchAndAddOrdered(1);
        if (!m_go.tryAcquire(1, 20000))
            m_gaveUp.storeRelease(1);
    }

    QSemaphore m_go;
    QAtomicInt m_reached;
    QAtomicInt m_gaveUp;
};

// Runs then on each turn of the GUI thread's timers, until it answers true.
class EachTurn : public QObject
{
public:
    explicit EachTurn(std::function<bool()> then)
        : m_then(std::move(then))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_then())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_then;
    QTimer m_timer;
};

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class TstFileWork : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        FileWork::setStepForTests({});
        FileWork::setQuietForTests(-1);
        EndingWait::setEnding(false);
    }

    // The work runs on another thread and hands back its result; meanwhile the GUI thread's
    // timers run and a widget asked to repaint is painted.
    void theWindowAnswersWhileItWaits()
    {
        PaintCounter widget;
        widget.resize(100, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        Hold hold;
        int paintsWhileHeld = -1;
        bool busyWhileHeld = false;
        EachTurn turn([&] {
            if (!hold.reached())
                return false;
            if (paintsWhileHeld < 0) {
                busyWhileHeld = FileWork::busy() && FileWork::waiting();
                paintsWhileHeld = widget.paints;
                widget.update();
                return false;
            }
            if (widget.paints == paintsWhileHeld)
                return false;
            hold.letGo();
            return true;
        });
        QThread *workThread = nullptr;
        const QString result = FileWork::run([&workThread] {
            workThread = QThread::currentThread();
            return QStringLiteral("read");
        });
        QCOMPARE(result, QStringLiteral("read"));
        QVERIFY(!hold.gaveUp());
        QVERIFY(busyWhileHeld);
        QVERIFY(workThread && workThread != QThread::currentThread());
        QVERIFY(!FileWork::busy() && !FileWork::waiting());
    }

    // What the work asks of the window runs on the GUI thread while the work waits (busy() is
    // false then: a box of hers is up); work within a work runs right there on its thread.
    void theWorkAsksTheWindow()
    {
        QThread *askedOn = nullptr;
        bool busyWhileAsked = true;
        QThread *innerOn = nullptr;
        QThread *workOn = nullptr;
        const int answer = FileWork::run([&] {
            workOn = QThread::currentThread();
            FileWork::run([&innerOn] { innerOn = QThread::currentThread(); });
            return FileWork::onWindow([&] {
                askedOn = QThread::currentThread();
                busyWhileAsked = FileWork::busy();
                return 42;
            });
        });
        QCOMPARE(answer, 42);
        QCOMPARE(askedOn, QThread::currentThread());
        QVERIFY(!busyWhileAsked);
        QCOMPARE(innerOn, workOn);
        // On the GUI thread it runs right there.
        QCOMPARE(FileWork::onWindow([] { return QThread::currentThread(); }), QThread::currentThread());
    }

    // A work done within its quiet time takes no turn of the window (a local disk's works in a
    // row repaint nothing between them); one that asks the window within it gets its answer.
    void aWorkDoneAtOnceTakesNoTurnOfTheWindow_data()
    {
        QTest::addColumn<bool>("asks");
        QTest::newRow("done at once") << false;
        QTest::newRow("asks the window") << true;
    }
    void aWorkDoneAtOnceTakesNoTurnOfTheWindow()
    {
        QFETCH(bool, asks);
        // Long enough for any machine: a work that asks and is not answered hangs the test.
        FileWork::setQuietForTests(24 * 3600 * 1000);
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        const int answer = FileWork::run([asks] { return asks ? FileWork::onWindow([] { return 5; }) : 5; });
        QCOMPARE(answer, 5);
        // The window's turns come with the ask, not before it.
        QCOMPARE(turned, asks);
        QTRY_VERIFY(turned);
    }

    // A second work that comes from within the first's wait unasked (a timer) runs once the first
    // is done: their steps never interleave. What was put off meanwhile runs after the wait,
    // out of the caller's turn.
    void aWorkFromWithinAWaitComesAfter()
    {
        Hold hold;
        QStringList steps;
        QMutex stepsMutex;
        const auto note = [&](const QString &step) {
            QMutexLocker locker(&stepsMutex);
            steps << step;
        };
        bool secondDone = false;
        bool putOffRan = false;
        bool putOffRanInTheCallersTurn = false;
        bool inCaller = true;
        EachTurn turn([&] {
            if (!hold.reached())
                return false;
            QTimer::singleShot(0, [&] {
                FileWork::afterWork(this, [&] {
                    putOffRan = true;
                    putOffRanInTheCallersTurn = inCaller;
                });
                // The first is held: the second waits for it, and lets it go meanwhile (its own
                // step with it).
                QTimer::singleShot(0, [&hold] {
                    hold.letGo();
                    hold.letGo();
                });
                FileWork::run([&] { note("second"); });
                secondDone = true;
            });
            return true;
        });
        FileWork::run([&] { note("first"); });
        QTRY_VERIFY(secondDone);
        QCOMPARE(steps, (QStringList{"first", "second"}));
        QVERIFY(!putOffRan);
        inCaller = false;
        QTRY_VERIFY(putOffRan);
        QVERIFY(!putOffRanInTheCallersTurn);
        QVERIFY(!hold.gaveUp());
        // With no work waited for, it runs at once.
        bool atOnce = false;
        FileWork::afterWork(this, [&atOnce] { atOnce = true; });
        QVERIFY(atOnce);
    }

    // A work's tidying runs on its thread after its result is back, in the order given (a step may
    // give another), while the window goes on; the next work waits for it. Within a plain run(),
    // tidying runs at once, before the result.
    void aWorkTidiesAfterItsResult()
    {
        QSemaphore go;
        QAtomicInt tidied;
        QStringList order;
        QThread *tidiedOn = nullptr;
        const int result = FileWork::runThenTidy([&] {
            Tidying::later([&] {
                tidiedOn = QThread::currentThread();
                go.tryAcquire(1, 20000);
                order << QStringLiteral("lock");
                Tidying::later([&] { order << QStringLiteral("guard"); });
            });
            Tidying::later([&] {
                order << QStringLiteral("backup");
                tidied.storeRelease(1);
            });
            return 5;
        });
        QCOMPARE(result, 5);
        QCOMPARE(tidied.loadAcquire(), 0);
        // The window turns while the tidying is held; it is let go from such a turn.
        int turnsSeen = 0;
        EachTurn turn([&] {
            if (++turnsSeen < 3)
                return false;
            go.release();
            return true;
        });
        const bool sawTidied = FileWork::run([&] { return tidied.loadAcquire() == 1; });
        QVERIFY(sawTidied);
        QVERIFY(turnsSeen >= 3);
        QVERIFY(tidiedOn && tidiedOn != QThread::currentThread());
        QCOMPARE(order, (QStringList{QStringLiteral("lock"), QStringLiteral("backup"), QStringLiteral("guard")}));

        bool atOnce = false;
        const bool before = FileWork::run([&] {
            Tidying::later([&] { atOnce = true; });
            return atOnce;
        });
        QVERIFY(before);
    }

    // A work that comes from within the wait for one that tidies after its result runs once that
    // tidying is done, and its own tidying follows.
    void aWorkFromWithinAWaitComesAfterItsTidying()
    {
        Hold hold;
        QSemaphore firstGo;
        QAtomicInt firstTidied;
        QAtomicInt secondTidied;
        bool secondSawFirstTidied = false;
        bool secondDone = false;
        EachTurn turn([&] {
            if (!hold.reached())
                return false;
            QTimer::singleShot(0, [&] {
                QTimer::singleShot(0, [&hold] {
                    hold.letGo();
                    hold.letGo();
                });
                // The first's tidying is let go a few turns after its work is done.
                int turns = 0;
                EachTurn later([&] {
                    if (++turns < 5)
                        return false;
                    firstGo.release();
                    return true;
                });
                FileWork::runThenTidy([&] {
                    secondSawFirstTidied = firstTidied.loadAcquire() == 1;
                    Tidying::later([&] { secondTidied.storeRelease(1); });
                });
                secondDone = true;
            });
            return true;
        });
        FileWork::runThenTidy([&] {
            Tidying::later([&] {
                firstGo.tryAcquire(1, 20000);
                firstTidied.storeRelease(1);
            });
        });
        QTRY_VERIFY(secondDone);
        QVERIFY(secondSawFirstTidied);
        hold.letGo();
        FileWork::run([] {});
        QCOMPARE(secondTidied.loadAcquire(), 1);
        QVERIFY(!hold.gaveUp());
    }

    // The program's ending leaves the waits for the platform, never the wait for a work going in:
    // the work finishes and its result comes.
    void theEndingLetsTheWorkFinish()
    {
        Hold hold;
        bool platformLeft = false;
        EachTurn turn([&] {
            if (!hold.reached())
                return false;
            QTimer::singleShot(0, [&] {
                // A wait for the platform inside it is left by the ending.
                QEventLoop platform;
                QTimer::singleShot(0, [] { EndingWait::setEnding(true); });
                platformLeft = !EndingWait::run(platform);
                hold.letGo();
            });
            return true;
        });
        const bool written = FileWork::run([] { return true; });
        QVERIFY(written);
        QVERIFY(platformLeft);
        QVERIFY(EndingWait::ending());
        QVERIFY(!hold.gaveUp());
        // A work asked for while the program ends is done all the same.
        FileWork::setStepForTests({});
        QCOMPARE(FileWork::run([] { return 7; }), 7);
    }

    // The application quits in the middle of a work (every loop is quit then, and none runs
    // again): the wait goes on until the work is done. Last: nothing waits in a loop after it.
    void theApplicationQuittingLetsTheWorkFinish()
    {
        Hold hold;
        bool askedAfterQuit = false;
        EachTurn turn([&] {
            if (!hold.reached())
                return false;
            QCoreApplication::quit();
            QTimer::singleShot(0, [&hold] { hold.letGo(); });
            return true;
        });
        const int result = FileWork::run([&] {
            // The window is still asked after the quit.
            askedAfterQuit = FileWork::onWindow([] { return true; });
            QThread::msleep(50);
            return 3;
        });
        QCOMPARE(result, 3);
        QVERIFY(askedAfterQuit);
        QVERIFY(!hold.gaveUp());
    }
};

QTEST_MAIN(TstFileWork)
#include "tst_filework.moc"
