/*
 * Tells typed text by comparison: open() stores each editable field's text under its address, and
 * typed() reads the fields again and lists the differences. fieldText() decides for both which
 * fields count.
 */
#include "typedfields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <optional>

namespace {
// The text of a field the teacher types into; none for anything else.
std::optional<QString> fieldText(const QObject *object)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(object)) {
        if (line->isReadOnly() || line->echoMode() != QLineEdit::Normal)
            return std::nullopt;
        return line->text();
    }
    if (const auto *rich = qobject_cast<const QTextEdit *>(object))
        return rich->isReadOnly() ? std::nullopt : std::optional<QString>(rich->toPlainText());
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(object))
        return plain->isReadOnly() ? std::nullopt : std::optional<QString>(plain->toPlainText());
    return std::nullopt;
}
} // namespace

void TypedFields::open(const QWidget *box)
{
    // Entries from an earlier opening go, so a box shown again starts afresh.
    m_opened.clear();
    for (const QObject *child : box->findChildren<QWidget *>()) {
        if (const std::optional<QString> text = fieldText(child))
            m_opened.insert(child, *text);
    }
}

QString TypedFields::typed(const QWidget *box) const
{
    QStringList texts;
    for (const QObject *child : box->findChildren<QWidget *>()) {
        const std::optional<QString> text = fieldText(child);
        // A field made after open() has no entry and compares with an empty text: it counts once
        // it holds something. A field that has become read-only since is skipped.
        if (text && *text != m_opened.value(child))
            texts << (text->isEmpty() ? QStringLiteral("(emptied)") : *text);
    }
    return texts.join(QStringLiteral(" / "));
}
