/*
 * Edits a page of character cards through a single form. The records live in m_shengZiInfoList,
 * the window's strip carries the labels, and the form holds the card of currentSzLabel. Loading
 * fills the list and the order, then signals for the strip to be built; setChangeLabelPageInfo
 * copies a record into the form and saveChangeLabelPageInfo copies the form back. Saving stores
 * the form first and then writes the records in strip order. Labels and records are paired by
 * their text plus its occurrence, so a renamed label has to be synchronised before its card is
 * stored.
 */
#include "cshengzirenshidialog.h"
#include "ui_cshengzirenshidialog.h"

#include "clessonshizidialog.h"
#include "controlrole.h"
#include "cshengzichoosebushoudialog.h"
#include "cshizishengzidialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "newcharmedia.h"
#include "newchartext.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"
#include "pagetextconverter.h"
#include "shengzicardcontrols.h"
#include "shengzicardfields.h"
#include "shengzicardfile.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ShengZiCardControls;

CShengZiRenShiDialog::CShengZiRenShiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiRenShiDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiRenShiDialog"));
    m_font = QFont(QStringLiteral("微软雅黑"));
    m_font.setPointSize(12);
    ui->label_zaoju_error->hide();
    ui->label_upload_pic_delete->hide();
    // Saving is the window's; the form's own save button does nothing, so it is not offered.
    ui->pushButton_save->hide();

    m_chooseBuShouDialog = new CShengZiChooseBuShouDialog();
    connect(m_chooseBuShouDialog, &CShengZiChooseBuShouDialog::chooseBuShouSignal, this,
            &CShengZiRenShiDialog::chooseWordBuShou);
    ui->label_choose_bushou->installEventFilter(this);

    connect(ui->lineEdit_zaoju, &QLineEdit::editingFinished, this, &CShengZiRenShiDialog::zaoJuEditingFinished);
    connect(ui->lineEdit_word, &QLineEdit::editingFinished, this, &CShengZiRenShiDialog::changeLabelText);

    // The lookups below are used unchecked, so both label names of a slot must exist in the form
    // as QLabels. The style is recorded now, while the label still has the look the form gave it.
    for (const CardMediaSlot &slot : kMediaSlots) {
        auto *label = findChild<QLabel *>(QLatin1String(slot.label));
        m_emptyStyles.insert(QLatin1String(slot.label), label->styleSheet());
        findChild<QLabel *>(QLatin1String(slot.deleteLabel))->hide();
        label->installEventFilter(this);
    }
    for (QLineEdit *edit : {ui->lineEdit_shuxietishi, ui->lineEdit_shiyi, ui->lineEdit_zaoju})
        edit->setTextMargins(10, 5, 5, 5);
    connect(ui->lineEdit_word, &QLineEdit::textChanged, this, &CShengZiRenShiDialog::lineEditTextChanged);
    ui->label_add_tupian_1->hide();
    ui->label_upload_pic_delete_1->hide();

    m_buttonGroup = new QButtonGroup(this);
    for (QAbstractButton *button : QList<QAbstractButton *>{ui->pushButton_add_zuci, ui->pushButton_zici_pinyin,
                                    ui->pushButton_zici_shengdiao, ui->pushButton_add_jifa, ui->pushButton_add_bianyong,
                                    ui->pushButton_bianyong_pinyin, ui->pushButton_bianyong_shengdiao,
                                    ui->pushButton_save, ui->pushButton_clear})
        m_buttonGroup->addButton(button);
    // The group sends its buttons to one slot that tells them apart by object name, so a new
    // button needs an entry in the list above and a branch in onButtonGroupClick.
    connect(m_buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &CShengZiRenShiDialog::onButtonGroupClick);
    connect(ui->lineEdit_word, &CLineEditCopy::showFirstShengZi, this, &CShengZiRenShiDialog::returnShowFirstShengZi);
    for (QWidget *section : {ui->widget_zuci, ui->widget_jifa, ui->widget_bianyong})
        section->setFixedHeight(38);
}

CShengZiRenShiDialog::~CShengZiRenShiDialog()
{
    // The three dialogs are created without a parent, so they are deleted by hand; the two made on
    // first use may still be null, which delete accepts.
    delete m_chooseBuShouDialog;
    delete m_entryDialog;
    delete m_lessonTextDialog;
    delete ui;
}

// ---- the window's strip

void CShengZiRenShiDialog::setStripLayout(QWidget *stripWidget, QHBoxLayout *stripLayout)
{
    m_shengZiStripWidget = stripWidget;
    m_shengZiStripLayout = stripLayout;
}

bool CShengZiRenShiDialog::clearShengZiRenShiLayout()
{
    PageLayoutTools::clearLayoutLater(m_shengZiStripLayout);
    return true;
}

QList<SubPageStripEditor::SubPage> CShengZiRenShiDialog::subPages() const
{
    // Cards without a character (a fresh card stored) have no label.
    QList<SubPage> pages;
    for (const struShengZiInfo &r : m_shengZiInfoList) {
        // The character serves as both key and text, so two cards of one character share a key and
        // are told apart by currentOccurrence.
        if (!r.shengzi.isEmpty())
            pages << SubPage{r.shengzi, r.shengzi};
    }
    return pages;
}

void CShengZiRenShiDialog::removeSubPage(const QString &key)
{
    // The card of the label being deleted: the second label of a character its second record.
    const int at = recordOf(key, currentOccurrence(key));
    // recordOf falls back to the last record of the character, so -1 means that the list has none
    // and nothing is removed.
    if (at >= 0)
        m_shengZiInfoList.removeAt(at);
}

int CShengZiRenShiDialog::currentOccurrence(const QString &character) const
{
    if (!currentSzLabel || !m_shengZiStripLayout || currentSzLabel->text() != character)
        return 0;
    // Counts the labels of the same text that stand before the current one: in a strip 大, 小, 大
    // with the last label current, 大 gives 1. The result is also 0 when the current label shows
    // another text or is not in the strip.
    int n = 0;
    for (int i = 0; i < m_shengZiStripLayout->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_shengZiStripLayout->itemAt(i)->widget());
        if (label == currentSzLabel.data())
            return n;
        if (label && label->text() == character)
            ++n;
    }
    return 0;
}

int CShengZiRenShiDialog::recordOf(const QString &character, int occurrence) const
{
    int last = -1;
    for (int i = 0; i < m_shengZiInfoList.size(); ++i) {
        if (m_shengZiInfoList.at(i).shengzi != character)
            continue;
        // The count goes down at matching records only. With records 大, 小, 大, occurrence 0 gives
        // index 0 and occurrence 1 gives index 2; occurrence 5 runs out of matches and gives the
        // last one, 2.
        if (occurrence-- == 0)
            return i;
        last = i;
    }
    return last;
}

bool CShengZiRenShiDialog::heldByAnotherCard(const QString &character) const
{
    if (character.isEmpty() || !m_shengZiStripLayout)
        return false;
    // Compares with the labels, not the records, because a character just typed reaches its label
    // before it is stored. The current label is passed over, so leaving the field with its
    // character unchanged is not refused.
    for (int i = 0; i < m_shengZiStripLayout->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_shengZiStripLayout->itemAt(i)->widget());
        if (label && label != currentSzLabel.data() && label->text() == character)
            return true;
    }
    return false;
}

void CShengZiRenShiDialog::refuseRepeatedCharacter(const QString &character)
{
    // The field goes back first: the notice takes the focus, and the field's editing-finished
    // then finds nothing to refuse.
    const QString back = currentSzLabel ? currentSzLabel->text() : QString();
    // A label text that no record carries, such as the 生字 set by onPushButtonClearClicked, counts
    // as a placeholder, and the field goes blank instead of showing it as a character.
    const bool placeholder = back.isEmpty() || recordOf(back, 0) < 0;
    ui->lineEdit_word->setText(placeholder ? QString() : back);
    DialogRunner::showNotice(tr("“%1”已有字卡，请换一个字。").arg(character));
}

bool CShengZiRenShiDialog::syncCurrentLabel()
{
    // A character typed without leaving the field has not reached its strip label yet (a
    // press on a label takes no focus): it does now, so it is stored and saved under itself.
    if (!currentSzLabel)
        return true;
    const QString typed = ui->lineEdit_word->text().trimmed();
    const QString old = currentSzLabel->text();
    if (typed.isEmpty() || typed == old)
        return true;
    changeLabelText();
    // A refusal leaves the label's text as it was, so this comparison is how the caller learns of
    // it; false is returned in no other case.
    if (currentSzLabel->text() != typed)
        return false;
    if (m_shengZiStripLayout) {
        // The order list names cards by character and is what the save sorts by, so the rename is
        // carried over there too. Position and old text must both agree, since the list may not
        // match the strip at this moment.
        const int at = m_shengZiStripLayout->indexOf(currentSzLabel.data());
        if (at >= 0 && at < m_shengZiOrderList.size() && m_shengZiOrderList.at(at) == old)
            m_shengZiOrderList[at] = typed;
    }
    return true;
}

void CShengZiRenShiDialog::storeSubPage(const QString &key)
{
    QString text = key;
    // The key is the label's text before syncing. Typing 小 over 大 renames the label here, and the
    // form is then stored under 小; after a refusal the label keeps its old text and that is used.
    if (currentSzLabel && currentSzLabel->text() == key) {
        syncCurrentLabel();
        text = currentSzLabel->text();
    }
    saveChangeLabelPageInfo(text);
}

void CShengZiRenShiDialog::addEmptyRows()
{
    addZuCiWidget(QString(), QString(), 38);
    addJiFaWidget(QString(), QString(), 38);
    addBianYongWidget(QString(), QString(), QString(), QString(), 38);
}

QLineEdit *CShengZiRenShiDialog::readingLineEdit() const
{
    // Null until a row field has been pressed, and again once the remembered field is destroyed
    // with its row.
    return m_currentLineEdit.data();
}

void CShengZiRenShiDialog::setMediaPath(bool bFontSrc)
{
    // Empties the whole form, and unless m_bChangeLabel is set it also turns the current label
    // into the placeholder; a card still needed has to be stored before the folders are changed.
    onPushButtonClearClicked();
    const NewCharMedia::Folders folders =
        NewCharMedia::cardFolders(bFontSrc, iCurKeWenId, iCurLanMuId, curKeWenNeiRongInfo.strHtmlDir, iMuBanType);
    m_strPicPath = folders.picture;
    m_strVideoPath = folders.video;
    m_strWavePath = folders.audio;
}

QList<MediaTarget> CShengZiRenShiDialog::mediaTargets() const
{
    auto *self = const_cast<CShengZiRenShiDialog *>(this);
    // Both keys lead to this same editor. The cast is needed because the method is const while the
    // targets take a pointer that can be modified.
    return {{QStringLiteral("shengzi"), self}, {QStringLiteral("ydShengzi"), self}};
}

QString CShengZiRenShiDialog::mediaFolder(int mediaKind) const
{
    // The numbers are those passed to requestUpload as well: 1 for a picture, 2 for a video and 3
    // for audio.
    switch (mediaKind) {
    case 1: return m_strPicPath;
    case 2: return m_strVideoPath;
    case 3: return m_strWavePath;
    default: return QString();
    }
}

QString CShengZiRenShiDialog::htmlRoot() const
{
    return NewCharMedia::htmlRoot();
}

QCompleter *CShengZiRenShiDialog::completer() const
{
    return m_pCompleter.data();
}

// ---- load and save

void CShengZiRenShiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importShengZiRenShiValue(dataFile);
}

void CShengZiRenShiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setShengZiRenShiValue(dataFile);
}

void CShengZiRenShiDialog::importShengZiRenShiValue(QString strJsonDir)
{
    m_shengZiInfoList = ShengZiCardFile::read(readPageData(strJsonDir));
    // The strip shows the page's characters in file order: the page as loaded is built in it
    // (the window hands the strip's own order over before each save).
    m_shengZiOrderList.clear();
    for (const SubPage &page : subPages())
        m_shengZiOrderList << page.text;
    // Sent last, so that a listener called directly finds both the records and their order in
    // place.
    emit importShengZiInfoLayoutSignal(QStringLiteral("shengzirenshi"));
}

void CShengZiRenShiDialog::setShengZiRenShiValue(QString strJsonDir)
{
    bool refused = false;
    if (currentSzLabel) {
        refused = !syncCurrentLabel();
        saveChangeLabelPageInfo(currentSzLabel->text());
    }
    // Without a character on the card the page keeps its file as it is; a character refused
    // just now leaves the field empty, and the other cards' edits are still written.
    if (!refused && ui->lineEdit_word->text().trimmed().isEmpty())
        return;
    const QList<struShengZiInfo> records = ShengZiCardFile::inStripOrder(m_shengZiInfoList, m_shengZiOrderList);
    writePageData(strJsonDir, ShengZiCardFile::writer(records, iMuBanType));
}

void CShengZiRenShiDialog::importYdShengZiRenShiValue(QString strJsonDir)
{
    Q_UNUSED(strJsonDir);
}

void CShengZiRenShiDialog::setYdShengZiRenShiValue(QString strJsonDir)
{
    Q_UNUSED(strJsonDir);
}

// ---- clicks

bool CShengZiRenShiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return CPageEditorBase::eventFilter(watched, event);
    const QString name = watched->objectName();
    qDebug() << "strObjName:" << name;
    const QString action = ControlRole::action(watched);
    auto is = [&action](const char *a) { return action == QLatin1String(a); };
    // Row controls are direct children of their row, so the parent is the row to act on. It is
    // null for a watched object that is no widget or has no parent, and the branches that look
    // inside the row check for that.
    QWidget *row = qobject_cast<QWidget *>(watched) ? static_cast<QWidget *>(watched)->parentWidget() : nullptr;

    if (name == QLatin1String("label_choose_bushou")) {
        // Seeding the global with the present radical means that confirming with nothing checked
        // puts the same text back. The mode "add" makes the chooser emit the signal that is
        // connected to chooseWordBuShou.
        g_strChooseBuShou = ui->lineEdit_bushou->text();
        g_strChooseBuShouMode = QStringLiteral("add");
        DialogRunner::exec(m_chooseBuShouDialog);
    } else if (is(kZuCiDelete)) {
        m_zuciRowWidget = row;
        removeRow(m_zuciRowWidget, ui->widget_zuci);
    } else if (is(kJiFaDelete)) {
        m_jifaRowWidget = row;
        removeRow(m_jifaRowWidget, ui->widget_jifa);
    } else if (is(kBianYongDelete)) {
        m_bianyongRowWidget = row;
        removeRow(m_bianyongRowWidget, ui->widget_bianyong);
    } else if (const CardMediaSlot *slot = slotWhere(name, &CardMediaSlot::label)) {
        requestUpload(QLatin1String(slot->tag), slot->kind);
    } else if (is(kZuCiAudio)) {
        if (!row)
            return false;
        m_zuciRowWidget = row;
        // The upload request carries just a tag and a kind, so the labels of the row concerned are
        // remembered in members before the request is made.
        m_rowMediaLabel = qobject_cast<QLabel *>(watched);
        m_rowMediaDeleteLabel = rowChild<QLabel>(row, kZuCiAudioDelete);
        requestUpload(QStringLiteral("addWaveZuCi"), 3);
    } else if (is(kJiFaPicture)) {
        if (!row)
            return false;
        m_jifaRowWidget = row;
        qDebug() << "widgetName:" << row->objectName();
        m_rowMediaLabel = qobject_cast<QLabel *>(watched);
        m_rowMediaDeleteLabel = rowChild<QLabel>(row, kJiFaPictureDelete);
        requestUpload(QStringLiteral("addPicJiFa"), 1);
    } else if (name == QLatin1String("label_delete_wave_shuxietishi") || name == QLatin1String("label_delete_wave_shiyi")) {
        // Both names must stay among the delete labels of kMediaSlots, because the lookup's result
        // is dereferenced without a check.
        deleteCardMedia(*slotWhere(name, &CardMediaSlot::deleteLabel));
    } else if (is(kZuCiAudioDelete) || is(kJiFaPictureDelete)) {
        if (!row)
            return false;
        const bool audio = is(kZuCiAudioDelete);
        (audio ? m_zuciRowWidget : m_jifaRowWidget) = row;
        m_rowMediaDeleteLabel = qobject_cast<QLabel *>(watched);
        m_rowMediaLabel = rowChild<QLabel>(row, audio ? kZuCiAudio : kJiFaPicture);
        deleteRowMedia(audio);
    } else if (const CardMediaSlot *slot = slotWhere(name, &CardMediaSlot::deleteLabel)) {
        deleteCardMedia(*slot);
    } else if (is(kZuCi) || is(kBianYongZi) || is(kBianYongOne) || is(kBianYongTwo) || is(kBianYongThree)) {
        // Remembers the pressed field for readingLineEdit. This follows mouse presses, so a field
        // reached with the Tab key does not replace the remembered one.
        m_currentLineEdit = qobject_cast<QLineEdit *>(watched);
    }
    // The press is observed and not consumed: the label or line edit still receives it, which lets
    // a line edit place its cursor.
    return false;
}

void CShengZiRenShiDialog::keyPressEvent(QKeyEvent *event)
{
    QWidget *focus = focusWidget();
    qDebug() << "focusWidget:" << (focus ? focus->objectName() : QString());
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focus != ui->lineEdit_word)
        qDebug() << "return";
    // Escape does not close the card, Return presses no button.
}

// ---- buttons

void CShengZiRenShiDialog::onButtonGroupClick(QAbstractButton *pButton)
{
    const QString name = pButton->objectName();
    if (name == QLatin1String("pushButton_clear")) {
        // Clearing removes the rows of all three sections, so one blank row is put back in each.
        onPushButtonClearClicked();
        addEmptyRows();
    } else if (name == QLatin1String("pushButton_add_zuci")) {
        // The value passed is the section's present height plus 48: starting from the 38 of a
        // single blank row, the next row asks for 86.
        addZuCiWidget(QString(), QString(), ui->widget_zuci->height() + 48);
    } else if (name == QLatin1String("pushButton_add_jifa")) {
        addJiFaWidget(QString(), QString(), ui->widget_jifa->height() + 48);
    } else if (name == QLatin1String("pushButton_add_bianyong")) {
        addBianYongWidget(QString(), QString(), QString(), QString(), ui->widget_bianyong->height() + 48);
    } else if (name == QLatin1String("pushButton_zici_pinyin") || name == QLatin1String("pushButton_bianyong_pinyin")) {
        togglePinYin();
    } else if (name == QLatin1String("pushButton_zici_shengdiao") || name == QLatin1String("pushButton_bianyong_shengdiao")) {
        emit setShengDiaoSignal(QStringLiteral("shengzi"));
    }
}

void CShengZiRenShiDialog::onPushButtonClearClicked()
{
    // m_bChangeLabel lasts for one call: set beforehand, it keeps the current label's text from
    // being replaced, and it is reset at the end. Without it the label loses its character to the
    // placeholder.
    if (!m_bChangeLabel && currentSzLabel) {
        qDebug() << "currentSzLabel: onPushButtonClearClicked";
        currentSzLabel->setText(tr("生字"));
    }
    // Clearing the word field from code raises no editingFinished, so changeLabelText does not run
    // and blank the label. The textChanged slot is still called if the field held text.
    for (QLineEdit *edit : QList<QLineEdit *>{ui->lineEdit_word, ui->lineEdit_pinyin, ui->lineEdit_bushou,
                            ui->lineEdit_yinxu, ui->lineEdit_jiegou, ui->lineEdit_bihuashu, ui->lineEdit_jinyici,
                            ui->lineEdit_fanyici, ui->lineEdit_shuxietishi, ui->lineEdit_shiyi})
        edit->clear();
    emptyMedia(ui->label_add_wave_shuxietishi);
    emptyMedia(ui->label_add_wave_shiyi);
    clearZuCiWidget();
    clearJiFaWidget();
    clearBianYongWidget();
    for (const CardMediaSlot &slot : kMediaSlots)
        findChild<QLabel *>(QLatin1String(slot.deleteLabel))->hide();
    ui->lineEdit_zaoju->clear();
    for (QLabel *label : {ui->label_add_wave_zaoju, ui->label_add_pic_bishun, ui->label_add_wave_duyin,
                          ui->label_add_video_shipin, ui->label_add_tupian})
        emptyMedia(label);
    ui->label_upload_pic_delete->removeEventFilter(this);
    m_bChangeLabel = false;
    qDebug() << "widget_zuci height" << ui->widget_zuci->height();
}

void CShengZiRenShiDialog::changeLabelText()
{
    const QString text = ui->lineEdit_word->text().trimmed();
    qDebug() << "strText" << text;
    if (heldByAnotherCard(text)) {
        refuseRepeatedCharacter(text);
        return;
    }
    if (currentSzLabel) {
        qDebug() << "changeLabelText:" << currentSzLabel->text();
        // Only the label is renamed here; the record keeps its former character until the form is
        // stored. An empty field empties the label too, since an empty text never counts as held
        // by another card.
        currentSzLabel->setText(text);
    }
}

void CShengZiRenShiDialog::chooseWordBuShou()
{
    ui->lineEdit_bushou->setText(g_strChooseBuShou);
}

void CShengZiRenShiDialog::zuCiEditingFinished()
{
}

void CShengZiRenShiDialog::zaoJuEditingFinished()
{
}

void CShengZiRenShiDialog::onPushButtonShengDiao(QString strType)
{
    Q_UNUSED(strType);
}

// ---- rows

template <typename T>
T *CShengZiRenShiDialog::rowChild(QWidget *row, const char *action)
{
    // Searches direct children only and needs both the role and the type to match; null when the
    // row has no such control.
    for (QObject *child : row->children()) {
        if (ControlRole::is(child, action)) {
            if (auto *typed = qobject_cast<T *>(child))
                return typed;
        }
    }
    return nullptr;
}

// ---- storing and filling the card

void CShengZiRenShiDialog::saveChangeLabelPageInfo(QString strChangeText)
{
    // Built from scratch and later put in place of the whole old record, so a member that is not
    // read from the form loses its stored value. A new member of the record must therefore be read
    // in this method.
    struShengZiInfo r;
    ShengZiCardFields(ui).read(r);
    r.tupian = ui->label_add_tupian->text().trimmed();

    // Accepts null, since qobject_cast passes it through: a row without the wanted control gives
    // an empty text and not a crash.
    auto text = [](QWidget *w) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text().trimmed();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text().trimmed();
        return QString();
    };
    // Each row adds to both lists, blank ones included, so index i means the same row in the words
    // and in the audio. Skipping blanks in one list would attach sounds to the wrong words; they
    // are dropped on filling, where both are looked at together.
    for (QWidget *row : rowsOf(ui->verticalLayout)) {
        r.zuciList << text(rowChild<QLineEdit>(row, kZuCi));
        r.zuciWaveList << text(rowChild<QLabel>(row, kZuCiAudio));
    }
    for (QWidget *row : rowsOf(ui->verticalLayout_2)) {
        r.jifaList << text(rowChild<QLineEdit>(row, kJiFa));
        r.jifaPicList << text(rowChild<QLabel>(row, kJiFaPicture));
    }
    for (QWidget *row : rowsOf(ui->verticalLayout_3)) {
        // Escaping comes before the conversion to page markup, so the markup that the conversion
        // adds is not escaped itself. setChangeLabelPageInfo undoes the two steps in the opposite
        // order.
        auto field = [&](const char *action) {
            return PageTextConverter::pinYinToByPyHtml(
                NewCharText::escapeRowField(text(rowChild<QLineEdit>(row, action))));
        };
        // The separators are written even around empty fields, which keeps the positions fixed: a
        // character A with b, c and an empty third field is stored as "A---b,c,", and a blank row
        // as "---,,".
        r.bianyongList << field(kBianYongZi) + QStringLiteral("---") + field(kBianYongOne) + QLatin1Char(',')
                              + field(kBianYongTwo) + QLatin1Char(',') + field(kBianYongThree);
    }

    // The label's own record: with a character held twice (a page made so) the second label
    // keeps the second record.
    const int occurrence = currentOccurrence(strChangeText);
    int seen = 0;
    for (struShengZiInfo &existing : m_shengZiInfoList) {
        // The counter moves only when the character matches. For occurrence 1 the first match
        // compares 0 and is passed over, the second compares 1 and is replaced. Unlike recordOf
        // there is no fall-back to the last match, so a second label without a record of its own
        // gets a new one below.
        if (existing.shengzi == strChangeText && seen++ == occurrence) {
            existing = r;
            return;
        }
    }
    // Reached for a new card and for a renamed one; in the latter case the record under the former
    // character remains in the list.
    m_shengZiInfoList << r;
}

void CShengZiRenShiDialog::setChangeLabelPageInfo(QString strCurrentText)
{
    // With no record for the text this is -1 and the form is left as it is. The rows of an earlier
    // card must be gone before the call: the sections are cleared below only where no word or no
    // jifa row was added.
    const int wanted = recordOf(strCurrentText, currentOccurrence(strCurrentText));
    for (int at = 0; at < m_shengZiInfoList.size(); ++at) {
        const struShengZiInfo r = m_shengZiInfoList.at(at);
        qDebug() << "strShengzi:" << r.shengzi << strCurrentText;
        if (at != wanted)
            continue;
        if (currentSzLabel)
            currentSzLabel->setText(r.shengzi);
        ShengZiCardFields(ui).show(r);

        // The names are looked up in kMediaSlots and the slot is used unchecked, so an entry added
        // here needs its slot there.
        const QList<QPair<const char *, QString>> media = {
            {"label_add_wave_shuxietishi", r.shuxietishiWave}, {"label_add_wave_shiyi", r.shiyiWave},
            {"label_add_wave_zaoju", r.zaojuWave},             {"label_add_pic_bishun", r.bishunPic},
            {"label_add_wave_duyin", r.duyinWave},             {"label_add_video_shipin", r.shipinVideo},
            {"label_add_tupian", r.tupian},
        };
        for (const auto &m : media) {
            const CardMediaSlot *slot = slotWhere(QLatin1String(m.first), &CardMediaSlot::label);
            auto *label = findChild<QLabel *>(QLatin1String(slot->label));
            auto *deleteLabel = findChild<QLabel *>(QLatin1String(slot->deleteLabel));
            if (!m.second.isEmpty()) {
                showMedia(label, deleteLabel, m.second, kFilledStyle);
                continue;
            }
            emptyMedia(label);
            if (deleteLabel == ui->label_delete_wave_zaoju)
                deleteLabel->hide();
            if (deleteLabel == ui->label_upload_pic_delete) {
                deleteLabel->hide();
                deleteLabel->removeEventFilter(this);
            }
        }

        // Counts the rows shown, not the entries read, so skipped blanks leave no gap: filled,
        // blank, filled passes 48 and then 96.
        int added = 0;
        for (int i = 0; i < r.zuciList.size(); ++i) {
            // value() gives an empty string when the audio list is shorter than the word list,
            // where at() would fail.
            const QString wave = r.zuciWaveList.value(i);
            if (r.zuciList.at(i).isEmpty() && wave.isEmpty())
                continue;
            addZuCiWidget(r.zuciList.at(i), wave, 48 * ++added);
        }
        if (!added) {
            // With no entry worth showing, the section is reset to one blank row, so there is
            // still a row to type into.
            clearZuCiWidget();
            addZuCiWidget(QString(), QString(), 38);
        }
        added = 0;
        for (int i = 0; i < r.jifaList.size(); ++i) {
            const QString picture = r.jifaPicList.value(i);
            if (r.jifaList.at(i).isEmpty() && picture.isEmpty())
                continue;
            addJiFaWidget(r.jifaList.at(i), picture, 48 * ++added);
        }
        if (!added) {
            clearJiFaWidget();
            addJiFaWidget(QString(), QString(), 38);
        }
        // Blank entries are not skipped in this section: a stored "---,," comes back as a blank
        // row, and just a list without entries needs one added.
        if (r.bianyongList.isEmpty()) {
            addBianYongWidget(QString(), QString(), QString(), QString(), 38);
        } else {
            added = 0;
            auto toEdit = [](const QString &page) {
                // Markup is turned back first and unescaped second, the reverse of storing; the
                // other order could take escaped characters typed by the user for markup.
                return NewCharText::unescapeMarkup(PageTextConverter::byPyHtmlToPinYin(page));
            };
            for (const QString &entry : r.bianyongList) {
                QStringList words;
                const QString character = NewCharText::splitRow(entry, &words);
                // An entry with fewer than three parts after the character leaves the remaining
                // fields empty, as value() returns an empty string past the end.
                addBianYongWidget(toEdit(character), toEdit(words.value(0)), toEdit(words.value(1)),
                                  toEdit(words.value(2)), 48 * ++added);
            }
        }
        // The label's own record, the one its store replaces.
        break;
    }
}

// ---- the entry dialog and the lesson text

void CShengZiRenShiDialog::on_pushButton_luru_clicked()
{
    // Created on first use and kept, so the signal is connected once; a second connection would
    // run adoptEnteredCharacters twice for one confirmation.
    if (!m_entryDialog) {
        m_entryDialog = new CShiZiShengZiDialog();
        connect(m_entryDialog, &CShiZiShengZiDialog::addShiZiShengZi, this, &CShengZiRenShiDialog::adoptEnteredCharacters);
    }
    m_entryDialog->startEntry();
    DialogRunner::exec(m_entryDialog);
}

void CShengZiRenShiDialog::adoptEnteredCharacters()
{
    if (!m_entryDialog)
        return;
    QList<struShengZiInfo> entered = m_entryDialog->takeRecords(htmlRoot(), mediaFolder(1), mediaFolder(2), mediaFolder(3));
    if (entered.isEmpty())
        return;
    // The card on screen goes back into the page first; the page's cards then are the strip's
    // characters followed by the characters entered (one entered again replaces its card).
    if (currentSzLabel)
        storeSubPage(currentSzLabel->text());
    // Read after the card was stored, because storing can rename the current label, and the strip
    // has to be compared under the new character.
    QStringList strip;
    if (m_shengZiStripLayout) {
        for (int i = 0; i < m_shengZiStripLayout->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(m_shengZiStripLayout->itemAt(i)->widget()))
                strip << label->text();
        }
    }
    QList<struShengZiInfo> cards = ShengZiCardFile::inStripOrder(m_shengZiInfoList, strip);
    // With 大 and 小 on the strip and 小 and 天 entered, the result is 大, the new 小, 天. The search
    // also covers cards just appended, so of a character entered twice the later entry wins, and
    // the inner loop goes on so that a character held twice is replaced in both places.
    for (const struShengZiInfo &r : qAsConst(entered)) {
        bool replaced = false;
        for (struShengZiInfo &card : cards) {
            if (card.shengzi == r.shengzi) {
                card = r;
                replaced = true;
            }
        }
        if (!replaced)
            cards << r;
    }
    m_shengZiInfoList = cards;
    clearShengZiRenShiLayout();
    // The order matters: the label is let go before the form is cleared, so the clearing cannot
    // write the placeholder into a label of the old strip. The signal follows last, when the new
    // cards are in the list and the form is empty.
    currentSzLabel = nullptr;
    m_bChangeLabel = true;
    onPushButtonClearClicked();
    emit importShengZiInfoLayoutSignal(QStringLiteral("shengzirenshi"));
}

QString CShengZiRenShiDialog::lessonTextFile() const
{
    if (loadedDataFile().isEmpty())
        return QString();
    // The lesson text sits beside the loaded page file: a page at /course/3/page.js gives
    // /course/3/kewenshizi.js. Before a page is loaded the result is empty, and the button then
    // does nothing.
    return QFileInfo(loadedDataFile()).absolutePath() + QStringLiteral("/kewenshizi.js");
}

void CShengZiRenShiDialog::on_pushButton_kewen_clicked()
{
    const QString file = lessonTextFile();
    if (file.isEmpty())
        return;
    if (!m_lessonTextDialog) {
        m_lessonTextDialog = new CLessonShiZiDialog();
        connect(m_lessonTextDialog, &CLessonShiZiDialog::keWenShiZiSaved, this, &CShengZiRenShiDialog::lessonTextSaved);
    }
    // The paragraphs' key follows the course: "szTxt" in a PC course, "content" in a mobile one.
    PageTemplates::setMuBanType(QStringLiteral("kewenshizi"), iMuBanType == 1 ? 1 : 2);
    // Opened at each press, so the kept dialog follows the page loaded now, and after the type is
    // set, so the file is handled with the right key. Course type 1 is passed on as 1, any other
    // as 2.
    m_lessonTextDialog->openFile(file);
    DialogRunner::exec(m_lessonTextDialog);
}
