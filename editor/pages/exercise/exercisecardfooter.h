#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QSpacerItem;

// The classification line at the foot of an exercise card: captions and values in one row.
// The captions are painted in the space the row keeps for them, so that a card costs four
// widgets fewer (a page of hundreds of cards spent most of its opening polishing widgets);
// the values are labels of their own, named as the card's callers find them.
class ExerciseCardFooter : public QFrame
{
public:
    explicit ExerciseCardFooter(QWidget *parent = nullptr);

    // One caption of the given width followed by a label named valueName showing value.
    QLabel *addPart(const QString &caption, int captionWidth, const QString &valueName, const QString &value);
    QString caption(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Part
    {
        QString caption;
        QSpacerItem *space = nullptr;
    };
    QHBoxLayout *m_layout = nullptr;
    QList<Part> m_parts;
};
