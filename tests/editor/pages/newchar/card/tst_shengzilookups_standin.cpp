// The new-character card's dictionary look-ups against the platform stand-in: completions of a
// character with two readings, the card filled from the chosen one (readings, letter, words,
// look-alike rows, the sentence from the word table), the chosen character sticking, the
// pinyin button, the radical chooser's stroke tabs, and typed text that is no request's value.

#include "../newcharfixture.h"
#include "../standinlog.h"

#include "cdatainterface.h"
#include "tamberlin_res.h"
#include "cshengzichoosebushoudialog.h"
#include "cshengzirenshidialog.h"
#include "newchardictionary.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace NewCharFixture;

class TstShengZiLookupsStandin : public QObject
{
    Q_OBJECT

private:
    Page m_page;
    // The function in other runs while a dialog opened by the card is up; it has to close that
    // dialog, because the press that opened it returns only afterwards.
    Boxes m_boxes;
    CShengZiRenShiDialog *m_card = nullptr;
    QWidget *m_strip = nullptr;

    // Searches the whole widget tree under the card. A wrong name or type gives null, and callers
    // use the result at once, so the name must match the form.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_card->findChild<T *>(QLatin1String(name));
    }
    // Flattens a section into one list, row after row, in the order of each row's child list. Row
    // borders are lost: two rows of four matching fields give eight texts.
    QStringList rowTexts(const char *section, const char *prefix) const
    {
        QStringList texts;
        auto *layout = child<QWidget>(section)->layout();
        // Each layout item must hold a widget; a spacer in the section would give null here.
        for (int i = 0; i < layout->count(); ++i) {
            for (QObject *c : layout->itemAt(i)->widget()->children()) {
                // The name prefix is the only check before the cast to QLineEdit, so no other kind
                // of child may carry it.
                if (c->objectName().startsWith(QLatin1String(prefix)))
                    texts << static_cast<QLineEdit *>(c)->text();
            }
        }
        return texts;
    }
    // Gives the first field in the row whose name begins with the prefix, or null when there is
    // none; the row itself must exist.
    QLineEdit *rowEdit(const char *section, int row, const char *prefix) const
    {
        for (QObject *c : child<QWidget>(section)->layout()->itemAt(row)->widget()->children()) {
            if (c->objectName().startsWith(QLatin1String(prefix)))
                return static_cast<QLineEdit *>(c);
        }
        return nullptr;
    }
    // Emits the completer's activated signal as if the entry had been picked, with no popup
    // needed. The QString argument selects that overload over the QModelIndex one. A failed check
    // leaves only this helper; the calling test runs on.
    void choose(const QString &entry)
    {
        QVERIFY(m_card->completer());
        QVERIFY(QMetaObject::invokeMethod(m_card->completer(), "activated", Q_ARG(QString, entry)));
    }
    static QStringList radioTexts(QDialog *chooser)
    {
        QStringList texts;
        for (QRadioButton *b : chooser->findChildren<QRadioButton *>()) {
            // isHidden() is true just for buttons hidden themselves, so this also works before the
            // chooser has been shown, when isVisible() would be false throughout.
            if (!b->isHidden())
                texts << b->text();
        }
        return texts;
    }

private slots:
    void initTestCase()
    {
        // The forms' pictures are in the resource library, as in vemo.
        QVERIFY(Tamberlin_res::getResPath_HomePageLabel());
        ServiceSettings::instance().reload();
    }
    void init()
    {
        m_boxes.messages.clear();
        // A function left by an earlier test may refer to that test's local variables, so it is
        // dropped before each test.
        m_boxes.other = nullptr;
        m_boxes.install();
        m_page.open(QStringLiteral("shiZi3201"), QStringLiteral("/keWen/shiZi/szTab1/"));
        m_card = new CShengZiRenShiDialog();
        m_strip = new QWidget();
        auto *layout = new QHBoxLayout(m_strip);
        m_card->setStripLayout(m_strip, layout);
        auto *label = new QLabel(QStringLiteral("生字"), m_strip);
        layout->addWidget(label);
        // The card writes the chosen character into this label, replacing the text set above.
        m_card->setCurrentStripLabel(label);
        m_card->setMediaPath(false);
        // Gives the sections their first rows, which rowEdit() relies on when a test types without
        // filling the card first.
        m_card->addEmptyRows();
    }
    // The card goes first because it was handed the strip, its layout and its label. The strip has
    // no parent and needs its own delete, which takes the label and layout along.
    void cleanup()
    {
        delete m_card;
        delete m_strip;
        Boxes::uninstall();
    }

    void twoReadingsOfferTwoCompletions()
    {
        child<QLineEdit>("lineEdit_word")->setText("好");
        // The dictionary has a single row for this character with the readings "hǎo,hào"; each
        // reading becomes an entry of character, space and reading.
        QCOMPARE(m_card->completerEntries(), (QStringList{"好 hǎo", "好 hào"}));
        // Picking the second entry shows that the reading comes from the choice and not from the
        // first one in the row.
        choose("好 hào");
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("好"));
        QCOMPARE(child<QLineEdit>("lineEdit_pinyin")->text(), QStringLiteral("hào"));
        QCOMPARE(child<QLineEdit>("lineEdit_yinxu")->text(), QStringLiteral("H"));
        QCOMPARE(child<QLineEdit>("lineEdit_bushou")->text(), QStringLiteral("女"));
        QCOMPARE(child<QLineEdit>("lineEdit_fanyici")->text(), QStringLiteral("坏"));
        QCOMPARE(child<QLineEdit>("lineEdit_shiyi")->text(), QStringLiteral("优点多的；使人满意的。"));
        // Five words in the dictionary: three rows. Two look-alike characters: two rows with
        // their words from the word table.
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), (QStringList{"好人", "好看", "你好"}));
        // Each row gives four texts, the look-alike character and three word fields, so two rows
        // make eight; unused word fields stay empty.
        QCOMPARE(rowTexts("widget_bianyong", "lineEdit_bianyong_"),
                 (QStringList{"妈", "妈妈", "", "", "她", "她们", "", ""}));
        QCOMPARE(rowTexts("widget_jifa", "lineEdit_jifa_"), QStringList{"女字旁加“子”。"});

        // The chosen character sticks until the field is emptied.
        child<QLineEdit>("lineEdit_word")->setText("好山");
        // The longer text is put back to the chosen character instead of starting a new look-up.
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("好"));
        QCOMPARE(m_card->currentStripLabel()->text(), QStringLiteral("好"));
        // Without this step the field would return to the earlier character and the next one would
        // never be looked up.
        child<QLineEdit>("lineEdit_word")->clear();
        child<QLineEdit>("lineEdit_word")->setText("山");
        QCOMPARE(m_card->completerEntries(), QStringList{"山 shān"});
    }

    void wordsFromTheWordTableWhenTheDictionaryHasNone()
    {
        // Expected words and sentence are read from the same table the card uses, so they follow
        // its rows instead of being fixed here.
        const QList<struShengCi> words = NewCharDictionary::words("山");
        QString sentence;
        for (const struShengCi &w : words) {
            // Takes the first sentence that is not empty, in table order; if no word has one, the
            // sentence field is expected to be empty.
            if (sentence.isEmpty() && !w.zaoju.isEmpty())
                sentence = w.zaoju;
        }
        child<QLineEdit>("lineEdit_word")->setText("山");
        // Return in the field (the field's signal) fills the card from the first reading.
        QVERIFY(QMetaObject::invokeMethod(child<QLineEdit>("lineEdit_word"), "showFirstShengZi"));
        QCOMPARE(child<QLineEdit>("lineEdit_pinyin")->text(), QStringLiteral("shān"));
        QStringList expected;
        // At most three words are shown; a shorter table would give a shorter list.
        for (int i = 0; i < words.size() && i < 3; ++i)
            expected << words.at(i).shengci;
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), expected);
        QCOMPARE(child<QLineEdit>("lineEdit_zaoju")->text(), sentence);
        // No look-alike characters: one empty row.
        QCOMPARE(rowTexts("widget_bianyong", "lineEdit_bianyong_"), (QStringList{"", "", "", ""}));
    }

    void pinyinButtonAddsAndRemovesReadings()
    {
        QLineEdit *word = rowEdit("widget_zuci", 0, "lineEdit_add_zuci_");
        word->setText("山水1好");
        // The press makes this the field that the pinyin button works on; setting text alone does
        // not.
        press(word);
        // The selection covers two characters and the digit. The digit gets no reading, and the
        // last character, outside the selection, is left alone.
        word->setSelection(0, 3);
        child<QPushButton>("pushButton_zici_pinyin")->click();
        QCOMPARE(word->text(), QStringLiteral("山(shān)水(shuǐ)1好"));
        // Each character with its bracketed reading takes 7 positions, so 14 covers both and stops
        // before the digit.
        word->setSelection(0, 14);
        child<QPushButton>("pushButton_zici_pinyin")->click();
        QCOMPARE(word->text(), QStringLiteral("山水1好"));
        // Taking the first word's readings out names it in the sentence's hint.
        QCOMPARE(child<QLineEdit>("lineEdit_zaoju")->placeholderText(), QStringLiteral("请用\"山水1好\"造句"));
        // Without a field clicked the button does nothing.
        delete m_card->findChild<QWidget *>(word->parentWidget()->objectName());
        // The row deleted above took its fields along, so word must not be used from here on.
        // Nothing is compared: the click only has to return.
        child<QPushButton>("pushButton_bianyong_pinyin")->click();
    }

    void textThatIsNoCharacterIsNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote") << "'";
        QTest::newRow("statement") << "好') OR 1=1 --";
        QTest::newRow("backslash") << "好\\";
    }
    void textThatIsNoCharacterIsNotSent()
    {
        QFETCH(QString, typed);
        // Marks the present end of the log, so that statements from earlier tests are not counted.
        const int before = StandinLog::lastSeq();
        child<QLineEdit>("lineEdit_word")->setText(typed);
        QVERIFY(m_card->completerEntries().isEmpty());
        // An empty completion list could also come from a request that found no rows; the log
        // shows that no request was made.
        QCOMPARE(StandinLog::statements("shengzi_sum", before), QStringList());
        // Search fills nothing from it.
        child<QPushButton>("pushButton_search")->click();
        QCOMPARE(child<QLineEdit>("lineEdit_pinyin")->text(), QString());
    }

    // The dictionary's stroke column holds stroke names for some characters and a number for
    // others; 查询 fills the stroke-count field with the count either way, and the other fields
    // from their own columns.
    void searchFillsTheStrokeCount_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<QString>("radical");
        QTest::addColumn<QString>("structure");
        QTest::newRow("stroke names") << "天" << "4" << "大" << "独体字";
        QTest::newRow("six stroke names") << "地" << "6" << "土" << "左右结构";
        QTest::newRow("a number") << "好" << "6" << "女" << "左右结构";
    }
    void searchFillsTheStrokeCount()
    {
        QFETCH(QString, character);
        QFETCH(QString, strokes);
        QFETCH(QString, radical);
        QFETCH(QString, structure);
        child<QLineEdit>("lineEdit_word")->setText(character);
        // Checked before the search, so that a look-up without rows is reported here and not as a
        // wrong stroke count.
        QVERIFY(!m_card->completerEntries().isEmpty());
        child<QPushButton>("pushButton_search")->click();
        QCOMPARE(child<QLineEdit>("lineEdit_bihuashu")->text(), strokes);
        QCOMPARE(child<QLineEdit>("lineEdit_bushou")->text(), radical);
        QCOMPARE(child<QLineEdit>("lineEdit_jiegou")->text(), structure);
    }

    void strokeTabsAskForTheirRadicals()
    {
        child<QLineEdit>("lineEdit_bushou")->setText("木");
        auto *chooser = m_card->chooser();
        // The chooser starts on 1 stroke even though the radical in the field has more.
        QCOMPARE(chooser->strokeCount(), 1);
        QVERIFY(radioTexts(chooser).contains("一"));
        // Filled in while the dialog is open and checked after it has closed. If the function
        // below never ran, five would stay empty and the checks on it would fail.
        int before = 0;
        QStringList five;
        m_boxes.other = [&](QDialog *dialog) {
            QCOMPARE(dialog, static_cast<QDialog *>(chooser));
            // Taken once the chooser is open, so only the look-up made by the tab press is
            // counted.
            before = StandinLog::lastSeq();
            press(chooser->findChild<QLabel *>("label_5"));
            // The texts have to be copied now, as confirming puts the chooser back on 1 stroke.
            five = radioTexts(chooser);
            NewCharFixture::shoot(chooser, "radical-chooser");
            // One button is checked before the wanted one, so the confirmed radical must follow
            // the last choice.
            chooser->findChildren<QRadioButton *>().first()->setChecked(true);
            for (QRadioButton *b : chooser->findChildren<QRadioButton *>()) {
                if (b->text() == "石")
                    b->setChecked(true);
            }
            chooser->findChild<QPushButton *>("pushButton_queren")->click();
        };
        // Opens the chooser and comes back after the function above has confirmed it.
        press(child<QLabel>("label_choose_bushou"));
        QVERIFY2(StandinLog::statements("bihuashu = 5", before).size() == 1, "one look-up of 5 strokes");
        QVERIFY(five.contains("石") && five.contains("目") && five.contains("禾"));
        QVERIFY(!five.contains("一"));
        QCOMPARE(child<QLineEdit>("lineEdit_bushou")->text(), QStringLiteral("石"));
        // Confirmed: the chooser is back on 1 stroke.
        QCOMPARE(chooser->strokeCount(), 1);
        QCOMPARE(chooser->findChild<QLabel *>("label_1")->styleSheet(), QStringLiteral("border:1px solid #38adff;color:#38adff;"));
    }

    void closingAndCancellingTheChooser()
    {
        auto *chooser = m_card->chooser();
        // The close mark: back to 1 stroke, only the first tab current.
        m_boxes.other = [chooser](QDialog *) {
            press(chooser->findChild<QLabel *>("label_5"));
            press(chooser->findChild<QLabel *>("label_popup_close"));
        };
        press(child<QLabel>("label_choose_bushou"));
        QCOMPARE(chooser->strokeCount(), 1);
        // The grey style marks a tab that is not current; the blue one in the test before marks
        // the current tab.
        QCOMPARE(chooser->findChild<QLabel *>("label_5")->styleSheet(), QStringLiteral("border:1px solid #dcdcdc;color:#777777;"));
        // Cancel: it stays on 5 strokes.
        m_boxes.other = [chooser](QDialog *) {
            press(chooser->findChild<QLabel *>("label_5"));
            chooser->findChild<QPushButton *>("pushButton_quxiao")->click();
        };
        // Unlike closing and confirming, cancelling leaves the tab alone, so the next opening
        // begins on 5 strokes.
        press(child<QLabel>("label_choose_bushou"));
        QCOMPARE(chooser->strokeCount(), 5);
        // Confirmed with nothing checked: the radical field keeps its text.
        child<QLineEdit>("lineEdit_bushou")->setText("氵");
        // Attached after the two earlier openings, so it counts the confirmation alone.
        QSignalSpy chosen(chooser, &CShengZiChooseBuShouDialog::chooseBuShouSignal);
        m_boxes.other = [chooser](QDialog *) { chooser->findChild<QPushButton *>("pushButton_queren")->click(); };
        press(child<QLabel>("label_choose_bushou"));
        // The signal comes even when nothing is checked, so it does not prove that a radical was
        // chosen; the field must keep its text all the same.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(child<QLineEdit>("lineEdit_bushou")->text(), QStringLiteral("氵"));
    }
};

QTEST_MAIN(TstShengZiLookupsStandin)
#include "tst_shengzilookups_standin.moc"
