/*
 * Shows a short message that hides itself after a given time. The caller's pointer holds the
 * dialog: show() creates or reuses it, and hide() or the timer deletes it and clears the pointer.
 */
#include "coursetoast.h"

#include "ctipsdialog.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {
const char kGeneration[] = "vemoToastGeneration";
}

void CourseToast::show(CTipsDialog *&member, QObject *owner, const QString &text, int ms, const QWidget *atTopOf)
{
    if (!member)
        member = new CTipsDialog();
    CTipsDialog *toast = member;
    // An unset property reads as 0, so the first show is 1; showing again makes it 2, and the
    // first timer then does nothing.
    const int generation = toast->property(kGeneration).toInt() + 1;
    toast->setProperty(kGeneration, generation);
    toast->setText(text);
    if (atTopOf) {
        // Its size as shown: as wide as its text needs.
        toast->layout()->activate();
        const QPoint top = atTopOf->mapToGlobal(QPoint(atTopOf->width() / 2, 0));
        toast->move(top.x() - toast->width() / 2, top.y() + 4);
    }
    toast->show();

    QPointer<CTipsDialog> guard = toast;
    // The timer clears the caller's pointer through this address, so that pointer must live as
    // long as owner, whose destruction cancels the timer.
    CTipsDialog **slot = &member;
    QTimer::singleShot(ms, owner, [guard, slot, generation]() {
        // A toast shown again meanwhile stays for its own time.
        if (!guard || guard->property(kGeneration).toInt() != generation)
            return;
        guard->hide();
        guard->deleteLater();
        if (*slot == guard)
            *slot = nullptr;
    });
}

void CourseToast::hide(CTipsDialog *&member)
{
    if (!member)
        return;
    // Its timer finds it gone.
    member->hide();
    member->deleteLater();
    member = nullptr;
}

QString CourseToast::text(const CTipsDialog *member)
{
    // A hidden toast counts as having no text.
    if (!member || !member->isVisible())
        return QString();
    const QLabel *label = member->findChild<QLabel *>(QStringLiteral("label"));
    return label ? label->text() : QString();
}
