/*
 * Looks up the character typed in the word field and, once a reading is chosen, fills the card
 * from the result. lineEditTextChanged stores the dictionary record, its words, a sample sentence
 * and the look-alikes in members, and onTextChoosed reads them back, so the look-up has to come
 * before the choice. The search button takes the same path with the record's first reading. The
 * remaining methods work on a text field: selectionLineEditChanged remembers the marked stretch
 * and togglePinYin adds bracketed readings to it or takes them out.
 */
#include "cshengzirenshidialog.h"
#include "ui_cshengzirenshidialog.h"

#include "completerclicks.h"
#include "newchardictionary.h"
#include "newchartext.h"
#include "shengzicardcontrols.h"
#include "shengzicardfields.h"

#include <QCompleter>
#include <QDebug>
#include <QLineEdit>

using namespace ShengZiCardControls;

namespace {

// The phonetic-order letter of a reading: its first letter without tone mark, in upper case.
QString yinXuOf(const QString &reading)
{
    if (reading.isEmpty())
        return QString();
    // Decomposing splits a marked vowel into its plain letter and a combining mark, and the second
    // left(1) drops the mark: "ān" gives "ā", then "a" plus the mark, then "A".
    return reading.left(1).normalized(QString::NormalizationForm_D).left(1).toUpper();
}

} // namespace

void CShengZiRenShiDialog::lineEditTextChanged(QString strChangeText)
{
    Q_UNUSED(strChangeText);
    const QString text = ui->lineEdit_word->text().trimmed();
    qDebug() << "bTextChoose:" << bTextChoose << text;
    // Emptying the field ends the chosen state, so the next character typed is looked up again.
    if (text.isEmpty()) {
        bTextChoose = false;
        return;
    }
    // After a choice the field is held at the chosen character, and the strip label follows it.
    // Setting a text the field already has emits no textChanged, so this does not go round in
    // circles.
    if (bTextChoose) {
        qDebug() << "strTextChanged:" << m_strChooseShengZi;
        ui->lineEdit_word->setText(m_strChooseShengZi);
        if (currentSzLabel)
            currentSzLabel->setText(m_strChooseShengZi);
        return;
    }
    const QList<struShengZiInfo> rows = NewCharDictionary::characters(NewCharText::typedLookupKey(text));
    m_completerList.clear();
    if (!rows.isEmpty()) {
        m_lookupShengZiInfo = rows.first();
        qDebug() << "shiyi:" << m_lookupShengZiInfo.jieshi;
        // One entry per reading: "好" with the readings "hǎo,hào" gives "好 hǎo" and "好 hào".
        // onTextChoosed splits at that single space.
        for (const QString &reading : m_lookupShengZiInfo.duyin.split(QLatin1Char(',')))
            m_completerList << text + QLatin1Char(' ') + reading;
        m_strZaoJu.clear();
        m_zuCiInfoList.clear();
        for (const QString &word : m_lookupShengZiInfo.zuci.split(QLatin1Char(','))) {
            if (!word.isEmpty())
                m_zuCiInfoList << struShengCi{word, QString()};
        }
        qDebug() << "m_zuCiInfoList.size():" << m_zuCiInfoList.size();
        // The record's own words come first. Only when it lists none are up to three taken from
        // the word dictionary, and the first of those with a sentence lends it to the card.
        if (m_zuCiInfoList.isEmpty()) {
            const QList<struShengCi> words = NewCharDictionary::words(m_lookupShengZiInfo.shengzi);
            for (int i = 0; i < words.size() && i < 3; ++i) {
                m_zuCiInfoList << words.at(i);
                if (m_strZaoJu.isEmpty() && !words.at(i).zaoju.isEmpty()) {
                    m_strZaoJuCi = words.at(i).shengci;
                    m_strZaoJu = words.at(i).zaoju;
                }
            }
        }
        m_bianYongInfoList.clear();
        for (const QString &character : m_lookupShengZiInfo.bianyongzi.split(QLatin1Char(','))) {
            // Each look-alike carries its own word list, from which onTextChoosed fills the three
            // word fields of its row.
            if (!character.isEmpty())
                m_bianYongInfoList << struBianYongInfo{character, NewCharDictionary::words(character)};
        }
    }
    // With no entries the present completer stays; only the very first time is an empty one made.
    // The card is the completer's parent, so setCompleter does not delete the one it replaces and
    // that is done here.
    if (!m_completerList.isEmpty() || !m_bCompleterMade) {
        if (m_pCompleter)
            m_pCompleter->deleteLater();
        m_pCompleter = new QCompleter(m_completerList, this);
        m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
        CompleterClicks::passThrough(m_pCompleter);
        connect(m_pCompleter.data(), QOverload<const QString &>::of(&QCompleter::activated), this,
                &CShengZiRenShiDialog::onTextChoosed);
        ui->lineEdit_word->setCompleter(m_pCompleter);
        m_bCompleterMade = true;
    }
}

void CShengZiRenShiDialog::onTextChoosed(QString strWordAndPinyin)
{
    qDebug() << "strWord:" << strWordAndPinyin.left(1) << m_lookupShengZiInfo.shiyi << "-----";
    const QStringList parts = strWordAndPinyin.split(QLatin1Char(' '));
    QString chosen;
    QString reading;
    // "好 hǎo" gives character and reading. Text with no space, or with more than one, has its
    // character cut from the front and takes the record's whole list of readings.
    if (parts.size() == 2) {
        chosen = parts.at(0);
        reading = parts.at(1);
    } else {
        chosen = strWordAndPinyin.left(NewCharText::firstLength(strWordAndPinyin));
        reading = m_lookupShengZiInfo.duyin;
    }
    // Nothing of the card is touched for a character another card has.
    if (heldByAnotherCard(chosen)) {
        refuseRepeatedCharacter(chosen);
        return;
    }
    m_strChooseShengZi = chosen;
    clearZuCiWidget();
    clearJiFaWidget();
    clearBianYongWidget();
    // The flag goes up before the text is set, so that a run of lineEditTextChanged caused by it
    // keeps the chosen character and updates the strip label instead of starting a new look-up.
    bTextChoose = true;
    ui->lineEdit_word->setText(m_strChooseShengZi);
    ui->lineEdit_pinyin->setText(reading);
    ui->label_delete_wave_shuxietishi->hide();
    ui->label_delete_wave_shiyi->hide();
    ui->label_delete_wave_zaoju->hide();
    if (!reading.isEmpty())
        ui->lineEdit_yinxu->setText(yinXuOf(reading));
    const struShengZiInfo &r = m_lookupShengZiInfo;
    ShengZiCardFields(ui).showLookup(r);
    // The borrowed sentence is used only when the record has none of its own.
    ui->lineEdit_zaoju->setText(r.zaoju.isEmpty() && !m_strZaoJu.isEmpty() ? m_strZaoJu : r.zaoju);

    int added = 0;
    for (const struShengCi &word : qAsConst(m_zuCiInfoList)) {
        if (word.shengci.isEmpty())
            continue;
        // The height passed is that of the whole section, not of the row, so it grows with each
        // word: 48, 96, 144. Words after the third are left out.
        addZuCiWidget(word.shengci, QString(), 48 * ++added);
        if (added == 3)
            break;
    }
    addJiFaWidget(r.jifa, QString(), 48);
    // Without look-alikes one blank row is still added, so there is something to type into.
    if (m_bianYongInfoList.isEmpty()) {
        addBianYongWidget(QString(), QString(), QString(), QString(), 38);
    } else {
        added = 0;
        for (const struBianYongInfo &entry : qAsConst(m_bianYongInfoList)) {
            qDebug() << "zuCiInfoList:" << entry.zuCiInfoList.size();
            const QList<struShengCi> &w = entry.zuCiInfoList;
            // value() gives an empty entry past the end of the list, so a look-alike with one word
            // leaves its second and third fields blank.
            addBianYongWidget(entry.bianyongzi, w.value(0).shengci, w.value(1).shengci, w.value(2).shengci,
                              48 * ++added);
        }
    }
}

void CShengZiRenShiDialog::returnShowFirstShengZi()
{
    QWidget *focus = focusWidget();
    qDebug() << "widget focus return:" << (focus ? focus->objectName() : QString());
    on_pushButton_search_clicked();
}

void CShengZiRenShiDialog::on_pushButton_search_clicked()
{
    // Builds the same "character reading" text as a completer entry, with the first reading only:
    // "hǎo,hào" gives "hǎo".
    onTextChoosed(m_lookupShengZiInfo.shengzi + QLatin1Char(' ') + m_lookupShengZiInfo.duyin.section(QLatin1Char(','), 0, 0));
}

void CShengZiRenShiDialog::selectionLineEditChanged()
{
    if (!m_currentLineEdit)
        return;
    qDebug() << "m_currentLineEdit:" << m_currentLineEdit->objectName();
    // Losing the selection does not erase the remembered one; togglePinYin relies on the last
    // stretch that was marked.
    if (!m_currentLineEdit->hasSelectedText())
        return;
    m_strSelectText = m_currentLineEdit->selectedText();
    m_iSelectStart = m_currentLineEdit->selectionStart();
    m_iSelectLength = m_strSelectText.size();
    m_iSelectEnd = m_iSelectStart + m_iSelectLength;
}

void CShengZiRenShiDialog::togglePinYin()
{
    if (!m_currentLineEdit)
        return;
    QLineEdit *edit = m_currentLineEdit.data();
    const QString text = edit->text();
    // The remembered selection must still be in the field as it was.
    if (m_strSelectText.isEmpty() || text.mid(m_iSelectStart, m_iSelectLength) != m_strSelectText) {
        m_strSelectText.clear();
        return;
    }
    edit->setCursorPosition(m_iSelectEnd);
    QString result;
    // An opening bracket in the marked text decides the direction: with one the readings are
    // removed, without one they are looked up and added.
    if (m_strSelectText.contains(QLatin1Char('('))) {
        result = NewCharText::removeBracketedPinYin(m_strSelectText);
        qDebug() << "strSelectTextPinYin---:" << result;
    } else {
        const QList<struShengZiInfo> rows = NewCharDictionary::characters(NewCharText::charactersKey(m_strSelectText));
        result = NewCharText::addReadings(m_strSelectText, rows);
        qDebug() << "strSelectTextPinYin:" << result;
    }
    QString changed = text;
    // Replacing by position leaves the same characters elsewhere in the field alone. The cursor
    // then goes behind the new text: start 3 and a result of 8 characters put it at 11.
    changed.replace(m_iSelectStart, m_iSelectLength, result);
    edit->setText(changed);
    edit->setCursorPosition(m_iSelectStart + result.size());
    edit->deselect();
    if (edit == m_firstZuciLineEdit && m_strSelectText.contains(QLatin1Char('(')))
        ui->lineEdit_zaoju->setPlaceholderText(tr("请用\"%1\"造句").arg(NewCharText::removeBracketedPinYin(edit->text())));
    // The stored positions belong to the old text, so another toggle needs a new selection.
    m_strSelectText.clear();
}
