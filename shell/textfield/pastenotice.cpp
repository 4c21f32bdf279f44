#include "pastenotice.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QTimer>

namespace {

// How long a notice stays on the field.
constexpr int kNoticeMs = 5000;
// The notice's padding and border on each side, and some room to spare.
constexpr int kBesidePadding = 12;

} // namespace

PasteNotice::PasteNotice(QAbstractScrollArea *field, bool beside)
    : QLabel(beside ? field->window() : field)
    , m_field(field)
    , m_beside(beside && field->window() != field)
{
    setObjectName(QStringLiteral("label_pasteNotice"));
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("#label_pasteNotice{background-color:rgba(40,40,40,230);color:#ffffff;"
                                 "border-radius:4px;padding:4px 8px;font-size:13px;}"));
    hide();
    field->installEventFilter(this);
}

void PasteNotice::tell(const QString &text)
{
    // Shown once the edit is whole: a drop ends its edit after the text went in, and the field
    // takes the notice away at an edit.
    QTimer::singleShot(0, this, [this, text] {
        setText(text);
        place();
        show();
        raise();
        QTimer::singleShot(kNoticeMs, this, [this, text] {
            if (this->text() == text)
                hide();
        });
    });
}

QString PasteNotice::shown() const
{
    return isHidden() ? QString() : text();
}

QString PasteNotice::beginningOnly()
{
    return tr("The copied content is too large: only its beginning was pasted.");
}

QString PasteNotice::nothingTaken()
{
    return tr("Nothing of the copied content could be pasted.");
}

QString PasteNotice::popupPicturesNotCopied(const QStringList &names, bool diskFull)
{
    const QString list = names.join(QStringLiteral("、"));
    if (diskFull)
        return tr("The disk is full: pictures of the pasted pop-ups were not copied (%1). Make room on the disk, "
                  "then add them again in those pop-ups.")
            .arg(list);
    return tr("Pictures of the pasted pop-ups could not be copied (%1). Add them again in those pop-ups.").arg(list);
}

QString PasteNotice::tableAsText()
{
    return tr("The copied table is too large: only its first part stays a table, the rest was pasted as text. "
              "Copy a large table in several parts.");
}

bool PasteNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        place();
    // Beside the field, it is not hidden with it.
    if (watched == m_field && event->type() == QEvent::Hide && m_beside)
        hide();
    return QLabel::eventFilter(watched, event);
}

void PasteNotice::place()
{
    if (!m_field)
        return;
    if (m_beside) {
        // As wide as its text, within the window, from the field's left end.
        QWidget *window = parentWidget();
        const QRect field(m_field->mapTo(window, QPoint()), m_field->size());
        ensurePolished();
        const int room = qMax(40, window->width() - 8);
        setFixedWidth(qMin(room, fontMetrics().horizontalAdvance(text()) + 2 * kBesidePadding));
        adjustSize();
        int y = field.bottom() + 4;
        if (y + height() > window->height())
            y = field.top() - height() - 4;
        move(qBound(4, field.left(), qMax(4, window->width() - width() - 4)), qMax(0, y));
        return;
    }
    // Over the bottom of the text, beside the scroll bar.
    const QRect area = m_field->viewport()->geometry();
    setFixedWidth(qMax(40, area.width() - 8));
    adjustSize();
    move(area.left() + 4, qMax(area.top(), area.bottom() - height() - 3));
}
