#include "coursetoast.h"

#include "ctipsdialog.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {
const char kGeneration[] = "vemoToastGeneration";
}

void CourseToast::show(CTipsDialog *&member, QObject *owner, const QString &text, int ms)
{
    if (!member)
        member = new CTipsDialog();
    CTipsDialog *toast = member;
    const int generation = toast->property(kGeneration).toInt() + 1;
    toast->setProperty(kGeneration, generation);
    toast->setText(text);
    toast->show();

    QPointer<CTipsDialog> guard = toast;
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

QString CourseToast::text(const CTipsDialog *member)
{
    if (!member || !member->isVisible())
        return QString();
    const QLabel *label = member->findChild<QLabel *>(QStringLiteral("label"));
    return label ? label->text() : QString();
}
