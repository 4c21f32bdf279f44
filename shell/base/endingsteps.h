#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// What the program's ending decides, once something from outside ends it (EndSignals): nobody
// answers a box or waits for the platform any longer, the boxes on screen are settled from the
// top (EndingBoxes: what goes into them finishes, what was typed into them is kept where their own
// OK takes it, each OK run once), every wait for the platform is left (EndingWait), a drag is
// ended, and once all of them have unwound the window closes through its own close path from the
// outermost loop, so the open page is saved as the × saves it; then the program quits. A logout
// ends a drag, settles the boxes and closes the window at once, asking the teacher where the
// session manager lets her be asked; a box whose OK runs beneath the logout is left to finish.
// A save's file work going in (FileWork) is never cut off: the ending goes on once it is done.
class EndingSteps : public QObject
{
    Q_OBJECT
public:
    explicit EndingSteps(QObject *parent = nullptr);
    // Boxes and waits are the teacher's again (a test's next case).
    ~EndingSteps() override;

    // The window whose close path ends the program; without one the program just quits.
    void setWindow(QWidget *window);

    // The program ends with nobody to ask (a signal, a session manager gone). Once: false when
    // it is ending already.
    bool endWithNobody();
    bool isEnding() const { return m_ending; }

    // A logout's request to save: the boxes on screen are settled and the window is closed as by
    // its ×. The first box that needs the teacher (something could not be kept or saved) asks
    // mayAsk() whether she may be asked: then she answers it and every later box, else nobody
    // does. False when she chose to stay: the logout is to be cancelled.
    bool commitData(const std::function<bool()> &mayAsk);

private:
    void step();
    bool closeWindow();

    QPointer<QWidget> m_window;
    bool m_ending = false;
    bool m_toldOfLoop = false;   // the log named a loop that is neither a box's nor a wait's
};
