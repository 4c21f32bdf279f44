/*
 * Edits a sheet of rows, each with a left text and a growing number of content cells. The layouts
 * are the data model: rows are the frames in the grid, cells are the items of a row's box layout,
 * and sheet() reads both in order to save. Loading and the add-row label share
 * addPingJiaDanWidget, which hands further cells to addContentWidget. Rows and cells find each
 * other through object names built from one row key, so those name patterns must stay in step.
 */
#include "cpingjiadandialog.h"
#include "controlrole.h"
#include "ui_cpingjiadandialog.h"

#include "pagelayouttools.h"
#include "pictureresources.h"
#include "pingjiadanpagefile.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

namespace {

// A row property with the number of the next cell to add. It only grows, so the name of a deleted
// cell is not used again in that row.
const char kNextCell[] = "nextCell";

QString closeStyle()
{
    return QStringLiteral("QLabel{image: url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                          "QLabel:hover{image: url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}");
}

} // namespace

CPingJiaDanDialog::CPingJiaDanDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CPingJiaDanDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPingJiaDanDialog"));
    ui->label_add_hang->installEventFilter(this);
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPointSize(12);
}

CPingJiaDanDialog::~CPingJiaDanDialog()
{
    delete ui;
}

QGridLayout *CPingJiaDanDialog::sheetLayout() const
{
    return ui->gridLayout_pingjiadan;
}

// Returns the rows in the order they were added, which is also top to bottom because new rows go
// below the others. Spacers have no widget and are skipped; a QLabel is a QFrame too and would
// count as a row, so none should be placed directly in this grid.
QList<QFrame *> CPingJiaDanDialog::rowFrames() const
{
    QList<QFrame *> rows;
    for (int i = 0; i < sheetLayout()->count(); ++i) {
        if (auto *row = qobject_cast<QFrame *>(sheetLayout()->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

// Builds a framed text box with its delete label and returns the frame without placing it; the
// caller puts it into the row's layout.
QWidget *CPingJiaDanDialog::addCell(QFrame *row, const QString &name, const QString &text)
{
    auto *cell = new QFrame(row);
    cell->setObjectName(QStringLiteral("frame_") + name);
    cell->setFixedSize(165, 38);
    // The rule is tied to the frame's object name. Without the selector the border would also be
    // inherited by the child widgets.
    cell->setStyleSheet(QStringLiteral("#frame_%1{border:1px solid #dcdcdc;border-radius:6px;}").arg(name));

    auto *edit = PageLayoutTools::wholeText(new QLineEdit(cell));
    edit->setObjectName(QStringLiteral("lineEdit_") + name);
    edit->setGeometry(2, 1, 135, 35);
    edit->setStyleSheet(QStringLiteral("border:0px;"));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFont(m_font);
    if (!text.isEmpty()) {
        edit->setText(text);
        // A text longer than the cell shows its beginning.
        edit->setCursorPosition(0);
    }

    auto *remove = new QLabel(cell);
    remove->setObjectName(QStringLiteral("delete_label_") + name);
    ControlRole::set(remove, QStringLiteral("deleteCell"), name);
    remove->setGeometry(144, 14, 11, 11);
    remove->setStyleSheet(closeStyle());
    remove->installEventFilter(this);
    return cell;
}

// Builds a row in the order left text, first cell, add label, delete label, spacer. That order
// matters: sheet() takes the first text box as the left text, and new cells are inserted in front
// of the add label.
void CPingJiaDanDialog::addPingJiaDanWidget(struPingJiaDanInfo info)
{
    // The row key: the item count as the sheet names rows, and the editor's own running number
    // so that no two rows ever share a name.
    const QString key = QStringLiteral("%1_%2").arg(sheetLayout()->count()).arg(++m_rowCounter);

    auto *row = new QFrame(ui->widget);
    row->setObjectName(QStringLiteral("widget_") + key);
    // Numbers 0 and 1 are taken by the left box and the first cell. For the key "0_1" those are
    // lineEdit_0_1_0 and frame_0_1_1, and the next cell is frame_0_1_2.
    row->setProperty(kNextCell, 2);
    auto *layout = new QHBoxLayout(row);
    layout->setObjectName(QStringLiteral("horizontalLayout_") + key);
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *left = PageLayoutTools::wholeText(new QLineEdit(row));
    left->setObjectName(QStringLiteral("lineEdit_%1_0").arg(key));
    left->setFixedSize(165, 38);
    left->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;border-radius:6px;"));
    left->setContextMenuPolicy(Qt::NoContextMenu);
    left->setFont(m_font);
    if (!info.left.isEmpty()) {
        left->setText(info.left);
        left->setCursorPosition(0);
    }
    layout->addWidget(left);

    // value(0) yields an empty string for an empty list, so even a row without content starts with
    // one cell.
    layout->addWidget(addCell(row, key + QStringLiteral("_1"), info.content.value(0)));

    auto *add = new QLabel(row);
    add->setObjectName(QStringLiteral("label_jia_") + key);
    ControlRole::set(add, QStringLiteral("addCell"), key);
    add->setFixedSize(22, 22);
    add->setStyleSheet(QStringLiteral("border-image:url(:/shengziciyu/resource/image/shengziciyu/add_hang_n.png);"));
    add->setCursor(Qt::PointingHandCursor);
    add->installEventFilter(this);
    layout->addWidget(add);

    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_shanchu_pingjia_") + key);
    ControlRole::set(remove, QStringLiteral("deleteRow"), key);
    remove->setFixedSize(16, 16);
    remove->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}"
                                         "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    layout->addWidget(remove);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The grid's row count does not shrink when a row is removed, so a new row cannot land on an
    // occupied one.
    sheetLayout()->addWidget(row, sheetLayout()->rowCount(), 0);
    // Has to follow the insertion above, because addContentWidget finds the row by searching the
    // grid. Content of three texts puts the first in cell 1 and the others in cells 2 and 3.
    for (int i = 1; i < info.content.size(); ++i)
        addContentWidget(row->objectName(), add->objectName(), info.content.at(i));
}

// Adds one cell to the row that owns the named add label. The row is derived from the label name
// alone; a name without the marker, or one that matches no row, changes nothing.
void CPingJiaDanDialog::addContentWidget(QString strWidgetName, QString strLabelName, QString strText)
{
    Q_UNUSED(strWidgetName);
    const QString marker = QStringLiteral("label_jia_");
    const int at = strLabelName.indexOf(marker);
    if (at < 0)
        return;
    // For example, "label_jia_0_1" leads to "widget_0_1".
    const QString rowName = QStringLiteral("widget_") + strLabelName.mid(at + marker.size());
    QFrame *row = nullptr;
    for (QFrame *frame : rowFrames()) {
        if (frame->objectName() == rowName) {
            row = frame;
            break;
        }
    }
    auto *layout = row ? qobject_cast<QHBoxLayout *>(row->layout()) : nullptr;
    auto *add = row ? row->findChild<QLabel *>(strLabelName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!layout || !add)
        return;
    const int number = row->property(kNextCell).toInt();
    row->setProperty(kNextCell, number + 1);
    // Right after the last cell, before the add-cell label.
    QWidget *cell = addCell(row, rowName.mid(QStringLiteral("widget_").size()) + QLatin1Char('_') + QString::number(number),
                            strText);
    // In a fresh row the add label has index 2, so the cell takes position 2 and the label moves
    // to 3.
    layout->insertWidget(layout->indexOf(add), cell);
    // A child created while its parent is already on screen stays hidden until it is shown.
    cell->show();
}

// Collects the texts by walking each row's layout, so cells come out in display order. Empty cells
// are kept as empty strings, and deleted cells are left out because they are no longer in the
// layout.
QList<struPingJiaDanInfo> CPingJiaDanDialog::sheet() const
{
    QList<struPingJiaDanInfo> rows;
    for (QFrame *row : rowFrames()) {
        struPingJiaDanInfo info;
        // True until the first text box of the row has been read; that one is the left text and
        // the rest are content.
        bool left = true;
        QLayout *layout = row->layout();
        for (int i = 0; layout && i < layout->count(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            auto *edit = qobject_cast<QLineEdit *>(widget);
            // The left box lies directly in the layout, while a cell's box is inside its frame.
            // The add and delete labels contain no text box and are skipped below, as is the
            // spacer, which has no widget.
            if (!edit && widget)
                edit = widget->findChild<QLineEdit *>();
            if (!edit || !edit->objectName().contains(QLatin1String("lineEdit_")))
                continue;
            if (left)
                info.left = edit->text();
            else
                info.content << edit->text();
            left = false;
        }
        rows << info;
    }
    return rows;
}

// Only mouse presses count, and false is returned so the label still gets them. One branch serves
// both deletes, because a delete label is always a direct child of the frame it removes.
bool CPingJiaDanDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString action = ControlRole::action(watched);
    if (watched == ui->label_add_hang) {
        addPingJiaDanWidget(struPingJiaDanInfo());
    } else if (action == QLatin1String("addCell")) {
        addContentWidget(QStringLiteral("widget_") + ControlRole::row(watched), watched->objectName(), QString());
    } else if (action == QLatin1String("deleteRow") || action == QLatin1String("deleteCell")) {
        // The row frame, or the cell frame: the clicked one alone goes.
        QWidget *frame = qobject_cast<QWidget *>(watched)->parentWidget();
        if (!frame)
            return false;
        // Taken out of the layout at once, since sheet() reads layouts and deleteLater frees the
        // frame only when control is back in the event loop.
        if (QLayout *owner = frame->parentWidget() ? frame->parentWidget()->layout() : nullptr)
            owner->removeWidget(frame);
        // Hidden now so that it does not remain visible until then.
        frame->hide();
        frame->deleteLater();
    }
    return false;
}

void CPingJiaDanDialog::clearPingJiaDanLayout()
{
    PageLayoutTools::clearLayoutLater(sheetLayout());
}

void CPingJiaDanDialog::resetPage()
{
    clearPingJiaDanLayout();
}

void CPingJiaDanDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importPingJiaDanValue(dataFile);
}

void CPingJiaDanDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setPingJiaDanValue(dataFile);
}

// Appends the stored rows to those present; resetPage is what empties the sheet beforehand.
void CPingJiaDanDialog::importPingJiaDanValue(QString strJsonDir)
{
    const QList<struPingJiaDanInfo> rows = PingJiaDanPageFile::read(readPageData(strJsonDir));
    for (const struPingJiaDanInfo &row : rows)
        addPingJiaDanWidget(row);
}

void CPingJiaDanDialog::setPingJiaDanValue(QString strJsonDir)
{
    writePageData(strJsonDir, PingJiaDanPageFile::write(sheet()));
}
