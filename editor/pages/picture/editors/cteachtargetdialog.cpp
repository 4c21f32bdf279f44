/*
 * Edits teaching goals, each a rich text with a category, and one picture for the whole page. The
 * order of rows in flowLayout is the order of the goals: dragging and deleting change the layout,
 * and goals() reads it from first to last on saving. currentComboBox and iCurrentCategory belong
 * together and tell textChanged which box to correct and to what, so both must be set before code
 * changes a box's text. Loading appends rows, so a filled page has to be cleared first. m_picture
 * holds the text saved for the picture, apart from what is displayed.
 */
#include "cteachtargetdialog.h"
#include "controlrole.h"
#include "ui_cteachtargetdialog.h"

#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "fulllinewidget.h"
#include "pagelayouttools.h"
#include "picturemediafiles.h"
#include "pagetextedit.h"
#include "pictureresources.h"
#include "rowdrag.h"
#include "teachtargetpagefile.h"
#include "picturelabel.h"
#include "tooltextfocus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

namespace {

QString noPictureStyle()
{
    return QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");
}

} // namespace

CTeachTargetDialog::CTeachTargetDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CTeachTargetDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CTeachTargetDialog"));
    ui->label_add_target->installEventFilter(this);
    ui->label_upload->installEventFilter(this);
    // label_upload_delete gets its cursor here but its event filter only while a picture is shown.
    for (QWidget *label : {ui->label_add_target, ui->label_upload, ui->label_upload_delete})
        label->setCursor(Qt::PointingHandCursor);
    ui->label_upload_delete->hide();
    itemFont.setFamily(QStringLiteral("微软雅黑"));
    itemFont.setPointSize(12);
    // The position in categoryList is the category number, which addRow relies on when it tags the
    // list labels.
    for (int i = 0; i < TeachTargetPageFile::kCategories; ++i)
        categoryList << TeachTargetPageFile::categoryName(i);
    flowLayout = new FlowLayout(ui->widget_target, 0, 10, 10);
    // A release above the list gives no place.
    m_drag = std::make_unique<RowDrag>(flowLayout, ui->widget_target,
                                       [](const QPoint &point) { return dropIndex(point.y()); });
}

CTeachTargetDialog::~CTeachTargetDialog()
{
    delete ui;
}

QString CTeachTargetDialog::textToolKey(TextTool tool) const
{
    return tool == PasteTool ? QStringLiteral("target") : QString();
}

// The focus is read again on each request, so a tool works on the box that toolFocus() reports now
// and not on one remembered from an earlier call.
QTextEdit *CTeachTargetDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    textEditFocusIn();
    return m_currentTextEdit;
}

QList<MediaTarget> CTeachTargetDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("mubiao"), const_cast<CTeachTargetDialog *>(this)}};
}

QList<QWidget *> CTeachTargetDialog::rows() const
{
    return PageLayoutTools::widgets(flowLayout);
}

// Builds one goal row and appends it to the layout. With loaded true the html is put in, the
// category index is selected and the height is estimated from the text. With loaded false, as from
// the add label, the html is ignored and the row keeps its starting height.
QWidget *CTeachTargetDialog::addRow(const QString &html, int category, bool loaded)
{
    // The row count alone could repeat after a deletion, so a counter that does not go back makes
    // the id unique: with two rows left and the counter at 5, the next id is "2_6".
    const QString id = QStringLiteral("%1_%2").arg(flowLayout->count()).arg(++m_rowCounter);
    auto *row = new FullLineWidget(ui->widget_target);
    row->setObjectName(QStringLiteral("widget_") + id);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setMinimumHeight(60);
    row->setAcceptDrops(false);
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    layout->setContentsMargins(9, 9, 9, loaded ? 5 : 9);

    auto *handle = new QLabel(row);
    handle->setObjectName(QStringLiteral("label_icon_") + id);
    // eventFilter recognises the control by this action, and not by its object name.
    ControlRole::set(handle, QStringLiteral("move"), id);
    handle->setFixedSize(31, 31);
    handle->setStyleSheet(QStringLiteral("QLabel{image: url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{image: url(:/target/resource/image/target/mobile_s.png);}"));
    handle->setCursor(Qt::PointingHandCursor);
    handle->setToolTip(tr("长按拖动"));
    handle->installEventFilter(this);
    layout->addWidget(handle);

    auto *edit = new PageTextEdit(row);
    edit->setObjectName(QStringLiteral("textEdit_") + id);
    edit->setPlaceholderText(tr("请输入目标内容"));
    edit->setLineWrapMode(QTextEdit::FixedColumnWidth);
    // The wrap column must stay equal to the 42 that setTextEditHeight divides by, or its line
    // estimate no longer fits the box.
    edit->setLineWrapColumnOrWidth(42);
    edit->setFont(itemFont);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFixedHeight(58);
    edit->setMinimumWidth(700);
    if (loaded)
        edit->setHtml(html);
    // Connected after the text of a loaded row: no height change while loading.
    connect(edit->document(), &QTextDocument::contentsChanged, this, &CTeachTargetDialog::textAreaChanged);
    // Registers the box, so that toolFocus()->box() can return it to the text tools.
    toolFocus()->addBox(edit);
    layout->addWidget(edit);

    auto *combo = new QComboBox(row);
    combo->setObjectName(QStringLiteral("comboBox_") + id);
    // An editable box accepts any text from setCurrentText, whether it is in the list or not;
    // textChanged needs this to show a display name in place of the list's name.
    combo->setEditable(true);
    PageLayoutTools::wholeText(combo->lineEdit());
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setFixedSize(120, 38);
    auto *list = new QListWidget(combo);
    list->setObjectName(QStringLiteral("listWidget_") + id);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFixedWidth(120);
    // The list's own model has to be set before the list becomes the view, because a QListWidget
    // works only on its own model.
    combo->setModel(list->model());
    combo->setView(list);
    for (int i = 0; i < categoryList.size(); ++i) {
        auto *item = new QListWidgetItem(categoryList.at(i), list);
        // setItemWidget moves the label from this dialog into the list's viewport. The ancestor
        // test in eventFilter depends on that to find the box a pressed label belongs to.
        auto *label = new QLabel(categoryList.at(i), this);
        label->setObjectName(QStringLiteral("label_%1_%2").arg(combo->objectName()).arg(i));
        ControlRole::set(label, QStringLiteral("category"), i);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(10);
        label->setStyleSheet(QStringLiteral("QLabel:hover{background-color:#eeeeee;}"));
        label->installEventFilter(this);
        list->setItemWidget(item, label);
    }
    // Connected after the list is filled: a text change while items are added would otherwise run
    // textChanged with the combo box and category of the previous row.
    connect(combo, &QComboBox::currentTextChanged, this, &CTeachTargetDialog::textChanged);
    layout->addWidget(combo);

    auto *remove = new QPushButton(row);
    remove->setObjectName(QStringLiteral("pushButton_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setFixedSize(14, 16);
    remove->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: url(:/main/resource/image/main/delete_n.png);background-color:transparent;}"
        "QPushButton:hover{border-image: url(:/main/resource/image/main/delete_s.png);background-color:transparent;}"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    layout->addWidget(remove);

    flowLayout->addWidget(row);
    row->show();
    // Must be set before setCurrentText, whose signal runs textChanged at once. For category 1 the
    // box first gets categoryName(1), then textChanged replaces it with displayName(1). A category
    // of -1 is turned into 0 on the way.
    currentComboBox = combo;
    iCurrentCategory = category;
    combo->setCurrentText(TeachTargetPageFile::categoryName(category));
    if (loaded)
        combo->setCurrentIndex(category);
    // The combo box shows the category's display name, whatever set its text last.
    textChanged(combo->currentText());
    // The html was set before the contentsChanged connection existed, so the height has to be set
    // here.
    if (loaded)
        setTextEditHeight(edit);
    return row;
}

void CTeachTargetDialog::addTargetWidget(QString strHtml, int category)
{
    addRow(strHtml, category, true);
}

// Reads the goals back from the widgets in layout order. The category is not stored in the row; it
// is worked out from the text in the combo box, so that text must stay one that categoryOfText can
// map back.
QList<struTeachTarget> CTeachTargetDialog::goals() const
{
    QList<struTeachTarget> list;
    for (QWidget *row : rows()) {
        auto *edit = row->findChild<QTextEdit *>();
        auto *combo = row->findChild<QComboBox *>();
        if (!edit)
            continue;
        list << struTeachTarget{TeachTargetPageFile::toPageForm(edit->toHtml()),
                                TeachTargetPageFile::categoryOfText(combo ? combo->currentText() : QString())};
    }
    return list;
}

// Fits a box to its text after an edit. The sender is the document, whose direct parent is an
// internal control of QTextEdit, so the parents are climbed until the text box is found. Called
// without a sender, it does nothing.
void CTeachTargetDialog::textAreaChanged()
{
    QObject *owner = sender() ? sender()->parent() : nullptr;
    while (owner && !qobject_cast<QTextEdit *>(owner))
        owner = owner->parent();
    auto *edit = qobject_cast<QTextEdit *>(owner);
    auto *document = qobject_cast<QTextDocument *>(sender());
    if (!edit || !document)
        return;
    // The fraction is cut off: a document 43.6 high gives 58, and the row becomes 78, leaving 20
    // for the margins around the box.
    const int h = int(document->size().height() + 15);
    if (h != edit->height()) {
        edit->setFixedHeight(h);
        if (QWidget *row = edit->parentWidget())
            row->setFixedHeight(h + 20);
    }
}

// Estimates the height of a loaded text from its character count, at 42 characters a line. 41
// characters give one line (box 58, row 78), 42 give two (box 116, row 138) and 100 give three
// (box 174, row 198). A line break counts as one character. The next edit replaces the estimate
// with the document's real height in textAreaChanged.
void CTeachTargetDialog::setTextEditHeight(QTextEdit *curTextEdit)
{
    if (!curTextEdit)
        return;
    const int characters = curTextEdit->toPlainText().size();
    const int lines = characters / 42 + 1;
    qDebug() << "CTeachTargetDialog::setTextEditHeight" << "iRowCount:" << lines << characters << 42;
    curTextEdit->setFixedHeight(lines * 58);
    if (QWidget *row = curTextEdit->parentWidget())
        row->setFixedHeight(lines * 60 + 18);
}

// Puts the display name of iCurrentCategory into currentComboBox, whatever text came with the
// signal. Setting the text emits the signal again, but the nested call sets the same text, which
// emits nothing, so the recursion ends.
void CTeachTargetDialog::textChanged(QString strText)
{
    Q_UNUSED(strText);
    if (!currentComboBox)
        return;
    // An out-of-range category falls back to 0. Setting the name of category 0 re-enters this
    // slot, now with a valid number, and that call shows the display name.
    if (iCurrentCategory < 0 || iCurrentCategory >= TeachTargetPageFile::kCategories) {
        iCurrentCategory = 0;
        currentComboBox->setCurrentText(TeachTargetPageFile::categoryName(0));
        return;
    }
    currentComboBox->setCurrentText(TeachTargetPageFile::displayName(iCurrentCategory));
}

// Runs when the user confirms the question opened by eventFilter. The remembered button is
// forgotten first, so a repeated signal finds no row.
void CTeachTargetDialog::teachTargetConfirm()
{
    QWidget *row = currentDeleteButton ? currentDeleteButton->parentWidget() : nullptr;
    currentDeleteButton = nullptr;
    if (!m_drag->remove(row))
        return;
    // The tools must not get a box of a removed row. The row is still used here, so
    // RowDrag::remove must not destroy it immediately.
    if (m_currentTextEdit && row->isAncestorOf(m_currentTextEdit))
        m_currentTextEdit = nullptr;
}

void CTeachTargetDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

// Takes the new goal picture: the full path is for display, while m_picture gets the stored form
// built from the bare file name.
void CTeachTargetDialog::importFileSucceed(QString strImage)
{
    strImagePath = strImage;
    m_picture = TeachTargetPageFile::storedPicture(QFileInfo(strImage).fileName());
    PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image: url(") + PictureMediaFiles::styleUrl(strImage)
                                    + QStringLiteral(")"));
    ui->label_upload_delete->show();
    // Repeating this for a second picture does not double the calls, as Qt keeps a filter object
    // once per watched object.
    ui->label_upload_delete->installEventFilter(this);
}

// Changes the display alone. m_picture is left to the caller, because a load may keep a stored
// text that cannot be shown.
void CTeachTargetDialog::showNoPicture()
{
    ui->label_upload->setStyleSheet(noPictureStyle());
    ui->label_upload_delete->hide();
    ui->label_upload_delete->removeEventFilter(this);
}

// Handles the presses of the fixed labels and of the controls in the rows, which are told apart by
// their ControlRole action. It returns false throughout, so the controls also process the events
// themselves.
bool CTeachTargetDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QString action = ControlRole::action(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == ui->label_add_target) {
            addRow(QString(), 0, false);
        } else if (action == QLatin1String("delete")) {
            // Remembered because the confirming signal carries no argument that names the row.
            currentDeleteButton = qobject_cast<QWidget *>(watched);
            auto *box = new FrmMessageBoxDialog();
            box->setMessage(tr("是否删除该目标？"), 0);
            g_messageBoxCode = MsgTeachTargetConfirm;
            // Must be connected before exec, since the box is deleted as soon as exec returns.
            connect(box, &FrmMessageBoxDialog::teachTargetConfirm, this, &CTeachTargetDialog::teachTargetConfirm);
            DialogRunner::exec(box);
            delete box;
        } else if (action == QLatin1String("move")) {
            m_drag->press(qobject_cast<QWidget *>(watched)->parentWidget(), mouse);
        } else if (action == QLatin1String("category")) {
            bool ok = false;
            const int index = ControlRole::row(watched).toInt(&ok);
            // The combo box whose list shows the pressed category.
            for (QWidget *row : rows()) {
                auto *combo = row->findChild<QComboBox *>();
                if (!combo || !combo->view() || !combo->view()->isAncestorOf(static_cast<QWidget *>(watched)))
                    continue;
                currentComboBox = combo;
                // A number that cannot be read becomes -1 and leaves the text alone. Otherwise the
                // pair is set before the text, so that textChanged corrects this box. If the list
                // then selects the item itself and writes the plain name, the same pair turns it
                // into the display name again.
                iCurrentCategory = ok ? index : -1;
                if (iCurrentCategory >= 0 && iCurrentCategory < TeachTargetPageFile::kCategories)
                    combo->setCurrentText(TeachTargetPageFile::categoryName(iCurrentCategory));
                break;
            }
        } else if (watched == ui->label_upload) {
            emit uploadResourceFileSignal(QStringLiteral("mubiao"), 1, 0);
        } else if (watched == ui->label_upload_delete) {
            // Only a picture of the goal picture folder is removed from the disk.
            PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("mubiao"), 1),
                                            TeachTargetPageFile::pictureName(m_picture));
            // Cleared after the removal, which still needs the name; from here on the page is
            // saved without a picture.
            m_picture.clear();
            showNoPicture();
        }
    } else if (type == QEvent::MouseMove && action == QLatin1String("move")) {
        m_drag->move();
    } else if (type == QEvent::MouseButtonRelease && action == QLatin1String("move")) {
        m_drag->release(static_cast<QMouseEvent *>(event));
    }
    return false;
}

// The pointers are reset by hand because the rows are deleted later: until then a QPointer would
// still lead to a widget of the old page.
void CTeachTargetDialog::removeTargetWidgets()
{
    m_currentTextEdit = nullptr;
    m_drag->setRow(nullptr);
    currentComboBox = nullptr;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CTeachTargetDialog::clearTeachTargetLayout()
{
    removeTargetWidgets();
    m_picture.clear();
    showNoPicture();
}

void CTeachTargetDialog::resetPage()
{
    clearTeachTargetLayout();
}

void CTeachTargetDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importTeachTargetValue(dataFile);
}

void CTeachTargetDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setTeachTargetValue(dataFile);
}

// Appends the stored goals to the rows already there and then sets the picture. A page without
// goals adds no row.
void CTeachTargetDialog::importTeachTargetValue(QString strJsonDir)
{
    qDebug() << "target strJsonDir:" << strJsonDir;
    const struTeachTargetPage page = TeachTargetPageFile::read(readPageData(strJsonDir));
    for (const struTeachTarget &goal : page.goals)
        addTargetWidget(goal.html, goal.category);
    // The picture lies in the goal picture folder of the page; a stored text naming anything
    // else is kept for the file but neither shown nor removed.
    m_picture = page.img;
    const QString name = TeachTargetPageFile::pictureName(page.img);
    const QString folder = PictureMediaFiles::folderOf(QStringLiteral("mubiao"), 1);
    if (!name.isEmpty() && !folder.isEmpty()) {
        strImagePath = folder + name;
        PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image: url(") + PictureMediaFiles::styleUrl(strImagePath)
                                        + QStringLiteral(")"));
        ui->label_upload_delete->show();
        ui->label_upload_delete->installEventFilter(this);
    } else {
        showNoPicture();
    }
}

// m_picture is passed on as it was loaded or set, so a picture text that could not be shown
// survives a load and a save.
void CTeachTargetDialog::setTeachTargetValue(QString strJsonDir)
{
    writePageData(strJsonDir, TeachTargetPageFile::write(goals(), m_picture));
}
