/*
 * Edits a question made of a caption and a growing list of rows, each with a sentence containing
 * blanks and its answers. The rows live only in the content layout, ahead of a spacer that must
 * stay last, and no separate list mirrors them. initXuanZeTianKong loads an edited question or
 * makes sure one empty row exists. The finish checks the input, copies it into g_xuanZeTianKong,
 * emits a signal without arguments and then clears the fields. Labels serve as buttons through
 * eventFilter, and control roles tell apart the parts of a row.
 */
#include "caddxuanzetiankongdialog.h"
#include "controlrole.h"
#include "ui_caddxuanzetiankongdialog.h"

#include "exerciseglobals.h"
#include "pagelayouttools.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

const char *const kScrollBarH =
    "QScrollBar{background:transparent; height:12px;}QScrollBar::handle{background:lightgray; border:2px solid "
    "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:"
    "transparent;}QScrollBar::add-line{background:transparent;}";
const char *const kScrollBarV =
    "QScrollBar{background:transparent; width: 12px;}QScrollBar::handle{background:lightgray; border:2px solid "
    "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:"
    "transparent;}QScrollBar::add-line{background:transparent;}";
const char *const kFieldStyle = "border:1px solid #bcbcbc;border-radius:4px;";
const char *const kLabelStyle = "background-color:#f5f5f5;";

} // namespace

CAddXuanZeTianKongDialog::CAddXuanZeTianKongDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddXuanZeTianKongDialog)
    , m_font(QStringLiteral("微软雅黑"), 10)
{
    ui->setupUi(this);
    ui->lineEdit->setTextMargins(10, 5, 5, 5);
    ui->label_error_msg->hide();
    ui->scrollArea->horizontalScrollBar()->setStyleSheet(QLatin1String(kScrollBarH));
    ui->scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollBarV));
    for (QWidget *w : {static_cast<QWidget *>(ui->label_shangyibu), static_cast<QWidget *>(ui->label_wancheng),
                       static_cast<QWidget *>(ui->label_add_xuanxiang)})
        w->installEventFilter(this);
}

CAddXuanZeTianKongDialog::~CAddXuanZeTianKongDialog()
{
    delete ui;
}

// Counts layout items less the spacer: three items mean two rows, and the spacer alone means none.
int CAddXuanZeTianKongDialog::rowCount() const
{
    return ui->verticalLayout_content->count() - 1;   // the spacer stays last
}

// Gives null for an index past the end and for the spacer, which is an item without a widget.
QWidget *CAddXuanZeTianKongDialog::rowAt(int index) const
{
    QLayoutItem *item = ui->verticalLayout_content->itemAt(index);
    return item ? item->widget() : nullptr;
}

void CAddXuanZeTianKongDialog::initXuanZeTianKong()
{
    ui->label_error_msg->hide();
    // m_filled keeps the stored question from being loaded again when the user goes back a step
    // and returns, which would overwrite the changes made so far.
    if (g_tiMuMode == QLatin1String("edit") && !m_filled) {
        m_filled = true;
        // Rows left from an earlier entry go first: the edited question brings its own.
        clearXuanZeTianKong();
        ui->lineEdit->setText(g_editLianXiTiMu.strTiMu);
        const QStringList &sentences = g_editLianXiTiMu.xuanTianNeiRongList;
        // value(i) gives an empty string where there are fewer answers than sentences, so such a
        // row opens with an empty answer field.
        for (int i = 0; i < sentences.size(); ++i)
            addWenTi(sentences.at(i), g_editLianXiTiMu.xuanTianDaAnList.value(i));
        if (sentences.isEmpty())
            addWenTi(QString(), QString());
        return;
    }
    // Fewer than two items means only the spacer is left. Rows already typed are kept.
    if (ui->verticalLayout_content->count() < 2)
        addWenTi(QString(), QString());
}

void CAddXuanZeTianKongDialog::addWenTi(const QString &strWenTi, const QString &strDaAn)
{
    const int c = ui->verticalLayout_content->count();
    // The running counter keeps names unique after deletions, when the item count alone could
    // repeat. With two rows present and the counter reaching 4, the suffix is "_4_3".
    const QString suffix = QStringLiteral("_%1_%2").arg(++m_rowCounter).arg(c);
    auto *row = new QWidget(ui->scrollAreaWidgetContents_2);
    row->setObjectName(QStringLiteral("widget") + suffix);
    // The row has no layout of its own, so the children sit at fixed positions and the height must
    // cover them: the answer field ends at 60 + 44 = 104.
    row->setMinimumHeight(115);
    // The selector names this one widget, so the border does not spread to the labels and fields
    // inside it. It must match the object name set above.
    row->setStyleSheet(QStringLiteral("#widget%1{background-color:#F5F5F5;border: 1px solid #bcbcbc;border-radius:4px;}")
                           .arg(suffix));

    const auto label = [&](const QString &name, const QString &text, int y) {
        auto *l = new QLabel(row);
        l->setObjectName(name + suffix);
        l->setGeometry(7, y, 61, 44);
        l->setText(text);
        l->setFont(m_font);
        l->setStyleSheet(QLatin1String(kLabelStyle));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto field = [&](const QString &name, const char *action, const QString &placeholder, int y) {
        auto *e = PageLayoutTools::wholeText(new QLineEdit(row));
        e->setObjectName(name + suffix);
        // The finish finds the fields by this role, not by their names, which differ from row to
        // row.
        ControlRole::set(e, QLatin1String(action), suffix);
        e->setGeometry(70, y, 310, 44);
        e->setMinimumHeight(44);
        e->setFont(m_font);
        e->setTextMargins(10, 5, 5, 5);
        e->setStyleSheet(QLatin1String(kFieldStyle));
        e->setPlaceholderText(placeholder);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        return e;
    };
    label(QStringLiteral("label_wenti"), tr("问题："), 10);
    QLineEdit *question = field(QStringLiteral("lineEdit_wenti"), "question", tr("在需要输入答案的地方用“（）”括起来"), 10);
    label(QStringLiteral("label_daan"), tr("答案："), 60);
    QLineEdit *answer = field(QStringLiteral("lineEdit_daan"), "answer", tr("请输入“（）”中对应的答案，答案之间用“,”隔开"), 60);
    if (!strWenTi.isEmpty())
        question->setText(strWenTi);
    // A stored answer stays as typed: "/" joins words of one blank, "," separates blanks.
    if (!strDaAn.isEmpty())
        answer->setText(strDaAn);
    // The first row gets no delete label, so the user cannot remove the last remaining row. With
    // only the spacer present c is 1 and the label is left out; for the second row c is 2.
    if (c - 1 > 0) {
        auto *remove = new QLabel(row);
        remove->setObjectName(QStringLiteral("label_delete") + suffix);
        ControlRole::set(remove, QStringLiteral("delete"), suffix);
        remove->setGeometry(389, 84, 14, 16);
        remove->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}\n"
                                             "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}"));
        remove->setCursor(Qt::PointingHandCursor);
        remove->installEventFilter(this);
    }
    // Position c - 1 is the spacer's own, so the new row pushes it down and it stays last, as
    // rowCount requires.
    ui->verticalLayout_content->insertWidget(c - 1, row);
}

// Leaving the layout at once lowers rowCount, which the loop in clearXuanZeTianKong needs to end.
// The deletion itself is deferred because the call can come from a press on the row's own delete
// label, which must outlive that event.
void CAddXuanZeTianKongDialog::removeRow(QWidget *row)
{
    ui->verticalLayout_content->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void CAddXuanZeTianKongDialog::clearXuanZeTianKong()
{
    ui->lineEdit->clear();
    while (rowCount() > 0)
        removeRow(rowAt(0));
}

void CAddXuanZeTianKongDialog::addXuanZeTianKongWanCheng()
{
    ui->label_error_msg->hide();
    const QString caption = ui->lineEdit->text().trimmed();
    if (caption.isEmpty()) {
        ui->label_error_msg->show();
        return;
    }
    QStringList questions;
    QStringList answers;
    // Rows are gathered in local lists first, so a failing row leaves g_xuanZeTianKong untouched
    // and the typed text in place for correction.
    for (int i = 0; i < rowCount(); ++i) {
        QWidget *row = rowAt(i);
        QString question;
        QString answer;
        for (QLineEdit *edit : row->findChildren<QLineEdit *>()) {
            if (ControlRole::is(edit, "question"))
                question = edit->text();
            else if (ControlRole::is(edit, "answer"))
                answer = edit->text();
        }
        if (question.isEmpty() || answer.isEmpty()) {
            ui->label_error_msg->show();
            return;
        }
        // Blanks are counted by the full-width opening bracket and answers by the plain comma.
        // "我（）去（）" with "a/b,c" has two of each and passes. A sentence without a blank fails,
        // since a non-empty answer splits into at least one part.
        const int blanks = question.count(QStringLiteral("（"));
        qDebug() << "iWenTiCount:" << blanks << answer.split(QLatin1Char(',')).size();
        if (answer.split(QLatin1Char(',')).size() != blanks) {
            ui->label_error_msg->show();
            return;
        }
        questions << question;
        answers << answer;
    }
    g_xuanZeTianKong.strTiMu = caption;
    g_xuanZeTianKong.xuanTianNeiRongList = questions;
    g_xuanZeTianKong.xuanTianDaAnList = answers;
    // The signal carries no data, so the global has to be filled before it is sent.
    emit addXuanZeTianKongToLianXi();
    clearXuanZeTianKong();
}

bool CAddXuanZeTianKongDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (watched == ui->label_shangyibu) {
        emit addXuanZeTianKongShang();
    } else if (watched == ui->label_wancheng) {
        addXuanZeTianKongWanCheng();
    } else if (watched == ui->label_add_xuanxiang) {
        addWenTi(QString(), QString());
    } else if (ControlRole::is(watched, "delete")) {
        // The delete label's parent is its row. The label is still alive for the base class call
        // below, because removeRow only schedules the deletion.
        if (QWidget *row = qobject_cast<QWidget *>(watched->parent()))
            removeRow(row);
    }
    return QDialog::eventFilter(watched, event);
}
