#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What happens to a box (a modal dialog, a message box, a menu) when the program ends, decided
// here once for every program, by one filter on the application object:
// - while nobody can answer (the program ends on a signal, a logout with nobody to ask), a box is
//   settled as soon as it shows (settle());
// - during a logout that may ask, the first box that needs the teacher asks the session manager
//   for her first; she answers it, or nobody does.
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

    // What happens to a box the teacher cannot answer: what she typed into it (TypedBox) is handed
    // on where the box's own OK takes it. Where the OK does not take it and she may be asked, she
    // chooses to stay (false: the box stays open) or to let it go. Anything else closes as the
    // box's "no". Each is named in the log (TypedRecord). True when the box is gone.
    static bool settle(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EndingBoxes(QObject *parent);
};
