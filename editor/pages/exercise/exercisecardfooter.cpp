#include "exercisecardfooter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>

ExerciseCardFooter::ExerciseCardFooter(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(1, 1, 1, 1);
}

QLabel *ExerciseCardFooter::addPart(const QString &caption, int captionWidth, const QString &valueName,
                                    const QString &value)
{
    // The caption's place: as wide and as high as the caption label it stands for.
    auto *space = new QSpacerItem(captionWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_layout->addSpacerItem(space);
    m_parts.append({caption, space});
    auto *label = new QLabel(this);
    label->setObjectName(valueName);
    label->setTextFormat(Qt::PlainText);
    label->setText(value);
    m_layout->addWidget(label);
    return label;
}

QString ExerciseCardFooter::caption(int index) const
{
    return m_parts.value(index).caption;
}

void ExerciseCardFooter::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    for (const Part &part : qAsConst(m_parts)) {
        // Drawn as a label would: from the left, centred in height, cut at the caption's width.
        painter.drawText(part.space->geometry(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part.caption);
    }
}
