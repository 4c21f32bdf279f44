#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What happens to a box (a modal dialog, a message box, a menu) is decided here, once for every
// program, by one filter on the application object:
// - a modal box shown is made a dialog transient for the window it blocks, at every showing. The
//   window manager reads this (WM_TRANSIENT_FOR on X11, also one started after the box) and keeps
//   the box above that window: a box under its window leaves a window that ignores every click;
// - while nobody can answer (the program ends on a signal, a logout with nobody to ask), a box is
//   settled as soon as it shows (settle());
// - during a logout that may ask, the first box that needs the teacher asks the session manager
//   for her first; she answers it, or nobody does.
class ModalBoxes : public QObject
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
    // box's "no", named in the log. True when the box is gone.
    static bool settle(QWidget *box);

    // Asks the teacher whether she stays in box (true) or lets what she typed go; text and the
    // two button texts are the question's. The program gives it the look of its own boxes;
    // unset, a plain question box asks.
    using StayQuestion = std::function<bool(QWidget *box, const QString &text, const QString &stay, const QString &leave)>;
    static void setStayQuestion(const StayQuestion &question);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalBoxes(QObject *parent);
};
