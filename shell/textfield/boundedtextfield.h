#pragma once

#include "pastebound.h"
#include "pastenotice.h"

#include <QInputMethodEvent>
#include <QPointer>
#include <QString>

// What a text field of the program (Field: QTextEdit or QPlainTextEdit) does with what comes in
// past its paste: an input method's commit, which goes in as typed text, is held to the bound of
// pastes (PasteBound), and whatever a field's paste or commit could not bring is told in the
// field's notice (PasteNotice).
template<class Field>
class BoundedTextField : public Field
{
public:
    using Field::Field;

    // The notice on the field now ("" when none).
    QString notice() const { return m_notice ? m_notice->shown() : QString(); }
    // Shows the notice beside the field, on its window, for a field that grows with its text;
    // set before the first notice.
    void setNoticeBeside(bool beside) { m_noticeBeside = beside; }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        bool cut = false;
        QInputMethodEvent bounded = PasteBound::commitOf(*event, &cut);
        Field::inputMethodEvent(cut ? &bounded : event);
        if (cut)
            tell(PasteNotice::beginningOnly());
    }

    // Tells text in the field's notice, made at the first word; typing goes on as before, and the
    // notice leaves at its time or at the next edit.
    void tell(const QString &text)
    {
        if (!m_notice) {
            m_notice = new PasteNotice(this, m_noticeBeside);
            QObject::connect(this, &Field::textChanged, m_notice.data(), &QWidget::hide);
        }
        m_notice->tell(text);
    }

private:
    bool m_noticeBeside = false;
    QPointer<PasteNotice> m_notice;
};
