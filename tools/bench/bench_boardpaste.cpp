// Benchmark of a paste into the text tool of the whiteboard or of the screen capture: the tool's
// text box is opened by a click on the board, CASE goes in by WAY, and the text is ended by a
// click elsewhere (the board's text drawn). Prints how long the way in held the GUI thread, the
// longest time the GUI thread did not come back to its event loop from the paste until 2 s after
// the text was ended (a 2 ms timer's largest gap, less its interval; layouts and drawing
// included), the characters the box took and the notice it showed.
// Cases: run100k, run300k, run1m, run4m (characters with no place to break a line), text1m (ordinary
// words, 1 M characters on one line), lines1m (ordinary lines), runs1m (paragraphs of runs as
// long as the bound of pastes lets in), cjk1m (Chinese text without a space). BENCH_TYPED: what
// was typed in the box before the paste (the box as wide as it); BENCH_SHOT=FILE.png saves the
// screen with the box and its notice before the text is ended; BENCH_QM=FILE.qm the catalogue.
// Usage: bench_boardpaste board|capture CASE [paste|drop|input]   (input: one input method commit)
#include "stallclock.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreenview.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest/QTest>

#include <cstdio>
#include <memory>

namespace {

QString caseText(const QString &name)
{
    if (name == QLatin1String("run100k"))
        return QString(100'000, QLatin1Char('a'));
    if (name == QLatin1String("run300k"))
        return QString(300'000, QLatin1Char('a'));
    if (name == QLatin1String("run1m"))
        return QString(1'000'000, QLatin1Char('a'));
    if (name == QLatin1String("run4m"))
        return QString(4'000'000, QLatin1Char('a'));
    if (name == QLatin1String("mixed300k")) {
        QString mixed;
        for (int i = 0; i < 300'000; ++i)
            mixed += QLatin1Char("aZ3.kQ-x"[i * 7 % 8]);
        return mixed;
    }
    if (name == QLatin1String("text1m"))
        return QStringLiteral("spring is here ").repeated(1'000'000 / 15);
    if (name == QLatin1String("lines1m"))
        return QStringLiteral("Spring is here, the grass is green and the sun is warm.\n").repeated(1'000'000 / 56);
    if (name == QLatin1String("runs1m")) {
        // Paragraphs of runs as long as the bound lets in.
        const QString paragraph = (QString(4096, QLatin1Char('a')) + QLatin1Char(' ')).repeated(15) + QLatin1Char('\n');
        return paragraph.repeated(1'000'000 / paragraph.size());
    }
    if (name == QLatin1String("cjk1m"))
        return QStringLiteral("春天来了小草绿了").repeated(1'000'000 / 8);
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The texts in Chinese, as a teacher sees them (BENCH_QM: a catalogue of the build).
    QTranslator texts;
    if (texts.load(qEnvironmentVariable("BENCH_QM")))
        QCoreApplication::installTranslator(&texts);
    const QString tool = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("board");
    const QString name = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("run1m");
    const QString way = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("paste");
    const QString text = caseText(name);
    if (text.isEmpty())
        return 2;

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::unique_ptr<QGraphicsView> view;
    VEMOWhiteBoard_PlainTextEditFrame *frame = nullptr;
    if (tool == QLatin1String("capture")) {
        auto *capture = new VEMOCaptureScreenView;
        auto *scene = new VEMOCaptureScreenScene(capture);
        QPixmap picture(screen.size());
        picture.fill(QColor(200, 220, 240));
        capture->setCaptureScreenScene(scene);
        scene->setBackgroundPixmap(picture);
        scene->setSceneRect(QRectF(picture.rect()));
        view.reset(capture);
        frame = capture->textEditor();
    } else {
        auto *board = new VEMOWhiteBoardView;
        auto *scene = new VEMOWhiteBoardScene(board);
        scene->setSceneRect(QRectF(QPointF(), screen.size()));
        board->setWhiteBoardScene(scene);
        view.reset(board);
        frame = board->textFrame();
    }
    view->setGeometry(screen);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return 3;
    QWidget *area = view->viewport();
    if (auto *capture = qobject_cast<VEMOCaptureScreenView *>(view.get())) {
        // A region first, then the text tool.
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(50, 50));
        QMouseEvent move(QEvent::MouseMove, QPoint(900, 600), area->mapToGlobal(QPoint(900, 600)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(900, 600));
        capture->setCurrentTool(VEMOCaptureScreenView::ToolText);
    } else {
        static_cast<VEMOWhiteBoardView *>(view.get())->toolBar()->button("toolButton_toolText")->click();
    }
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(120, 130));
    QCoreApplication::processEvents();
    if (!frame->isVisible())
        return 3;
    VEMOWhiteBoard_PlainTextEdit *edit = frame->edit();
    edit->insertPlainText(QString::fromLocal8Bit(qgetenv("BENCH_TYPED")));

    auto *mime = new QMimeData;
    mime->setText(text);
    if (way == QLatin1String("paste"))
        QApplication::clipboard()->setMimeData(mime);

    qint64 inMs = -1;
    qint64 endedAt = -1;
    int taken = -1;
    QString notice;
    StallClock clock([&](qint64 now) {
        if (endedAt >= 0 && now - endedAt > 2000)
            app.quit();
    });
    QTimer::singleShot(50, [&] {
        QElapsedTimer in;
        in.start();
        if (way == QLatin1String("drop")) {
            const QPoint at(4, 4);
            QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &enter);
            QDragMoveEvent over(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &over);
            QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &dropped);
        } else if (way == QLatin1String("input")) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        } else {
            edit->paste();
        }
        inMs = in.elapsed();
        taken = edit->toPlainText().size();
        // The notice of either build: the label over the field, wherever it is placed.
        QTimer::singleShot(100, [&] {
            if (auto *label = view->findChild<QLabel *>(QStringLiteral("label_pasteNotice")))
                notice = label->isVisible() ? label->text() : QString();
            const QString shot = qEnvironmentVariable("BENCH_SHOT");
            if (!shot.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(view->winId()).save(shot);
            // The text ends at a click elsewhere on the board.
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(screen.width() / 2, screen.height() - 200));
            endedAt = clock.elapsed();
        });
    });
    clock.start();
    app.exec();
    // The board drawn anew with the text on it (as at each stroke drawn over it).
    QElapsedTimer drawing;
    drawing.start();
    view->viewport()->repaint();
    const qint64 drawMs = drawing.elapsed();
    std::printf("%s %s %s in_ms=%d longest_stall_ms=%lld draw_ms=%lld taken=%d notice=\"%s\"\n", qPrintable(tool),
                qPrintable(name), qPrintable(way), int(inMs), clock.longest(), drawMs, taken, qPrintable(notice));
    if (way != QLatin1String("paste"))
        delete mime;
    return 0;
}
