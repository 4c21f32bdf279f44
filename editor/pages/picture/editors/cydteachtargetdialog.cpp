/*
 * Edits a list of rich text goals, each in an item with a drag handle, a delete label and a text
 * box. Loading appends one item per goal and saving reads the boxes in layout order, so the
 * widgets are the only store of text and order. Mouse events of the handle and delete label reach
 * eventFilter, which feeds drags to m_drag. Deleting first stores the item in m_drag, then asks
 * for confirmation, and the signal of the message box leads to removeYdTargetWidget, which takes
 * the item from there.
 */
#include "cydteachtargetdialog.h"
#include "controlrole.h"
#include "ui_cydteachtargetdialog.h"

#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "fulllinewidget.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "pictureresources.h"
#include "rowdrag.h"
#include "teachtargetpagefile.h"
#include "tooltextfocus.h"
#include "ydteachtargetpagefile.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

CYdTeachTargetDialog::CYdTeachTargetDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CYdTeachTargetDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CYdTeachTargetDialog"));
    flowLayout = new FlowLayout(ui->widget_target, 0, 10, 10);
    // A release above the list gives no place.
    m_drag = std::make_unique<RowDrag>(flowLayout, ui->widget_target,
                                       [](const QPoint &point) { return dropIndex(point.y()); });
}

// The destructor has to be defined here, where rowdrag.h is included: the header only declares
// RowDrag, and unique_ptr needs the full type to delete it.
CYdTeachTargetDialog::~CYdTeachTargetDialog()
{
    delete ui;
}

// Pasting and picture blocks use different keys; any other tool gets an empty string.
QString CYdTeachTargetDialog::textToolKey(TextTool tool) const
{
    if (tool == PasteTool)
        return QStringLiteral("ydTarget");
    if (tool == PictureBlockTool)
        return QStringLiteral("ydMuBiao");
    return QString();
}

QTextEdit *CYdTeachTargetDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    // The box is looked up afresh for each request, so a tool does not act on a pointer stored at
    // an earlier focus.
    textEditFocusIn();
    return m_currentTextEdit;
}

QList<QWidget *> CYdTeachTargetDialog::items() const
{
    return PageLayoutTools::widgets(flowLayout);
}

void CYdTeachTargetDialog::addYdTargetWidget(QString strContent)
{
    // The id pairs the item count with a counter that is never reset, so a name is not reused
    // after a removal: with two items left and the counter at 5, the next id is 2_6.
    const QString id = QStringLiteral("%1_%2").arg(flowLayout->count()).arg(++m_itemCounter);
    // As wide as the item area, now and after the window is resized.
    auto *item = new FullLineWidget(ui->widget_target);
    item->setObjectName(QStringLiteral("widget_") + id);
    // This height is the number dropIndex divides by, so change both together: a y from 150 to 299
    // gives place 1, and 320 gives place 2.
    item->setFixedHeight(150);
    auto *grid = new QGridLayout(item);
    grid->setObjectName(QStringLiteral("gridLayout_") + id);
    grid->setSpacing(6);
    grid->setContentsMargins(40, 0, 20, 0);

    auto *handle = new QLabel(item);
    handle->setObjectName(QStringLiteral("label_icon_") + id);
    ControlRole::set(handle, QStringLiteral("move"), id);
    handle->setFixedSize(23, 23);
    handle->setStyleSheet(QStringLiteral("QLabel{image: url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{image: url(:/target/resource/image/target/mobile_s.png);}"));
    handle->setCursor(Qt::PointingHandCursor);
    // Qt keeps sending moves and the release to the widget that took the press, so a filter on the
    // handle alone sees the whole drag, even after the pointer has left it.
    handle->installEventFilter(this);
    grid->addWidget(handle, 1, 0, 1, 1);

    const QString fieldStyle = QStringLiteral("font-size: 14px;color: #3C4973;padding-left:10px;");
    auto *number = PageLayoutTools::wholeText(new QLineEdit(item));
    number->setObjectName(QStringLiteral("lineEdit_xuhao_") + id);
    number->setFixedSize(37, 37);
    number->setStyleSheet(QStringLiteral("background: #FFFFFF;border: 2px solid #809FFF;border-radius: 18px;"
                                         "color: #3C4973;font-size: 12px;"));
    number->setAlignment(Qt::AlignCenter);
    number->setPlaceholderText(tr("序号"));
    number->setContextMenuPolicy(Qt::NoContextMenu);
    number->hide();
    grid->addWidget(number, 0, 1, 1, 1);
    auto *title = PageLayoutTools::wholeText(new QLineEdit(item));
    title->setObjectName(QStringLiteral("lineEdit_biaoti_") + id);
    title->setFixedSize(169, 36);
    title->setStyleSheet(fieldStyle);
    title->setPlaceholderText(tr("请输入目标标题"));
    title->setContextMenuPolicy(Qt::NoContextMenu);
    title->hide();
    grid->addWidget(title, 0, 2, 1, 1);
    auto *content = PageLayoutTools::wholeText(new QLineEdit(item));
    content->setObjectName(QStringLiteral("lineEdit_neirong_") + id);
    content->setFixedHeight(36);
    content->setStyleSheet(fieldStyle);
    content->setPlaceholderText(tr("请输入目标内容"));
    content->setContextMenuPolicy(Qt::NoContextMenu);
    content->hide();
    grid->addWidget(content, 0, 3, 1, 1);

    auto *remove = new QLabel(item);
    remove->setObjectName(QStringLiteral("label_shanchu_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setFixedSize(56, 23);
    remove->setText(tr("删除"));
    remove->setStyleSheet(QStringLiteral("background: #FFFFFF;border: 1px solid #D3D8DD;border-radius: 4px;"
                                         "font-size: 14px;color: #3C4973;"));
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    grid->addWidget(remove, 1, 4, 1, 1);

    auto *edit = new PageTextEdit(item);
    edit->setObjectName(QStringLiteral("textEdit_") + id);
    edit->setFixedHeight(90);
    edit->setStyleSheet(QStringLiteral("font-size: 14px;background: #FFFFFF;border: 1px solid #D3D8DD;"
                                       "border-radius: 4px;padding-left:10px;color:#3C4973;"));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // The goal is page markup: the box shows what it means (a typed "<" stays a character).
    if (!strContent.isEmpty())
        edit->setHtml(strContent);
    else
        edit->setPlaceholderText(tr("内容书写"));
    // The box takes columns 2 and 3 of the row it shares with the handle in column 0 and the
    // delete label in column 4.
    grid->addWidget(edit, 1, 2, 1, 2);
    // textEditFocusIn asks toolFocus for the current box, so a box not added here would be unknown
    // to the text tools.
    toolFocus()->addBox(edit);

    flowLayout->addWidget(item);
    // While loading has hidden the area, this only marks the item as shown; it appears together
    // with the area.
    item->show();
}

QStringList CYdTeachTargetDialog::goals() const
{
    QStringList list;
    for (QWidget *item : items()) {
        // The search by type is enough because the item holds a single QTextEdit; its other fields
        // are QLineEdit objects, which do not match. An empty goal is listed too, so the list has
        // one entry per item.
        if (auto *edit = item->findChild<QTextEdit *>())
            list << TeachTargetPageFile::toPageForm(edit->toHtml());
    }
    return list;
}

void CYdTeachTargetDialog::on_pushButton_add_target_clicked()
{
    addYdTargetWidget(QString());
}

void CYdTeachTargetDialog::removeYdTargetWidget()
{
    // The item was stored by the delete click before the message box opened. It is cleared from
    // m_drag before removal, so that m_drag does not keep a row that is going away.
    QWidget *item = m_drag->row();
    m_drag->setRow(nullptr);
    if (!m_drag->remove(item))
        return;
    // The item is read after its removal, so RowDrag::remove must leave the object alive for now.
    // For the same reason the QPointer would not turn null by itself yet, and the tools could
    // still reach a box of a removed goal.
    if (m_currentTextEdit && item->isAncestorOf(m_currentTextEdit))
        m_currentTextEdit = nullptr;
}

void CYdTeachTargetDialog::importFileSucceed(QString strImage)
{
    Q_UNUSED(strImage);
}

void CYdTeachTargetDialog::textEditFocusIn()
{
    // Becomes null when toolFocus has no box, so callers of currentTextEdit have to expect that.
    m_currentTextEdit = toolFocus()->box();
}

bool CYdTeachTargetDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The action is the role given in addYdTargetWidget; only "delete" and "move" do anything
    // here.
    const QString action = ControlRole::action(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (action == QLatin1String("delete")) {
            // The item to remove is the one picked last, as a drag picks it.
            m_drag->setRow(qobject_cast<QWidget *>(watched)->parentWidget());
            // The code and the connection are set up before the box runs, since the removal starts
            // only from its signal. If the signal is not sent, the goal stays.
            auto *box = new FrmMessageBoxDialog();
            box->setMessage(tr("是否确认删除？"), 0);
            g_messageBoxCode = MsgRemoveYdTargetWidget;
            connect(box, &FrmMessageBoxDialog::removeYdTargetWidgetSignal, this,
                    &CYdTeachTargetDialog::removeYdTargetWidget);
            DialogRunner::exec(box);
            delete box;
        } else if (action == QLatin1String("move")) {
            m_drag->press(qobject_cast<QWidget *>(watched)->parentWidget(), mouse);
        }
    } else if (type == QEvent::MouseMove && action == QLatin1String("move")) {
        m_drag->move();
    } else if (type == QEvent::MouseButtonRelease && action == QLatin1String("move")) {
        // The release event carries the drop point, which m_drag turns into a place with the
        // function given in the constructor.
        m_drag->release(static_cast<QMouseEvent *>(event));
    }
    return false;
}

void CYdTeachTargetDialog::clearYdTeachTargetLayout()
{
    // The stored pointers are dropped before the items are cleared, so neither the text tools nor
    // a drag can use an item that is waiting for deletion.
    m_currentTextEdit = nullptr;
    m_drag->setRow(nullptr);
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CYdTeachTargetDialog::resetPage()
{
    clearYdTeachTargetLayout();
}

void CYdTeachTargetDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importYdTeachTargetValue(dataFile);
}

void CYdTeachTargetDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setYdTeachTargetValue(dataFile);
}

void CYdTeachTargetDialog::importYdTeachTargetValue(QString strJsonDir)
{
    qDebug() << "target strJsonDir:" << strJsonDir;
    // The goals go into a hidden area, which shows them all at once: a goal shown on its own in
    // the shown area lays out every goal before it again.
    QWidget *area = ui->widget_target;
    // isHidden reads the area's own state, while isVisible would also be false when just a parent
    // is hidden. An area that was hidden before loading stays hidden afterwards.
    const bool shown = !area->isHidden();
    if (shown)
        area->hide();
    for (const QString &goal : YdTeachTargetPageFile::read(readPageData(strJsonDir)))
        addYdTargetWidget(goal);
    if (shown)
        area->show();
}

void CYdTeachTargetDialog::setYdTeachTargetValue(const QString &strJsonDir)
{
    // The goals come straight from the boxes, so nothing has to be synchronised before saving.
    writePageData(strJsonDir, YdTeachTargetPageFile::write(goals()));
}
