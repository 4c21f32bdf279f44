/*
 * Edits one fill-in question, with blanks typed as "_" and answers separated by commas, and hands
 * it over through g_tianKongTi. initTianKongTi loads the edited question once per startOpening,
 * and addTianKongTiWanCheng emits only when the number of answers equals the number of blanks.
 */
#include "caddtiankongtidialog.h"
#include "ui_caddtiankongtidialog.h"

#include "exerciseglobals.h"
#include "exercisepagefile.h"

#include <QDebug>
#include <QEvent>

CAddTianKongTiDialog::CAddTianKongTiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddTianKongTiDialog)
{
    ui->setupUi(this);
    ui->label_msg_error->hide();
    ui->label_shangyibu->installEventFilter(this);
    ui->label_wancheng->installEventFilter(this);
}

CAddTianKongTiDialog::~CAddTianKongTiDialog()
{
    delete ui;
}

void CAddTianKongTiDialog::initTianKongTi()
{
    ui->label_msg_error->hide();
    if (g_tiMuMode != QLatin1String("edit") || m_filled)
        return;
    m_filled = true;
    QString text = g_editLianXiTiMu.strTiMu;
    // The stored markup of a blank becomes "_" again, the character the check on finishing counts.
    text.replace(ExercisePageFile::fillBlankHtml(), QStringLiteral("_"));
    // Typed text: shown as it is, never read as markup.
    ui->textEdit_timu->setPlainText(text);
    ui->textEdit_xuanxiang->setPlainText(g_editLianXiTiMu.strDaAn);
}

void CAddTianKongTiDialog::addTianKongTiWanCheng()
{
    const QString content = ui->textEdit_timu->toPlainText();
    const QString answers = ui->textEdit_xuanxiang->toPlainText();
    if (content.isEmpty() || answers.isEmpty()) {
        ui->label_msg_error->show();
        return;
    }
    const int blanks = content.count(QLatin1Char('_'));
    qDebug() << "iCount:" << blanks;
    // "a_b_c" has 2 blanks and "x,y" splits into 2 answers, so they match; "__" counts as two
    // blanks. Empty parts count too, so "x," is also 2. A split gives at least one part, which
    // means a question without a blank is refused.
    if (answers.split(QLatin1Char(',')).size() != blanks) {
        ui->label_msg_error->show();
        return;
    }
    g_tianKongTi.strTiMu = content;
    g_tianKongTi.strDaAn = answers;
    // Receivers read the global, so both fields are set before this.
    emit addTianKongTiToLianXi();
    ui->textEdit_timu->clear();
    ui->textEdit_xuanxiang->clear();
    ui->textEdit_timu->setPlaceholderText(tr("请输入题目内容"));
    ui->textEdit_xuanxiang->setPlaceholderText(tr("请按顺序填写题目内容下划线中的答案，答案之间用“,”隔开"));
}

bool CAddTianKongTiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_shangyibu)
            emit addTianKongTiShang();
        else if (watched == ui->label_wancheng)
            addTianKongTiWanCheng();
    }
    return QDialog::eventFilter(watched, event);
}
