#include "plaintextfield.h"

#include "htmltext.h"
#include "pastenotice.h"

#include <QMimeData>

PlainTextField::PlainTextField(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

PlainTextField::Paste PlainTextField::pasted(const QMimeData *source, int room)
{
    Paste paste;
    if (!source)
        return paste;
    if (source->hasText() && !source->text().isEmpty()) {
        paste.text = source->text();
    } else if (source->hasHtml()) {
        // Only the text is taken from the markup: nothing it names is loaded, and a picture in
        // it leaves no placeholder character behind. Read as far as it is needed, never whole.
        const QString html = source->html();
        paste.large = html.size() > maxPastedHtml;
        paste.text = HtmlText::plainText(QStringView(html).left(maxPastedHtml), room, &paste.cut);
        return paste;
    }
    if (room >= 0 && paste.text.size() > room) {
        // Never half of a surrogate pair.
        int keep = room;
        if (keep > 0 && paste.text.at(keep - 1).isHighSurrogate())
            --keep;
        paste.text.truncate(keep);
        paste.cut = true;
    }
    return paste;
}

bool PlainTextField::canInsertFromMimeData(const QMimeData *source) const
{
    // Asked at every move of a drag: the formats alone, nothing read.
    return source && (source->hasText() || source->hasHtml());
}

void PlainTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    int room = -1;
    if (m_maxLength >= 0) {
        const int length = document()->characterCount() - 1;   // without the closing paragraph mark
        room = qMax(0, m_maxLength - length + (cursor.selectionEnd() - cursor.selectionStart()));
    }
    const Paste paste = pasted(source, room);
    if (!paste.text.isEmpty()) {
        cursor.insertText(paste.text);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    if (paste.cut && m_maxLength >= 0)
        tell(tr("The pasted text was cut: this field holds at most %1 characters.").arg(m_maxLength));
    else if (paste.large)
        tell(paste.text.isEmpty() ? PasteNotice::nothingTaken() : PasteNotice::beginningOnly());
}

QString PlainTextField::notice() const
{
    return m_notice ? m_notice->shown() : QString();
}

void PlainTextField::tell(const QString &text)
{
    if (!m_notice) {
        m_notice = new PasteNotice(this);
        // Typing on goes on as before; the notice leaves at its time or at the next edit.
        connect(this, &QPlainTextEdit::textChanged, m_notice, &QWidget::hide);
    }
    m_notice->tell(text);
}
