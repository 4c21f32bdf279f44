#pragma once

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
    // A notice box (type 1, OK only) with the text, run and deleted; on the GUI thread, also when
    // told from a work off it (FileWork).
    static void showNotice(const QString &text);
    static void execMenu(QMenu *menu, const QPoint &globalPos);

    // An empty runner puts exec() back.
    static void setRunner(const Runner &runner);
    static void setMenuRunner(const MenuRunner &runner);
};
