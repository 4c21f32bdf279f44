/*
 * Edits a phonetic page: rows of four symbols with an audio each plus a fifth audio, four
 * pictures, a background and a video. The labels themselves are the storage, since their texts
 * hold the file names that saving reads back; only the background name lives in a member. A click
 * reaches eventFilter, which remembers the label concerned and asks for a file; the answer comes
 * to importFileSucceed, which fills that label. Deleting empties the place first and removes the
 * file only when nothing else on the page names it. resetPage has to run before a page is loaded,
 * because loading appends rows.
 */
#include "cyinbiaodialog.h"
#include "controlrole.h"
#include "ui_cyinbiaodialog.h"

#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "mediafilecopy.h"
#include "pagelayouttools.h"
#include "pagemediafiles.h"
#include "pinyinlookups.h"
#include "pinyinresources.h"
#include "yinbiaopagefile.h"
#include "picturelabel.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

// Rows of the last successful lookup. addYinBiaoWidget takes the symbols of a new row from here,
// so it has to be set before a row is added.
QList<struYinBiaoInfo> g_yinBiaoInfoList;

namespace {

const QString &emptyPictureStyle()
{
    static const QString style = QStringLiteral(
        "QLabel{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);border:1px solid #bcbcbc;"
        "border-radius:8px;background-color:#ffffff;}"
        "QLabel:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");
    return style;
}

const QString &emptyBackgroundStyle()
{
    static const QString style = QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");
    return style;
}

const QString &deleteMarkStyle()
{
    static const QString style = QStringLiteral("QLabel{image: url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                                                "QLabel:hover{image: url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}");
    return style;
}

QString audioStyle(int index, bool filled)
{
    // Place 5 stands alone and is rounded on all corners or shown as a picture while empty. Places
    // 1 to 4 join a symbol box on their left, hence only their right corners are rounded.
    if (index == 5) {
        return filled ? QStringLiteral("border:1px solid #38adff;background-color: rgb(255, 255, 255);color:#646464;"
                                       "border-radius:4px;")
                      : QStringLiteral("border-image:url(:/shengziciyu/resource/image/shengziciyu/zhengtiyinpin_h.png);");
    }
    const QString look = QStringLiteral("background-color:#ffffff;border:1px solid #dcdcdc;color:#646464;"
                                        "border-top-right-radius:4px;border-bottom-right-radius:4px;");
    return filled ? look : QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);") + look;
}

// Which of its row's five audio places (1 to 5) a row control given action is, 0 when none:
// the places are made in order.
int placeOf(QObject *control, const char *action)
{
    // Counts siblings with the same action up to the control. A row's children run symbol 1, audio
    // 1, mark 1, symbol 2, audio 2 and so on, so for the second audio the others are skipped and 2
    // comes back. Calling raise() or lower() on a row's labels would reorder the children and
    // break this count.
    QObject *row = control ? control->parent() : nullptr;
    int place = 0;
    for (QObject *child : row ? row->children() : QObjectList()) {
        if (!ControlRole::is(child, action))
            continue;
        ++place;
        if (child == control)
            return place <= 5 ? place : 0;
    }
    return 0;
}

} // namespace

CYinBiaoDialog::CYinBiaoDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CYinBiaoDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CYinBiaoDialog"));
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_add_yinbiao), static_cast<QWidget *>(ui->label_video),
                       static_cast<QWidget *>(ui->label_upload_tupian), static_cast<QWidget *>(ui->label_delete),
                       static_cast<QWidget *>(ui->label_delete_upload_tupian)})
        w->installEventFilter(this);
    // The number stored with the role lets one branch of eventFilter serve all four pictures,
    // which read it back through rowNumber. The lookups by name are used unchecked, so the form
    // has to contain both labels for each index from 1 to 4.
    for (int i = 1; i <= 4; ++i) {
        ControlRole::set(pictureLabel(i), QStringLiteral("picture"), i);
        ControlRole::set(pictureDeleteLabel(i), QStringLiteral("deletePicture"), i);
        pictureLabel(i)->installEventFilter(this);
        pictureDeleteLabel(i)->installEventFilter(this);
        pictureDeleteLabel(i)->hide();
    }
    ui->label_delete_upload_tupian->hide();
    ui->label_add_yinbiao->hide();
    ui->label_quanbuyinbiao->hide();
    ui->widget_video->hide();
    ui->progressBar_video->setFont(font);
    flowLayout = new FlowLayout(ui->widget, 0, 10, 10);
}

CYinBiaoDialog::~CYinBiaoDialog()
{
    delete ui;
}

QList<MediaTarget> CYinBiaoDialog::mediaTargets() const
{
    // The target needs a pointer it can deliver files to, while this method is const; the cast
    // bridges the two.
    return {MediaTarget{QStringLiteral("yinbiao"), const_cast<CYinBiaoDialog *>(this)}};
}

QLabel *CYinBiaoDialog::pictureLabel(int index) const
{
    return findChild<QLabel *>(QStringLiteral("label_add_pic_bishun_%1").arg(index));
}

QLabel *CYinBiaoDialog::pictureDeleteLabel(int index) const
{
    return findChild<QLabel *>(QStringLiteral("label_delete_pic_bishun_%1").arg(index));
}

QList<QWidget *> CYinBiaoDialog::rows() const
{
    // Only widgets still in the layout are listed. A row taken out by deleteRow is missing here at
    // once, although the widget itself lives until the event loop deletes it.
    return PageLayoutTools::widgets(flowLayout);
}

void CYinBiaoDialog::clearYinBiaoLayout()
{
    // The background and video areas belong to template type 1 alone; for other types they are
    // hidden, though their values are still loaded and saved.
    const bool pc = iMuBanType == 1;
    ui->label_beijingTuPian->setVisible(pc);
    ui->widget_beijingtupian->setVisible(pc);
    ui->widget_shipin->setVisible(pc);
    ui->label_quanbuyinbiao->hide();
    // The audio label and mark remembered last belong to rows that go now.
    m_currentYinPinLabel = nullptr;
    m_currentYinPinDeleteLabel = nullptr;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CYinBiaoDialog::setAudio(QLabel *label, int index, const QString &fileName)
{
    // Plain text keeps a file name that looks like markup from being rendered as rich text. The
    // text is also the stored value: getYinBiaoWidget saves whatever stands here, so no
    // placeholder wording may be put into an empty label.
    label->setTextFormat(Qt::PlainText);
    label->setText(fileName);
    label->setStyleSheet(audioStyle(index, !fileName.isEmpty()));
}

// Builds a complete empty row first and then fills in what the group brings. An empty group
// therefore gives a fresh row with the symbols of the last lookup. The names and roles made here
// are what getYinBiaoWidget, placeOf and the two find methods rely on, so they have to change
// together.
void CYinBiaoDialog::addYinBiaoWidget(struYinBiaoGroup group)
{
    // The editor's own row number keeps every row's names apart.
    const QString id = QStringLiteral("%1_%2").arg(++m_rowCounter).arg(flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_") + id);
    ControlRole::set(row, QStringLiteral("group"), id);
    row->setFixedSize(980, 50);

    QFont symbolFont = font;
    symbolFont.setPointSize(16);
    QFont audioFont = font;
    audioFont.setPointSize(11);
    // Every label of the row gets the row id both as the end of its name and in its role, so a
    // click on it leads back to its row.
    auto makeLabel = [&](const QString &name, const char *action, const QRect &geometry) {
        auto *label = new QLabel(row);
        label->setObjectName(name + id);
        ControlRole::set(label, QLatin1String(action), id);
        label->setGeometry(geometry);
        label->setTextFormat(Qt::PlainText);
        return label;
    };

    QList<QLabel *> symbols;
    QList<QLabel *> audios;
    QList<QLabel *> marks;
    for (int k = 1; k <= 5; ++k) {
        // Places are 170 pixels apart. For k = 3 the symbol starts at 340, its audio at 340 + 42 =
        // 382 and ends at 498, leaving a gap of 12 before the next place at 510.
        const int x = (k - 1) * 170;
        if (k <= 4) {
            QLabel *symbol = makeLabel(QStringLiteral("label_yinbiao_%1_").arg(k), "symbol", QRect(x, 6, 42, 38));
            symbol->setAlignment(Qt::AlignCenter);
            symbol->setFont(symbolFont);
            // A lookup with fewer than four rows leaves the remaining symbols blank: with three
            // rows, k = 4 asks for index 3 and gets an empty text.
            symbol->setText(k - 1 < g_yinBiaoInfoList.size() ? g_yinBiaoInfoList.at(k - 1).shengdiao : QString());
            symbol->setStyleSheet(k == 1 ? QStringLiteral("border:1px solid #dcdcdc;color:#646464;")
                                         : QStringLiteral("border:1px solid #dcdcdc;color:#646464;border-top-left-radius:"
                                                          "4px;border-bottom-left-radius:4px;"));
            symbols << symbol;
        }
        const QRect audioRect = k <= 4 ? QRect(x + 42, 6, 116, 38) : QRect(x + 10, 9, 95, 32);
        QLabel *audio = makeLabel(QStringLiteral("label_yinbiao_yinpin_%1_").arg(k), "audio", audioRect);
        audio->setAlignment(Qt::AlignCenter);
        QFont own = audioFont;
        own.setPointSize(k <= 4 ? 11 : 12);
        audio->setFont(own);
        audio->setCursor(Qt::PointingHandCursor);
        setAudio(audio, k, QString());
        audio->installEventFilter(this);
        audios << audio;

        // The mark sits over the audio's upper right corner. For k = 1 the audio's right() is 157,
        // so the mark starts at 145 and reaches 7 pixels past the audio. It is made after the
        // audio and so lies above it and gets the click.
        QLabel *mark = makeLabel(QStringLiteral("label_yinbiao_delete_%1_").arg(k), "deleteAudio",
                                 QRect(audioRect.right() - 12, 0, 20, 21));
        mark->setStyleSheet(deleteMarkStyle());
        mark->setCursor(Qt::PointingHandCursor);
        mark->installEventFilter(this);
        mark->hide();
        marks << mark;
    }

    QLabel *remove = makeLabel(QStringLiteral("label_delete_yinbiao_"), "delete", QRect(880, 15, 41, 21));
    remove->setText(tr("删除"));
    remove->setFont(audioFont);
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    // The selectors name the label by its object name, so the prefix has to match the one given to
    // makeLabel above.
    remove->setStyleSheet(QStringLiteral("#label_delete_yinbiao_%1{color:#646464;}#label_delete_yinbiao_%2:hover{color:#38adff;}")
                              .arg(id, id));
    remove->installEventFilter(this);

    // The fifth audio has no symbol and comes from the group's own volume, not from its list of
    // entries.
    if (!group.volume.isEmpty()) {
        setAudio(audios.at(4), 5, group.volume);
        marks.at(4)->show();
    }
    // An entry's symbol replaces the one taken from the last lookup, even with an empty text.
    // Entries beyond the fourth have no place in the row and are not shown.
    for (int i = 0; i < group.py.size() && i < 4; ++i) {
        symbols.at(i)->setText(group.py.at(i).font);
        if (!group.py.at(i).vol.isEmpty()) {
            setAudio(audios.at(i), i + 1, group.py.at(i).vol);
            marks.at(i)->show();
        }
    }
    flowLayout->addWidget(row);
}

// Rebuilds the group list from the labels, in grid order. Each group gets four entries even where
// symbol or audio is empty, so an entry's position keeps telling its place. A label that cannot be
// found counts as empty.
void CYinBiaoDialog::getYinBiaoWidget()
{
    m_yinBiaoGroupList.clear();
    for (QWidget *row : rows()) {
        const QString id = ControlRole::row(row);
        auto text = [row, &id](const QString &name) {
            auto *label = row->findChild<QLabel *>(name + id);
            return label ? label->text() : QString();
        };
        struYinBiaoGroup group;
        for (int k = 1; k <= 4; ++k) {
            struZiCiInfo entry;
            entry.font = text(QStringLiteral("label_yinbiao_%1_").arg(k));
            entry.vol = text(QStringLiteral("label_yinbiao_yinpin_%1_").arg(k));
            group.py << entry;
        }
        group.volume = text(QStringLiteral("label_yinbiao_yinpin_5_"));
        m_yinBiaoGroupList << group;
    }
}

void CYinBiaoDialog::setYinBiaoWidgetSlot()
{
    // The empty group leaves the symbols of the last lookup in place, so this repeats the latest
    // final as another row without asking the server.
    addYinBiaoWidget(struYinBiaoGroup());
}

void CYinBiaoDialog::on_pushButton_clicked()
{
    // Input made only of blanks counts as missing and ends here, before any lookup is made.
    if (ui->lineEdit_yunmu->text().trimmed().isEmpty()) {
        auto *box = new FrmMessageBoxDialog();
        box->setMessage(tr("请在输入框中输入韵母"), 2);
        DialogRunner::exec(box);
        delete box;
        return;
    }
    queryYinBiaoInfo();
}

void CYinBiaoDialog::queryYinBiaoInfo()
{
    // Only a final reaches the request (PinYinLookups); anything else finds nothing.
    const QList<struYinBiaoInfo> found = PinYinLookups::tonesOf(ui->lineEdit_yunmu->text().trimmed());
    if (found.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("提示"), tr("请输入正确的韵母!"), QMessageBox::NoButton, this);
        box.addButton(tr("确定"), QMessageBox::AcceptRole);
        DialogRunner::exec(&box);
        return;
    }
    // Replaced only after a lookup that found something, so a mistyped final leaves the former
    // symbols usable. It has to precede addYinBiaoWidget, which reads the list.
    g_yinBiaoInfoList = found;
    addYinBiaoWidget(struYinBiaoGroup());
    ui->lineEdit_yunmu->clear();
}

void CYinBiaoDialog::setPicture(int index, const QString &name)
{
    // The label shows the file name and not the image, because its text is what setYinBiaoValue
    // saves. The delete mark follows the name: no name, no mark.
    QLabel *label = pictureLabel(index);
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    label->setStyleSheet(name.isEmpty() ? emptyPictureStyle()
                                        : QStringLiteral("QLabel{border:1px solid #bcbcbc;border-radius:8px;"
                                                         "background-color:#ffffff;}"));
    pictureDeleteLabel(index)->setVisible(!name.isEmpty());
}

void CYinBiaoDialog::showBackground(const QString &name)
{
    // Kept even when the picture cannot be shown, so saving the page writes the same name back.
    m_backgroundName = name;
    // A name from the data file is a picture of the page only when it is a bare file name.
    const QString folder = PageMediaFiles::folderOf(QStringLiteral("yinbiao"), 1);
    // Folder and name are joined without a separator, so the folder has to end with one. The
    // bare-name check keeps a path in the data file from pointing outside the page's folder.
    const bool shown = !name.isEmpty() && MediaFileCopy::isBareFileName(name) && !folder.isEmpty();
    if (shown) {
        qDebug() << "strPath strBg:" << folder + name;
        PictureLabel::setStyleSheet(ui->label_upload_tupian, QStringLiteral("border-image: url(") + folder + name + QStringLiteral(");"));
    } else {
        ui->label_upload_tupian->setStyleSheet(emptyBackgroundStyle());
    }
    ui->label_delete_upload_tupian->setVisible(shown);
}

// Tells whether the file is still used by an audio, a picture, the video or the background,
// leaving out the control being emptied. If "a.mp3" is named in two rows, deleting it in one finds
// the other label and the file stays.
bool CYinBiaoDialog::stillNamed(const QString &fileName, const QObject *except) const
{
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label == except || label->text() != fileName)
            continue;
        // A deleted row remains a child of this editor until the event loop destroys it, so its
        // audio labels still turn up in the search and have to be told apart by their parent.
        const bool audio = ControlRole::is(label, "audio");
        if (audio || ControlRole::is(label, "picture") || label == ui->label_video_name) {
            // Only rows still in the grid count.
            if (!audio || rows().contains(label->parentWidget()))
                return true;
        }
    }
    // The background shows no name in a label, so it is compared through the member, unless the
    // background itself is what is being deleted.
    return except != ui->label_upload_tupian && fileName == m_backgroundName;
}

void CYinBiaoDialog::deleteBeiJingTuPian()
{
    ui->label_upload_tupian->setStyleSheet(emptyBackgroundStyle());
    // The name is copied before the member is cleared, since the file can be removed only after
    // the page has let go of it.
    const QString name = m_backgroundName;
    m_backgroundName.clear();
    if (!stillNamed(name, ui->label_upload_tupian))
        PageMediaFiles::removeInside(PageMediaFiles::folderOf(QStringLiteral("yinbiao"), 1), name);
    m_strFileName.clear();
    ui->label_delete_upload_tupian->hide();
}

void CYinBiaoDialog::deleteShiPin()
{
    const QString name = ui->label_video_name->text().trimmed();
    ui->label_video_name->clear();
    if (!stillNamed(name, ui->label_video_name))
        PageMediaFiles::removeInside(PageMediaFiles::folderOf(QStringLiteral("yinbiao"), 2), name);
    // The upload area and the video area take turns: with the video gone, the page offers the
    // upload again.
    ui->widget_upload->show();
    ui->widget_video->hide();
}

void CYinBiaoDialog::deleteYinPin()
{
    // Needs the label and its place number set beforehand, as eventFilter does through placeOf and
    // findYinPinLabel. The number decides which empty look the label gets.
    if (!m_currentYinPinLabel)
        return;
    const QString name = m_currentYinPinLabel->text();
    setAudio(m_currentYinPinLabel, m_iCurYinPinIndex, QString());
    // The audio lies where the window copied it; a file another label still names stays.
    if (!stillNamed(name, m_currentYinPinLabel))
        PageMediaFiles::removeInside(PageMediaFiles::folderOf(QStringLiteral("yinbiao"), 3), name);
    if (m_currentYinPinDeleteLabel)
        m_currentYinPinDeleteLabel->hide();
}

void CYinBiaoDialog::findYinPinDeleteLabel()
{
    // Finds the mark that belongs to the clicked audio, so that it can be shown once a file
    // arrives. Place and row suffix have to be set first: place 3 in row "4_2" gives
    // "label_yinbiao_delete_3_4_2". The old pointer is dropped first, so a failed search cannot
    // leave another row's mark behind.
    m_currentYinPinDeleteLabel = nullptr;
    if (QWidget *row = m_currentYinPinLabel ? m_currentYinPinLabel->parentWidget() : nullptr)
        m_currentYinPinDeleteLabel = row->findChild<QLabel *>(
            QStringLiteral("label_yinbiao_delete_%1_%2").arg(m_iCurYinPinIndex).arg(m_strRowSuffix));
}

void CYinBiaoDialog::findYinPinLabel()
{
    // The reverse way: from the clicked mark to the audio label that deleteYinPin is to empty,
    // with the same two values needed beforehand.
    m_currentYinPinLabel = nullptr;
    if (QWidget *row = m_currentYinPinDeleteLabel ? m_currentYinPinDeleteLabel->parentWidget() : nullptr)
        m_currentYinPinLabel = row->findChild<QLabel *>(
            QStringLiteral("label_yinbiao_yinpin_%1_%2").arg(m_iCurYinPinIndex).arg(m_strRowSuffix));
}

void CYinBiaoDialog::deleteRow(QWidget *row)
{
    // A row that has already left the grid gives -1, so a second press on its delete label does
    // nothing.
    const int index = flowLayout->indexOf(row);
    if (!row || index < 0)
        return;
    // The row lives on for a moment, so the guarded pointers would not become null by themselves
    // yet. Clearing them makes importFileSucceed drop an upload that ends after its row was
    // deleted.
    for (QPointer<QLabel> *remembered : {&m_currentYinPinLabel, &m_currentYinPinDeleteLabel}) {
        if (*remembered && row->isAncestorOf(*remembered))
            *remembered = nullptr;
    }
    // takeAt hands over the layout item, which has to be deleted here; the widget is separate. It
    // goes through deleteLater because the call comes from a press on one of its own children,
    // which must outlive the event.
    delete flowLayout->takeAt(index);
    row->hide();
    row->deleteLater();
}

void CYinBiaoDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    // The answer carries only path and name, so the tag tells what was asked for. Its values are
    // the strings eventFilter passes to requestMediaFile and have to be changed in both places.
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addYinBiaoTuPian")) {
        // The member keeps the bare name for saving, while the preview uses the full path just
        // delivered. After a reload showBackground builds the path again from the page's folder.
        m_backgroundName = strFileName;
        PictureLabel::setStyleSheet(ui->label_upload_tupian, QStringLiteral("border-image: url(") + strFilePath + QStringLiteral(")"));
        ui->label_upload_tupian->setText(QString());
        ui->label_delete_upload_tupian->show();
    } else if (tag == QLatin1String("yinbiaoPic")) {
        if (m_currentTuPianLabel)
            setPicture(m_iCurTuPianIndex, strFileName);
    } else if (tag == QLatin1String("addYinBiaoVideo")) {
        ui->widget_video->show();
        ui->widget_upload->hide();
        ui->label_video_name->setText(strFileName);
    } else if (tag == QLatin1String("addVideoYinBiao")) {
        if (!m_currentYinPinLabel)
            return;
        qDebug() << "m_strFileName" << strFileName;
        setAudio(m_currentYinPinLabel, m_iCurYinPinIndex, strFileName);
        if (m_currentYinPinDeleteLabel)
            m_currentYinPinDeleteLabel->show();
    }
}

bool CYinBiaoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // Controls that exist once are told by object name, repeated ones by the action of their role.
    // The target of an upload is remembered before the request, because the answer does not say
    // which label it is for.
    const QString name = watched->objectName();
    const QString action = ControlRole::action(watched);
    if (name == QLatin1String("label_add_yinbiao")) {
        on_pushButton_clicked();
    } else if (action == QLatin1String("delete")) {
        deleteRow(qobject_cast<QWidget *>(watched)->parentWidget());
    } else if (name == QLatin1String("label_upload_tupian")) {
        requestMediaFile(QStringLiteral("addYinBiaoTuPian"), QStringLiteral("yinbiao"), 1, 0);
    } else if (name == QLatin1String("label_delete_upload_tupian")) {
        deleteBeiJingTuPian();
    } else if (name == QLatin1String("label_video")) {
        requestMediaFile(QStringLiteral("addYinBiaoVideo"), QStringLiteral("yinbiao"), 2, 0);
    } else if (name == QLatin1String("label_delete")) {
        deleteShiPin();
    } else if (action == QLatin1String("audio")) {
        // Suffix, label and place have to be set in this block before findYinPinDeleteLabel, which
        // builds the mark's name from them.
        m_strRowSuffix = ControlRole::row(watched);
        m_currentYinPinLabel = qobject_cast<QLabel *>(watched);
        m_iCurYinPinIndex = placeOf(watched, "audio");
        findYinPinDeleteLabel();
        requestMediaFile(QStringLiteral("addVideoYinBiao"), QStringLiteral("yinbiao"), 3, 0);
    } else if (action == QLatin1String("deleteAudio")) {
        m_strRowSuffix = ControlRole::row(watched);
        m_currentYinPinDeleteLabel = qobject_cast<QLabel *>(watched);
        m_iCurYinPinIndex = placeOf(watched, "deleteAudio");
        findYinPinLabel();
        deleteYinPin();
    } else if (action == QLatin1String("picture")) {
        m_iCurTuPianIndex = ControlRole::rowNumber(watched);
        qDebug() << "m_iCurTuPianIndex:" << m_iCurTuPianIndex;
        m_currentTuPianLabel = qobject_cast<QLabel *>(watched);
        m_currentTuPianDeleteLabel = pictureDeleteLabel(m_iCurTuPianIndex);
        requestMediaFile(QStringLiteral("yinbiaoPic"), QStringLiteral("yinbiao"), 1, 0);
    } else if (action == QLatin1String("deletePicture")) {
        m_iCurTuPianIndex = ControlRole::rowNumber(watched);
        m_currentTuPianDeleteLabel = qobject_cast<QLabel *>(watched);
        m_currentTuPianLabel = pictureLabel(m_iCurTuPianIndex);
        if (m_currentTuPianLabel) {
            // Read before setPicture empties the label, as the name is needed afterwards to decide
            // about the file.
            const QString file = m_currentTuPianLabel->text();
            setPicture(m_iCurTuPianIndex, QString());
            if (!stillNamed(file, m_currentTuPianLabel))
                PageMediaFiles::removeInside(PageMediaFiles::folderOf(QStringLiteral("yinbiao"), 1), file);
        }
        m_strFileName.clear();
    }
    return false;
}

void CYinBiaoDialog::resetPage()
{
    // Removes the rows and adapts the visible areas to the template type. Pictures, video and
    // background are left alone here, since importYinBiaoValue overwrites each of them.
    clearYinBiaoLayout();
}

void CYinBiaoDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importYinBiaoValue(dataFile);
}

void CYinBiaoDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setYinBiaoValue(dataFile);
}

void CYinBiaoDialog::importYinBiaoValue(QString strJsonDir)
{
    // Fills the form from the data file. With two pictures in the file, labels 1 and 2 get their
    // names and 3 and 4 are emptied. Rows are added to those in the grid, which is why the grid
    // has to be cleared before.
    const YinBiaoPageFile::Page page = YinBiaoPageFile::read(readPageData(strJsonDir));
    m_yinBiaoGroupList.clear();
    // Every picture label shows this page's picture or none (never the page shown before).
    for (int i = 1; i <= 4; ++i)
        setPicture(i, i - 1 < page.pictures.size() ? page.pictures.at(i - 1) : QString());
    m_yinBiaoGroupList = page.groups;
    const bool video = !page.video.isEmpty();
    ui->widget_upload->setVisible(!video);
    ui->widget_video->setVisible(video);
    ui->label_video_name->setText(page.video);
    showBackground(page.background);
    for (const struYinBiaoGroup &group : qAsConst(m_yinBiaoGroupList))
        addYinBiaoWidget(group);
}

void CYinBiaoDialog::setYinBiaoValue(QString strJsonDir)
{
    // Has to come first: the list still holds the groups as loaded, and edits made since then
    // exist only in the labels.
    getYinBiaoWidget();
    YinBiaoPageFile::Page page;
    // Empty names are written too, so positions survive: a page with only the third picture gives
    // two empty entries, the name and another empty entry, and loads back into label 3.
    for (int i = 1; i <= 4; ++i)
        page.pictures << pictureLabel(i)->text();
    page.groups = m_yinBiaoGroupList;
    page.video = ui->label_video_name->text();
    page.background = m_backgroundName;
    writePageData(strJsonDir, YinBiaoPageFile::write(page, iMuBanType == 2));
}

void CYinBiaoDialog::setYdYinBiaoValue(QString strJsonDir)
{
    Q_UNUSED(strJsonDir);
}

void CYinBiaoDialog::importYdYinBiaoValue(QString strJsonDir)
{
    Q_UNUSED(strJsonDir);
}
