/*
 * Sets up the dialog's stacked pages, starting with the course list page, and limits how often
 * showing it counts as a refresh.
 */
#include "cdzswebpagedialog.h"

#include <QDateTime>
#include <QDebug>
#include <QStackedLayout>
#include <QWidget>

CDzsWebPageDialog::CDzsWebPageDialog(QWidget *parent) : QDialog(parent)
{
    m_stackedLayout = new QStackedLayout(this);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    auto *listPage = new QWidget(this);
    listPage->setObjectName(QStringLiteral("courseListPage"));
    m_stackedLayout->addWidget(listPage);
}

void CDzsWebPageDialog::showDianZiShuLayoutSlot()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A clock set back gives a negative gap, which turns huge as unsigned and so refreshes.
    const quint64 difference = quint64(now - m_lastShowTime);
    if (difference > 5)
        ++m_refreshCount;
    else
        qDebug() << "showDianZiShuLayoutSlot no search::::" << difference;
    // Skipped calls move the time too: calls at seconds 100, 104 and 108 refresh only once.
    m_lastShowTime = now;
}
