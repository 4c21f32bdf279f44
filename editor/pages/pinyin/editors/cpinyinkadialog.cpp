/*
 * Edits one card for each letter of three letter tables, with a single form showing the card of
 * the selected letter. The stored cards are in pinYinKaList, keyed by the letter's text; the
 * labels and the line edit are the working copy. Pressing another letter stores the form, empties
 * it and fills it from the new letter's card, and saving the page stores the form once more before
 * writing. The tables have to be filled before a data file is loaded, because loading selects the
 * first card's letter in them.
 */
#include "cpinyinkadialog.h"
#include "ui_cpinyinkadialog.h"

#include "controlrole.h"
#include "editorglobals.h"
#include "pinyinkapagefile.h"
#include "pinyinlettertables.h"
#include "pinyinlookups.h"
#include "pinyinresources.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

namespace {

QString audioStyle()
{
    return QStringLiteral("font-size: 12px;font-family: Microsoft YaHei;");
}

QString noAudioStyle()
{
    return QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);font-size: 12px;"
                          "font-family: Microsoft YaHei;");
}

} // namespace

CPinYinKaDialog::CPinYinKaDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CPinYinKaDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPinYinKaDialog"));
    ControlRole::set(ui->label_name, QStringLiteral("picture"));
    ControlRole::set(ui->label_yinpin_duyin, QStringLiteral("audio"));
    ui->label_name->installEventFilter(this);
    ui->label_yinpin_duyin->installEventFilter(this);
    ui->btn_delete_yinpin_two->hide();
    // Built after setupUi, which creates the three widgets the tables are given.
    m_tables = std::make_unique<PinYinLetterTables>(ui->widget_shengmu, ui->widget_yunmu, ui->widget_zhengti);
}

CPinYinKaDialog::~CPinYinKaDialog()
{
    delete ui;
}

QList<MediaTarget> CPinYinKaDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("ydPinyinKa"), const_cast<CPinYinKaDialog *>(this)}};
}

void CPinYinKaDialog::clearPinYinKaLayout(int)
{
    // A letter of the tables taken out is never the one a card is stored for.
    currentZiMuLabel = nullptr;
    m_tables->clear();
}

void CPinYinKaDialog::initPinYinZiMuLayout()
{
    resetPinYinKaCard();
    for (const struPinYinZiMu &row : PinYinLookups::letters())
        m_tables->addPinYinZiMuLabel(row, this);
}

void CPinYinKaDialog::resetPinYinKaCard()
{
    // The prompt doubles as the mark for "no picture": savePinYinKaCard takes a text with "." for
    // a file name, so neither the prompt nor its translation may contain one.
    ui->label_name->setText(tr("上传拼音卡图片"));
    ui->label_pinyin->clear();
    ui->lineEdit_left_zuci->clear();
    ui->lineEdit_left_zuci->setPlaceholderText(tr("请输入词语"));
    showAudio(QString());
}

// The label's text is also where the audio name is kept until the card is stored. An empty name
// brings back the upload icon and hides the delete button.
void CPinYinKaDialog::showAudio(const QString &fileName)
{
    ui->label_yinpin_duyin->setText(fileName);
    ui->label_yinpin_duyin->setStyleSheet(fileName.isEmpty() ? noAudioStyle() : audioStyle());
    ui->btn_delete_yinpin_two->setVisible(!fileName.isEmpty());
}

void CPinYinKaDialog::savePinYinKaCard()
{
    // Without a selected letter there is no key to store the form under.
    if (!currentZiMuLabel)
        return;
    // A card needs a picture or an audio; a word alone is not stored.
    if (!ui->label_name->text().contains(QLatin1Char('.')) && ui->label_yinpin_duyin->text().isEmpty())
        return;
    const struPinYinKaInfo card{currentZiMuLabel->text(), ui->label_name->text(), ui->lineEdit_left_zuci->text(),
                                ui->label_yinpin_duyin->text()};
    bool found = false;
    for (struPinYinKaInfo &stored : pinYinKaList) {
        if (stored.symbols == card.symbols) {
            // Replacing in place keeps the card's position; the order counts, since loading opens
            // the page on the first card.
            stored = card;
            found = true;
        }
    }
    if (!found)
        pinYinKaList << card;
}

// Fills the form only when a card is stored for the letter; otherwise the form keeps what it
// shows, so callers empty it first.
void CPinYinKaDialog::showPinYinKaCard()
{
    if (!currentZiMuLabel)
        return;
    for (const struPinYinKaInfo &card : qAsConst(pinYinKaList)) {
        if (card.symbols != currentZiMuLabel->text())
            continue;
        ui->label_name->setText(card.img.isEmpty() ? tr("上传拼音卡图片") : card.img);
        ui->lineEdit_left_zuci->setText(card.txt);
        if (card.txt.isEmpty())
            ui->lineEdit_left_zuci->setPlaceholderText(tr("请输入词语"));
        showAudio(card.songs);
    }
}

void CPinYinKaDialog::updateZiMuStyle()
{
    // Right after a load no label is selected yet, so the letter from the data file serves as the
    // reference and the label found for it becomes the selected one. The function passed along
    // tells the tables whether a letter has a stored card.
    const QString reference = currentZiMuLabel ? currentZiMuLabel->text() : strCurrentZiMu;
    QLabel *selected = m_tables->updateZiMuStyle(reference, [this](const QString &letter) {
        for (const struPinYinKaInfo &card : qAsConst(pinYinKaList)) {
            if (card.symbols == letter)
                return true;
        }
        return false;
    });
    if (selected)
        currentZiMuLabel = selected;
}

void CPinYinKaDialog::importFileSucceed(QString strFileName)
{
    // The tags are the ones eventFilter passes to requestMediaFile; any other tag leaves the card
    // alone.
    if (g_currentUploadTag == QLatin1String("tupian")) {
        ui->label_name->setText(strFileName.isEmpty() ? tr("上传拼音卡图片") : strFileName);
    } else if (g_currentUploadTag == QLatin1String("yinpin")) {
        showAudio(strFileName);
    }
}

// Connected by setupUi through its name, on_, the button's object name and the signal; renaming
// the slot or the button alone breaks the connection.
void CPinYinKaDialog::on_btn_delete_yinpin_two_clicked()
{
    // The copied audio stays in the page's folder; the card changes when it is stored.
    showAudio(QString());
}

bool CPinYinKaDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (ControlRole::is(watched, "letter")) {
        // Only a letter of the tables as they are now (not one waiting for deletion).
        if (!m_tables->holds(watched))
            return false;
        // The order is essential. With "a" selected and "b" pressed, the form is stored while "a"
        // is still current, then emptied, and only then does "b" take over. Switching first would
        // store a's picture and word under "b".
        savePinYinKaCard();
        resetPinYinKaCard();
        currentZiMuLabel = qobject_cast<QLabel *>(watched);
        ui->label_pinyin->setText(currentZiMuLabel->text());
        showPinYinKaCard();
        // Comes last so that the colours take in both the new selection and a card that was stored
        // just now.
        updateZiMuStyle();
    } else if (ControlRole::is(watched, "picture")) {
        requestMediaFile(QStringLiteral("tupian"), QStringLiteral("ydPinyinKa"), 1, 0);
    } else if (ControlRole::is(watched, "audio")) {
        requestMediaFile(QStringLiteral("yinpin"), QStringLiteral("ydPinyinKa"), 3, 0);
    }
    return false;
}

void CPinYinKaDialog::resetPage()
{
    // Old letters go first, as filling only adds labels.
    clearPinYinKaLayout(0);
    initPinYinZiMuLayout();
}

void CPinYinKaDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importPinYinKaValue(dataFile);
}

void CPinYinKaDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setPinYinKaValue(dataFile);
}

void CPinYinKaDialog::importPinYinKaValue(QString strJsonDir)
{
    pinYinKaList = PinYinKaPageFile::read(readPageData(strJsonDir));
    // With no stored cards the form stays as it is and no letter is selected.
    if (pinYinKaList.isEmpty())
        return;
    const struPinYinKaInfo &first = pinYinKaList.first();
    ui->label_name->setText(first.img.isEmpty() ? tr("上传拼音卡图片") : first.img);
    ui->lineEdit_left_zuci->setText(first.txt);
    ui->label_pinyin->setText(first.symbols);
    showAudio(first.songs);
    strCurrentZiMu = first.symbols;
    updateZiMuStyle();
}

void CPinYinKaDialog::setPinYinKaValue(QString strJsonDir)
{
    // The card on screen reaches the list only when another letter is pressed or here, so without
    // this call the last edits would be missing from the file.
    savePinYinKaCard();
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, PinYinKaPageFile::write(pinYinKaList));
}
