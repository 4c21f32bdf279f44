/*
 * Edits a list of word rows, each with a text box and an optional picture name. Loading reads the
 * records into itemList and appends a row for each; saving rebuilds itemList from the rows in
 * layout order, so until then edits and drags exist only in the widgets. A click on a picture cell
 * remembers that cell and its removal mark and requests a file, and importFileSucceed later fills
 * the remembered pair. Rows are moved and removed through m_drag, and pointers into rows have to
 * be dropped when the rows go.
 */
#include "czhishijileidialog.h"
#include "controlrole.h"
#include "ui_czhishijileidialog.h"

#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "pictureresources.h"
#include "rowdrag.h"
#include "tooltextfocus.h"
#include "zhishijileipagefile.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

// Base style of the picture cell. A filled cell uses it alone; an empty one adds the upload icon
// to it.
QString pictureStyle()
{
    return QStringLiteral("border:1px solid #d4d4d4;border-top-right-radius:4px;border-bottom-right-radius:4px;"
                          "color: rgb(56, 173, 255);");
}

} // namespace

CZhiShiJiLeiDialog::CZhiShiJiLeiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CZhiShiJiLeiDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CZhiShiJiLeiDialog"));
    flowLayout = new FlowLayout(ui->widget_zhishi, -1, -1, -1);
    // One word to a line, however wide the page is: the drop place counts lines.
    ui->widget_zhishi->setMaximumWidth(2 * 737);
    // A release above or left of the list gives no place.
    m_drag = std::make_unique<RowDrag>(flowLayout, ui->widget_zhishi, &CZhiShiJiLeiDialog::dropIndex);
    // Both the word box and the picture cell copy this font when a row is built, so it must be set
    // before the first row.
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(13);
}

CZhiShiJiLeiDialog::~CZhiShiJiLeiDialog()
{
    delete ui;
}

QString CZhiShiJiLeiDialog::textToolKey(TextTool tool) const
{
    // Only the tone tool has a key on this page. It is the same key that mediaTargets and the
    // picture request use.
    return tool == ToneTool ? QStringLiteral("ydSpokenTwo") : QString();
}

QTextEdit *CZhiShiJiLeiDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    // Updates m_currentTextEdit first, so the tool gets the box that counts now and not one stored
    // earlier.
    editSelectionChanged();
    return m_currentTextEdit;
}

QList<MediaTarget> CZhiShiJiLeiDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("ydSpokenTwo"), const_cast<CZhiShiJiLeiDialog *>(this)}};
}

QList<QWidget *> CZhiShiJiLeiDialog::rows() const
{
    return PageLayoutTools::widgets(flowLayout);
}

void CZhiShiJiLeiDialog::on_pushButton_clicked()
{
    // An empty record gives a row with the placeholder text and the upload icon.
    addZhShiJiLeiWidget(struZhiShiJiLei());
}

void CZhiShiJiLeiDialog::addZhShiJiLeiWidget(struZhiShiJiLei zhiShiJiLeiInfo)
{
    // All controls of a row carry this id in their role, and eventFilter uses it to find the
    // partner of a clicked label. The counter keeps it unique after removals: with two rows left
    // and the counter at 5, the next id is 2_6.
    const QString id = QStringLiteral("%1_%2").arg(flowLayout->count()).arg(++m_rowCounter);
    auto *row = new QWidget(ui->widget_zhishi);
    row->setObjectName(QStringLiteral("widget_ciyu_") + id);
    // The constructor limits the area to twice this width so that two rows do not share a line. A
    // narrower row needs a smaller limit too, or the drop place no longer matches the lines.
    row->setFixedSize(737, 41);

    auto *handle = new QLabel(row);
    handle->setObjectName(QStringLiteral("label_yidong_") + id);
    ControlRole::set(handle, QStringLiteral("move"), id);
    handle->setGeometry(5, 7, 22, 22);
    handle->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{border-image: url(:/target/resource/image/target/mobile_s.png);}"));
    handle->setCursor(Qt::PointingHandCursor);
    handle->installEventFilter(this);

    auto *edit = new PageTextEdit(row);
    edit->setObjectName(QStringLiteral("textEdit_zici_") + id);
    ControlRole::set(edit, QStringLiteral("word"), id);
    edit->setGeometry(44, 0, 476, 38);
    edit->setFont(font);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setStyleSheet(QStringLiteral("border:1px solid #d4d4d4;border-right-width:0px;border-top-left-radius:4px;"
                                       "border-bottom-left-radius:4px;color:#646464;"));
    // The word goes in as plain text and is read back with toPlainText, so a "<" in it stays a
    // character both ways.
    if (!zhiShiJiLeiInfo.content.isEmpty())
        edit->setPlainText(zhiShiJiLeiInfo.content);
    else
        edit->setPlaceholderText(tr("请输入词语"));
    connect(edit, &QTextEdit::selectionChanged, this, &CZhiShiJiLeiDialog::editSelectionChanged);
    // Without this toolFocus would not know the box, and editSelectionChanged could not find it.
    toolFocus()->addBox(edit);

    auto *picture = new QLabel(row);
    picture->setObjectName(QStringLiteral("label_pic_") + id);
    ControlRole::set(picture, QStringLiteral("picture"), id);
    // The cell starts where the word box ends, 44 + 476 = 520. The word box has no right border,
    // so the line between the two is drawn once.
    picture->setGeometry(520, 0, 176, 38);
    picture->setFont(font);
    // The text is a file name and is also what gets saved, so it must not be interpreted as rich
    // text.
    picture->setTextFormat(Qt::PlainText);
    picture->setAlignment(Qt::AlignCenter);
    picture->setCursor(Qt::PointingHandCursor);
    picture->installEventFilter(this);

    auto *removePicture = new QLabel(row);
    removePicture->setObjectName(QStringLiteral("label_delpic_") + id);
    ControlRole::set(removePicture, QStringLiteral("deletePicture"), id);
    // The mark lies on top of the picture cell, which reaches from 520 to 696. It is created after
    // the cell, so it is stacked above it and gets the click.
    removePicture->setGeometry(677, 14, 11, 11);
    removePicture->setAlignment(Qt::AlignLeft);
    removePicture->setStyleSheet(QStringLiteral("image: url(:/shuxie/resource/image/shuxie/close_rssx_n.png);"));
    removePicture->setCursor(Qt::PointingHandCursor);
    // The removal mark is visible and watched only while the cell has a picture; importFileSucceed
    // and the "deletePicture" branch of eventFilter keep it that way later.
    if (!zhiShiJiLeiInfo.img.isEmpty()) {
        picture->setText(zhiShiJiLeiInfo.img);
        picture->setStyleSheet(pictureStyle());
        removePicture->installEventFilter(this);
    } else {
        picture->setStyleSheet(pictureStyle()
                               + QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);"));
        removePicture->hide();
    }

    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_delete_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setGeometry(708, 11, 17, 17);
    remove->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}"
                                         "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);

    flowLayout->addWidget(row);
    row->show();
}

void CZhiShiJiLeiDialog::editSelectionChanged()
{
    m_currentTextEdit = toolFocus()->box();
}

void CZhiShiJiLeiDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    Q_UNUSED(strFilePath);
    // Both pointers are tested because clearFlowLayout sets them to null: an answer that arrives
    // after the page was cleared changes nothing.
    if (currentPicLabel) {
        currentPicLabel->setText(strFileName);
        // Replaces the whole style, so the upload icon of an empty cell disappears.
        currentPicLabel->setStyleSheet(pictureStyle());
    }
    if (currentDelPicLabel) {
        currentDelPicLabel->show();
        currentDelPicLabel->installEventFilter(this);
    }
}

void CZhiShiJiLeiDialog::getZhiShiJiLeiWidget()
{
    // The old records are dropped and read again from the widgets. The role decides which cast is
    // valid: "word" is set only on the text box and "picture" only on a QLabel. A word of spaces
    // alone is not empty and is therefore kept.
    itemList.clear();
    for (QWidget *row : rows()) {
        struZhiShiJiLei word;
        for (QObject *child : row->findChildren<QObject *>()) {
            if (ControlRole::is(child, "word"))
                word.content = static_cast<QTextEdit *>(child)->toPlainText();
            else if (ControlRole::is(child, "picture"))
                word.img = static_cast<QLabel *>(child)->text();
        }
        // A row with neither a word nor a picture is not saved.
        if (!word.content.isEmpty() || !word.img.isEmpty())
            itemList << word;
    }
}

bool CZhiShiJiLeiDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QString action = ControlRole::action(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The controls are direct children of their row, so the parent is the row; it stays null
        // if the watched object is no widget.
        QWidget *row = qobject_cast<QWidget *>(watched) ? qobject_cast<QWidget *>(watched)->parentWidget() : nullptr;
        if (action == QLatin1String("picture")) {
            // Both labels are stored before the request, because the answer carries a file name
            // but not the row it belongs to.
            currentPicLabel = qobject_cast<QLabel *>(watched);
            // The picture-removal label of the same row.
            currentDelPicLabel = ControlRole::find<QLabel>(row, "deletePicture", ControlRole::row(watched));
            requestMediaFile(QStringLiteral("addYinBiaoTuPian"), QStringLiteral("ydSpokenTwo"), 1, 0);
        } else if (action == QLatin1String("move")) {
            m_drag->press(row, mouse);
        } else if (action == QLatin1String("delete")) {
            // The row goes at once, with no question. It is still read below, so RowDrag::remove
            // must not destroy it immediately.
            if (!m_drag->remove(row))
                return false;
            qDebug() << "deletewidget:" << row->objectName();
            // The current box may sit inside the removed row; the text tools must not go on using
            // it.
            if (m_currentTextEdit && row->isAncestorOf(m_currentTextEdit))
                m_currentTextEdit = nullptr;
        } else if (action == QLatin1String("deletePicture")) {
            // The reverse of a picture click: here the mark is known and the picture cell is
            // looked up by the row id.
            currentDelPicLabel = qobject_cast<QLabel *>(watched);
            currentPicLabel = ControlRole::find<QLabel>(row, "picture", ControlRole::row(watched));
            currentDelPicLabel->hide();
            currentDelPicLabel->removeEventFilter(this);
            // The word has no picture any more; the file stays in the page's folder.
            if (currentPicLabel) {
                // An empty text is what makes getZhiShiJiLeiWidget record no picture for the word.
                currentPicLabel->setText(QString());
                currentPicLabel->setStyleSheet(
                    QStringLiteral("border:1px solid #d4d4d4;border-top-right-radius:4px;border-bottom-right-radius:4px;"
                                   "color: #646464;image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);"));
            }
        }
    } else if (type == QEvent::MouseMove && action == QLatin1String("move")) {
        m_drag->move();
    } else if (type == QEvent::MouseButtonRelease && action == QLatin1String("move")) {
        m_drag->release(static_cast<QMouseEvent *>(event));
    }
    // The event is passed on in every case, so the labels still handle it themselves.
    return false;
}

void CZhiShiJiLeiDialog::clearFlowLayout()
{
    // The pointers into the rows are reset before the rows are cleared, so a late file answer, a
    // drag or a text tool finds nothing instead of a row that is going away.
    m_currentTextEdit = nullptr;
    m_drag->setRow(nullptr);
    currentPicLabel = nullptr;
    currentDelPicLabel = nullptr;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CZhiShiJiLeiDialog::resetPage()
{
    clearFlowLayout();
}

void CZhiShiJiLeiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importZhiShiJiLeiValue(dataFile);
}

void CZhiShiJiLeiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setZhiShiJiLeiValue(dataFile);
}

void CZhiShiJiLeiDialog::importZhiShiJiLeiValue(QString strJsonDir)
{
    // The list only feeds the rows here and is not updated while the user edits. Rows already
    // present are kept, so the page must be cleared before another one is loaded.
    itemList = ZhiShiJiLeiPageFile::read(readPageData(strJsonDir));
    for (const struZhiShiJiLei &word : qAsConst(itemList))
        addZhShiJiLeiWidget(word);
}

void CZhiShiJiLeiDialog::setZhiShiJiLeiValue(QString strJsonDir)
{
    // Has to come first: without it the records would be written as they were last loaded or
    // saved.
    getZhiShiJiLeiWidget();
    writePageData(strJsonDir, ZhiShiJiLeiPageFile::write(itemList));
}
