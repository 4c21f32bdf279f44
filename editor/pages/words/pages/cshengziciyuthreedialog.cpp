/*
 * Edits a page of numbered groups of words. Loading picks one of two data forms by page key and
 * queues groups and words through addGroups; getFenZuList turns the widgets back into a list
 * sorted by group number, which both save methods mark up and write. Presses are matched by
 * control role, and the word or group concerned is found by climbing from the pressed label.
 * iMuBanType decides whether words get audio labels and whether the supplement and column choice
 * are visible, so it must be set before the page is reset and filled.
 */
#include "cshengziciyuthreedialog.h"
#include "controlrole.h"
#include "ui_cshengziciyuthreedialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "wordlooks.h"
#include "wordmarkup.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

const QString kKey = QStringLiteral("zici3");
const QString kAudioEmpty = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #bcbcbc;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);}");
const QString kAudioFilled = QStringLiteral(
    "QLabel{background-color:#ffffff;border:1px solid #bcbcbc;border-left:0px;border-top-right-radius:8px;"
    "border-bottom-right-radius:8px;color:#646464;}");
// Rounds the left corners only, because the audio label, which has no left border, continues the
// field on the right. kEditMobile rounds all four, as no audio label follows there.
const QString kEditPc = QStringLiteral(
    "color:#646464;border:1px solid #bcbcbc;border-top-left-radius:8px;border-bottom-left-radius:8px;");
const QString kEditMobile = QStringLiteral("color:#646464;border:1px solid #bcbcbc;border-radius:8px;");
// One row of words: a word is 38 high and the flow layout adds a gap of 10.
constexpr int kRowHeight = 48;

} // namespace

// The name prefix is the one addDanGeCiYuWidget gives to its handles, so the two must change
// together. The 371 of the grid is the word width of 361 plus the gap of 10.
CShengZiCiYuThreeDialog::CShengZiCiYuThreeDialog(QWidget *parent)
    : CWordPageEditor(kKey, QStringLiteral("label_yidong_dange_ciyu_"), DragGrid{371, 51, 3}, parent)
    , ui(new Ui::CShengZiCiYuThreeDialog)
    , m_supplement(this, nullptr, nullptr, nullptr, kKey)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuThreeDialog"));
    // The member was built with null controls because they exist only after setupUi; this
    // assignment gives it the real ones.
    m_supplement = SupplementBlock(this, ui->textEdit_buchong, ui->label_upload_buchong, ui->label_delete_buchong_tupian, kKey);
    m_columnTexts << tr("一列") << tr("两列");
    ui->comboBox->addItems(m_columnTexts);
    ui->label_add_fenzu->installEventFilter(this);
    ui->label_upload_buchong->installEventFilter(this);
    ui->label_delete_buchong_tupian->hide();
    ui->textEdit_buchong->installEventFilter(this);
    m_pageLayout = new FlowLayout(ui->frame_ciyu_three, 0, 10, 10);
}

CShengZiCiYuThreeDialog::~CShengZiCiYuThreeDialog()
{
    delete ui;
}

void CShengZiCiYuThreeDialog::resetPage()
{
    clearShengZiCiYuThreeLayout();
}

void CShengZiCiYuThreeDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    // A page is read in the shape its key writes.
    if (pageKey == QLatin1String("ydCiyubiao"))
        importYdShengZiCiYuThreeValue(dataFile);
    else
        importShengZiCiYuThreeValue(dataFile);
}

// Must test the same key as loadPage: write pairs with read, and writeMobile with readMobile.
void CShengZiCiYuThreeDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    if (pageKey == QLatin1String("ydCiyubiao"))
        setYdShengZiCiYuThreeValue(dataFile);
    else
        setShengZiCiYuThreeValue(dataFile);
}

// Brings the page back to its empty state and shows or hides the supplement and column controls
// for the current iMuBanType.
void CShengZiCiYuThreeDialog::clearShengZiCiYuThreeLayout()
{
    const bool pc = iMuBanType == 1;
    for (QWidget *w : {static_cast<QWidget *>(ui->widget), static_cast<QWidget *>(ui->textEdit_buchong),
                       static_cast<QWidget *>(ui->label_3), static_cast<QWidget *>(ui->comboBox)})
        w->setVisible(pc);
    // Index 0 is one column, which stays in force when the data loaded next has no valid column.
    ui->comboBox->setCurrentIndex(0);
    m_supplement.clear(WordLooks::smallUploadImage());
    // Dropped before the layout is cleared, so steps still queued for the old page do not add
    // groups to the new one.
    m_staged.drop();
    m_drag.clear();
    // Both labels may belong to a word that is about to go, so an upload must not find them
    // afterwards.
    m_audioLabel = m_audioDeleteLabel = nullptr;
    m_staged.clearLater(m_pageLayout);
}

QList<QWidget *> CShengZiCiYuThreeDialog::groupFrames()
{
    // Whoever asks for the groups gets every group and word in place.
    m_staged.placeAll();
    return PageLayoutTools::widgets(m_pageLayout);
}

// Queues one step per group and one per word, so a group with three words gives four steps. The
// group step must run before its word steps, which need the frame it makes.
void CShengZiCiYuThreeDialog::addGroups(const QList<struFenZuInfo> &groups)
{
    // A group, then its words one by one: the first screen holds a group or two.
    m_staged.begin(ui->frame_ciyu_three, StagedItems::kFirstScreen);
    for (const struFenZuInfo &group : groups) {
        struFenZuInfo frame = group;
        // addFenZuWidget adds the words it is given, so leaving them in would put each word on the
        // page twice.
        frame.words.clear();
        // Shared by the steps of one group: the first stores the frame, the others read it. The
        // QPointer turns null if the group is deleted in between, and its remaining words are then
        // skipped.
        auto made = std::make_shared<QPointer<QWidget>>();
        m_staged.add([this, frame, made] { *made = addFenZuWidget(frame); });
        for (const struCiYuYinPin &word : group.words) {
            m_staged.add([this, word, made] {
                if (*made)
                    addDanGeCiYuWidget(*made, word);
            });
        }
    }
    m_staged.end();
}

// Returns null for a null group or one without a word area; addDanGeCiYuWidget then adds nothing.
QWidget *CShengZiCiYuThreeDialog::wordArea(QWidget *group) const
{
    if (!group)
        return nullptr;
    // The area is a direct child of the group, so the search need not go through the controls of
    // every word.
    for (QWidget *w : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (ControlRole::is(w, "wordArea"))
            return w;
    }
    return nullptr;
}

// Takes the words from the layout, so they come in layout order, which is also the order in which
// they are saved.
QList<QWidget *> CShengZiCiYuThreeDialog::groupWords(QWidget *group) const
{
    QWidget *area = wordArea(group);
    return PageLayoutTools::widgets(area ? area->layout() : nullptr);
}

// Found by role, because the object name ends in a suffix that differs from group to group.
QLineEdit *CShengZiCiYuThreeDialog::groupNumberEdit(QWidget *group) const
{
    for (QLineEdit *edit : group->findChildren<QLineEdit *>()) {
        if (ControlRole::is(edit, "groupNumber"))
            return edit;
    }
    return nullptr;
}

QLabel *CShengZiCiYuThreeDialog::addWordLabel(QWidget *group) const
{
    for (QLabel *label : group->findChildren<QLabel *>()) {
        if (ControlRole::is(label, "addWord"))
            return label;
    }
    return nullptr;
}

// Builds a group with its word area above a line of controls, and adds it at the end of the page.
// Words in info are added at once; addGroups passes none and queues them instead.
QWidget *CShengZiCiYuThreeDialog::addFenZuWidget(const struFenZuInfo &info)
{
    const int n = m_pageLayout->count();
    const QString s = m_groupNames.next(n);
    auto *group = new QFrame(ui->frame_ciyu_three);
    group->setObjectName(QStringLiteral("frame_fenzu_") + s);
    // The suffix in the selector must be that of the object name, or the frame loses its border.
    group->setStyleSheet(QStringLiteral("#frame_fenzu_%1{border:1px solid #d4d4d4;border-radius:4px;}").arg(s));
    // Even at 780, less the left margin of 20, there is room for two words: 361 + 10 + 361 makes
    // 732. The height calculations count on two words a row.
    group->setFixedWidth(std::max(ui->frame_ciyu_three->width(), 780));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("verticalLayout_") + s);
    groupLayout->setSpacing(12);
    groupLayout->setContentsMargins(20, 10, 0, 10);

    auto *area = new QWidget(group);
    area->setObjectName(QStringLiteral("frame_widget_fenzu_ciyu_") + s);
    ControlRole::set(area, QStringLiteral("wordArea"), s);
    area->setFixedHeight(kRowHeight);
    auto *flow = new FlowLayout(area, 0, 10, 10);
    flow->setObjectName(QStringLiteral("flowLayout_") + s);

    auto *controls = new QWidget(group);
    controls->setObjectName(QStringLiteral("frame_widget_fenzu_kongjian_") + s);
    controls->setFixedHeight(40);
    auto *controlLayout = new QHBoxLayout(controls);
    controlLayout->setObjectName(QStringLiteral("horizontalLayout_kongjian_") + s);
    controlLayout->setSpacing(12);
    controlLayout->setContentsMargins(40, 0, 0, 0);
    auto *add = new QLabel(tr("+词语"), controls);
    add->setObjectName(QStringLiteral("label_add_dange_ciyu_") + s);
    ControlRole::set(add, QStringLiteral("addWord"), s);
    add->setFixedSize(52, 28);
    add->setAlignment(Qt::AlignCenter);
    QFont f = m_font;
    f.setPointSize(11);
    add->setFont(f);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("border:1px solid #666666;color:#666666;border-radius:4px;"));
    auto *caption = new QLabel(tr("分组序号:"), controls);
    caption->setObjectName(QStringLiteral("label_fenzu_xuhao_") + s);
    caption->setFont(f);
    auto *number = PageLayoutTools::wholeText(new QLineEdit(controls));
    number->setObjectName(QStringLiteral("lineEdit_") + s);
    ControlRole::set(number, QStringLiteral("groupNumber"), s);
    number->setFixedSize(49, 26);
    number->setStyleSheet(QStringLiteral("border:1px solid #d4d4d4;border-radius:4px;"));
    number->setContextMenuPolicy(Qt::NoContextMenu);
    number->setAlignment(Qt::AlignCenter);
    // A number of 0 means none was given, so the position is used: with two groups already on the
    // page, n is 2 and the new one shows 3.
    number->setText(QString::number(info.iNum != 0 ? info.iNum : n + 1));
    auto *remove = new QLabel(tr("删除分组"), controls);
    remove->setObjectName(QStringLiteral("label_delete_fenzu_") + s);
    ControlRole::set(remove, QStringLiteral("deleteGroup"), s);
    remove->setFixedSize(100, 25);
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral(
        "QLabel{color:#38ADFF;image: url(:/shengziciyu/resource/image/shengziciyu/delete_fenzu_n.png);image-position:left;}"
        "QLabel:hover{image: url(:/shengziciyu/resource/image/shengziciyu/delete_fenzu_s.png);}"));
    controlLayout->addWidget(add);
    controlLayout->addWidget(caption);
    controlLayout->addWidget(number);
    controlLayout->addWidget(remove);
    controlLayout->addStretch();
    add->installEventFilter(this);
    remove->installEventFilter(this);

    groupLayout->addWidget(area);
    groupLayout->addWidget(controls);
    m_pageLayout->addWidget(group);
    group->show();
    // Runs once the area and its layout exist, since addDanGeCiYuWidget looks the area up in the
    // group.
    for (const struCiYuYinPin &word : info.words)
        addDanGeCiYuWidget(group, word);
    return group;
}

// Two words share a row and an odd one takes a row of its own: 5 words give (5 + 1) / 2 = 3 rows,
// or 144. An empty group keeps one row, so its height never falls to 0.
void CShengZiCiYuThreeDialog::fitWordArea(QWidget *group, int words)
{
    if (QWidget *area = wordArea(group))
        area->setFixedHeight(kRowHeight * std::max(1, (words + 1) / 2));
}

// Adds one word to the end of a group and returns it, or null if the group has no word area. The
// audio labels are made only when iMuBanType is 1.
QWidget *CShengZiCiYuThreeDialog::addDanGeCiYuWidget(QWidget *group, const struCiYuYinPin &info)
{
    QWidget *area = wordArea(group);
    if (!area)
        return nullptr;
    auto *flow = static_cast<FlowLayout *>(area->layout());
    const int c = flow->count();
    // c is the count before this word is added. With c = 2 the third word opens a second row, so
    // the height is 48 * 2 = 96; with c = 1 it stays 48. fitWordArea gives the same heights from
    // the count after the change.
    area->setFixedHeight(c / 2 != 0 ? kRowHeight * (c / 2 + 1) : kRowHeight);
    const QString s = m_wordNames.next(c + 1);
    const bool pc = iMuBanType == 1;

    auto *word = new QWidget(area);
    word->setObjectName(QStringLiteral("widget_dange_ciyu_") + s);
    word->setFixedSize(361, 38);
    QLabel *handle = newHandle(word, QStringLiteral("label_yidong_dange_ciyu_") + s, Qt::PointingHandCursor, tr("长按拖动"));
    handle->setGeometry(5, 7, 22, 22);
    auto *edit = new PageTextEdit(word);
    edit->setObjectName(QStringLiteral("textEdit_dange_ciyu_") + s);
    edit->setGeometry(45, 0, 127, 38);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = m_font;
    f.setPixelSize(14);
    edit->setFont(f);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Only plain text is read back in getFenZuList, so formatting from pasted text is kept out.
    edit->setAcceptRichText(false);
    edit->setPlaceholderText(tr("请输入词语"));
    edit->setStyleSheet(pc ? kEditPc : kEditMobile);
    // Takes the page markup off the word; the save methods put it back with groupWordToPage.
    if (!info.font.isEmpty())
        edit->setPlainText(WordMarkup::groupWordFromPage(info.font));
    watchEdit(edit);

    QList<QLabel *> watched{handle};
    if (pc) {
        QLabel *audio = newClickLabel(word, QStringLiteral("label_upload_dange_yinpin_") + s);
        audio->setGeometry(170, 0, 136, 38);
        audio->setAlignment(Qt::AlignCenter);
        QLabel *audioDelete = newClickLabel(word, QStringLiteral("label_delete_dange_yinpin_") + s, WordLooks::closeSmall());
        // Lies over the right part of the audio label, which spans 170 to 306. Being created
        // later, it is stacked on top and gets the clicks there.
        audioDelete->setGeometry(279, 14, 11, 11);
        ControlRole::set(audio, QStringLiteral("audio"), s);
        ControlRole::set(audioDelete, QStringLiteral("deleteAudio"), s);
        const bool hasAudio =
            WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioFilled, kAudioEmpty);
        audioDelete->setVisible(hasAudio);
        watched << audio;
        // Watched only when there is audio; pressed takes the filter off again once the audio is
        // deleted.
        if (hasAudio)
            watched << audioDelete;
    }
    QLabel *remove = newClickLabel(word, QStringLiteral("label_delete_dange_ciyu_") + s, WordLooks::deleteRow());
    ControlRole::set(remove, QStringLiteral("delete"), s);
    // The edit ends at x 172 and the audio label at 306, so the delete label follows at 180 or
    // 320, whichever field comes last.
    remove->setGeometry(pc ? 320 : 180, 11, 17, 17);
    watched << remove;
    for (QLabel *label : watched)
        label->installEventFilter(this);
    flow->addWidget(word);
    word->show();
    return word;
}

// Groups are created as children of frame_ciyu_three, so that frame is where the climb from a
// nested control ends.
QWidget *CShengZiCiYuThreeDialog::groupOf(QObject *child) const
{
    return childOf(child, ui->frame_ciyu_three);
}

// Each group has its own flow layout, so the layout for a drag depends on the handle and cannot be
// one fixed member.
FlowLayout *CShengZiCiYuThreeDialog::dragLayout(QWidget *handle) const
{
    // handle, word, word area
    QWidget *area = handle->parentWidget() ? handle->parentWidget()->parentWidget() : nullptr;
    return area ? static_cast<FlowLayout *>(area->layout()) : nullptr;
}

void CShengZiCiYuThreeDialog::pressed(QWidget *watched, const QString &name)
{
    // The parent is a word only for the labels placed directly in one; the branches for groups do
    // not use it and call groupOf instead.
    QWidget *word = watched->parentWidget();
    const QString action = ControlRole::action(watched);
    if (name == QLatin1String("label_add_fenzu")) {
        addFenZuWidget(struFenZuInfo());
    } else if (action == QLatin1String("addWord")) {
        addDanGeCiYuWidget(groupOf(watched), struCiYuYinPin());
    } else if (action == QLatin1String("delete")) {
        deleteDanGeCiYu(word);
    } else if (action == QLatin1String("deleteGroup")) {
        removeItem(groupOf(watched));
    } else if (action == QLatin1String("audio")) {
        // The delete label goes along with the audio label, so that both are known when the chosen
        // file arrives in importFileSucceed.
        askAudio(qobject_cast<QLabel *>(watched), labelIn(word, QStringLiteral("deleteAudio")),
                 QStringLiteral("addVideoZiCiThree"));
    } else if (action == QLatin1String("deleteAudio")) {
        if (QLabel *audioDelete = deleteAudio(word, QStringLiteral("audio"), QStringLiteral("deleteAudio"), kAudioEmpty))
            audioDelete->removeEventFilter(this);
    } else if (name == QLatin1String("label_upload_buchong")) {
        requestMediaFile(QStringLiteral("addPicBuChong"), kKey, 1, 0);
    } else if (name == QLatin1String("label_delete_buchong_tupian")) {
        m_supplement.removePicture(WordLooks::smallUploadImage());
    }
}

void CShengZiCiYuThreeDialog::deleteDanGeCiYu(QWidget *word)
{
    if (!word)
        return;
    // Looked up before the removal, while the word is still inside its group.
    QWidget *group = groupOf(word);
    removeItem(word);
    // Counts the words left after the removal: going from 3 to 2 shrinks the area from 96 to 48.
    fitWordArea(group, groupWords(group).size());
}

void CShengZiCiYuThreeDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicBuChong")) {
        m_supplement.placed(strFilePath, strFileName);
    } else if (tag == QLatin1String("addVideoZiCiThree")) {
        showChosenAudio(strFilePath, strFileName, kAudioFilled);
    }
}

// Rebuilds m_fenZuList from the widgets, with words as plain text. It starts from groupFrames, so
// a save while loading is still in progress includes the groups and words that were waiting.
QList<struFenZuInfo> CShengZiCiYuThreeDialog::getFenZuList()
{
    m_fenZuList.clear();
    for (QWidget *group : groupFrames()) {
        struFenZuInfo info;
        // Text that is not a number gives 0, which puts the group ahead of those numbered from 1.
        if (QLineEdit *number = groupNumberEdit(group))
            info.iNum = number->text().toInt();
        for (QWidget *word : groupWords(group)) {
            struCiYuYinPin w;
            for (QTextEdit *edit : word->findChildren<QTextEdit *>())
                w.font = edit->toPlainText();
            w.vol = WordMedia::nameOf(labelIn(word, QStringLiteral("audio")));
            // A word is kept if it has text or audio and left out if it has neither. The group
            // itself is added even when no word remains.
            if (!w.font.isEmpty() || !w.vol.isEmpty())
                info.words << w;
        }
        m_fenZuList << info;
    }
    // Stable, so groups with equal numbers keep their page order: 2, 1, 2 becomes 1 and then the
    // two 2s as they stood.
    std::stable_sort(m_fenZuList.begin(), m_fenZuList.end(),
                     [](const struFenZuInfo &a, const struFenZuInfo &b) { return a.iNum < b.iNum; });
    return m_fenZuList;
}

void CShengZiCiYuThreeDialog::importShengZiCiYuThreeValue(QString strJsonDir)
{
    const CiYuThreePageData data = CiYuThreePageData::read(readPageData(strJsonDir));
    m_fenZuList = data.groups;
    // Columns 1 and 2 map to indexes 0 and 1; another value leaves the index as the reset set it.
    if (data.column == 1 || data.column == 2)
        ui->comboBox->setCurrentIndex(data.column - 1);
    m_iComboIndex = ui->comboBox->currentIndex();
    m_supplement.show(data.txt, data.img, WordLooks::smallUploadImage());
    addGroups(m_fenZuList);
}

// Takes only the groups from the data; column and supplement are left as they are.
void CShengZiCiYuThreeDialog::importYdShengZiCiYuThreeValue(QString strJsonDir)
{
    const CiYuThreePageData data = CiYuThreePageData::readMobile(readPageData(strJsonDir));
    m_fenZuList = data.groups;
    addGroups(m_fenZuList);
}

void CShengZiCiYuThreeDialog::setShengZiCiYuThreeValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuThreePageData data;
    data.column = ui->comboBox->currentIndex() + 1;
    m_iComboIndex = ui->comboBox->currentIndex();
    // group is a copy, so the markup added below goes to the file and m_fenZuList keeps the plain
    // text.
    for (struFenZuInfo group : getFenZuList()) {
        for (struCiYuYinPin &word : group.words)
            word.font = WordMarkup::groupWordToPage(word.font, word.vol);
        data.groups << group;
    }
    data.txt = m_supplement.lines();
    data.img = m_supplement.pictureName();
    writePageData(strJsonDir, data.write());
}

// Sets only the groups in the data; column and supplement are not collected for this form.
void CShengZiCiYuThreeDialog::setYdShengZiCiYuThreeValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuThreePageData data;
    for (struFenZuInfo group : getFenZuList()) {
        for (struCiYuYinPin &word : group.words)
            word.font = WordMarkup::groupWordToPage(word.font, word.vol);
        data.groups << group;
    }
    writePageData(strJsonDir, data.writeMobile());
}
