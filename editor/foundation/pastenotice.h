#pragma once

#include <QLabel>
#include <QStringList>

class QAbstractScrollArea;

// A short notice over the bottom of a text field, telling what a paste could not bring in. It
// leaves at its time or when the field calls hide() at its next edit; the field is used beneath
// it as before.
class PasteNotice : public QLabel
{
    Q_OBJECT

public:
    explicit PasteNotice(QAbstractScrollArea *field);

    void tell(const QString &text);
    // The notice on the field now ("" when none).
    QString shown() const;

    // What the fields tell of a paste beyond what they read, and of one that gave nothing.
    static QString beginningOnly();
    static QString nothingTaken();
    // And of pasted pop-ups whose picture files (by their names) could not be copied.
    static QString popupPicturesNotCopied(const QStringList &names, bool diskFull);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QAbstractScrollArea *m_field;
};
