/*
 * Hands on what a box holds and logs how that ended. Boxes are recognised by the TypedBox
 * interface, so any widget may be passed; one without it has no typed text and is not handed on.
 */
#include "typedrecord.h"

#include "application.h"
#include "typedbox.h"

#include <QWidget>

namespace {
QString describe(const QWidget *box)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()), box->windowTitle());
}

void log(const QString &line)
{
    Application::logInfo(QStringLiteral("TypedRecord: ") + line);
}
} // namespace

QString TypedRecord::typed(const QWidget *box)
{
    const TypedBox *typing = qobject_cast<TypedBox *>(box);
    return typing ? typing->typedText() : QString();
}

bool TypedRecord::handOn(QWidget *box)
{
    auto *typing = qobject_cast<TypedBox *>(box);
    if (!typing)
        return false;
    typing->confirmTyped();
    // Whether the box has closed is the only sign that its OK took the text. The box is read again
    // here, so confirmTyped() must not delete it before returning.
    if (box->isVisible())
        return false;
    log(QStringLiteral("what was typed in %1 was handed on as by its OK").arg(describe(box)));
    return true;
}

void TypedRecord::stays(const QWidget *box)
{
    log(QStringLiteral("the teacher stays in %1").arg(describe(box)));
}

void TypedRecord::closed(const QWidget *box, const QString &typed)
{
    if (typed.isEmpty())
        log(QStringLiteral("a box nobody can answer was closed: %1").arg(describe(box)));
    else
        log(QStringLiteral("%1 was closed; its OK did not take what was typed in it: \"%2\"").arg(describe(box), typed));
}
