/*
 * Finds a lesson text or lesson material by its title and leaves the row found in
 * g_importDataInfo. While the title is typed, each change queries matching names and gives the
 * field a new completer; a press on label_queren runs importRow, which queries the rows
 * themselves. The radio buttons choose between the two kinds, and gradeFilter narrows both
 * queries. The dialog is accepted only after g_importDataInfo has been set.
 */
#include "cimportdatadialog.h"
#include "ui_cimportdatadialog.h"

#include "cdatainterface.h"
#include "completerclicks.h"
#include "coursesglobals.h"
#include "editorglobals.h"
#include "mediaresources.h"
#include "popuplook.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QDebug>
#include <QEvent>

CImportDataDialog::CImportDataDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CImportDataDialog)
{
    initMediaResources();
    ui->setupUi(this);
    ui->label_popup_close->installEventFilter(this);
    ui->label_queren->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);

    // This entry takes index 0, so grades and terms count from 1; gradeFilter relies on that.
    ui->comboBox_nianji->addItem(tr("全部"));
    for (const struIdName &grade : qAsConst(g_nianJiList))
        ui->comboBox_nianji->addItem(grade.name);
    ui->comboBox_xueqi->addItem(tr("全部"));
    for (const struIdName &term : qAsConst(g_xueQiList))
        ui->comboBox_xueqi->addItem(term.name);

    ui->radioButton_kewen->setChecked(true);
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->addButton(ui->radioButton_ziliao);
    m_kindGroup->addButton(ui->radioButton_kewen);
    ui->label_error->hide();
    ui->label_no_data->hide();
    connect(ui->lineEdit_biaoti, &QLineEdit::textChanged, this, &CImportDataDialog::lineEditTextChanged);
}

CImportDataDialog::~CImportDataDialog()
{
    delete ui;
}

// Clearing a field that held text emits textChanged, which runs the name query once with an empty
// title. The grade, term and kind chosen before are kept.
void CImportDataDialog::InitDialog()
{
    ui->lineEdit_biaoti->clear();
}

// Joins the two list positions: grade 3 with term 2 gives "32", grade 3 with all terms "30".
// Without a grade the filter is empty, whatever the term.
QString CImportDataDialog::gradeFilter() const
{
    const int grade = ui->comboBox_nianji->currentIndex();
    if (grade <= 0)
        return QString();
    return QString::number(grade) + QString::number(qMax(0, ui->comboBox_xueqi->currentIndex()));
}

void CImportDataDialog::lineEditTextChanged(QString textChanged)
{
    Q_UNUSED(textChanged);
    const bool lessonText = ui->radioButton_kewen->isChecked();
    struSqlParam param;
    param.iParam1 = lessonText ? 2 : 1;
    param.strParam2 = ui->lineEdit_biaoti->text().trimmed();
    param.strParam3 = gradeFilter();
    // Stays empty when there is no reply, and the completer is replaced all the same, so names
    // from an earlier title don't linger.
    QStringList names;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYIMPORTDATA, param);
    if (!reply.isEmpty()) {
        const int kind = lessonText ? 2 : 1;
        CDataInterface::QueryImportDataList(reply, kind, names);
    }
    // Owned by the dialog, not the line edit: setCompleter deletes at once an old completer that
    // the line edit owns.
    auto *completer = new QCompleter(names, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    CompleterClicks::passThrough(completer);
    ui->lineEdit_biaoti->setCompleter(completer);
    // A chosen suggestion changes the text from inside the old completer's own signal: it
    // goes once that has returned.
    if (m_completer)
        m_completer->deleteLater();
    m_completer = completer;
}

void CImportDataDialog::importRow()
{
    // A title of spaces alone counts as empty.
    const QString title = ui->lineEdit_biaoti->text().trimmed();
    if (title.isEmpty()) {
        ui->label_error->show();
        return;
    }
    ui->label_error->hide();
    ui->label_no_data->hide();
    struSqlParam param;
    // Here the filter goes in strParam1; the name query takes it in strParam3.
    param.strParam1 = gradeFilter();
    param.strParam2 = title;
    QList<struKeWenZiLiao> rows;
    if (ui->radioButton_kewen->isChecked()) {
        const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENTXT, param);
        if (!reply.isEmpty())
            CDataInterface::QueryKeWenTxtList(reply, rows);
    } else {
        const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENZILIAO, param);
        if (!reply.isEmpty())
            CDataInterface::QueryKeWenZiLiaoList(reply, rows);
    }
    // Covers both an empty reply and a reply without rows; the dialog stays open for another try.
    if (rows.isEmpty()) {
        ui->label_no_data->show();
        return;
    }
    // Only the first row is taken if several match.
    g_importDataInfo = rows.first();
    accept();
}

bool CImportDataDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_queren)
            importRow();
        else if (watched == ui->label_popup_close)
            reject();
    }
    return false;
}
