/*
 * Shows the radicals of one stroke count as exclusive radio buttons and hands the chosen one to
 * the opener through a global string. A press on a tab sets m_iBiHuaShu, restyles the tabs and
 * rebuilds the buttons from the dictionary. Confirming writes g_strChooseBuShou and then emits one
 * of two signals, picked by g_strChooseBuShouMode, so the opener sets both globals before running
 * the dialog and reads the result in its slot.
 */
#include "cshengzichoosebushoudialog.h"
#include "ui_cshengzichoosebushoudialog.h"

#include "controlrole.h"
#include "flowlayout.h"
#include "newchardictionary.h"
#include "popuplook.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QRadioButton>

QString g_strChooseBuShou;
QString g_strChooseBuShouMode;

namespace {

const QString kCurrentTab = QStringLiteral("border:1px solid #38adff;color:#38adff;");
const QString kOtherTab = QStringLiteral("border:1px solid #dcdcdc;color:#777777;");

} // namespace

CShengZiChooseBuShouDialog::CShengZiChooseBuShouDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CShengZiChooseBuShouDialog)
{
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    m_font = QFont(QStringLiteral("微软雅黑"));
    m_font.setPointSize(14);
    m_flowLayout = new FlowLayout(ui->scrollAreaWidgetContents, 15, 20, 37);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    ControlRole::set(ui->label_popup_close, QStringLiteral("close"));
    ui->label_popup_close->installEventFilter(this);
    for (int n = 1; n <= 12; ++n) {
        // A form without one of the twelve labels simply lacks that tab; the number stored with
        // the role is what a press and styleTabs read back.
        if (QWidget *tab = findChild<QWidget *>(QStringLiteral("label_%1").arg(n))) {
            ControlRole::set(tab, QStringLiteral("strokes"), n);
            tab->installEventFilter(this);
        }
    }
    ui->label_1->setStyleSheet(kCurrentTab);
    loadBuShouInfo();
}

CShengZiChooseBuShouDialog::~CShengZiChooseBuShouDialog()
{
    delete ui;
}

void CShengZiChooseBuShouDialog::loadBuShouInfo()
{
    qDebug() << "iCount:" << m_flowLayout->count() << m_iBiHuaShu;
    for (QAbstractButton *button : m_buttonGroup->buttons())
        m_buttonGroup->removeButton(button);
    while (QLayoutItem *item = m_flowLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Deleting the layout item leaves its widget alive, and deleteLater waits for the
            // event loop, so the old button is hidden at once to keep it from showing among the
            // new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const struBuShouInfo &row : NewCharDictionary::radicals(m_iBiHuaShu)) {
        auto *button = new QRadioButton(ui->scrollAreaWidgetContents);
        button->setObjectName(QStringLiteral("radioButton_%1").arg(row.id));
        button->setText(row.bushou);
        button->setFont(m_font);
        button->setStyleSheet(QStringLiteral("color:#777777;"));
        m_flowLayout->addWidget(button);
        m_buttonGroup->addButton(button);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
}

void CShengZiChooseBuShouDialog::styleTabs(int current)
{
    for (QWidget *tab : findChildren<QWidget *>()) {
        if (ControlRole::is(tab, "strokes"))
            tab->setStyleSheet(ControlRole::rowNumber(tab) == current ? kCurrentTab : kOtherTab);
    }
}

void CShengZiChooseBuShouDialog::resetToFirstTab()
{
    m_iBiHuaShu = 1;
    styleTabs(1);
    loadBuShouInfo();
}

bool CShengZiChooseBuShouDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (ControlRole::is(watched, "close")) {
        // Closing goes back to the first tab and drops the checked radical, while
        // on_pushButton_quxiao_clicked leaves both for the next opening.
        resetToFirstTab();
        reject();
    } else if (ControlRole::is(watched, "strokes")) {
        const int strokes = ControlRole::rowNumber(watched);
        if (strokes >= 1 && strokes <= 12) {
            m_iBiHuaShu = strokes;
            styleTabs(strokes);
            loadBuShouInfo();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CShengZiChooseBuShouDialog::on_pushButton_queren_clicked()
{
    reject();
    QAbstractButton *checked = m_buttonGroup->checkedButton();
    qDebug() << "bRadioButton:" << (checked ? checked->text() : QString());
    // With nothing checked the global keeps what the opener put there, and the signal is still
    // sent.
    if (checked && !checked->text().isEmpty())
        g_strChooseBuShou = checked->text();
    if (g_strChooseBuShouMode == QLatin1String("edit"))
        emit editChooseBuShouSignal();
    else
        emit chooseBuShouSignal();
    // Comes after the checked text was copied out, because the reload deletes the buttons.
    resetToFirstTab();
}

void CShengZiChooseBuShouDialog::on_pushButton_quxiao_clicked()
{
    reject();
}
