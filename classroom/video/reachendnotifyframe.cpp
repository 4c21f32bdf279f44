/*
 * Builds the end-of-video panel in code: a centred message above a row of two buttons. Each
 * button's click is passed on as a signal of the frame, which keeps no state of the choice and
 * does not hide itself; that is left to whoever connects to it.
 */
#include "reachendnotifyframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

ReachEndNotifyFrame::ReachEndNotifyFrame(QWidget *parent)
    : QFrame(parent), m_tips(new QLabel(this)), m_replay(new QToolButton(this)), m_exercise(new QToolButton(this))
{
    setObjectName(QStringLiteral("ReachEndNotifyFrame"));
    setWindowTitle(tr("Frame"));
    resize(479, 146);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_tips->setObjectName(QStringLiteral("label_tips"));
    m_tips->setAlignment(Qt::AlignCenter);
    m_tips->setText(tr("视频播放结束,是否立刻进入随堂练习?"));
    column->addWidget(m_tips);
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout"));
    rowLayout->setSpacing(18);
    // Both buttons were made as children of the frame; they move into the row widget, whose layout
    // places them.
    m_replay->setParent(row);
    m_exercise->setParent(row);
    m_replay->setObjectName(QStringLiteral("toolButton_kechenghuifang"));
    m_exercise->setObjectName(QStringLiteral("toolButton_suitanglianxi"));
    m_replay->setText(tr("课程回放"));
    m_exercise->setText(tr("进入随堂练习"));
    for (QToolButton *button : {m_replay, m_exercise}) {
        button->setMinimumSize(160, 46);
        button->setCursor(Qt::PointingHandCursor);
    }
    // This spacer and its twin after the buttons expand equally, which keeps the pair centred at
    // any width.
    rowLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rowLayout->addWidget(m_replay);
    rowLayout->addWidget(m_exercise);
    rowLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(row);
    // A selector with a leading dot matches that exact class only, so a label or button of a
    // derived class would not get these colours.
    setStyleSheet(QStringLiteral(
        "*{font-family:Microsoft YaHei;}.QLabel{color:#ffffff; font-size:22px;}"
        ".QToolButton{background:#298df8; color:#ffffff; border-radius:3px; font-size: 18px; font-weight:bold;}"
        ".QToolButton::hover{background:#3a9ef9;;}"));
    // Signal to signal: the checked flag of clicked() is dropped, as the frame's signal takes no
    // argument.
    connect(m_replay, &QToolButton::clicked, this, &ReachEndNotifyFrame::keChengHuiFangButtonClicked);
    connect(m_exercise, &QToolButton::clicked, this, &ReachEndNotifyFrame::suiTangLianXiButtonClicked);
}
