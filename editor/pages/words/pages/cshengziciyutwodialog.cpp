/*
 * Turns the word groups of the page data into rows of edits and reads them back out of those rows
 * on saving. Loading converts the stored words and queues one addCiZuWidget call per group, so
 * that rows can appear in stages; collecting goes through rows(), which first places what is still
 * queued. Controls in a row carry a role and the row's suffix, and pressed() picks the action by
 * that role once the base class has tried its own labels. A chosen audio file comes back through
 * importFileSucceed and lands on the label remembered at the press.
 */
#include "cshengziciyutwodialog.h"
#include "controlrole.h"
#include "ui_cshengziciyutwodialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagetextedit.h"
#include "wordlooks.h"
#include "wordmarkup.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>

namespace {

// Names the page to the base class, whose upload requests carry it, and the folder in which
// addCiZuWidget looks for a row's audio.
const QString kKey = QStringLiteral("zici2");
const QString kEditLook = QStringLiteral("border:1px solid #dcdcdc;border-radius:4px;color:#646464;");
const QString kAudioEmpty = QStringLiteral(
    "border:1px solid #dcdcdc;border-radius:8px;background-color: rgb(255, 255, 255);"
    "image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
// Used for a row built with a stored audio name; a file chosen later gets kAudioUploaded, and a
// deleted one leaves kAudioDeleted.
const QString kAudioLoaded = QStringLiteral(
    "border-style:solid;border-left-color:#bcbcbc;border-left-width:1px;border-top-color:#bcbcbc;border-top-width:1px;"
    "border-bottom-color:#bcbcbc;border-bottom-width:1px;\nborder-right-color:#bcbcbc;border-right-width:1px;"
    "border-top-left-radius:0px;border-bottom-left-radius:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;background-color: rgb(255, 255, 255);");
const QString kAudioUploaded =
    QStringLiteral("border:1px solid #dcdcdc;border-radius:8px;background-color: rgb(255, 255, 255);");
const QString kAudioDeleted = QStringLiteral(
    "border:1px solid #dcdcdc;border-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);"
    "background-color:#ffffff;border:1px solid #dcdcdc;border-radius:4px;");
const QString kPlusLook = QStringLiteral("border:1px solid #cccccc;border-radius:4px;color:#646464;");

} // namespace

CShengZiCiYuTwoDialog::CShengZiCiYuTwoDialog(QWidget *parent)
    : CWordIntroPageEditor(kKey, QStringLiteral("find"), parent)
    , ui(new Ui::CShengZiCiYuTwoDialog)
{
    // Has to come before setUpIntroPage, which finds the form's labels by name and would get null
    // pointers without it.
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuTwoDialog"));
    setUpIntroPage(ui->widget, WordLooks::uploadImage(), WordLooks::uploadImage());
}

CShengZiCiYuTwoDialog::~CShengZiCiYuTwoDialog()
{
    delete ui;
}

// The page key goes unused, since the class handles one key, kKey; the data file alone says what
// to load.
void CShengZiCiYuTwoDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuTwoValue(dataFile);
}

void CShengZiCiYuTwoDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuTwoValue(dataFile);
}

// Gives main and related words the same edit. The caller sets the role and puts it in the row's
// layout; without both, wordEdits does not find it.
QTextEdit *CShengZiCiYuTwoDialog::newWordEdit(QWidget *row, const QString &name, const QString &text)
{
    auto *edit = new PageTextEdit(row);
    edit->setObjectName(name);
    edit->setFixedSize(124, 38);
    edit->setStyleSheet(kEditLook);
    edit->setPlaceholderText(tr("请输入词语"));
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(m_font);
    // Keeps pasted formatting out. The edit's content is still read as HTML in collectCiZuInfo.
    edit->setAcceptRichText(false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    if (!text.isEmpty())
        edit->setPlainText(text);
    // Comes after the text is filled in, so that filling it cannot reach editSelectionChanged.
    watchEdit(edit);
    return edit;
}

// Builds a row from a stored group, or from an empty record for a new one. The row starts with one
// related word; further ones are added at the end through addTextEdit, which needs the finished
// layout and the row's role.
void CShengZiCiYuTwoDialog::addCiZuWidget(const struZiCiTwoInfo &info)
{
    // One suffix serves the names and roles of the whole row; addTextEdit reads it back from the
    // row's role to name later edits alike.
    const QString s = m_rowNames.next(m_flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_ciyu_") + s);
    ControlRole::set(row, QStringLiteral("row"), s);
    // The width is taken once, at building time, and is at least 900: an area 700 wide gives 900,
    // one 1100 wide gives 1100.
    row->setFixedSize(std::max(ui->widget->width(), 900), 38);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_") + s);
    rowLayout->setSpacing(12);
    rowLayout->setContentsMargins(9, 0, 40, 0);

    QLabel *handle = newHandle(row, QStringLiteral("label_yidong_") + s, Qt::SizeAllCursor, tr("长按拖动"));
    handle->setFixedSize(22, 22);
    QTextEdit *main = newWordEdit(row, QStringLiteral("textEdit_name_0_") + s, info.main);
    ControlRole::set(main, QStringLiteral("mainWord"), s);
    auto *line = new QFrame(row);
    line->setObjectName(QStringLiteral("line_") + s);
    line->setFixedSize(40, 1);
    line->setStyleSheet(QStringLiteral("border-top:1px solid #d1d1d1;"));
    // value(0) yields an empty string for a group without related words, so the row still gets its
    // one blank edit.
    QTextEdit *first = newWordEdit(row, QStringLiteral("textEdit_name_1_") + s, info.wArr.value(0));
    ControlRole::set(first, QStringLiteral("word"), s);

    auto *plus = new QLabel(QStringLiteral("+"), row);
    plus->setObjectName(QStringLiteral("label_textEdit_add_") + s);
    auto *minus = new QLabel(QStringLiteral("-"), row);
    minus->setObjectName(QStringLiteral("label_textEdit_delete_") + s);
    ControlRole::set(plus, QStringLiteral("addWord"), s);
    ControlRole::set(minus, QStringLiteral("removeWord"), s);
    for (QLabel *l : {plus, minus}) {
        l->setFixedSize(35, 35);
        l->setStyleSheet(kPlusLook);
        l->setFont(m_font);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
    }
    // With a single related word there is nothing to take away; addTextEdit shows the label once a
    // second one joins.
    minus->hide();

    auto *audioBox = new QWidget(row);
    audioBox->setObjectName(QStringLiteral("widget_yinpin_") + s);
    audioBox->setFixedSize(136, 38);
    QLabel *audio = newClickLabel(audioBox, QStringLiteral("label_yinpin_") + s);
    audio->setGeometry(0, 0, 100, 38);
    audio->setAlignment(Qt::AlignCenter);
    QLabel *audioDelete = newClickLabel(audioBox, QStringLiteral("label_delete_yinpin_") + s, WordLooks::closeSmall());
    audioDelete->setGeometry(110, 14, 11, 11);
    QLabel *remove = newClickLabel(row, QStringLiteral("label_delete_ciyu_") + s, WordLooks::deleteRow());
    ControlRole::set(audio, QStringLiteral("audio"), s);
    ControlRole::set(audioDelete, QStringLiteral("deleteAudio"), s);
    ControlRole::set(remove, QStringLiteral("delete"), s);
    remove->setFixedSize(16, 16);

    for (QWidget *w : {static_cast<QWidget *>(handle), static_cast<QWidget *>(main), static_cast<QWidget *>(line),
                       static_cast<QWidget *>(first), static_cast<QWidget *>(plus), static_cast<QWidget *>(minus),
                       static_cast<QWidget *>(audioBox), static_cast<QWidget *>(remove)})
        rowLayout->addWidget(w);
    rowLayout->addStretch();
    // Presses reach pressed() through this filter. The edits are missing here because watchEdit
    // has already installed it on them.
    for (QLabel *label : {handle, plus, minus, audio, audioDelete, remove})
        label->installEventFilter(this);

    const bool hasAudio = WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioLoaded, kAudioEmpty);
    audioDelete->setVisible(hasAudio);
    // Without audio the hidden label needs no filter; showChosenAudio installs it again when a
    // file arrives.
    if (!hasAudio)
        audioDelete->removeEventFilter(this);
    m_flowLayout->addWidget(row);
    row->show();
    // Starts at 1 because word 0 already sits in the first edit. Three stored words mean two calls
    // and four edits in all, the main word included.
    for (int i = 1; i < info.wArr.size(); ++i)
        addTextEdit(row, info.wArr.at(i));
}

QList<QTextEdit *> CShengZiCiYuTwoDialog::wordEdits(QWidget *row) const
{
    QList<QTextEdit *> edits;
    auto *rowLayout = row ? qobject_cast<QHBoxLayout *>(row->layout()) : nullptr;
    // Walks the layout rather than the child list, so the result follows the order on screen. The
    // stretch at the end has no widget and drops out at the cast; a null row gives an empty list.
    for (int i = 0; rowLayout && i < rowLayout->count(); ++i) {
        auto *edit = qobject_cast<QTextEdit *>(rowLayout->itemAt(i)->widget());
        if (edit && (ControlRole::is(edit, "mainWord") || ControlRole::is(edit, "word")))
            edits << edit;
    }
    return edits;
}

QTextEdit *CShengZiCiYuTwoDialog::addTextEdit(QWidget *row, const QString &text)
{
    auto *rowLayout = qobject_cast<QHBoxLayout *>(row->layout());
    // Counted before the new edit exists and with the main word: 2 means one related word so far,
    // so the new one makes two and "-" becomes useful.
    const int count = wordEdits(row).size();
    qDebug() << "m_iTextEditCount:" << count;
    if (count >= 2) {
        if (QLabel *minus = labelIn(row, QStringLiteral("removeWord")))
            minus->show();
    }
    const QString suffix = ControlRole::row(row);
    QTextEdit *edit = newWordEdit(row, QStringLiteral("textEdit_name_%1_%2").arg(count).arg(suffix), text);
    ControlRole::set(edit, QStringLiteral("word"), suffix);
    // After the last related word, before "+".
    rowLayout->insertWidget(count + 2, edit);
    edit->show();
    return edit;
}

void CShengZiCiYuTwoDialog::removeTextEdit(QWidget *row)
{
    // The main word is part of this list, so three entries stand for two related words.
    const QList<QTextEdit *> edits = wordEdits(row);
    qDebug() << "m_iTextEditCountde:" << edits.size();
    if (edits.size() <= 2)
        return;   // the main word and one related word always stay
    // The related word with the focus, else the last one.
    QTextEdit *gone = edits.last();
    // mid(1) leaves out the main word, so having the focus there removes the last related word
    // instead. A press on the "-" label does not take the focus from the edit, which is why it can
    // still be asked here.
    for (QTextEdit *edit : edits.mid(1)) {
        if (edit->hasFocus())
            gone = edit;
    }
    // The size is from before the removal: at 3, one related word remains afterwards and "-" has
    // to go.
    if (edits.size() <= 3) {
        if (QLabel *minus = labelIn(row, QStringLiteral("removeWord")))
            minus->hide();
    }
    // Taken out of the layout at once, because deleteLater acts only when control returns to the
    // event loop and wordEdits would count the edit until then.
    row->layout()->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
}

void CShengZiCiYuTwoDialog::pressed(QWidget *watched, const QString &name)
{
    if (introPressed(name))
        return;
    // Null for a label of the form outside the row area; labelIn and removeItem accept that, and
    // the word actions test for it.
    QWidget *row = rowOf(watched);
    const QString action = ControlRole::action(watched);
    if (name == QLatin1String("label_add_ciyu")) {
        // An empty record gives a row with a blank main word, one blank related word and no audio.
        addCiZuWidget(struZiCiTwoInfo());
    } else if (action == QLatin1String("audio")) {
        askAudio(qobject_cast<QLabel *>(watched), labelIn(row, QStringLiteral("deleteAudio")),
                 QStringLiteral("addVideoZiCiTwo"));
    } else if (action == QLatin1String("deleteAudio")) {
        deleteAudio(row, QStringLiteral("audio"), QStringLiteral("deleteAudio"), kAudioDeleted);
    } else if (action == QLatin1String("delete")) {
        removeItem(row);
    } else if (action == QLatin1String("addWord")) {
        if (row)
            addTextEdit(row, QString());
    } else if (action == QLatin1String("removeWord")) {
        if (row)
            removeTextEdit(row);
    }
}

void CShengZiCiYuTwoDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    // The tag tells which request is being answered. The base class takes its two picture tags
    // first; a tag that is neither of those nor the audio one is ignored.
    const QString tag = g_currentUploadTag;
    if (!introPlaced(tag, strFilePath, strFileName) && tag == QLatin1String("addVideoZiCiTwo"))
        showChosenAudio(strFilePath, strFileName, kAudioUploaded);
}

QList<struZiCiTwoInfo> CShengZiCiYuTwoDialog::collectCiZuInfo()
{
    QList<struZiCiTwoInfo> groups;
    // rows() places the queued rows first, so saving before the staged loading has finished still
    // writes every group. Blank edits are not skipped.
    for (QWidget *row : rows()) {
        struZiCiTwoInfo group;
        for (QTextEdit *edit : wordEdits(row)) {
            const QString page = WordMarkup::pairWordToPage(edit->toHtml());
            if (ControlRole::is(edit, "mainWord"))
                group.main = page;
            else
                group.wArr << page;
        }
        group.vol = WordMedia::nameOf(labelIn(row, QStringLiteral("audio")));
        groups << group;
    }
    return groups;
}

void CShengZiCiYuTwoDialog::importShengZiCiYuTwoValue(QString strJsonDir)
{
    const CiYuTwoPageData data = CiYuTwoPageData::read(readPageData(strJsonDir));
    // Holds the groups as loaded and is not updated by editing; saving reads the widgets instead.
    m_groups.clear();
    for (const struZiCiTwoInfo &g : data.groups) {
        struZiCiTwoInfo group;
        group.main = WordMarkup::pairWordFromPage(g.main);
        for (const QString &w : g.wArr)
            group.wArr << WordMarkup::pairWordFromPage(w);
        group.vol = g.vol;
        qDebug() << "strVol:" << g.vol;
        m_groups << group;
    }
    showIntroPage(data.txt, data.modalImg, data.bg, strJsonDir);
    // Queued between begin and end. Each lambda holds its own copy of the group, so a row built
    // later does not depend on m_groups staying unchanged.
    m_staged.begin(m_rowArea, StagedItems::kFirstScreen);
    for (const struZiCiTwoInfo &group : qAsConst(m_groups))
        m_staged.add([this, group] { addCiZuWidget(group); });
    m_staged.end();
}

void CShengZiCiYuTwoDialog::setShengZiCiYuTwoValue(QString strJsonDir)
{
    CiYuTwoPageData data;
    data.bg = m_intro.name();
    data.groups = collectCiZuInfo();
    qDebug() << "strJsonDir:" << strJsonDir;
    data.txt = m_supplement.lines();
    data.modalImg = m_supplement.pictureName();
    writePageData(strJsonDir, data.write());
}
