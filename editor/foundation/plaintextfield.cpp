#include "plaintextfield.h"

#include <QMimeData>
#include <QTextDocumentFragment>

PlainTextField::PlainTextField(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString PlainTextField::pastedText(const QMimeData *source)
{
    if (!source)
        return QString();
    if (source->hasText() && !source->text().isEmpty())
        return source->text();
    // Only the text is taken from the markup: nothing it names is loaded, and a picture in it
    // leaves no placeholder character behind.
    if (source->hasHtml())
        return QTextDocumentFragment::fromHtml(source->html()).toPlainText().remove(QChar::ObjectReplacementCharacter);
    return QString();
}

bool PlainTextField::canInsertFromMimeData(const QMimeData *source) const
{
    return !pastedText(source).isEmpty();
}

void PlainTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    const QString text = pastedText(source);
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}
