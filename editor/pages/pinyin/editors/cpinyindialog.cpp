/*
 * Shows the pinyin pictures as cards in a flow layout and turns the cards back into records for
 * saving. The widgets hold the working data: loading builds one card a record, typing and picture
 * choices change only the card, and saving reads all cards again into itemList before writing.
 * Controls are recognised by their ControlRole action, not by name, both when a press arrives and
 * when a card is read. A picture press remembers its label in currentPictureLabel, and the chosen
 * file is put there when it arrives.
 */
#include "cpinyindialog.h"
#include "controlrole.h"
#include "ui_cpinyindialog.h"

#include "flowlayout.h"
#include "mediafilecopy.h"
#include "pagelayouttools.h"
#include "pagemediafiles.h"
#include "pinyinpagefile.h"
#include "pinyinresources.h"
#include "picturelabel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Dynamic property of a picture label that holds the file name to save; the style sheet carries
// only the path used for display.
const char kPictureName[] = "pictureName";

QString emptyPictureStyle()
{
    return QStringLiteral("border:1px solid #dcdcdc;border-top-left-radius:4px; border-top-right-radius:4px;"
                          "image: url(:/main/resource/image/main/upload_image_no_border.png);");
}

QString pictureStyle(const QString &path)
{
    return QStringLiteral("border:1px solid #dcdcdc;border-top-left-radius:4px; border-top-right-radius:4px;"
                          "image: url(")
           + path + QStringLiteral(");");
}

} // namespace

CPinYinDialog::CPinYinDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CPinYinDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPinYinDialog"));
    font.setFamily(QStringLiteral("微软雅黑"));
    // A QLabel has no clicked signal, so the add label, like the picture and delete labels of the
    // cards, is served through eventFilter.
    ui->label_add_pinyin->installEventFilter(this);
    flowLayout = new FlowLayout(ui->widget, 0, 40, 20);
}

CPinYinDialog::~CPinYinDialog()
{
    delete ui;
}

QList<MediaTarget> CPinYinDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("pinyin"), const_cast<CPinYinDialog *>(this)}};
}

QList<QWidget *> CPinYinDialog::cards() const
{
    return PageLayoutTools::widgets(flowLayout);
}

void CPinYinDialog::clearFlowLayout()
{
    // The cards are destroyed later, so the guarded pointer would stay set for a while; without
    // this line a file arriving in between would go to a card already taken out.
    currentPictureLabel = nullptr;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

// Empty fields of info give a blank card, which is how the add label uses it. The roles set here
// are the ones eventFilter and getPinYinWidget look for, so a renamed role must change there too.
void CPinYinDialog::addPinYinWidget(struPinYinInfo info)
{
    // Names carry the editor's own card number: a delete acts on its card alone.
    const QString id = QStringLiteral("%1_%2").arg(++m_cardCounter).arg(flowLayout->count());

    auto *card = new QWidget(ui->widget);
    card->setObjectName(QStringLiteral("widget_") + id);
    card->setFixedSize(218, 271);
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(QStringLiteral("verticalLayout_") + id);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *frame = new QFrame(card);
    frame->setObjectName(QStringLiteral("frame_") + id);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("label_tupian_") + id);
    ControlRole::set(picture, QStringLiteral("picture"), id);
    picture->setGeometry(0, 0, 218, 168);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setStyleSheet(emptyPictureStyle());
    // The name is kept whether or not the picture can be shown, so saving an untouched card writes
    // it back.
    picture->setProperty(kPictureName, info.img);
    // A name from the data file is a picture of the page only when it is a bare file name.
    if (!info.img.isEmpty() && MediaFileCopy::isBareFileName(info.img)) {
        const QString folder = PageMediaFiles::folderOf(QStringLiteral("pinyin"), 1);
        if (!folder.isEmpty())
            PictureLabel::setStyleSheet(picture, pictureStyle(folder + info.img));
    }
    picture->installEventFilter(this);

    QFont fieldFont = font;
    fieldFont.setPointSize(12);
    auto *first = PageLayoutTools::wholeText(new QLineEdit(frame));
    first->setObjectName(QStringLiteral("lineEdit_pinyin_1_") + id);
    ControlRole::set(first, QStringLiteral("pinyin1"), id);
    // The field starts at 152 while the picture reaches 168, so it covers the picture's lowest 16
    // pixels; being created later, it lies on top. It ends at 190, where the second field begins.
    first->setGeometry(0, 152, 218, 38);
    first->setPlaceholderText(tr("请输入拼音"));
    first->setContextMenuPolicy(Qt::NoContextMenu);
    first->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;color:#646464;"));
    first->setFont(fieldFont);
    first->setAlignment(Qt::AlignCenter);
    if (!info.py1.isEmpty())
        first->setText(info.py1);

    auto *second = PageLayoutTools::wholeText(new QLineEdit(frame));
    second->setObjectName(QStringLiteral("lineEdjit_pinyin_2_") + id);
    ControlRole::set(second, QStringLiteral("pinyin2"), id);
    second->setGeometry(0, 190, 218, 38);
    second->setAlignment(Qt::AlignCenter);
    second->setPlaceholderText(tr("请输入拼音"));
    second->setContextMenuPolicy(Qt::NoContextMenu);
    second->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;color:#646464;border-bottom-left-radius:4px; "
                                         "border-bottom-right-radius:4px;border-top-width:0px;"));
    second->setFont(fieldFont);
    if (!info.py2.isEmpty())
        second->setText(info.py2);

    auto *remove = new QLabel(card);
    remove->setObjectName(QStringLiteral("label_delete_pinyin_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setAlignment(Qt::AlignCenter);
    remove->setText(tr("删除"));
    // With 30 of the card's 271 pixels taken here, 241 remain for the frame, enough for the second
    // field, which ends at 228.
    remove->setFixedHeight(30);
    remove->setCursor(Qt::PointingHandCursor);
    // The rules select by object name, so they work only while the name set above has the same
    // prefix and id.
    remove->setStyleSheet(QStringLiteral("#label_delete_pinyin_%1{color:#646464;}#label_delete_pinyin_%2:hover{color:#38adff;}")
                              .arg(id, id));
    remove->installEventFilter(this);
    layout->addWidget(remove);

    flowLayout->addWidget(card);
}

void CPinYinDialog::deleteCard(QWidget *card)
{
    const int index = flowLayout->indexOf(card);
    if (!card || index < 0)
        return;
    // The card lives on until control returns to the event loop, so the pointer is dropped by hand
    // when it points into this card.
    if (currentPictureLabel && card->isAncestorOf(currentPictureLabel))
        currentPictureLabel = nullptr;
    // takeAt hands over the layout item, which must be deleted here; that does not delete the card
    // widget itself.
    delete flowLayout->takeAt(index);
    card->hide();
    // The press being handled is on one of its labels.
    card->deleteLater();
}

void CPinYinDialog::getPinYinWidget()
{
    itemList.clear();
    for (QWidget *card : cards()) {
        struPinYinInfo info;
        // The search goes through all descendants, since the picture and the fields sit in the
        // frame and not directly in the card.
        for (QObject *child : card->findChildren<QObject *>()) {
            const QString action = ControlRole::action(child);
            if (action == QLatin1String("picture")) {
                info.img = child->property(kPictureName).toString();
                if (info.img.contains(QLatin1String("upload_image_no_border")))
                    info.img.clear();
            } else if (action == QLatin1String("pinyin1")) {
                // The cast is unchecked: the roles "pinyin1" and "pinyin2" may be set on line
                // edits only.
                info.py1 = static_cast<QLineEdit *>(child)->text();
            } else if (action == QLatin1String("pinyin2")) {
                info.py2 = static_cast<QLineEdit *>(child)->text();
            }
        }
        itemList << info;
    }
}

void CPinYinDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    this->strFilePath = strFilePath;
    this->strFileName = strFileName;
    // Without a pressed picture, or when its card has gone since, there is nothing to show the
    // file on.
    if (!currentPictureLabel)
        return;
    PictureLabel::setStyleSheet(currentPictureLabel, QStringLiteral("image: url(") + strFilePath + QStringLiteral(")"));
    currentPictureLabel->setText(QString());
    currentPictureLabel->setProperty(kPictureName, strFileName);
}

bool CPinYinDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString action = ControlRole::action(watched);
    if (watched == ui->label_add_pinyin) {
        addPinYinWidget(struPinYinInfo());
    } else if (action == QLatin1String("delete")) {
        // The delete label is a direct child of the card, so its parent is the widget to remove;
        // moving it into the frame would break this.
        deleteCard(qobject_cast<QWidget *>(watched)->parentWidget());
    } else if (action == QLatin1String("picture")) {
        // The label is remembered before the request, because importFileSucceed needs it when the
        // answer comes.
        currentPictureLabel = qobject_cast<QLabel *>(watched);
        requestMediaFile(QStringLiteral("addYinBiaoTuPian"), QStringLiteral("pinyin"), 1, 0);
    }
    return false;
}

void CPinYinDialog::resetPage()
{
    clearFlowLayout();
}

void CPinYinDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importPinYinValue(dataFile);
}

void CPinYinDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setPinYinValue(dataFile);
}

void CPinYinDialog::importPinYinValue(QString strJsonDir)
{
    itemList = PinYinPageFile::read(readPageData(strJsonDir));
    // Cards are appended to whatever the grid holds, so it must have been emptied through
    // resetPage first.
    for (const struPinYinInfo &info : qAsConst(itemList))
        addPinYinWidget(info);
}

void CPinYinDialog::setPinYinValue(QString strJsonDir)
{
    // itemList still holds the state of the last load or read, so the cards are collected before
    // writing.
    getPinYinWidget();
    writePageData(strJsonDir, PinYinPageFile::write(itemList));
}
