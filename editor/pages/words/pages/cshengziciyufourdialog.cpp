/*
 * Edits a page with two lists, character cells and explanation lines with an audio each, plus one
 * background picture. Loading converts the page's text to its editing form, builds the lines at
 * once and hands the cells to m_staged. Presses reach pressed(), which adds or removes items or
 * asks for a file, and importFileSucceed shows the file by its tag. Saving goes the other way:
 * getZiCiFourList reads the widgets into the two member lists, and these are written.
 */
#include "cshengziciyufourdialog.h"
#include "controlrole.h"
#include "ui_cshengziciyufourdialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "wordlooks.h"
#include "wordmarkup.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QLabel>
#include <QTextEdit>

namespace {

const QString kKey = QStringLiteral("zici4");
const QString kAudioEmpty = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #d4d4d4;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);}");
const QString kAudioFilled = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #d4d4d4;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;color:#646464;}");

} // namespace

// The name prefix handed to the base class is the one addShengZiWidget gives its drag handles; the
// two have to stay the same. The delete mark of the background picture gets its filter only once a
// picture is shown.
CShengZiCiYuFourDialog::CShengZiCiYuFourDialog(QWidget *parent)
    : CWordPageEditor(kKey, QStringLiteral("label_yidong_dange_ciyu_"), DragGrid{180, 48, 8}, parent)
    , ui(new Ui::CShengZiCiYuFourDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuFourDialog"));
    ui->label_add_jieshi->installEventFilter(this);
    ui->label_add_shengzi->installEventFilter(this);
    ui->label_upload_buchong->installEventFilter(this);
    ui->label_delete_buchong_tupian->hide();
    m_characterLayout = new FlowLayout(ui->widget_shengzi_four, 0, 20, 10);
    m_lineLayout = new FlowLayout(ui->widget_tupian_jieshi, 0, 20, 10);
}

CShengZiCiYuFourDialog::~CShengZiCiYuFourDialog()
{
    delete ui;
}

void CShengZiCiYuFourDialog::resetPage()
{
    clearShengZiCiYuFourLayout();
}

void CShengZiCiYuFourDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuFourValue(dataFile);
}

void CShengZiCiYuFourDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuFourValue(dataFile);
}

// Empties both lists and the background picture. The remembered audio labels are forgotten because
// they may belong to a line that is being removed. Only the characters are staged, so the lines
// are cleared without m_staged.
void CShengZiCiYuFourDialog::clearShengZiCiYuFourLayout()
{
    m_staged.drop();
    m_drag.clear();
    m_audioLabel = m_audioDeleteLabel = nullptr;
    m_staged.clearLater(m_characterLayout);
    PageLayoutTools::clearLayoutLater(m_lineLayout);
    WordMedia::showEmpty(ui->label_upload_buchong, WordLooks::uploadImage());
    ui->label_delete_buchong_tupian->hide();
    ui->label_delete_buchong_tupian->removeEventFilter(this);
}

QList<QWidget *> CShengZiCiYuFourDialog::cells()
{
    // Whoever asks for the characters gets every one in place.
    m_staged.placeAll();
    return PageLayoutTools::widgets(m_characterLayout);
}

// Can be const, unlike cells(): lines are built at once while loading, so there is nothing pending
// to place.
QList<QWidget *> CShengZiCiYuFourDialog::lines() const
{
    return PageLayoutTools::widgets(m_lineLayout);
}

QTextEdit *CShengZiCiYuFourDialog::newEdit(QWidget *parent, const QString &name, int pointSize)
{
    auto *edit = new PageTextEdit(parent);
    edit->setObjectName(name);
    // A copy of the font, so the size asked for here does not change m_font for other fields.
    QFont f = m_font;
    f.setPointSize(pointSize);
    edit->setFont(f);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptRichText(false);
    watchEdit(edit);
    return edit;
}

// Used for the blank cell of the add button and for the staged cells of a load. The text is set as
// it comes, already joined with its reading by the loader. The cell holds a single text edit,
// which getZiCiFourList relies on when it takes the first one it finds.
QWidget *CShengZiCiYuFourDialog::addShengZiWidget(const struZiCiInfo &info)
{
    const QString s = m_cellNames.next(m_characterLayout->count());
    auto *cell = new QWidget(ui->widget_shengzi_four);
    cell->setObjectName(QStringLiteral("widget_") + s);
    cell->setMinimumSize(170, 38);
    QLabel *handle = newHandle(cell, QStringLiteral("label_yidong_dange_ciyu_") + s, Qt::PointingHandCursor, tr("长按拖动"));
    handle->setGeometry(5, 7, 22, 22);
    QTextEdit *edit = newEdit(cell, QStringLiteral("textEdit_dange_sz_") + s, 12);
    edit->setGeometry(42, 0, 100, 38);
    edit->setStyleSheet(QStringLiteral("border:1px solid #d4d4d4;border-radius:4px;"));
    if (!info.font.isEmpty())
        edit->setPlainText(info.font);
    QLabel *remove = newClickLabel(cell, QStringLiteral("label_delete_shengzi_") + s, WordLooks::deleteRow());
    ControlRole::set(remove, QStringLiteral("deleteCharacter"), s);
    remove->setGeometry(152, 11, 14, 16);
    handle->installEventFilter(this);
    remove->installEventFilter(this);
    m_characterLayout->addWidget(cell);
    cell->show();
    return cell;
}

// Builds one explanation line, blank or from the page. The labels get roles, since pressed()
// cannot know names that end in a changing suffix.
QWidget *CShengZiCiYuFourDialog::addTuPianJieShiWidget(const struCiYuYinPin &info)
{
    const QString s = m_lineNames.next(m_lineLayout->count() + 1);
    auto *line = new QWidget(ui->widget_tupian_jieshi);
    line->setObjectName(QStringLiteral("widget_tupian_jieshi_") + s);
    line->setMinimumSize(361, 41);
    QTextEdit *edit = newEdit(line, QStringLiteral("textEdit_tupian_jieshi_1_") + s, 13);
    edit->setGeometry(0, 0, 158, 38);
    edit->setStyleSheet(QStringLiteral("color:#646464;border:1px solid #d4d4d4;border-radius:4px;"));
    edit->setPlaceholderText(tr("请输入内容"));
    if (!info.font.isEmpty())
        edit->setPlainText(info.font);
    QLabel *audio = newClickLabel(line, QStringLiteral("label_upload_jieshi_yinpin_") + s);
    // The audio label starts at 156 while the text field ends at 158. The overlap and the missing
    // left border of the audio looks make the two appear as one box.
    audio->setGeometry(156, 0, 136, 38);
    audio->setAlignment(Qt::AlignCenter);
    QLabel *audioDelete = newClickLabel(line, QStringLiteral("label_delete_jieshi_yinpin_") + s, WordLooks::closeSmall());
    // Lies inside the audio label, which spans 156 to 292. It is created after that label and
    // therefore sits above it and receives the press.
    audioDelete->setGeometry(270, 14, 11, 11);
    QLabel *remove = newClickLabel(line, QStringLiteral("label_delete_jieshi_ciyu_") + s, WordLooks::deleteRow());
    ControlRole::set(audio, QStringLiteral("audio"), s);
    ControlRole::set(audioDelete, QStringLiteral("deleteAudio"), s);
    ControlRole::set(remove, QStringLiteral("deleteLine"), s);
    remove->setGeometry(304, 11, 17, 17);
    const bool hasAudio = WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioFilled, kAudioEmpty);
    audioDelete->setVisible(hasAudio);
    audio->installEventFilter(this);
    remove->installEventFilter(this);
    if (hasAudio)
        audioDelete->installEventFilter(this);
    m_lineLayout->addWidget(line);
    line->show();
    return line;
}

// Handles the press on a watched label. Fixed labels are matched by name, those in a cell or line
// by role; for the latter the parent is the whole item, so one removeItem call serves both lists.
void CShengZiCiYuFourDialog::pressed(QWidget *watched, const QString &name)
{
    QWidget *item = watched->parentWidget();
    if (name == QLatin1String("label_add_shengzi")) {
        addShengZiWidget(struZiCiInfo());
    } else if (name == QLatin1String("label_add_jieshi")) {
        addTuPianJieShiWidget(struCiYuYinPin());
    } else if (name == QLatin1String("label_upload_buchong")) {
        requestMediaFile(QStringLiteral("addPicBuChong"), kKey, 1, 0);
    } else if (ControlRole::is(watched, "deleteCharacter") || ControlRole::is(watched, "deleteLine")) {
        removeItem(item);
    } else if (name == QLatin1String("label_delete_buchong_tupian")) {
        deleteBeiJingTuPian();
    } else if (ControlRole::is(watched, "audio")) {
        askAudio(qobject_cast<QLabel *>(watched), labelIn(item, QStringLiteral("deleteAudio")),
                 QStringLiteral("addVideoZiCiThree"));
    } else if (ControlRole::is(watched, "deleteAudio")) {
        deleteAudio(item, QStringLiteral("audio"), QStringLiteral("deleteAudio"), kAudioEmpty);
    }
}

void CShengZiCiYuFourDialog::deleteBeiJingTuPian()
{
    // The delete mark stays if the picture was not deleted, so it can be pressed again.
    if (!WordMedia::deleteShown(ui->label_upload_buchong, WordLooks::uploadImage()))
        return;
    ui->label_delete_buchong_tupian->hide();
    ui->label_delete_buchong_tupian->removeEventFilter(this);
}

// The tags must match those passed along in pressed(). The audio case names no label here, since
// the label and its delete mark were handed to askAudio at the press.
void CShengZiCiYuFourDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicBuChong")) {
        WordMedia::showPicture(ui->label_upload_buchong, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
        ui->label_delete_buchong_tupian->show();
        ui->label_delete_buchong_tupian->installEventFilter(this);
    } else if (tag == QLatin1String("addVideoZiCiThree")) {
        showChosenAudio(strFilePath, strFileName, kAudioFilled);
    }
}

// Rebuilds both lists from the widgets, converting the text back to the page's form. It has to run
// before a save, which writes the lists and not the widgets.
void CShengZiCiYuFourDialog::getZiCiFourList()
{
    m_explanationList.clear();
    m_characterList.clear();
    for (QWidget *line : lines()) {
        struCiYuYinPin info;
        if (auto *edit = line->findChild<QTextEdit *>())
            info.font = WordMarkup::lineToPage(edit->toPlainText());
        info.vol = WordMedia::nameOf(labelIn(line, QStringLiteral("audio")));
        // A line is dropped only when it has neither text nor audio; one with just an audio is
        // kept. Character cells are not filtered this way, and a blank one stays as an empty
        // entry.
        if (!info.font.isEmpty() || !info.vol.isEmpty())
            m_explanationList << info;
    }
    for (QWidget *cell : cells()) {
        struZiCiInfo info;
        if (auto *edit = cell->findChild<QTextEdit *>()) {
            // The pair holds the character and its reading, which share one field while editing.
            const auto page = WordMarkup::characterToPage(edit->toPlainText());
            info.font = page.first;
            info.py = page.second;
        }
        m_characterList << info;
    }
}

// Fills the page from its file. The member lists receive the editing form of the text, the one the
// widgets show. Existing items are not cleared here; resetPage does that.
void CShengZiCiYuFourDialog::importShengZiCiYuFourValue(QString strJsonDir)
{
    const CiYuFourPageData data = CiYuFourPageData::read(readPageData(strJsonDir));
    m_explanationList.clear();
    m_characterList.clear();
    for (const struCiYuYinPin &line : data.lines)
        m_explanationList << struCiYuYinPin{WordMarkup::lineFromPage(line.font), line.vol};
    for (const struCiYuYinPin &line : qAsConst(m_explanationList))
        addTuPianJieShiWidget(line);
    const bool shown = WordMedia::showPictureName(ui->label_upload_buchong, WordMedia::folder(kKey, 1), data.bg,
                                                  &WordLooks::pictureLoaded, WordLooks::uploadImage());
    ui->label_delete_buchong_tupian->setVisible(shown);
    if (shown)
        ui->label_delete_buchong_tupian->installEventFilter(this);
    else
        ui->label_delete_buchong_tupian->removeEventFilter(this);
    for (const struZiCiInfo &c : data.characters) {
        struZiCiInfo info;
        // The reading is merged into font, so py stays empty until getZiCiFourList splits the text
        // again.
        info.font = WordMarkup::characterFromPage(c.font, c.py);
        m_characterList << info;
    }
    // About two screens of characters at once (five to a line).
    m_staged.begin(ui->widget_shengzi_four, 2 * StagedItems::kFirstScreen);
    // Each closure copies its info. getZiCiFourList clears m_characterList before cells() places
    // the pending ones, so a reference into the list would be dangling by then.
    for (const struZiCiInfo &info : qAsConst(m_characterList))
        m_staged.add([this, info] { addShengZiWidget(info); });
    m_staged.end();
}

// The lists are refreshed first; otherwise the page would be written as it was loaded, without the
// edits made since.
void CShengZiCiYuFourDialog::setShengZiCiYuFourValue(QString strJsonDir)
{
    getZiCiFourList();
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuFourPageData data;
    data.lines = m_explanationList;
    data.bg = WordMedia::nameOf(ui->label_upload_buchong);
    data.characters = m_characterList;
    writePageData(strJsonDir, data.write());
}
