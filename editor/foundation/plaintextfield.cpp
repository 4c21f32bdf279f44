#include "plaintextfield.h"

#include "htmltext.h"

#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace {

// How long a notice stays on the field.
constexpr int kNoticeMs = 5000;

} // namespace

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
        tell(tr("The copied content is too large: only its beginning was pasted."));
}

QString PlainTextField::notice() const
{
    return m_notice && !m_notice->isHidden() ? m_notice->text() : QString();
}

void PlainTextField::tell(const QString &text)
{
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("label_pasteNotice"));
        m_notice->setWordWrap(true);
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_notice->setStyleSheet(QStringLiteral("#label_pasteNotice{background-color:rgba(40,40,40,230);color:#ffffff;"
                                               "border-radius:4px;padding:4px 8px;font-size:13px;}"));
        // Typing on goes on as before; the notice leaves at its time or at the next edit.
        connect(this, &QPlainTextEdit::textChanged, m_notice, &QWidget::hide);
    }
    m_notice->setText(text);
    placeNotice();
    m_notice->show();
    m_notice->raise();
    QTimer::singleShot(kNoticeMs, m_notice, [notice = m_notice, text] {
        if (notice->text() == text)
            notice->hide();
    });
}

void PlainTextField::placeNotice()
{
    if (!m_notice)
        return;
    // Over the bottom of the text, beside the scroll bar.
    const QRect area = viewport()->geometry();
    m_notice->setFixedWidth(qMax(40, area.width() - 8));
    m_notice->adjustSize();
    m_notice->move(area.left() + 4, qMax(area.top(), area.bottom() - m_notice->height() - 3));
}

void PlainTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeNotice();
}
