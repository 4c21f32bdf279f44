// Benchmark of the whiteboard on a full screen holding many pen strokes: "erase all", the undo
// and redo of the last stroke, and of one step that moves the whole board (every stroke
// selected and dragged), each timed from the click until the board is drawn anew on the screen (the view's repaint
// and the X server's copy included). Run by tools/bench/bench_whiteboard.sh under an Xvfb of
// the screen size wanted; prints one line per round and step.
// Usage: bench_whiteboard [STROKES] [ROUNDS] [still]   ("still": a picture of the screen under
// the strokes, as the mark-screen board has); BENCH_SPLIT=1 also prints when each repaint ran;
// BENCH_SHOTS=DIR saves the screen and the board's picture after the whole board's undo and redo
// (to compare two builds).
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

class PaintWatch : public QObject
{
public:
    bool painted = false;
    QElapsedTimer *clock = nullptr;
    double paintStart = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
            if (clock)
                paintStart = clock->nsecsElapsed() / 1e6;
        }
        return QObject::eventFilter(watched, event);
    }
};

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void drawStrokes(VEMOWhiteBoardScene *scene, const QSize &area, int count)
{
    QRandomGenerator random(20261213);
    for (int i = 0; i < count; ++i) {
        QPointF p(random.bounded(area.width() - 200) + 100, random.bounded(area.height() - 200) + 100);
        scene->mousePressForToolPen(p);
        for (int k = 0; k < 16; ++k) {
            p += QPointF(random.bounded(21) - 8, random.bounded(21) - 10);
            scene->mouseMoveForToolPen(p);
        }
        scene->mouseReleaseForToolPen(p);
    }
}

// Milliseconds from the action to the end of the board's next repaint on the screen.
double timed(QWidget *viewport, PaintWatch *watch, const std::function<void()> &action)
{
    QCoreApplication::processEvents();
    watch->painted = false;
    QElapsedTimer t;
    t.start();
    watch->clock = &t;
    action();
    while (!watch->painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double painted = t.nsecsElapsed() / 1e6;
    QGuiApplication::sync();
    if (qEnvironmentVariableIsSet("BENCH_SPLIT"))
        std::printf("  repaint from %.1f to %.1f ms, on the screen at %.1f ms\n", watch->paintStart, painted,
                    t.nsecsElapsed() / 1e6);
    Q_UNUSED(viewport)
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int strokes = argc > 1 ? atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    const bool still = argc > 3 && QByteArray(argv[3]) == "still";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    VEMOWhiteBoardView view;
    view.setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    auto *scene = new VEMOWhiteBoardScene(&view);
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(screen.size())));
    if (still) {
        QPixmap picture(screen.size());
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, screen.width(), screen.height());
        gradient.setColorAt(0, QColor(0x33, 0x66, 0xCC));
        gradient.setColorAt(1, QColor(0xFF, 0xCC, 0x00));
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        scene->setBackgroundPixmap(picture);
    }
    view.setWhiteBoardScene(scene);
    view.setGeometry(screen);
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    QToolButton *eraseAll = view.toolBar()->button("toolButton_eraseAll");
    QToolButton *undo = view.toolBar()->button("toolButton_undo");
    QToolButton *redo = view.toolBar()->button("toolButton_redo");

    const QString shots = qEnvironmentVariable("BENCH_SHOTS");
    const auto shoot = [&](const QString &step, int round, bool onStill) {
        if (shots.isEmpty())
            return;
        const QString name = QStringLiteral("%1/%2-%3-%4").arg(shots, onStill ? "still" : "board", step).arg(round);
        QGuiApplication::primaryScreen()->grabWindow(0).save(name + QStringLiteral(".png"));
        scene->save(name + QStringLiteral("-saved.png"));
    };
    std::printf("screen %dx%d, %d strokes%s\n", screen.width(), screen.height(), strokes, still ? ", on a still" : "");
    for (int round = 1; round <= rounds; ++round) {
        drawStrokes(scene, screen.size(), strokes);
        settle(300);
        // The last stroke taken back and drawn again.
        const double undoOne = timed(view.viewport(), &watch, [&]() { undo->click(); });
        settle(200);
        const double redoOne = timed(view.viewport(), &watch, [&]() { redo->click(); });
        settle(200);
        // One step that moves the whole board: everything selected, dragged by one stroke.
        view.selectTool(1);
        QGraphicsItem *first = nullptr;
        for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
            if (item == scene->backgroundItem())
                continue;
            item->setSelected(true);
            if (!first)
                first = item;
        }
        const QPointF grip = first ? first->mapToScene(first->shape().elementAt(0)) : QPointF();
        const int before = scene->undoStack()->count();
        scene->mousePressForToolSelect(grip);
        scene->mouseMoveForToolSelect(grip + QPointF(40, 25));
        scene->mouseReleaseForToolSelect(grip + QPointF(40, 25));
        settle(300);
        const bool moved = scene->undoStack()->count() == before + 1;
        const double undoAll = timed(view.viewport(), &watch, [&]() { undo->click(); });
        settle(200);
        shoot(QStringLiteral("undo"), round, still);
        const double redoAll = timed(view.viewport(), &watch, [&]() { redo->click(); });
        settle(200);
        shoot(QStringLiteral("redo"), round, still);
        view.selectTool(3);
        const double eraseMs = timed(view.viewport(), &watch, [&]() { eraseAll->click(); });
        std::printf("round %d: erase all %.1f ms; undo/redo of the last stroke %.1f/%.1f ms; undo/redo of moving "
                    "the whole board %.1f/%.1f ms%s\n",
                    round, eraseMs, undoOne, redoOne, undoAll, redoAll, moved ? "" : " (the move made no step)");
        std::fflush(stdout);
        settle(200);
    }
    return 0;
}
