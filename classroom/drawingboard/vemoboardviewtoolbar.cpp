/*
 * Lays out a row of buttons and turns their clicks into signals, leaving the action to whoever
 * connects. Pen and eraser exclude each other, and m_lastClicked tells a click that selects a tool
 * from one that repeats it. The setters bring this state in line with a tool chosen elsewhere.
 */
#include "vemoboardviewtoolbar.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

namespace {

QToolButton *toolButton(QWidget *parent, const QString &objectName, const QString &text, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setMinimumSize(60, 40);
    button->setCheckable(checkable);
    button->setText(text);
    return button;
}

} // namespace

VEMOBoardViewToolBar::VEMOBoardViewToolBar(QWidget *parent)
    : QWidget(parent), m_pen(toolButton(this, QStringLiteral("toolButton_pen"), tr("画笔"), true)),
      m_eraser(toolButton(this, QStringLiteral("toolButton_eraser"), tr("橡皮擦"), true)),
      m_undo(toolButton(this, QStringLiteral("toolButton_undo"), tr("撤销"), false)),
      m_redo(toolButton(this, QStringLiteral("toolButton_redo"), tr("还原"), false)),
      m_save(toolButton(this, QStringLiteral("toolButton_save"), tr("保存"), false)),
      m_close(toolButton(this, QStringLiteral("toolButton_close"), tr("关闭"), false))
{
    setObjectName(QStringLiteral("VEMOBoardViewToolBar"));
    setWindowTitle(tr("Form"));
    resize(408, 58);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    int column = 0;
    // The order of this list is the order from left to right.
    for (QToolButton *button : {m_pen, m_eraser, m_undo, m_redo, m_save, m_close})
        grid->addWidget(button, 0, column++);

    auto *group = new QButtonGroup(this);
    // Checking one button unchecks the other, and clicking the checked one leaves it checked.
    group->setExclusive(true);
    group->addButton(m_pen);
    group->addButton(m_eraser);
    // This leaves m_lastClicked null, so a pen click counts as selecting until setPenButtonChecked
    // has run.
    m_pen->setChecked(true);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 255));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(9);
    setGraphicsEffect(shadow);

    connect(m_pen, &QToolButton::clicked, this, &VEMOBoardViewToolBar::onPenButtonClicked);
    connect(m_eraser, &QToolButton::clicked, this, &VEMOBoardViewToolBar::onEraserButtonClicked);
    connect(m_undo, &QToolButton::clicked, this, &VEMOBoardViewToolBar::undoButtonClicked);
    connect(m_redo, &QToolButton::clicked, this, &VEMOBoardViewToolBar::redoButtonClicked);
    connect(m_save, &QToolButton::clicked, this, &VEMOBoardViewToolBar::saveButtonClicked);
    connect(m_close, &QToolButton::clicked, this, &VEMOBoardViewToolBar::closeButtonClicked);
}

void VEMOBoardViewToolBar::setUndoButtonEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
}

void VEMOBoardViewToolBar::setRedoButtonEnabled(bool enabled)
{
    m_redo->setEnabled(enabled);
}

void VEMOBoardViewToolBar::setPenButtonChecked()
{
    m_pen->setChecked(true);
    // setChecked() does not emit clicked, so the memory is updated by hand; the next pen click
    // then asks for the settings.
    m_lastClicked = m_pen;
}

void VEMOBoardViewToolBar::setEraserButtonChecked()
{
    m_eraser->setChecked(true);
    m_lastClicked = m_eraser;
}

void VEMOBoardViewToolBar::onPenButtonClicked()
{
    // The button is already checked when clicked arrives, so its checked state cannot tell the two
    // cases apart. With the pen selected, clicking pen, eraser, pen emits
    // penButtonClickedOnChecked, eraserButtonClicked, penButtonClicked.
    if (m_lastClicked == m_pen) {
        emit penButtonClickedOnChecked();
    } else {
        emit penButtonClicked();
        m_lastClicked = m_pen;
    }
}

void VEMOBoardViewToolBar::onEraserButtonClicked()
{
    if (m_lastClicked == m_eraser) {
        emit eraserButtonClickedOnChecked();
    } else {
        emit eraserButtonClicked();
        m_lastClicked = m_eraser;
    }
}

void VEMOBoardViewToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Without an outline the white fill covers the whole rectangle evenly.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
}
