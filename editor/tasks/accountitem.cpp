/*
 * A row widget that reports clicks by signal and changes nothing itself. setAccountInfo() gives it
 * an index and a name; a click on the row sends the name, a click on the button sends the index.
 */
#include "accountitem.h"

#include "tasksresources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

AccountItem::AccountItem(QWidget *parent) : QWidget(parent)
{
    initTasksResources();
    m_nameLabel = new QLabel(this);
    // A name holding markup is shown as typed.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_removeButton = new QToolButton(this);
    m_removeButton->setIcon(QIcon(QStringLiteral(":/yindaoye/resource/image/yindaoye/delete_taskStage.png")));
    m_nameLabel->setStyleSheet(QStringLiteral("border:none;"));
    m_removeButton->setStyleSheet(QStringLiteral("border:none;"));
    connect(m_removeButton, &QToolButton::clicked, this, &AccountItem::onRemoveAccount);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_nameLabel);
    layout->addStretch();
    layout->addWidget(m_removeButton);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
}

void AccountItem::setAccountInfo(int index, const QString &name)
{
    m_iIndex = index;
    m_nameLabel->setText(name);
}

int AccountItem::getIndex() const
{
    return m_iIndex;
}

QString AccountItem::name() const
{
    return m_nameLabel->text();
}

void AccountItem::onRemoveAccount()
{
    // Sends the index set last, so the owner must call setAccountInfo() again when positions
    // shift.
    emit signalRemoveAccount(m_iIndex);
}

void AccountItem::mousePressEvent(QMouseEvent *event)
{
    // A press on the button is taken by the button and does not reach here, so removing does not
    // also choose the row.
    if (event->button() == Qt::LeftButton)
        m_bPressed = true;
}

void AccountItem::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (m_bPressed) {
        emit signalShowAccountInfo(m_nameLabel->text());
        m_bPressed = false;
    }
}
