/*
 * Edits a page that gives each letter a video and an audio file name. The form's labels hold the
 * selected letter's names, and ziMuFanDuList holds those of all letters; a press on another letter
 * and a save of the page both write the form back to the list first. Uploaded files only change
 * the form. A reset has to come before a load, because it empties the list and builds the letter
 * labels that the load then colours.
 */
#include "czimufandudialog.h"
#include "ui_czimufandudialog.h"

#include "controlrole.h"
#include "editorglobals.h"
#include "pinyinlettertables.h"
#include "pinyinlookups.h"
#include "pinyinresources.h"
#include "zimufandupagefile.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

namespace {

QString noAudioStyle()
{
    return QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
}

} // namespace

CZiMuFanDuDialog::CZiMuFanDuDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CZiMuFanDuDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CZiMuFanDuDialog"));
    ControlRole::set(ui->label_shipin, QStringLiteral("video"));
    ControlRole::set(ui->label_voice, QStringLiteral("audio"));
    ui->label_shipin->installEventFilter(this);
    ui->label_voice->installEventFilter(this);
    // Made after setupUi, since the three table widgets do not exist before it.
    m_tables = std::make_unique<PinYinLetterTables>(ui->widget_shengmu, ui->widget_yunmu, ui->widget_zhengti);
}

CZiMuFanDuDialog::~CZiMuFanDuDialog()
{
    delete ui;
}

QList<MediaTarget> CZiMuFanDuDialog::mediaTargets() const
{
    // The page itself takes the uploads, which change it, so the const of this getter is cast
    // away. The key matches the one eventFilter passes to requestMediaFile.
    return {MediaTarget{QStringLiteral("ydZiMuFanDu"), const_cast<CZiMuFanDuDialog *>(this)}};
}

void CZiMuFanDuDialog::clearPinYinKaLayout(int)
{
    // Nulled by hand: the labels are deleted later, so the QPointer would still point at a label
    // already taken out, and a save could store the form under its letter.
    currentZiMuLabel = nullptr;
    m_tables->clear();
}

void CZiMuFanDuDialog::initPinYinZiMuLayout()
{
    ziMuFanDuList.clear();
    for (const struPinYinZiMu &row : PinYinLookups::letters())
        m_tables->addPinYinZiMuLabel(row, this);
}

void CZiMuFanDuDialog::resetItemForm()
{
    // This prompt must stay free of dots, also when translated: saveZiMuFanDuItem takes a text
    // with a dot for a file name.
    ui->label_shipin->setText(tr("上传拼音视频(格式16:9)"));
    ui->label_voice->clear();
    ui->label_voice->setStyleSheet(noAudioStyle());
    ui->label_pinyin->clear();
}

void CZiMuFanDuDialog::saveZiMuFanDuItem()
{
    if (!currentZiMuLabel)
        return;
    // A video text such as "a.mp4" counts as a file and the prompt does not. With neither file the
    // list stays untouched, so an item stored earlier for the letter is kept.
    if (!ui->label_shipin->text().contains(QLatin1Char('.')) && ui->label_voice->text().isEmpty())
        return;
    const struZiMuFanDuInfo item{currentZiMuLabel->text(), ui->label_shipin->text(), ui->label_voice->text()};
    bool found = false;
    // The letter's text is the key: a second save for "a" overwrites the stored "a" and adds no
    // new item.
    for (struZiMuFanDuInfo &stored : ziMuFanDuList) {
        if (stored.txt == item.txt) {
            stored = item;
            found = true;
        }
    }
    if (!found)
        ziMuFanDuList << item;
}

void CZiMuFanDuDialog::showZiMuFanDuItem(int mode)
{
    struZiMuFanDuInfo item;
    if (mode == 1) {
        if (currentZiMuLabel) {
            for (const struZiMuFanDuInfo &stored : qAsConst(ziMuFanDuList)) {
                if (stored.txt == currentZiMuLabel->text())
                    item = stored;
            }
        }
    } else {
        if (!ziMuFanDuList.isEmpty())
            item = ziMuFanDuList.first();
        currentZiMuLabel = nullptr;
    }
    // Without an item the form stays as the caller left it, which is why eventFilter resets it
    // before mode 1.
    if (!item.txt.isEmpty()) {
        ui->label_shipin->setText(item.readingSource.isEmpty() ? tr("上传拼音视频(格式16:9)") : item.readingSource);
        ui->label_voice->setText(item.readingSourceMp3);
        ui->label_voice->setStyleSheet(item.readingSourceMp3.isEmpty() ? noAudioStyle() : QString());
        ui->label_pinyin->setText(item.txt);
        strCurrentZiMu = item.txt;
    }
    updateZiMuStyle();
}

void CZiMuFanDuDialog::updateZiMuStyle()
{
    // After a load no label is selected, so the first item's letter, remembered as text, picks the
    // highlighted label.
    const QString reference = currentZiMuLabel ? currentZiMuLabel->text() : strCurrentZiMu;
    m_tables->updateZiMuStyle(reference, [this](const QString &letter) {
        for (const struZiMuFanDuInfo &item : qAsConst(ziMuFanDuList)) {
            if (item.txt == letter)
                return true;
        }
        return false;
    });
}

void CZiMuFanDuDialog::importFileSucceed(QString strFileName)
{
    if (g_currentUploadTag == QLatin1String("addVoice")) {
        ui->label_voice->setText(strFileName);
        ui->label_voice->setStyleSheet(QString());
    } else if (g_currentUploadTag == QLatin1String("addShiPin")) {
        ui->label_shipin->setText(strFileName);
    }
}

bool CZiMuFanDuDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (ControlRole::is(watched, "letter")) {
        // A label taken out by a clear can still deliver a press until it is deleted.
        if (!m_tables->holds(watched))
            return false;
        // The save must run while currentZiMuLabel is still the old letter; after the switch, the
        // old files would go to the new one.
        saveZiMuFanDuItem();
        resetItemForm();
        currentZiMuLabel = qobject_cast<QLabel *>(watched);
        ui->label_pinyin->setText(currentZiMuLabel->text());
        showZiMuFanDuItem(1);
    } else if (ControlRole::is(watched, "video")) {
        requestMediaFile(QStringLiteral("addShiPin"), QStringLiteral("ydZiMuFanDu"), 2, 0);
    } else if (ControlRole::is(watched, "audio")) {
        requestMediaFile(QStringLiteral("addVoice"), QStringLiteral("ydZiMuFanDu"), 3, 0);
    }
    return false;
}

void CZiMuFanDuDialog::resetPage()
{
    clearPinYinKaLayout(0);
    // What the page shown before had on screen is not this page's.
    resetItemForm();
    // Otherwise a page without items would highlight the letter of the page shown before.
    strCurrentZiMu.clear();
    initPinYinZiMuLayout();
}

void CZiMuFanDuDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importZiMuFanDuValue(dataFile);
}

void CZiMuFanDuDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setZiMuFanDuValue(dataFile);
}

void CZiMuFanDuDialog::importZiMuFanDuValue(QString strJsonDir)
{
    ziMuFanDuList = ZiMuFanDuPageFile::read(readPageData(strJsonDir));
    showZiMuFanDuItem(0);
}

void CZiMuFanDuDialog::setZiMuFanDuValue(QString strJsonDir)
{
    saveZiMuFanDuItem();
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, ZiMuFanDuPageFile::write(ziMuFanDuList));
}
