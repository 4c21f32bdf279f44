// The text box of the board's and the capture's text tools: what comes in by a paste, a drop or
// an input method is bounded as in every text field, told by the fields' notice, shown beside
// the box (which is as small as its text); the box never breaks a line.
#include "pastebound.h"
#include "pastenotice.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "../../shell/textfield/pastedtext.h"

namespace {

enum class Way { Paste, Drop, Commit };

// A board: a window with the text box opened on it, as the board and the capture open it.
struct Board
{
    QWidget window;
    VEMOWhiteBoard_PlainTextEditFrame *frame;

    Board()
        : frame(new VEMOWhiteBoard_PlainTextEditFrame(&window))
    {
        window.resize(800, 600);
        window.show();
        frame->openAt(QPoint(100, 500));
    }
    VEMOWhiteBoard_PlainTextEdit *edit() const { return frame->edit(); }
    QLabel *notice() const { return window.findChild<QLabel *>(QStringLiteral("label_pasteNotice")); }
    QString shownNotice() const { return notice() && notice()->isVisible() ? notice()->text() : QString(); }

    void bring(Way way, const QString &text)
    {
        switch (way) {
        case Way::Paste: {
            auto *data = new QMimeData;
            data->setText(text);
            QApplication::clipboard()->setMimeData(data);
            QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Way::Drop: {
            QMimeData data;
            data.setText(text);
            PastedText::drop(edit()->viewport(), &data);
            break;
        }
        case Way::Commit: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit(), &commit);
            break;
        }
        }
    }
};

// Waits for the notice of what went in, shown once the edit is whole (at the next turn).
void settle()
{
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TstTextFrame : public QObject
{
    Q_OBJECT

private slots:
    void textComesInBounded_data();
    void textComesInBounded();
    void pastedRunIsNotBroken();
};

void TstTextFrame::textComesInBounded_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    const QString run(PasteBound::maxRun + 100, QLatin1Char('a'));
    const QString lines = QStringLiteral("春天来了，小草绿了。\n").repeated(200);
    const QString manyLines = QStringLiteral("a\n").repeated(PasteBound::maxLines + 10);
    const QList<QPair<const char *, Way>> ways = {{"paste", Way::Paste}, {"drop", Way::Drop},
                                                  {"input method", Way::Commit}};
    for (const auto &way : ways) {
        QTest::addRow("%s: a run beyond the bound", way.first) << way.second << run << run.left(PasteBound::maxRun);
        QTest::addRow("%s: lines within the bound", way.first) << way.second << lines << lines;
        QTest::addRow("%s: more lines than the bound", way.first)
            << way.second << manyLines << manyLines.left(2 * PasteBound::maxLines - 1);
    }
}

void TstTextFrame::textComesInBounded()
{
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    Board board;
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    board.bring(way, text);
    QCOMPARE(board.edit()->toPlainText(), kept);
    settle();
    if (kept == text) {
        QCOMPARE(board.shownNotice(), QString());
        return;
    }
    QCOMPARE(board.shownNotice(), PasteNotice::beginningOnly());
    // Beside the box, on the board and whole, not over the text.
    const QRect notice = board.notice()->geometry();
    QCOMPARE(board.notice()->parentWidget(), &board.window);
    QVERIFY2(board.window.rect().contains(notice), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                 .arg(notice.x())
                                                                 .arg(notice.y())
                                                                 .arg(notice.width())
                                                                 .arg(notice.height())));
    QVERIFY(!notice.intersects(board.frame->geometry()));
    QVERIFY(board.notice()->heightForWidth(notice.width()) <= notice.height());
    // Typing on takes it away; so does the end of the text.
    QTest::keyClick(board.edit(), Qt::Key_B);
    QCOMPARE(board.shownNotice(), QString());
    board.bring(way, text);
    settle();
    QCOMPARE(board.shownNotice(), PasteNotice::beginningOnly());
    board.frame->hide();
    QCOMPARE(board.shownNotice(), QString());
}

// The box is as wide as its lines: a run pasted after what was typed is laid out on one line, not
// broken at the width of what was typed (which costs each line what is left of the run).
void TstTextFrame::pastedRunIsNotBroken()
{
    Board board;
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    QTest::keyClick(board.edit(), Qt::Key_A);
    int lines = -1;
    // As the text is laid out, before the box takes its new width.
    connect(board.edit()->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [&board, &lines] { lines = qMax(lines, board.edit()->document()->firstBlock().layout()->lineCount()); });
    board.bring(Way::Paste, QString(PasteBound::maxRun - 1, QLatin1Char('a')));
    QCOMPARE(board.edit()->toPlainText().size(), PasteBound::maxRun);
    QCOMPARE(lines, 1);
    QCOMPARE(board.edit()->document()->firstBlock().layout()->lineCount(), 1);
}

QTEST_MAIN(TstTextFrame)
#include "tst_textframe.moc"
