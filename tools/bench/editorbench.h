#pragma once

// What the editor window's benchmarks share: their options, the process's processor time and
// opening a course the way a teacher's clicks do.
#include "cdianzishumaindialog.h"
#include "ctreewidget.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>

#include <cstdio>
#include <ctime>

namespace editorbench {

// The value after the option name, both taken off the arguments; empty when not given.
inline QString takeOption(QStringList &args, const QString &name)
{
    const int at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return QString();
    const QString value = args.at(at + 1);
    args.erase(args.begin() + at, args.begin() + at + 2);
    return value;
}

inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

// A box the window opens (a notice for a generated page whose file its editor shows none of)
// is answered at once instead of waiting for a click; its title goes to standard error.
inline void answerBoxes()
{
    DialogRunner::setRunner([](QDialog *dialog) {
        std::fprintf(stderr, "box answered: %s\n", qPrintable(dialog->windowTitle()));
        return 0;
    });
}

// The labels of the page strip, in its order.
inline QList<QLabel *> pageLabels(CDianZiShuMainDialog *window)
{
    QList<QLabel *> labels;
    for (int i = 0; i < window->neiRongLayout()->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(window->neiRongLayout()->itemAt(i)->widget()))
            labels << label;
    }
    return labels;
}

// Opens the course and its first lesson; the first page of the lesson's last column is shown.
inline void openCourse(CDianZiShuMainDialog *window)
{
    bOpenOrAdd = true;
    window->openCurrentOpenFileInfoSlot();
    auto *tree = window->findChild<CTreeWidget *>(QStringLiteral("treeWidget"));
    if (tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0)
        tree->itemPressedSlot(tree->topLevelItem(0)->child(0), 0);
}

} // namespace editorbench
