/*
 * Loads, edits, reorders and saves a table of characters and words whose cells are themselves the
 * stored data. A load passes through importShengZiZiCiValue to one buildRow call per record; a
 * save walks the rows and reads back cell texts, item roles, a label property and a label's style
 * sheet. Adding and editing go out to the entry dialog and come back by signal to
 * insertTabelZiCiRenZi. The edit, delete and drag controls carry their row number and report to
 * eventFilter, so a step that shifts rows has to renumber them before the next click.
 */
#include "czicirenzidialog.h"
#include "controlrole.h"
#include "ui_czicirenzidialog.h"

#include "caddzicirenzidialog.h"
#include "dialogrunner.h"
#include "newcharmedia.h"
#include "newchartext.h"
#include "renzitablefile.h"
#include "picturelabel.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// The order matches the header and width lists in initTableWidget. JieXiColumn to SpareColumn must
// stay last and side by side, because one loop hides that whole range. A column added here also
// has to be copied in moveTableRow, which names the columns it carries over.
enum Column {
    HandleColumn = 0,
    ZiCiColumn = 1,
    PinYinColumn = 2,
    TypeColumn = 3,
    AudioColumn = 4,
    PreviewColumn = 5,
    PictureColumn = 6,
    EditColumn = 7,
    DeleteColumn = 8,
    JieXiColumn = 9,
    NumberColumn = 10,
    ShowTextColumn = 11,
    SpareColumn = 12,
};

// A save recognises a character by finding "zi_icon" in the type label's style sheet, so renaming
// this resource, or using that text in the word icon's path, changes what is saved.
const QString kZiIcon = QStringLiteral(":/zici/resource/image/zici/zi_icon.png");
const QString kCiIcon = QStringLiteral(":/zici/resource/image/zici/ci_icon.png");
// Label property with the picture name meant for the data file, held apart from the path the label
// draws.
const char kFileNameProperty[] = "pictureFileName";
// A word's name and readings ride on its show-text cell as values.
const int kWordNameRole = Qt::UserRole;
// A cell without this role gives back an invalid QVariant, which is how an edit and a save see
// that no readings were kept. An empty list still counts as kept.
const int kReadingsRole = Qt::UserRole + 1;

// A word as its typed text splits: its characters and one reading each.
QPair<QString, QStringList> splitWord(const QString &showText)
{
    // The pairs (X, a) and (Y, b) give the name "XY" and the readings [a, b], so a reading's index
    // is that of its character.
    QPair<QString, QStringList> word;
    for (const auto &c : NewCharText::wordCharacters(showText)) {
        word.first += c.first;
        word.second << c.second;
    }
    return word;
}

// Returned without a parent, since setCellWidget hands it to the table, which then owns it. A
// width of zero or less leaves the width to the column; the fixed height of 60 fits the 62 pixel
// rows set in initTableWidget.
QWidget *container(int width = -1)
{
    auto *w = new QWidget();
    w->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
    w->setFixedHeight(60);
    if (width > 0)
        w->setFixedWidth(width);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    return w;
}

// A cell control's name carries its column and row for the style sheets; its role says what
// it is and the row it stands in.
void nameRowControl(QWidget *control, const char *prefix, int column, const char *action, int row)
{
    // The prefix "label_delete_table_" with column 8 and row 3 gives "label_delete_table_8_3".
    // eventFilter goes by the role, not by this name, so both are set together and must be set
    // again when the row changes.
    control->setObjectName(QLatin1String(prefix) + QStringLiteral("%1_%2").arg(column).arg(row));
    ControlRole::set(control, QLatin1String(action), row);
}

// The table row a cell's control was made for, -1 when it was given none.
int rowOf(const QObject *control)
{
    bool ok = false;
    // An empty or non-numeric row clears ok and ends as -1, which the range checks in eventFilter
    // turn away.
    const int n = ControlRole::row(control).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

CZiCiRenZiDialog::CZiCiRenZiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , m_addDialog(new CAddZiCiRenZiDialog())
    , ui(new Ui::CZiCiRenZiDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CZiCiRenZiDialog"));
    initTableWidget();
    QTableWidget *t = ui->tableWidget;
    t->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{border:none;color:#828282;background-color:#ffffff;}"));
    t->setStyleSheet(QStringLiteral("QTableWidget{color: rgb(100, 100, 100);background-color:#ffffff;}"
                                    "QTableWidget::item{border:1px solid #bcbcbc;background-color:#ffffff;}"
                                    "QTableWidget::item:selected{background-color:#bcbcbc;}"));
    t->setShowGrid(false);
    t->viewport()->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->hide();
    const QString bar = QStringLiteral("QScrollBar{background:transparent;width:12px;height:12px;}"
                                       "QScrollBar::handle{background:#dcdcdc;border-radius:4px;}"
                                       "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;}");
    t->verticalScrollBar()->setStyleSheet(bar);
    t->horizontalScrollBar()->setStyleSheet(bar);
    // These two connections carry an edit both ways: the page sends a row's values out, and the
    // entry returns to insertTabelZiCiRenZi, which tells a new entry from a changed one by
    // strOperate.
    connect(m_addDialog, &CAddZiCiRenZiDialog::insertTabelZiCiRenZi, this, &CZiCiRenZiDialog::insertTabelZiCiRenZi);
    connect(this, &CZiCiRenZiDialog::bianJiTableZiCiInfo, m_addDialog, &CAddZiCiRenZiDialog::bianJiTableZiCiRenZi);
    // Connected after setupUi, so index changes made while the form is built do not run the
    // filter.
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CZiCiRenZiDialog::comboxIndexChanged);
}

CZiCiRenZiDialog::~CZiCiRenZiDialog()
{
    // The entry dialog was created without a parent, so no QObject tree deletes it.
    delete m_addDialog;
    delete ui;
}

QList<MediaTarget> CZiCiRenZiDialog::mediaTargets() const
{
    return {{QStringLiteral("renzi"), m_addDialog}};
}

QTableWidget *CZiCiRenZiDialog::table() const
{
    return ui->tableWidget;
}

void CZiCiRenZiDialog::initTableWidget()
{
    QTableWidget *t = ui->tableWidget;
    // Columns and labels come before the alignment calls, because horizontalHeaderItem returns
    // null for a column without a header item and its result is used unchecked.
    t->setColumnCount(13);
    const QStringList headers = {QString(), tr("字词"), tr("拼音"), tr("类型"), tr("音频"), tr("解析"), tr("图片"),
                                 tr("操作"), QString(), QString(), QString(), QString(), QString()};
    t->setHorizontalHeaderLabels(headers);
    const int widths[] = {50, 70, 80, 60, 100, 200, 80, 70, 70, 0, 0, 0, 0};
    for (int c = 0; c < 13; ++c)
        t->setColumnWidth(c, widths[c]);
    for (int c : {ZiCiColumn, PinYinColumn, AudioColumn, PreviewColumn})
        t->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {TypeColumn, PictureColumn})
        t->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    t->horizontalHeaderItem(EditColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden columns keep their items, so text() and the save read them like visible ones.
    for (int c = JieXiColumn; c <= SpareColumn; ++c)
        t->setColumnHidden(c, true);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(12);
    t->horizontalHeader()->setFont(font);
    t->setFont(font);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setDefaultSectionSize(62);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setFrameShape(QFrame::NoFrame);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// ---- cells

void CZiCiRenZiDialog::setText(int r, int column, const QString &text)
{
    // setItem deletes the item that stood in the cell together with its role data. On
    // ShowTextColumn that wipes the word's name and readings, so keepWord has to follow setText,
    // not precede it.
    ui->tableWidget->setItem(r, column, new QTableWidgetItem(text));
}

void CZiCiRenZiDialog::keepWord(int r, const QString &name, const QStringList &readings)
{
    QTableWidgetItem *item = ui->tableWidget->item(r, ShowTextColumn);
    if (!item) {
        item = new QTableWidgetItem();
        ui->tableWidget->setItem(r, ShowTextColumn, item);
    }
    item->setData(kWordNameRole, name);
    item->setData(kReadingsRole, readings);
}

QString CZiCiRenZiDialog::text(int r, int column) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(r, column);
    return item ? item->text() : QString();
}

void CZiCiRenZiDialog::setTypeCell(int r, const QString &type)
{
    QWidget *cell = container();
    auto *label = new QLabel(cell);
    label->setFixedSize(24, 24);
    // A type other than "zi" gets the word icon. No cell holds the type as text, so this style
    // sheet is also the row's record of it.
    label->setStyleSheet(QStringLiteral("border-image: url(") + (type == QLatin1String("zi") ? kZiIcon : kCiIcon)
                         + QStringLiteral(");"));
    cell->layout()->addWidget(label);
    ui->tableWidget->setCellWidget(r, TypeColumn, cell);
}

// The path is for drawing and the file name for saving, and they may differ: with an empty path
// the label stays blank while the name still reaches the next save.
void CZiCiRenZiDialog::setPictureCell(int r, const QString &path, const QString &fileName)
{
    QWidget *cell = container();
    auto *label = new QLabel(cell);
    nameRowControl(label, "label_tupian_", int(PictureColumn), "picture", r);
    label->setFixedSize(64, 44);
    label->setProperty(kFileNameProperty, fileName);
    if (!path.isEmpty())
        PictureLabel::setStyleSheet(label, QStringLiteral("border-image: url(") + path + QStringLiteral(");image-position:center;"));
    cell->layout()->addWidget(label);
    ui->tableWidget->setCellWidget(r, PictureColumn, cell);
}

void CZiCiRenZiDialog::addBianJiWidget(int row)
{
    QWidget *cell = container();
    nameRowControl(cell, "widget_bianji_", int(EditColumn), "edit", row);
    auto *label = new QLabel(cell);
    label->setFixedSize(52, 22);
    label->setToolTip(tr("编辑"));
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/zici/resource/image/zici/edit_n.png);}"
                                        "QLabel:hover{border-image:url(:/zici/resource/image/zici/edit_s.png);}"));
    cell->layout()->addWidget(label);
    // Role and filter both sit on the whole cell here. A QLabel ignores mouse presses by default,
    // so a press on the icon passes up to the cell. The delete control has both on its label
    // instead.
    cell->installEventFilter(this);
    ui->tableWidget->setCellWidget(row, EditColumn, cell);
}

void CZiCiRenZiDialog::addDeleteWidget(int row)
{
    QWidget *cell = container();
    auto *label = new QLabel(cell);
    nameRowControl(label, "label_delete_table_", int(DeleteColumn), "delete", row);
    label->setFixedSize(52, 22);
    label->setToolTip(tr("删除"));
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/zici/resource/image/zici/del_table_n.png);}"
                                        "QLabel:hover{border-image:url(:/zici/resource/image/zici/del_table_s.png);}"));
    cell->layout()->addWidget(label);
    label->installEventFilter(this);
    ui->tableWidget->setCellWidget(row, DeleteColumn, cell);
}

// The two sources differ in strTuPian: a file record brings a name to be joined to the picture
// folder, a dialog entry brings a path from which the name is cut. Callers pass the current row
// count as r, so the row is appended and its number equals its index.
void CZiCiRenZiDialog::buildRow(int r, const struShengZiZiCi &record, bool fromFile)
{
    QTableWidget *t = ui->tableWidget;
    t->insertRow(r);
    QWidget *handleCell = container(50);
    auto *handle = new QLabel(handleCell);
    nameRowControl(handle, "label_tuodong_", int(HandleColumn), "move", r);
    handle->setFixedSize(22, 22);
    handle->setToolTip(tr("长按拖动"));
    handle->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{border-image:url(:/target/resource/image/target/mobile_s.png);}"));
    if (!fromFile)
        handle->setCursor(Qt::PointingHandCursor);
    handle->installEventFilter(this);
    handleCell->layout()->addWidget(handle);
    t->setCellWidget(r, HandleColumn, handleCell);

    setText(r, ZiCiColumn, record.strZiCi);
    setText(r, PinYinColumn, record.strPinYin);
    setTypeCell(r, record.strType);
    setText(r, AudioColumn, record.strAudio);
    setText(r, PreviewColumn, NewCharText::jieXiPreview(record.strJieXi));
    if (fromFile) {
        // A name that is no bare file name is kept for the file but shows nothing.
        const QString name = record.strTuPian;
        const QString folder = CAddZiCiRenZiDialog::pictureFolder();
        const QString path = !NewCharMedia::isBare(name) || folder.isEmpty() ? QString() : folder + name;
        qDebug() << "tupianFilePath:" << path;
        setPictureCell(r, path, name);
    } else {
        // "p/q/a.png" gives "a.png". Without a slash lastIndexOf returns -1, so mid(0) keeps the
        // whole string.
        const QString name = record.strTuPian.mid(record.strTuPian.lastIndexOf(QLatin1Char('/')) + 1);
        setPictureCell(r, record.strTuPian, NewCharMedia::bareOrEmpty(name));
    }
    addBianJiWidget(r);
    addDeleteWidget(r);
    setText(r, JieXiColumn, record.strJieXi);
    setText(r, NumberColumn, QString::number(r));
    setText(r, ShowTextColumn, record.strShowText);
    if (record.strType != QLatin1String("zi")) {
        // A word from the file keeps its name and readings; a typed one is split once, here.
        const QPair<QString, QStringList> typed = splitWord(record.strShowText);
        keepWord(r, fromFile ? record.strZiCi : typed.first, fromFile ? record.pinYinList : typed.second);
    }
    if (t->rowCount() == 1)
        t->selectRow(0);
}

void CZiCiRenZiDialog::setTableZiCiInfo(const QList<struShengZiZiCi> &list)
{
    qDebug() << "rowCount" << ui->tableWidget->rowCount();
    // Dropping the rows first makes the list replace the table's content instead of extending it.
    ui->tableWidget->setRowCount(0);
    qDebug() << "rowCount" << ui->tableWidget->rowCount() << "infoList:" << list.size();
    for (const struShengZiZiCi &record : list)
        buildRow(ui->tableWidget->rowCount(), record, true);
}

// ---- entries from the entry dialog

void CZiCiRenZiDialog::on_pushButton_add_zici_clicked()
{
    // One dialog instance serves both adding and editing, so the values of the last entry are
    // cleared before it opens.
    m_addDialog->clearZiCiInfo();
    DialogRunner::exec(m_addDialog);
}

// "insert" appends a row; any other operation overwrites the row iRow, and an iRow outside the
// table is ignored. An overwrite leaves the row number and the handle, edit and delete controls
// alone, because the row stays in its place.
void CZiCiRenZiDialog::insertTabelZiCiRenZi(struShengZiZiCi shengZiZiCi)
{
    QTableWidget *t = ui->tableWidget;
    if (shengZiZiCi.strOperate == QLatin1String("insert")) {
        if (t->rowCount() > 0)
            t->selectRow(0);
        buildRow(t->rowCount(), shengZiZiCi, false);
        return;
    }
    const int r = shengZiZiCi.iRow;
    if (r < 0 || r >= t->rowCount())
        return;
    // An entry whose text the teacher left as it was keeps the readings it had; a changed
    // text is split as typed.
    const QTableWidgetItem *before = t->item(r, ShowTextColumn);
    const bool sameText = before && before->text() == shengZiZiCi.strShowText;
    // Name and readings are copied out now because the setText on ShowTextColumn below deletes the
    // item that before points to.
    const QString keptName = before ? before->data(kWordNameRole).toString() : QString();
    const QVariant keptReadings = before ? before->data(kReadingsRole) : QVariant();
    // Also read early: setPictureCell replaces the label that holds this name.
    QString keptPicture;
    if (QWidget *cell = t->cellWidget(r, PictureColumn)) {
        if (auto *picture = cell->findChild<QLabel *>())
            keptPicture = picture->property(kFileNameProperty).toString();
    }
    setText(r, ZiCiColumn, shengZiZiCi.strZiCi);
    setText(r, PinYinColumn, shengZiZiCi.strPinYin);
    setText(r, AudioColumn, shengZiZiCi.strAudio);
    setText(r, PreviewColumn, NewCharText::jieXiPreview(shengZiZiCi.strJieXi));
    setText(r, JieXiColumn, shengZiZiCi.strJieXi);
    setText(r, ShowTextColumn, shengZiZiCi.strShowText);
    if (shengZiZiCi.strType != QLatin1String("zi")) {
        // The readings are valid only if the row already held a word. A word kept with [a, b]
        // whose text comes back unchanged stays [a, b], even where splitting that text would give
        // something else.
        const bool keep = sameText && keptReadings.isValid();
        const QPair<QString, QStringList> typed = splitWord(shengZiZiCi.strShowText);
        keepWord(r, keep ? keptName : typed.first, keep ? keptReadings.toStringList() : typed.second);
        // Overrides the strZiCi written above, so the visible cell agrees with the name that is
        // saved.
        if (keep)
            setText(r, ZiCiColumn, keptName);
    }
    setTypeCell(r, shengZiZiCi.strType);
    const QString name = shengZiZiCi.strTuPian.mid(shengZiZiCi.strTuPian.lastIndexOf(QLatin1Char('/')) + 1);
    // A kept name the dialog could not show stays unless a picture takes its place.
    if (name.isEmpty() && !keptPicture.isEmpty() && !NewCharMedia::isBare(keptPicture))
        setPictureCell(r, QString(), keptPicture);
    else
        setPictureCell(r, shengZiZiCi.strTuPian, NewCharMedia::bareOrEmpty(name));
}

// ---- clicks and drags


bool CZiCiRenZiDialog::eventFilter(QObject *watched, QEvent *event)
{
    QTableWidget *t = ui->tableWidget;
    const QString name = watched->objectName();
    // A break in these cases ends only the handling here; the event still goes on to the base
    // class filter.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        qDebug() << "strObjName:" << name << "press:" << t->currentRow();
        if (ControlRole::is(watched, "edit")) {
            const int row = rowOf(watched);
            qDebug() << "iBianJiRow:" << row;
            if (row < 0 || row >= t->rowCount())
                break;
            // The record is rebuilt from visible and hidden cells. iRow lets insertTabelZiCiRenZi
            // find the row again, and strTuPian carries the label's style sheet here, not a bare
            // file name.
            struShengZiZiCi record;
            record.iRow = row;
            record.strZiCi = text(row, ZiCiColumn);
            record.strPinYin = text(row, PinYinColumn);
            record.strAudio = text(row, AudioColumn);
            record.strJieXi = text(row, JieXiColumn);
            record.strShowText = text(row, ShowTextColumn);
            if (QWidget *cell = t->cellWidget(row, PictureColumn)) {
                if (auto *picture = cell->findChild<QLabel *>())
                    record.strTuPian = PictureLabel::styleSheet(picture);
            }
            // Emitted before the dialog runs: within one thread the connected slot finishes before
            // emit returns, so the dialog has the row's values when it opens.
            emit bianJiTableZiCiInfo(record);
            DialogRunner::exec(m_addDialog);
        } else if (ControlRole::is(watched, "delete")) {
            const int row = rowOf(watched);
            if (row < 0 || row >= t->rowCount())
                break;
            t->removeRow(row);
            if (t->rowCount() > 0)
                t->selectRow(0);
            // The rows below move up one: their number and their cells' names follow.
            for (int r = row; r < t->rowCount(); ++r) {
                // Deleting row 1 of four moves old rows 2 and 3 to 1 and 2, and their numbers drop
                // by one to match. With its old row number, a delete control would remove the row
                // below its own.
                setText(r, NumberColumn, QString::number(text(r, NumberColumn).toInt() - 1));
                addBianJiWidget(r);
                addDeleteWidget(r);
                if (QWidget *cell = t->cellWidget(r, HandleColumn)) {
                    if (auto *handle = cell->findChild<QLabel *>())
                        nameRowControl(handle, "label_tuodong_", int(HandleColumn), "move", r);
                }
                if (QWidget *cell = t->cellWidget(r, PictureColumn)) {
                    if (auto *picture = cell->findChild<QLabel *>())
                        nameRowControl(picture, "label_tupian_", int(PictureColumn), "picture", r);
                }
            }
        }
        break;
    }
    case QEvent::MouseMove:
        if (ControlRole::is(watched, "move")) {
            // The first move of a drag fixes the start row and later moves update only the target.
            // Both come from the table's current row, not from the pointer position, so the drag
            // depends on the current row following the mouse.
            if (!m_bDragging) {
                m_bDragging = true;
                m_iStartRow = m_iTargetRow = t->currentRow();
            } else {
                m_iTargetRow = t->currentRow();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (ControlRole::is(watched, "move")) {
            const bool dragged = m_bDragging;
            // Cleared before the checks, so a drag that ends without a move does not leave its
            // start row to the next one.
            m_bDragging = false;
            if (!dragged || m_iTargetRow == m_iStartRow || m_iTargetRow < 0 || m_iStartRow < 0)
                break;
            m_iMoveFrom = m_iStartRow;
            m_iMoveTo = m_iTargetRow;
            if (m_iTargetRow < m_iStartRow) {
                // Dragging row 3 to row 1 turns the numbers of rows 1 and 2 into 2 and 3;
                // moveTableRow then gives the moved row number 1.
                for (int r = m_iTargetRow; r < m_iStartRow; ++r)
                    setText(r, NumberColumn, QString::number(text(r, NumberColumn).toInt() + 1));
                qDebug() << "mouseMove" << m_iStartRow << m_iTargetRow << m_iMoveFrom << m_iMoveTo;
                moveTableRow(t, m_iStartRow, m_iTargetRow);
            } else {
                // Dragging row 1 to row 3 turns the numbers of rows 2 and 3 into 1 and 2. The
                // target is passed on as 4, an insertion point counted while the source row still
                // stands; passing 3 would land the row at 2.
                for (int r = m_iStartRow + 1; r <= m_iTargetRow; ++r)
                    setText(r, NumberColumn, QString::number(text(r, NumberColumn).toInt() - 1));
                moveTableRow(t, m_iStartRow, m_iTargetRow + 1);
            }
        }
        break;
    default:
        break;
    }
    return CPageEditorBase::eventFilter(watched, event);
}

// Inserts an empty row at to, fills it from the source and then removes the source. Since to is an
// insertion point, it may equal the row count, which appends. m_iTargetRow must already hold the
// final index.
void CZiCiRenZiDialog::moveTableRow(QTableWidget *table, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from > table->rowCount() || to > table->rowCount())
        return;
    // A row inserted above the source pushes it down by one: for a move from 3 to 1 the source is
    // found at 4.
    const int source = to < from ? from + 1 : from;
    table->insertRow(to);
    for (int c : {int(HandleColumn), int(TypeColumn), int(PictureColumn)}) {
        QWidget *cell = table->cellWidget(source, c);
        if (!cell)
            continue;
        // The cell moves: it is taken out of the source row before the row goes.
        auto *moved = container(c == HandleColumn ? 50 : -1);
        // The labels themselves change parent, so their event filter, style sheet and picture name
        // survive; only the container around them is new.
        for (QWidget *child : cell->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            child->setParent(moved);
            moved->layout()->addWidget(child);
        }
        table->setCellWidget(to, c, moved);
    }
    qDebug() << "irow;" << text(to, NumberColumn) << to;
    // A move from 1 to 3 arrives with to at 4, yet the row ends at 3, so the number comes from
    // m_iTargetRow.
    table->setItem(to, NumberColumn, new QTableWidgetItem(QString::number(m_iTargetRow)));
    // clone copies role data along with the text, so a word's name and readings travel with its
    // show-text cell.
    for (int c : {int(ZiCiColumn), int(PinYinColumn), int(AudioColumn), int(PreviewColumn), int(JieXiColumn),
                  int(ShowTextColumn)})
        table->setItem(to, c, table->item(source, c) ? table->item(source, c)->clone() : new QTableWidgetItem());
    table->removeRow(source);
    // Removing a source above the new row lifts that row by one, so 4 becomes 3.
    table->selectRow(source < to ? to - 1 : to);
    // The new row has no edit or delete cell yet, and the rows between source and target have
    // shifted, so controls are rebuilt or renamed throughout the table.
    for (int r = 0; r < table->rowCount(); ++r) {
        addBianJiWidget(r);
        addDeleteWidget(r);
        // The moved cells' names carry their row too.
        if (QWidget *cell = table->cellWidget(r, HandleColumn)) {
            if (auto *handle = cell->findChild<QLabel *>())
                nameRowControl(handle, "label_tuodong_", int(HandleColumn), "move", r);
        }
        if (QWidget *cell = table->cellWidget(r, PictureColumn)) {
            if (auto *picture = cell->findChild<QLabel *>())
                nameRowControl(picture, "label_tupian_", int(PictureColumn), "picture", r);
        }
    }
}

// Index 1 keeps entries of at most one character, index 2 those of two or more, and other indexes
// show everything. The length of the text decides, not the type icon, so an empty entry is listed
// with the single characters.
void CZiCiRenZiDialog::comboxIndexChanged(int iIndex)
{
    QTableWidget *t = ui->tableWidget;
    for (int r = 0; r < t->rowCount(); ++r) {
        const int length = NewCharText::characters(text(r, ZiCiColumn)).size();
        bool hide = false;
        if (iIndex == 1)
            hide = length > 1;
        else if (iIndex == 2)
            hide = length <= 1;
        t->setRowHidden(r, hide);
    }
}

void CZiCiRenZiDialog::LinkButtonRes(int row, int iColumn)
{
    qDebug() << "---" << row << iColumn;
}

// ---- load and save

void CZiCiRenZiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importShengZiZiCiValue(dataFile);
}

void CZiCiRenZiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setShengZiZiCiValue(dataFile);
}

void CZiCiRenZiDialog::importShengZiZiCiValue(QString strJsonDir)
{
    // Old rows go before the file is read, so a read that yields no records leaves an empty table.
    ui->tableWidget->setRowCount(0);
    const QList<struShengZiZiCi> records = RenZiTableFile::read(readPageData(strJsonDir));
    for (const struShengZiZiCi &r : records)
        qDebug() << "--======:" << r.strZiCi << r.strPinYin << r.strType << r.strAudio;
    setTableZiCiInfo(records);
}

void CZiCiRenZiDialog::setShengZiZiCiValue(QString strJsonDir)
{
    QTableWidget *t = ui->tableWidget;
    QList<RenZiTableFile::Row> rows;
    // Rows are taken in table order, which is how a drag reaches the file. Rows hidden by the type
    // filter are included, so filtering does not change what is saved.
    for (int r = 0; r < t->rowCount(); ++r) {
        RenZiTableFile::Row row;
        row.ziCi = text(r, ZiCiColumn);
        row.pinYin = text(r, PinYinColumn);
        row.audio = text(r, AudioColumn);
        row.jieXi = text(r, JieXiColumn);
        row.showText = text(r, ShowTextColumn);
        if (const QTableWidgetItem *item = t->item(r, ShowTextColumn)) {
            const QVariant readings = item->data(kReadingsRole);
            // Tells the writer whether the word has readings of its own, which an empty list alone
            // could not show.
            row.wordKept = readings.isValid();
            row.wordName = item->data(kWordNameRole).toString();
            row.readings = readings.toStringList();
        }
        if (QWidget *cell = t->cellWidget(r, PictureColumn)) {
            if (auto *picture = cell->findChild<QLabel *>())
                row.picture = picture->property(kFileNameProperty).toString();
        }
        if (QWidget *cell = t->cellWidget(r, TypeColumn)) {
            if (auto *type = cell->findChild<QLabel *>())
                row.character = type->styleSheet().contains(QLatin1String("zi_icon"));
        }
        rows << row;
    }
    writePageData(strJsonDir, RenZiTableFile::writer(rows), QStringLiteral(";"));
}
