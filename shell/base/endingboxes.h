#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What happens to a box (a modal dialog, a message box, a menu) when the program ends, decided
// here once for every program, by one filter on the application object:
// - while nobody can answer (the program ends on a signal, a logout with nobody to ask), a box is
//   settled as soon as it shows (settle());
// - during a logout that may ask, the first box that needs the teacher asks the session manager
//   for her first; she answers it, or nobody does.
// A box is answered from its own loop only, once nothing of its own runs inside it any longer (its
// OK waiting for the platform, a drag from one of its fields), so that its OK is never run a
// second time on top of the first; and what goes into it (a large paste, by bands) is whole first.
class EndingBoxes : public QObject
{
    Q_OBJECT
public:
    enum class Answer {
        Teacher,    // she is there: every box waits for her
        Nobody,     // nobody can answer: every box is settled
        AskFirst,   // a logout: whether she may be asked is asked once, when a box needs her
    };

    // The filter on the application object; later calls do nothing.
    static void install();

    // Who answers from now on; mayAsk asks the session manager (AskFirst).
    static void setAnswer(Answer answer, const std::function<bool()> &mayAsk = {});
    static Answer answer();
    // Who answers a box shown now: in a logout that may ask, the session manager is asked first
    // (once; its answer holds for the rest of the logout).
    static Answer resolve();

    // The topmost box on screen, a menu before a modal box ("nullptr" when there is none).
    static QWidget *topBox();
    // Something of box's own runs inside its loop now: its OK waiting for the platform, a drag
    // from one of its fields. It is not settled until that has unwound. quitting: loops above
    // that were told to end and have not unwound yet (boxes settled just now from inside them).
    static bool isBusy(const QWidget *box, int quitting = 0);
    // The level of the loop box runs in (QThread::loopLevel inside it); 0 when not known.
    static int loopLevelOf(const QWidget *box);

    // Sent to a box just before it is settled, as the click on its button would come first: what
    // goes into its fields finishes on it (a paste by bands, PasteInsertion).
    static QEvent::Type settlingEvent();

    // What happens to a box the teacher cannot answer: what goes into it finishes, then what she
    // typed into it (TypedBox) is handed on where the box's own OK takes it. Where the OK does not take it and she may be asked, she
    // chooses to stay (false: the box stays open) or to let it go. Anything else closes as the
    // box's "no". Each is named in the log (TypedRecord). True when the box is gone.
    static bool settle(QWidget *box);

    // Asks the teacher whether she stays in box (true) or lets what she typed go; text and the
    // two button texts are the question's. The program gives it the look of its own boxes;
    // unset, a plain question box asks.
    using StayQuestion = std::function<bool(QWidget *box, const QString &text, const QString &stay, const QString &leave)>;
    static void setStayQuestion(const StayQuestion &question);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EndingBoxes(QObject *parent);
};
