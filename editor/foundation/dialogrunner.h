#pragma once

#include <QtGlobal>

#include <functional>

class QDialog;
class QMenu;
class QPoint;
class QString;

// How the editor runs its modal boxes, dialogs and menus: exec() unless a test replaces it
// (a test answers a box the way a teacher would, without an event loop of its own). Either
// way exec() returns the dialog's result of that run. What happens to a box the teacher cannot
// answer (the program ends) is not decided here but by EndingBoxes: such a box runs for real; a
// notice (FrmMessageBoxDialog of type 1) while the program ends on a signal is written to the log
// instead of shown.
class DialogRunner
{
public:
    DialogRunner() = delete;

    // A runner answers the dialog through its buttons; what it returns is not used.
    using Runner = std::function<int(QDialog *)>;
    using MenuRunner = std::function<void(QMenu *, const QPoint &)>;

    static int exec(QDialog *dialog);
    // A notice box (type 1, OK only) with the text, run and deleted.
    static void showNotice(const QString &text);
    static void execMenu(QMenu *menu, const QPoint &globalPos);

    // The time a teacher spends reading the boxes, dialogs and menus run here, which no time
    // limit of the work that showed them counts. A mark taken when the work starts; then the
    // milliseconds spent since in the boxes that work opened (a box it runs inside is not one).
    struct BoxMark
    {
        int depth = 0;
        qint64 ms = 0;
    };
    static BoxMark boxMark();
    static qint64 readingMsSince(const BoxMark &mark);

    // An empty runner puts exec() back.
    static void setRunner(const Runner &runner);
    static void setMenuRunner(const MenuRunner &runner);
};
