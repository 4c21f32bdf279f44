/*
 * Runs the choice question step: option rows are built at run time, each with a text field and a
 * mark for correct answers, and a finished question is handed over through g_xuanZeTi.
 * initXuanZeTi must come first on each entry, because it sets the type that addXuanXiang reads
 * when it picks a radio button or a check box. The flow layout is the only list of rows, so an
 * option's number is its place there plus one. Clicks on labels arrive through eventFilter, which
 * adds or removes rows, goes back or completes the step. Completion checks the input, fills
 * g_xuanZeTi, emits the signal and then empties the form.
 */
#include "caddxuanzetidialog.h"
#include "controlrole.h"
#include "ui_caddxuanzetidialog.h"

#include "exerciseglobals.h"
#include "exercisepagefile.h"
#include "flowlayout.h"
#include "pagelayouttools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

// The field has no right border and the mark no left one, each rounded only on its outer side, so
// the two look like one box.
const char *const kOptionStyle =
    "border-left-width:1px;border-top-width:1px;border-bottom-width:1px;border-style:solid;border-color:#bcbcbc;"
    "border-top-left-radius:4px;border-bottom-left-radius:4px;";
const char *const kMarkStyle =
    "border-right-width:1px;border-top-width:1px;border-bottom-width:1px;border-style:solid;border-color:#bcbcbc;"
    "border-top-right-radius:4px;border-bottom-right-radius:4px;color:#646464;";
const char *const kDeleteStyle = "QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}\n"
                                 "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}";


} // namespace

CAddXuanZeTiDialog::CAddXuanZeTiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddXuanZeTiDialog)
    , m_font(QStringLiteral("微软雅黑"), 10)
    , m_buttonGroup(new QButtonGroup())
    , m_hideTimer(new QTimer(this))
{
    ui->setupUi(this);
    ui->lineEdit->setTextMargins(10, 5, 5, 5);
    // Room for the button's text in the font on screen, which the form's 80 did not leave.
    QLabel *place = ui->label_daan_position;
    place->setMinimumWidth(qMax(place->minimumWidth(), place->fontMetrics().horizontalAdvance(place->text()) + 16));
    ui->label_error_msg->hide();
    m_flowLayout = new FlowLayout(ui->widget_timuxuanxiang, 0, 10, 10);
    // Only radio buttons are ever put into this group; check boxes stay out of it, so several of
    // them can be checked together.
    m_buttonGroup->setExclusive(true);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, ui->label_error_msg, &QWidget::hide);
    // A QLabel has no clicked signal, so the labels that act as buttons are watched through the
    // event filter.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_shangyibu), static_cast<QWidget *>(ui->label_wancheng),
                       static_cast<QWidget *>(ui->label_add_xuanxiang), static_cast<QWidget *>(ui->label_daan_position)})
        w->installEventFilter(this);
}

CAddXuanZeTiDialog::~CAddXuanZeTiDialog()
{
    // The group was created without a parent, so no QObject parent deletes it; the timer has one
    // and needs no line here.
    delete m_buttonGroup;
    delete ui;
}

int CAddXuanZeTiDialog::optionCount() const
{
    return m_flowLayout->count();
}

QWidget *CAddXuanZeTiDialog::rowAt(int index) const
{
    QLayoutItem *item = m_flowLayout->itemAt(index);
    return item ? item->widget() : nullptr;
}

QAbstractButton *CAddXuanZeTiDialog::markOf(QWidget *row) const
{
    for (QAbstractButton *button : row->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A mark swapped out by setMarkKind remains a child of the row until its deferred deletion
        // runs, and would otherwise be found first.
        if (!button->property("replaced").toBool())
            return button;
    }
    return nullptr;
}

// A delay of 0 keeps the message up. The timer is stopped then, or the countdown of an earlier
// message would hide this one too soon.
void CAddXuanZeTiDialog::showMessage(const QString &text, int hideAfterMs)
{
    ui->label_error_msg->setText(text);
    ui->label_error_msg->show();
    if (hideAfterMs > 0)
        m_hideTimer->start(hideAfterMs);
    else
        m_hideTimer->stop();
}

void CAddXuanZeTiDialog::fitOptionsArea()
{
    const int rows = m_flowLayout->count();
    // Rows are 44 high with gaps of 10 between them: three rows give 132 + 20 = 152. Zero rows are
    // handled apart, as the formula would give -10.
    ui->widget_timuxuanxiang->setFixedHeight(rows > 0 ? 44 * rows + 10 * (rows - 1) : 0);
}

void CAddXuanZeTiDialog::initXuanZeTi(int iLeiXing)
{
    ui->label_error_msg->hide();
    m_hideTimer->stop();
    m_iLeiXing = iLeiXing;
    // Filling happens once per opening, until startOpening resets the flag, so coming back to this
    // step while editing keeps what was typed since.
    if (g_tiMuMode == QLatin1String("edit") && !m_filled) {
        m_filled = true;
        // Rows left from an earlier entry go first: the edited question brings its own.
        clearXuanZeTi();
        QString text = g_editLianXiTiMu.strTiMu;
        text.remove(QStringLiteral("<span class='key_a'></span>"));
        ui->lineEdit->setText(text);
        const QStringList &options = g_editLianXiTiMu.xuanXiangList;
        qDebug() << "xuanxiangsize:" << options.size();
        for (int i = 0; i < options.size(); ++i) {
            bool marked = false;
            // Stored answers are numbers counted from 1: "2" marks the option at index 1.
            for (const QString &answer : g_editLianXiTiMu.daAnList)
                marked = marked || answer.toInt() == i + 1;
            addXuanXiang(options.at(i), marked);
        }
        if (options.isEmpty())
            addXuanXiang(QString(), false);
        return;
    }
    if (m_flowLayout->count() > 0) {
        // Back again after the classification: the marks follow the type chosen now.
        for (int i = 0; i < m_flowLayout->count(); ++i)
            setMarkKind(rowAt(i), m_iLeiXing == 0);
        return;
    }
    addXuanXiang(QString(), false);
}

void CAddXuanZeTiDialog::setMarkKind(QWidget *row, bool radio)
{
    QAbstractButton *old = markOf(row);
    // Leaves a row alone if its mark already is of the wanted kind, which makes repeated calls
    // harmless.
    if (!old || (radio == bool(qobject_cast<QRadioButton *>(old))))
        return;
    QAbstractButton *mark = radio ? static_cast<QAbstractButton *>(new QRadioButton(row))
                                  : static_cast<QAbstractButton *>(new QCheckBox(row));
    QString name = old->objectName();
    if (radio)
        name.replace(QStringLiteral("checkBox"), QStringLiteral("radioButton"));
    else
        name.replace(QStringLiteral("radioButton"), QStringLiteral("checkBox"));
    qDebug() << "obj->objectName():" << name;
    mark->setObjectName(name);
    mark->setGeometry(old->geometry());
    mark->setText(old->text());
    mark->setStyleSheet(old->styleSheet());
    mark->setFont(old->font());
    mark->show();
    if (radio)
        m_buttonGroup->addButton(mark);
    m_buttonGroup->removeButton(old);
    // Deletion waits for the event loop, so the property tells markOf at once that this button no
    // longer counts.
    old->setProperty("replaced", true);
    old->hide();
    old->deleteLater();
}

void CAddXuanZeTiDialog::addXuanXiang(const QString &strText, bool bChecked)
{
    const int n = m_flowLayout->count();
    // The id only grows, while n shrinks when rows go, so object names stay unique: after rows 1,
    // 2, 3 lose row 2, the next is row 4 with the caption number 3.
    const int id = ++m_rowCounter;
    auto *row = new QWidget(ui->widget_timuxuanxiang);
    row->setObjectName(QStringLiteral("widget_%1").arg(id));
    row->setFixedSize(341, 44);

    auto *option = PageLayoutTools::wholeText(new QLineEdit(row));
    option->setObjectName(QStringLiteral("lineEdit_xuanxiang_%1").arg(id));
    option->setGeometry(0, 0, 261, 44);
    option->setPlaceholderText(tr("选项%1").arg(n + 1));
    option->setFont(m_font);
    option->setTextMargins(10, 5, 5, 5);
    option->setStyleSheet(QLatin1String(kOptionStyle));
    if (!strText.isEmpty())
        option->setText(strText);

    QAbstractButton *mark = nullptr;
    if (m_iLeiXing == 0) {
        mark = new QRadioButton(row);
        mark->setObjectName(QStringLiteral("radioButton_xuanze_%1").arg(id));
        m_buttonGroup->addButton(mark);
    } else {
        mark = new QCheckBox(row);
        mark->setObjectName(QStringLiteral("checkBox_xuanze_%1").arg(id));
    }
    mark->setGeometry(241, 0, 71, 44);
    mark->setText(tr("正确"));
    mark->setStyleSheet(QLatin1String(kMarkStyle));
    // Checked after joining the group, so exclusivity applies: if a single choice question brings
    // answers 1 and 3, only the third stays marked.
    mark->setChecked(bChecked);

    // The first row gets no delete label, so the user can't remove the last remaining option.
    if (n > 0) {
        auto *remove = new QLabel(row);
        remove->setObjectName(QStringLiteral("label_delete_%1").arg(id));
        ControlRole::set(remove, QStringLiteral("delete"), id);
        remove->setGeometry(319, 14, 14, 16);
        remove->setStyleSheet(QLatin1String(kDeleteStyle));
        remove->setCursor(Qt::PointingHandCursor);
        remove->installEventFilter(this);
    }
    m_flowLayout->addWidget(row);
    row->show();
    fitOptionsArea();
}

void CAddXuanZeTiDialog::removeRow(QWidget *row)
{
    for (QAbstractButton *button : row->findChildren<QAbstractButton *>())
        m_buttonGroup->removeButton(button);
    for (int i = 0; i < m_flowLayout->count(); ++i) {
        if (rowAt(i) == row) {
            // takeAt hands over the layout item, which is freed here; the row widget isn't owned
            // by it and is deleted separately below.
            delete m_flowLayout->takeAt(i);
            break;
        }
    }
    row->hide();
    // The click being handled may come from the delete label inside this row, so the row must
    // outlive the current event.
    row->deleteLater();
}

// Leaves m_filled and the error message as they are; initXuanZeTi relies on the former, having set
// the flag just before this call.
void CAddXuanZeTiDialog::clearXuanZeTi()
{
    ui->lineEdit->clear();
    ui->lineEdit->setPlaceholderText(tr("请输入题目内容"));
    while (m_flowLayout->count() > 0)
        removeRow(rowAt(0));
    ui->widget_timuxuanxiang->setFixedHeight(0);
}

// Any failed check returns before g_xuanZeTi is touched and leaves the form filled in for
// correction. The question is trimmed, the options are not, so an option of spaces counts as text.
void CAddXuanZeTiDialog::addXuanZeTiWanCheng()
{
    const QString emptyMessage = tr("题目内容和选项不能为空，并选择一个正确答案");
    m_xuanXiangList.clear();
    m_daAnList.clear();
    const QString content = ui->lineEdit->text().trimmed();
    if (content.isEmpty()) {
        showMessage(emptyMessage, 2000);
        return;
    }
    if (!content.contains(QStringLiteral("（）"))) {
        showMessage(tr("答案输入区域必须是\"（）\""), 2000);
        return;
    }
    for (int p = 0; p < m_flowLayout->count(); ++p) {
        QWidget *row = rowAt(p);
        const QLineEdit *option = row->findChild<QLineEdit *>();
        const QString text = option ? option->text() : QString();
        if (text.isEmpty()) {
            showMessage(emptyMessage, 0);
            return;
        }
        m_xuanXiangList << text;
        // Answers are positions among the present rows, not row ids: with rows 1, 3 and 4 left and
        // the last one marked, the answer is "3".
        if (QAbstractButton *mark = markOf(row); mark && mark->isChecked())
            m_daAnList << QString::number(p + 1);
    }
    if (m_daAnList.isEmpty()) {
        showMessage(emptyMessage, 0);
        return;
    }
    g_xuanZeTi.strTiMu = content;
    g_xuanZeTi.xuanXiangList = m_xuanXiangList;
    g_xuanZeTi.daAnList = m_daAnList;
    // The receiving slot reads g_xuanZeTi, so it must be complete before the signal; the form is
    // cleared only afterwards.
    emit addXuanZeTiToLianXi();
    clearXuanZeTi();
}

bool CAddXuanZeTiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const QString name = watched->objectName();
    if (watched == ui->label_shangyibu) {
        emit addXuanZeTiShang();
    } else if (watched == ui->label_wancheng) {
        addXuanZeTiWanCheng();
    } else if (watched == ui->label_add_xuanxiang) {
        // Answers are letters in the file: no option beyond the last letter.
        if (m_flowLayout->count() < ExercisePageFile::kMaxLetters)
            addXuanXiang(QString(), false);
    } else if (watched == ui->label_daan_position) {
        // Clicking a plain label doesn't take the focus, so the question field still has its
        // cursor, and the answer place goes in there.
        QWidget *focus = focusWidget();
        if (focus == ui->lineEdit)
            ui->lineEdit->insert(QStringLiteral("（）"));
        else if (!focus)
            showMessage(tr("在题目内容编辑框中选择插入答案的位置"), 3000);
    } else if (ControlRole::is(watched, "delete")) {
        if (QWidget *row = qobject_cast<QWidget *>(watched->parent())) {
            qDebug() << "delete option row" << ControlRole::row(watched);
            removeRow(row);
            fitOptionsArea();
        }
    }
    return QDialog::eventFilter(watched, event);
}
