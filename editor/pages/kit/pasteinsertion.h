#pragma once

#include "pasteddocument.h"

#include <QCursor>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <functional>

class QTextEdit;

// A paste going into a text field: what PastedDocument made of it goes in piece by piece at the
// field's cursor (in place of its selection), as many pieces a turn of the event loop as fit in
// turnMs, so that the window answers while a large paste goes in; all of it is one step to undo.
// While it works (the making too, off the GUI thread for a large paste) the field shows a busy
// pointer. Any input to the program (a key, a click, a drop, a window closed, a box settled by
// the program's ending) first lets every paste going in finish at once, so that what the teacher
// does next, a save too, sees the field whole. A paste whose place in the field another edit took away (the field given another page)
// stops there.
//
// A paste is one step of the program. Whatever answers the field's signals while a piece goes in
// (a cursor moved by it) runs inside that step and must open no box; PageTextEdit::isPasting
// tells it so. Should a loop still run inside a step, and an input event in it finish the paste,
// that finish puts in the rest and ends the paste, once; the step it ran inside then stops where
// it is and touches nothing more, and the paste is freed only once no step of it is running.
class PasteInsertion : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const PastedDocument::Result &result)>;

    // Puts into field what make gives: at once, or made on another thread and put in over turns
    // of the event loop (inBackground). done is called once it is in, unless the field went.
    static void start(QTextEdit *field, std::function<PastedDocument::Result()> make, bool inBackground, Done done);
    // Every paste going in, put in whole now.
    static void finishAll();
    // Whether a paste is going into field: over turns, or in a step of its own now (a piece going
    // in, the field's cursor put behind it at its end, what follows its end).
    static bool isGoingInto(const QTextEdit *field);

    static constexpr int turnMs = 40;

private:
    class Step;

    PasteInsertion(QTextEdit *field, Done done);
    ~PasteInsertion() override;

    void made(const PastedDocument::Result &result);
    void putSome();
    void putPiece();
    void finishNow();
    void end();
    void contentsChanged(int from, int removed, int added);

    QPointer<QTextEdit> m_field;
    QPointer<QTextDocument> m_document;
    QTextCursor m_cursor;
    int m_place = 0;   // where the next piece goes, as it was after the last edit
    Done m_done;
    QCursor m_pointer;   // the field's, while the paste shows a busy one
    QFutureWatcher<PastedDocument::Result> m_making;
    QTimer m_turn;   // the next turn's pieces
    PastedDocument::Result m_result;
    bool m_background = false;
    bool m_made = false;
    int m_next = 0;
    bool m_putting = false;
    bool m_stopped = false;
    bool m_ended = false;
    int m_steps = 0;   // steps of this paste running now, one inside another
};
