#pragma once

#include <QLabel>
#include <QStringList>
#include <QPointer>

class QAbstractScrollArea;

// A short notice over the bottom of a text field, telling what a paste could not bring in. It
// leaves at its time or when the field calls hide() at its next edit; the field is used beneath
// it as before. A field too small to hold it (one that grows with its text) has it beside: on
// the field's window, below the field (above it where the window has no room below), leaving
// with the field.
class PasteNotice : public QLabel
{
    Q_OBJECT

public:
    explicit PasteNotice(QAbstractScrollArea *field, bool beside = false);

    void tell(const QString &text);
    // The notice on the field now ("" when none).
    QString shown() const;

    // What the fields tell of a paste beyond what they read, of one that gave nothing, and of a
    // table whose end went in as text.
    static QString beginningOnly();
    static QString nothingTaken();
    // And of pasted pop-ups whose picture files (by their names) could not be copied.
    static QString popupPicturesNotCopied(const QStringList &names, bool diskFull);
    static QString tableAsText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QAbstractScrollArea> m_field;
    bool m_beside;
};
