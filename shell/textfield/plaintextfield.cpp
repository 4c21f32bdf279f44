#include "plaintextfield.h"

#include "foreignselection.h"
#include "htmltext.h"
#include "pastebound.h"
#include "pastenotice.h"

#include <QMimeData>

PlainTextField::PlainTextField(QWidget *parent)
    : BoundedTextField(parent)
{
    ForeignSelection::watchDrops();
}

PlainTextField::Paste PlainTextField::pasted(const QMimeData *source, int room)
{
    Paste paste;
    const PasteBound::Content content = PasteBound::read(source, false);
    paste.large = content.large;
    if (!content.html.isEmpty()) {
        // Only the text is taken from the markup: nothing it names is loaded, and a picture in
        // it leaves no placeholder character behind; read no further than the room.
        paste.text = HtmlText::plainText(content.html, room, &paste.cut);
    } else {
        paste.text = content.text;
    }
    paste.large = PasteBound::bound(paste.text) || paste.large;
    paste.nothing = paste.text.isEmpty() && !content.empty;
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
    return PasteBound::offers(source, false);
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
    else if (paste.nothing)
        tell(PasteNotice::nothingTaken());
    else if (paste.large)
        tell(PasteNotice::beginningOnly());
}
