/*
 * Edits a collection of cards, each with a title, a picture and a name. The cards in flowLayout
 * are the live data; itemList merely carries records between them and the page file, filled from
 * the file on loading and rebuilt from the cards on saving. Presses on the labels arrive in
 * eventFilter, which uses the ControlRole action to add, delete or drag cards or to ask for a
 * picture. currentPictureLabel remembers which card asked, since the answer in importFileSucceed
 * does not say.
 */
#include "ctupiandialog.h"
#include "controlrole.h"
#include "ui_ctupiandialog.h"

#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "pagelayouttools.h"
#include "picturemediafiles.h"
#include "pagetextedit.h"
#include "pictureresources.h"
#include "tooltextfocus.h"
#include "tupianpagefile.h"
#include "picturelabel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Dynamic property of a picture label that holds the file name to save, independent of whether
// that picture can be displayed.
const char kPictureName[] = "pictureName";

QString emptyPictureStyle()
{
    return QStringLiteral("border:1px solid #dcdcdc;image: url(:/main/resource/image/main/upload_image_no_border.png);");
}

// Makes one of the two text boxes of a card, at height y inside the frame and as wide as the card
// (218).
QTextEdit *cardTextEdit(QWidget *parent, const QString &name, const QString &placeholder, const QString &style,
                        const QFont &font, int y)
{
    auto *edit = new PageTextEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(0, y, 218, 38);
    QTextOption centred;
    // Set as the document's default option, so it also centres text that is put in or typed later.
    centred.setAlignment(Qt::AlignCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->document()->setDefaultTextOption(centred);
    edit->setPlaceholderText(placeholder);
    edit->setStyleSheet(style);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // With both scroll bars off, long text has to wrap, if need be inside a word, as the wrap mode
    // above allows.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(font);
    return edit;
}

} // namespace

CTuPianDialog::CTuPianDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CTuPianDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CTuPianDialog"));
    ui->label_add->installEventFilter(this);
    flowLayout = new FlowLayout(ui->widget, 0, 33, 20);
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(11);
}

CTuPianDialog::~CTuPianDialog()
{
    delete ui;
}

CPageEditorBase::TextTools CTuPianDialog::textTools() const
{
    // The tone goes into the boxes of "tupian1" pages only.
    return loadedPageKey() == QLatin1String("tupian1") ? TextTools(PinYinTool | ToneTool) : TextTools(PinYinTool);
}

QString CTuPianDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? QStringLiteral("tupian1") : QString();
}

// Reads the focus again first, so the tool gets the box that toolFocus() reports at this moment.
QTextEdit *CTuPianDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    editSelectionChanged();
    return m_currentTextEdit;
}

// The const_cast is needed because the target takes a non-const pointer from a const method.
QList<MediaTarget> CTuPianDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("tupian1"), const_cast<CTuPianDialog *>(this)}};
}

QList<QWidget *> CTuPianDialog::cards() const
{
    return PageLayoutTools::widgets(flowLayout);
}

// Turns a point of the card area into a position, taking cells of 238 by 305 (305 is the card
// height plus 20) and four cards to a row. The point (500, 320) gives column 2 and row 1, so index
// 2 + 1 * 4 = 6.
int CTuPianDialog::dropIndex(const QPoint &point)
{
    return point.x() / 238 + (point.y() / 305) * 4;
}

void CTuPianDialog::addTuPianWidget(const TuPian &record)
{
    // The fields are filled by position, so their order must match the declaration of
    // struTuPianInfo.
    addTuPianWidget(struTuPianInfo{record.title, record.picture, record.name});
}

// Builds a card from the record and appends it; an empty record gives the blank card of the add
// label. The roles set here are the contract with the rest of the class: cardRecord finds the
// contents by them and eventFilter the controls.
void CTuPianDialog::addTuPianWidget(struTuPianInfo info)
{
    // The running counter keeps ids unique when a deletion makes the card count repeat.
    const QString id = QStringLiteral("%1_%2").arg(flowLayout->count()).arg(++m_cardCounter);

    auto *card = new QWidget(ui->widget);
    card->setObjectName(QStringLiteral("widget_") + id);
    card->setFixedSize(218, 285);
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(QStringLiteral("verticalLayout_") + id);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *frame = new QFrame(card);
    frame->setObjectName(QStringLiteral("frame_") + id);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    // The frame has no layout of its own, so its parts are placed by hand: the title from 0 to 37,
    // the picture from 37 to 204 and the name from 206 to 243. They must fit into the 250 left
    // when the bar takes 35 of the card's 285.
    QTextEdit *type = cardTextEdit(frame, QStringLiteral("textEdit_leixing_%1_0").arg(id), tr("请输入类型"),
                                   QStringLiteral("border:1px solid #dcdcdc;border-bottom:0px;color:#4a4a4a;"), font, 0);
    ControlRole::set(type, QStringLiteral("title"), id);
    // Shown as typed: a title that looks like markup stays text.
    if (!info.title.isEmpty())
        type->setPlainText(info.title);

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("label_shangchuan_") + id);
    ControlRole::set(picture, QStringLiteral("picture"), id);
    picture->setGeometry(0, 37, 218, 168);
    picture->setCursor(Qt::PointingHandCursor);
    // Stored before any check, so a name that is not displayed is still written back unchanged.
    picture->setProperty(kPictureName, info.img);
    picture->setStyleSheet(emptyPictureStyle());
    // A name from the data file is shown only when it is a bare file name of the picture folder;
    // any other name is kept for the file as it stands.
    const QString folder = PictureMediaFiles::folderOf(QStringLiteral("tupian1"), 1);
    if (!info.img.isEmpty() && PictureMediaFiles::isBareName(info.img) && !folder.isEmpty())
        PictureLabel::setStyleSheet(picture, QStringLiteral("border:1px solid #dcdcdc;image: url(")
                               + PictureMediaFiles::styleUrl(folder + info.img) + QStringLiteral(");"));
    picture->installEventFilter(this);

    QTextEdit *name = cardTextEdit(frame, QStringLiteral("textEdit_mingcheng_%1_1").arg(id), tr("请输入名称"),
                                   QStringLiteral("border:1px solid #dcdcdc;border-top:0px;color:#4a4a4a;"), font, 206);
    ControlRole::set(name, QStringLiteral("name"), id);
    if (!info.name.isEmpty())
        name->setPlainText(info.name);
    toolFocus()->addBox(type);
    toolFocus()->addBox(name);
    // A selection change, which includes clicking into a selection or dragging over text,
    // refreshes the box remembered for the tools.
    connect(type, &QTextEdit::selectionChanged, this, &CTuPianDialog::editSelectionChanged);
    connect(name, &QTextEdit::selectionChanged, this, &CTuPianDialog::editSelectionChanged);
    layout->addWidget(frame);

    // eventFilter finds the card as the parent of the parent of the handle and of the delete
    // label. Another widget between them would break dragging and deleting.
    auto *bar = new QWidget(card);
    bar->setFixedHeight(35);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setSpacing(10);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto *handle = new QLabel(bar);
    handle->setObjectName(QStringLiteral("label_icon_") + id);
    ControlRole::set(handle, QStringLiteral("move"), id);
    handle->setFixedSize(31, 31);
    handle->setStyleSheet(QStringLiteral("QLabel{image: url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{image: url(:/target/resource/image/target/mobile_s.png);}"));
    handle->setCursor(Qt::PointingHandCursor);
    handle->setToolTip(tr("长按拖动"));
    handle->installEventFilter(this);
    barLayout->addWidget(handle);
    auto *remove = new QLabel(bar);
    remove->setObjectName(QStringLiteral("label_shanchu_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setText(tr("删除"));
    remove->setFixedHeight(30);
    remove->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remove->setCursor(Qt::PointingHandCursor);
    // The selector has to match the object name set above; arg fills both places, so the id "3_7"
    // gives "#label_shanchu_3_7" twice.
    remove->setStyleSheet(QStringLiteral("#label_shanchu_%1{color:#646464;}#label_shanchu_%1:hover{color:#38adff;}").arg(id));
    remove->installEventFilter(this);
    barLayout->addWidget(remove);
    layout->addWidget(bar);

    flowLayout->addWidget(card);
}

// Forgets everything that points into the cards before they go, so that a late picture answer or a
// mouse release does not act on a card of the old page.
void CTuPianDialog::clearTuPianLayout()
{
    currentPictureLabel = nullptr;
    dragWidget = nullptr;
    m_deleteCard = nullptr;
    m_currentTextEdit = nullptr;
    isDragging = false;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CTuPianDialog::loadTuPianWidget()
{
    // qAsConst keeps the loop from detaching, and so copying, a shared list. Records with all
    // three fields empty get no card, while one with just a name does.
    for (const struTuPianInfo &info : qAsConst(itemList)) {
        if (!info.title.isEmpty() || !info.img.isEmpty() || !info.name.isEmpty())
            addTuPianWidget(info);
    }
}

// Collects a card's contents by role and not by position or object name. A part that is not found
// leaves its field empty. The texts are read as plain text, the same way addTuPianWidget puts them
// in.
struTuPianInfo CTuPianDialog::cardRecord(QWidget *card) const
{
    struTuPianInfo info;
    for (QObject *child : card->findChildren<QObject *>()) {
        // The cast has no check, so the roles "title" and "name" may be given to QTextEdit objects
        // alone.
        if (ControlRole::is(child, "title"))
            info.title = static_cast<QTextEdit *>(child)->toPlainText();
        else if (ControlRole::is(child, "name"))
            info.name = static_cast<QTextEdit *>(child)->toPlainText();
        else if (ControlRole::is(child, "picture"))
            info.img = child->property(kPictureName).toString();
    }
    return info;
}

// Rebuilds itemList from the cards in layout order, which is how moves, deletions and edits reach
// the saved page.
void CTuPianDialog::getTuPianWidget()
{
    itemList.clear();
    for (QWidget *card : cards())
        itemList << cardRecord(card);
}

// Receives the chosen picture: the path is for showing it and the name is what gets saved. If the
// card that asked has been deleted or cleared meanwhile, there is no label and the cards stay
// unchanged.
void CTuPianDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    this->strFilePath = strFilePath;
    this->strFileName = strFileName;
    if (!currentPictureLabel)
        return;
    PictureLabel::setStyleSheet(currentPictureLabel, QStringLiteral("image: url(") + PictureMediaFiles::styleUrl(strFilePath)
                                       + QStringLiteral(");border:1px solid #dcdcdc;"));
    currentPictureLabel->setProperty(kPictureName, strFileName);
}

void CTuPianDialog::editSelectionChanged()
{
    m_currentTextEdit = toolFocus()->box();
}

// Deletes the card remembered by eventFilter once the user confirms. The pointer is reset first,
// and a card that is no longer in the layout is ignored.
void CTuPianDialog::tuPianMuBanImageSlot()
{
    QWidget *card = m_deleteCard;
    m_deleteCard = nullptr;
    const int index = card ? flowLayout->indexOf(card) : -1;
    if (index < 0)
        return;
    // A picture answer may still be on its way for this card; without this reset it would be
    // applied to a label about to be destroyed.
    if (currentPictureLabel && card->isAncestorOf(currentPictureLabel))
        currentPictureLabel = nullptr;
    if (dragWidget == card)
        dragWidget = nullptr;
    // Frees the layout item alone; the card is a separate object, still owned by its parent
    // widget.
    delete flowLayout->takeAt(index);
    // Out of the layout, the card would stay painted at its old place until its deletion.
    card->hide();
    // A direct delete would destroy the delete label while the press on it is still being handled
    // further up the call stack.
    card->deleteLater();
}

bool CTuPianDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QString action = ControlRole::action(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == ui->label_add) {
            addTuPianWidget(struTuPianInfo());
        } else if (action == QLatin1String("picture")) {
            // Set before the request goes out, so that an immediate answer already finds its
            // label.
            currentPictureLabel = qobject_cast<QLabel *>(watched);
            // The key is "tupian1" on both page kinds.
            emit uploadResourceFileSignal(QStringLiteral("tupian1"), 1, 1);
        } else if (action == QLatin1String("delete")) {
            QWidget *bar = qobject_cast<QWidget *>(watched)->parentWidget();
            // The confirming signal names no card, so it is remembered here, two levels above the
            // pressed label.
            m_deleteCard = bar ? bar->parentWidget() : nullptr;
            auto *box = new FrmMessageBoxDialog(this);
            box->setMessage(tr("删除之后不可恢复,请确认是否删除？"), 0);
            g_messageBoxCode = MsgTuPianMuBanImage;
            // The connection has to exist before exec, as the box does not outlive it.
            connect(box, &FrmMessageBoxDialog::tuPianMuBanImage, this, &CTuPianDialog::tuPianMuBanImageSlot);
            DialogRunner::exec(box);
            delete box;
        } else if (action == QLatin1String("move") && mouse->button() == Qt::LeftButton) {
            QWidget *bar = qobject_cast<QWidget *>(watched)->parentWidget();
            QWidget *card = bar ? bar->parentWidget() : nullptr;
            const int index = card ? flowLayout->indexOf(card) : -1;
            if (index >= 0) {
                dragWidget = card;
                dragFromIndex = index;
            }
        }
    } else if (type == QEvent::MouseMove && action == QLatin1String("move")) {
        // A press and release without a move between them leaves this false, so a plain click on
        // the handle moves nothing.
        isDragging = true;
    } else if (type == QEvent::MouseButtonRelease && action == QLatin1String("move")) {
        if (isDragging && dragWidget) {
            // The release point, relative to the handle, stands for the dragged card's corner.
            const QPoint point = dragWidget->mapToParent(static_cast<QMouseEvent *>(event)->pos());
            dragToIndex = dropIndex(point);
            // A point left of or above the card area gives no place.
            const int from = flowLayout->indexOf(dragWidget);
            // The card's position is looked up anew at the release instead of trusting the one
            // noted at the press.
            if (dragToIndex >= 0 && from >= 0) {
                dragFromIndex = from;
                flowLayout->moveItem(dragFromIndex, dragToIndex);
            }
        }
        // Reset on every release of a handle, so an abandoned drag does not affect the next one.
        isDragging = false;
        dragWidget = nullptr;
    }
    return false;
}

void CTuPianDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importTuPianValue(dataFile);
}

void CTuPianDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setTuPianValue(dataFile);
}

// Replaces all cards with those of the file. The size hint depends on a part of the path and keeps
// its earlier text when neither part occurs.
void CTuPianDialog::importTuPianValue(QString strJsonDir)
{
    if (strJsonDir.contains(QLatin1String("imgslide")))
        ui->label_jianyi->setText(tr("上传图片建议大小：1200*548"));
    else if (strJsonDir.contains(QLatin1String("imgList")))
        ui->label_jianyi->setText(tr("上传图片建议大小：1200*720"));
    // Must precede the load, because loadTuPianWidget appends to the cards already there.
    clearTuPianLayout();
    itemList = TuPianPageFile::read(readPageData(strJsonDir));
    loadTuPianWidget();
}

void CTuPianDialog::setTuPianValue(QString strJsonDir)
{
    // Needed before writing, as itemList otherwise still holds the records of the last load or
    // save. The form of the file depends on its path, through isSlidePage.
    getTuPianWidget();
    writePageData(strJsonDir, TuPianPageFile::write(itemList, TuPianPageFile::isSlidePage(strJsonDir)));
}
