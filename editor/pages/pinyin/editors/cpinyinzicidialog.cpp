/*
 * Edits the sub-pages of the pinyin character and word page in one form that they share. The
 * records are in m_pinYinZiCiInfoList and are tied to the strip's labels by the id in biaozhi; the
 * form is the working copy of the sub-page whose label is current. setChangeLabelPageInfo copies a
 * record into the form and saveChangeZiCiPageInfo copies the form back, so the form has to be
 * saved before another sub-page is shown. Loading makes the ids usable as keys and then signals
 * for the strip, and saving writes the records in the order of the strip's labels.
 */
#include "cpinyinzicidialog.h"
#include "controlrole.h"
#include "ui_cpinyinzicidialog.h"

#include "courseidsource.h"
#include "editorglobals.h"
#include "pagelayouttools.h"
#include "pagemediafiles.h"
#include "pinyinlookups.h"
#include "pinyinresources.h"
#include "pinyinzicipagefile.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QSignalBlocker>

namespace {

QString emptyAudioStyle()
{
    return QStringLiteral("font-size: 12px;font-family: Microsoft YaHei;"
                          "image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
}

QString filledAudioStyle()
{
    return QStringLiteral("font-size: 12px;font-family: Microsoft YaHei;image: url();");
}

// The id is left out of the test on purpose: a form with nothing but an id still counts as empty.
bool emptyRecord(const struPinYinZiCiInfo &r)
{
    return r.start == 0 && r.strZi.isEmpty() && r.strPinYin.isEmpty() && r.strTuPian.isEmpty() && r.strZuCi.isEmpty()
           && r.strZuCiYinPin.isEmpty() && r.strDuYin.isEmpty() && r.strZaoJu.isEmpty() && r.strZaoJuYinPin.isEmpty();
}

} // namespace

CPinYinZiCiDialog::CPinYinZiCiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CPinYinZiCiDialog)
{
    initPinYinResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPinYinZiCiDialog"));
    // textChanged also fires for setText and clear, not only for typing, so code that fills this
    // field has to reckon with lineEditChanged running.
    connect(ui->lineEdit_zi, &QLineEdit::textChanged, this, &CPinYinZiCiDialog::lineEditChanged);
    for (QWidget *w : {ui->label_name, ui->label_left_yinpin, ui->label_right_yinpin, ui->label_yinpin_duyin,
                       ui->label_voice_pic, ui->label_double_bianji})
        w->installEventFilter(this);
    clearZiCiPageInfo();
}

CPinYinZiCiDialog::~CPinYinZiCiDialog()
{
    delete ui;
}

QList<MediaTarget> CPinYinZiCiDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("ydPinYinZiCi"), const_cast<CPinYinZiCiDialog *>(this)}};
}

void CPinYinZiCiDialog::setStripTexts(const QStringList &texts)
{
    m_ziCiLabelTextList = texts;
}

void CPinYinZiCiDialog::setStripLayout(QWidget *stripWidget, QHBoxLayout *stripLayout)
{
    m_stripWidget = stripWidget;
    m_ziCiLabelLayout = stripLayout;
}

// Spacers have no widget and other widgets fail the cast, so both are passed over; of the labels,
// those with "label" in their object name count. Saving takes the page order from this list.
QList<QLabel *> CPinYinZiCiDialog::stripLabels() const
{
    QList<QLabel *> labels;
    if (!m_ziCiLabelLayout)
        return labels;
    for (int i = 0; i < m_ziCiLabelLayout->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_ziCiLabelLayout->itemAt(i)->widget());
        if (label && label->objectName().contains(QLatin1String("label")))
            labels << label;
    }
    return labels;
}

// Empty when no sub-page is current; audioStillNamed relies on that to tell whether a record is on
// screen.
QString CPinYinZiCiDialog::currentId() const
{
    return m_currentZiCiLabel ? ControlRole::row(m_currentZiCiLabel) : QString();
}

QList<SubPageStripEditor::SubPage> CPinYinZiCiDialog::subPages() const
{
    // A sub-page without an id gets no strip label; one without a character shows "生字".
    QList<SubPage> pages;
    for (const struPinYinZiCiInfo &record : m_pinYinZiCiInfoList) {
        // The id becomes the strip's key, by which the record is found again when it is shown,
        // saved or removed.
        if (!record.biaozhi.isEmpty())
            pages << SubPage{record.biaozhi, record.strZi.isEmpty() ? tr("生字") : record.strZi};
    }
    return pages;
}

void CPinYinZiCiDialog::removeSubPage(const QString &key)
{
    // Runs backwards so that a removal does not shift the entries still to be checked.
    for (int i = m_pinYinZiCiInfoList.size() - 1; i >= 0; --i) {
        if (m_pinYinZiCiInfoList.at(i).biaozhi == key)
            m_pinYinZiCiInfoList.removeAt(i);
    }
}

bool CPinYinZiCiDialog::removeWidgetPyzc()
{
    // With the current label dropped, saveChangeZiCiPageInfo does nothing and typing relabels
    // nothing until a new label is current. A form that should be kept must therefore be saved
    // before this call.
    m_currentZiCiLabel = nullptr;
    if (m_ziCiLabelLayout) {
        PageLayoutTools::clearLayoutLater(m_ziCiLabelLayout);
        qDebug() << "removeWidgetPyzc:count" << m_ziCiLabelLayout->count();
    }
    return true;
}

void CPinYinZiCiDialog::setAudio(QLabel *label, QWidget *button, const QString &fileName)
{
    // Plain text keeps a file name with characters such as "&" or angle brackets from being read
    // as rich text. The text matters beyond display, as saving and deleting read the file name
    // back from the label.
    label->setTextFormat(Qt::PlainText);
    label->setText(fileName);
    label->setStyleSheet(fileName.isEmpty() ? emptyAudioStyle() : filledAudioStyle());
    button->setVisible(!fileName.isEmpty());
}

// Resets the form alone; the records and the current label stay as they are, so saving straight
// afterwards would store the blank form over the current record.
void CPinYinZiCiDialog::clearZiCiPageInfo()
{
    ui->label_double_bianji->show();
    ui->lineEdit_zi->hide();
    ui->lineEdit_pinyin->hide();
    setAudio(ui->label_left_yinpin, ui->btn_left_delete_zici, QString());
    setAudio(ui->label_right_yinpin, ui->btn_right_delete_zaoju, QString());
    setAudio(ui->label_yinpin_duyin, ui->btn_delete_yinpin_two, QString());
    // If the field held text, this runs lineEditChanged with an empty text. That clears some of
    // the same fields and returns before it reaches the strip label, which therefore keeps its
    // character.
    ui->lineEdit_zi->clear();
    ui->lineEdit_pinyin->clear();
    ui->lineEdit_left_zuci->clear();
    ui->lineEdit_right_zaoju->clear();
    ui->lineEdit_left_zuci->setPlaceholderText(tr("请输入词语"));
    ui->lineEdit_right_zaoju->setPlaceholderText(tr("请输入造句"));
    // saveChangeZiCiPageInfo recognises a picture by the "." in its file name, so this prompt and
    // its translations must stay free of one.
    ui->label_name->setText(tr("上传拼音字词图片"));
    ui->label_voice_pic->setStyleSheet(
        QStringLiteral("image: url(:/resource/image/yidong/pinyinzici/audio-speaker-on.png);"));
}

// Builds a fresh record from the form and either replaces the record with the given id or appends
// a new one. Does nothing without a current strip label.
void CPinYinZiCiDialog::saveChangeZiCiPageInfo(QString biaozhi)
{
    if (!m_currentZiCiLabel)
        return;
    struPinYinZiCiInfo form;
    const QString picture = ui->label_name->text();
    form.strTuPian = picture.contains(QLatin1Char('.')) ? picture : QString();
    form.strZuCi = ui->lineEdit_left_zuci->text().trimmed();
    form.strZuCiYinPin = ui->label_left_yinpin->text();
    // The character decides whether the second element exists. With a picture "a.png", the word
    // "苹果" and no character, start stays 0 and just the picture, word and word audio are kept;
    // pinyin, sentence and their audio are stored empty.
    if (!ui->lineEdit_zi->text().isEmpty()) {
        form.start = 1;
        form.strZi = ui->lineEdit_zi->text();
        form.strPinYin = ui->lineEdit_pinyin->text();
        form.strDuYin = ui->label_yinpin_duyin->text();
        form.strZaoJu = ui->lineEdit_right_zaoju->text();
        form.strZaoJuYinPin = ui->label_right_yinpin->text();
    }
    bool found = false;
    for (struPinYinZiCiInfo &record : m_pinYinZiCiInfoList) {
        qDebug() << "saveChangeZiCiPageInfo:" << record.biaozhi << biaozhi;
        if (record.biaozhi != biaozhi)
            continue;
        // The form carries no id, so the record's own is put aside before the whole record is
        // overwritten and then restored.
        const QString id = record.biaozhi;
        record = form;
        record.biaozhi = id;
        found = true;
    }
    // A new sub-page the teacher left empty holds nothing to keep.
    if (!found && !emptyRecord(form)) {
        // The id is taken from the strip label, because saving the page looks records up by
        // exactly that value.
        form.biaozhi = ControlRole::row(m_currentZiCiLabel);
        m_pinYinZiCiInfoList << form;
    }
    qDebug() << "m_pinYinZiCiInfoList:" << m_pinYinZiCiInfoList.size();
}

// Fills the form from the record with the given id. For a new sub-page without a record the form
// stays blank, with the double-click label in place of the character field.
void CPinYinZiCiDialog::setChangeLabelPageInfo(QString biaozhi)
{
    // What the sub-page shown before held never stays in the form.
    clearZiCiPageInfo();
    const QList<struPinYinZiCiInfo> records = m_pinYinZiCiInfoList;
    for (const struPinYinZiCiInfo &record : records) {
        qDebug() << "setChangeLabelPageInfo:" << record.biaozhi << biaozhi;
        if (record.biaozhi != biaozhi)
            continue;
        {
            // Shown as stored: the look-up that fills empty fields is for typing, not for this.
            const QSignalBlocker quiet(ui->lineEdit_zi);
            // Signals are blocked for this one call. Otherwise lineEditChanged would fill in
            // looked-up values and also relabel the current strip label.
            ui->lineEdit_zi->setText(record.strZi);
        }
        ui->lineEdit_zi->show();
        ui->label_double_bianji->hide();
        ui->label_name->setText(record.strTuPian.isEmpty() ? tr("上传拼音字词图片") : record.strTuPian);
        if (record.strZuCi.isEmpty())
            ui->lineEdit_left_zuci->setPlaceholderText(tr("请输入组词"));
        else
            ui->lineEdit_left_zuci->setText(record.strZuCi);
        setAudio(ui->label_left_yinpin, ui->btn_left_delete_zici, record.strZuCiYinPin);
        ui->lineEdit_pinyin->setText(record.strPinYin);
        // A stored sub-page without a character shows its character field, but the pinyin field
        // stays hidden until a look-up finds a row.
        if (!record.strZi.isEmpty())
            ui->lineEdit_pinyin->show();
        setAudio(ui->label_yinpin_duyin, ui->btn_delete_yinpin_two, record.strDuYin);
        if (record.strZaoJu.isEmpty())
            ui->lineEdit_right_zaoju->setPlaceholderText(tr("请输入造句"));
        else
            ui->lineEdit_right_zaoju->setText(record.strZaoJu);
        setAudio(ui->label_right_yinpin, ui->btn_right_delete_zaoju, record.strZaoJuYinPin);
    }
}

// Reacts to each change of the character field: an empty text takes the form back to its state
// without a character, any other text fills blank fields from the look-up and renames the strip
// label.
void CPinYinZiCiDialog::lineEditChanged(QString text)
{
    const QString typed = text.trimmed();
    qDebug() << "lineEditChanged:-->" << typed;
    if (typed.isEmpty()) {
        ui->label_double_bianji->show();
        ui->lineEdit_zi->hide();
        ui->lineEdit_pinyin->hide();
        // For a field holding just a space this changes the text and calls the slot again; the
        // inner call finds the field already empty, so it goes no deeper.
        ui->lineEdit_zi->clear();
        ui->lineEdit_pinyin->clear();
        ui->lineEdit_left_zuci->clear();
        ui->lineEdit_right_zaoju->clear();
        ui->lineEdit_left_zuci->setPlaceholderText(tr("请输入词语"));
        ui->lineEdit_right_zaoju->setPlaceholderText(tr("请输入造句"));
        return;
    }
    // Only Chinese characters (and ",") are looked up (PinYinLookups).
    const QList<struShengZiInfo> rows = PinYinLookups::characters(typed);
    if (!rows.isEmpty()) {
        const struShengZiInfo &row = rows.first();
        ui->lineEdit_pinyin->show();
        // Each field is filled only while it is blank, so a value already typed or stored survives
        // a change of the character.
        if (ui->lineEdit_pinyin->text().isEmpty())
            ui->lineEdit_pinyin->setText(row.duyin);
        if (ui->lineEdit_left_zuci->text().isEmpty()) {
            // The row's own words come first. Without them the first three words found are joined
            // with ",": five matches give three words, no match leaves the field empty.
            if (!row.zuci.isEmpty())
                ui->lineEdit_left_zuci->setText(row.zuci);
            else
                ui->lineEdit_left_zuci->setText(PinYinLookups::wordsWith(row.shengzi).mid(0, 3).join(QLatin1Char(',')));
        }
        if (ui->lineEdit_right_zaoju->text().isEmpty())
            ui->lineEdit_right_zaoju->setText(row.zaoju);
    }
    // Only the strip label of the sub-page on screen is relabelled (none after a save).
    if (m_currentZiCiLabel) {
        // Plain text shows the typed characters literally, even if they look like markup.
        m_currentZiCiLabel->setTextFormat(Qt::PlainText);
        m_currentZiCiLabel->setText(typed);
    }
}

void CPinYinZiCiDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    // The tag tells which of the four uploads has arrived and has to match the strings eventFilter
    // passes to requestMediaFile. An unknown tag changes nothing.
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPinYinZiCiPic")) {
        m_strTuPianPath = strFilePath;
        ui->label_name->setText(strFileName);
    } else if (tag == QLatin1String("addPyzcLeft")) {
        m_strZuCiYinPinPath = strFilePath;
        setAudio(ui->label_left_yinpin, ui->btn_left_delete_zici, strFileName);
    } else if (tag == QLatin1String("addPyzcRightBottom")) {
        m_strZaoJuYinPinPath = strFilePath;
        setAudio(ui->label_right_yinpin, ui->btn_right_delete_zaoju, strFileName);
    } else if (tag == QLatin1String("addPyzcRightTop")) {
        m_strDuYinPath = strFilePath;
        setAudio(ui->label_yinpin_duyin, ui->btn_delete_yinpin_two, strFileName);
    }
}

// Tells whether an audio file is still needed by another label of the form or by another sub-page,
// so that deleting it in one place does not take it from the other.
bool CPinYinZiCiDialog::audioStillNamed(const QString &fileName, const QLabel *except) const
{
    for (const QLabel *label : {ui->label_left_yinpin, ui->label_right_yinpin, ui->label_yinpin_duyin}) {
        if (label != except && label->text() == fileName)
            return true;
    }
    // The stored record of the sub-page on screen is skipped because the form is newer: its record
    // may still name the audio just deleted, which would keep the file for ever. The labels
    // checked above stand in for it.
    const QString shown = currentId();
    for (const struPinYinZiCiInfo &record : m_pinYinZiCiInfoList) {
        if (!shown.isEmpty() && record.biaozhi == shown)
            continue;
        if (record.strZuCiYinPin == fileName || record.strDuYin == fileName || record.strZaoJuYinPin == fileName)
            return true;
    }
    return false;
}

// Empties one audio label and removes its file from the page's folder unless audioStillNamed finds
// another use. The record in the list keeps the old name until the form is saved.
void CPinYinZiCiDialog::deleteAudio(QLabel *label, QWidget *button, QString &path)
{
    // The file the label names, in the folder the window copies this page's audio into.
    const QString fileName = label->text();
    // Clears the text that names the file, which is why the name is copied first.
    setAudio(label, button, QString());
    if (!fileName.isEmpty() && !audioStillNamed(fileName, label))
        PageMediaFiles::removeInside(PageMediaFiles::folderOf(QStringLiteral("ydPinYinZiCi"), 3), fileName);
    path.clear();
}

void CPinYinZiCiDialog::on_btn_left_delete_zici_clicked()
{
    deleteAudio(ui->label_left_yinpin, ui->btn_left_delete_zici, m_strZuCiYinPinPath);
}

void CPinYinZiCiDialog::on_btn_right_delete_zaoju_clicked()
{
    deleteAudio(ui->label_right_yinpin, ui->btn_right_delete_zaoju, m_strZaoJuYinPinPath);
}

void CPinYinZiCiDialog::on_btn_delete_yinpin_two_clicked()
{
    deleteAudio(ui->label_yinpin_duyin, ui->btn_delete_yinpin_two, m_strDuYinPath);
}

// Double-clicking the edit label swaps it for the character field; single presses on the other
// labels ask for a file, with both reading audio labels sharing one tag. False is returned
// throughout, so the labels still get their events.
bool CPinYinZiCiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == ui->label_double_bianji) {
        ui->label_double_bianji->hide();
        ui->lineEdit_zi->show();
        ui->lineEdit_zi->setFocus();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_name)
            requestMediaFile(QStringLiteral("addPinYinZiCiPic"), QStringLiteral("ydPinYinZiCi"), 1, 0);
        else if (watched == ui->label_left_yinpin)
            requestMediaFile(QStringLiteral("addPyzcLeft"), QStringLiteral("ydPinYinZiCi"), 3, 0);
        else if (watched == ui->label_right_yinpin)
            requestMediaFile(QStringLiteral("addPyzcRightBottom"), QStringLiteral("ydPinYinZiCi"), 3, 0);
        else if (watched == ui->label_yinpin_duyin || watched == ui->label_voice_pic)
            requestMediaFile(QStringLiteral("addPyzcRightTop"), QStringLiteral("ydPinYinZiCi"), 3, 0);
    }
    return false;
}

void CPinYinZiCiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importPinYinZiCiValue(dataFile);
}

void CPinYinZiCiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setPinYinZiCiValue(dataFile);
}

void CPinYinZiCiDialog::importPinYinZiCiValue(QString strJsonDir)
{
    m_pinYinZiCiInfoList = PinYinZiCiPageFile::read(readPageData(strJsonDir));
    // The strip finds a sub-page by the text after the last "_" of its label's name: a
    // sub-page whose id is empty, holds "_" or repeats another's gets a fresh id, so that it is
    // shown, stored and written as itself instead of being lost or overwritten by its twin.
    QSet<int> taken;
    // Numeric ids are gathered from all records before any new one is drawn. With "1", "1" and
    // "2", the second record's new id must not be 2, although that record comes later in the list.
    for (const struPinYinZiCiInfo &record : qAsConst(m_pinYinZiCiInfoList)) {
        bool numeric = false;
        const int id = record.biaozhi.toInt(&numeric);
        if (numeric)
            taken.insert(id);
    }
    QSet<QString> seen;
    for (struPinYinZiCiInfo &record : m_pinYinZiCiInfoList) {
        // The first record with an id keeps it and later ones are renumbered. A text id without
        // "_" is kept as well, as ids are compared as text.
        if (record.biaozhi.isEmpty() || record.biaozhi.contains(QLatin1Char('_')) || seen.contains(record.biaozhi)) {
            const int id = CourseIdSource::nextIdAvoiding(taken);
            taken.insert(id);
            record.biaozhi = QString::number(id);
        }
        seen.insert(record.biaozhi);
    }
    qDebug() << "m_pinYinZiCiInfoList:" << m_pinYinZiCiInfoList.size();
    // Sent after the ids are settled, since subPages() gives them out as the strip's keys.
    emit importShengZiInfoLayoutSignal(QStringLiteral("pinyinzici"));
}

void CPinYinZiCiDialog::setPinYinZiCiValue(QString strJsonDir)
{
    // The sub-page on screen first, when its label is one of the strip's.
    const QList<QLabel *> labels = stripLabels();
    // A label no longer in the strip would store the form for a sub-page that is not written
    // anyway, so the form is saved only for a label still there.
    if (m_currentZiCiLabel && labels.contains(m_currentZiCiLabel))
        saveChangeZiCiPageInfo(currentId());
    // Each labelled sub-page once, in strip order, found by the id its label carries.
    QList<struPinYinZiCiInfo> chosen;
    QSet<QString> written;
    for (QLabel *label : labels) {
        const QString id = ControlRole::row(label);
        if (written.contains(id))
            continue;
        written.insert(id);
        // A label without a record, such as a new sub-page left empty, adds nothing to the file. A
        // record without a label is not written either, though it stays in the list.
        for (const struPinYinZiCiInfo &record : qAsConst(m_pinYinZiCiInfoList)) {
            if (record.biaozhi == id)
                chosen << record;
        }
    }
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, PinYinZiCiPageFile::write(chosen));
}
