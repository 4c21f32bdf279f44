// The new-character card in the editor window against the platform stand-in: a page of three
// characters in the window's strip, switching, adding and deleting characters (the strip menu's
// "删除" acts on the character right-clicked), saving through page switches, a damaged page,
// the tone tool and a media file placed into the card's own folder.

#include "../cardpages.h"
#include "../newcharwindow.h"

#include "clessonshizidialog.h"
#include "cshengzirenshidialog.h"
#include "cshizishengzidialog.h"
#include "mediaimport.h"
#include "pageeditortable.h"
#include "scriptdatareader.h"
#include "servicesettings.h"
#include "tamberlin_res.h"
#include "shengzicardfile.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>

using namespace NewCharWindow;
using NewCharFixture::readFile;
using NewCharFixture::writeFile;

// Each test runs the whole window on a project of its own. It edits through the strip and the
// form, leaves with openPage, which saves the card, and then reads the data file or opens the page
// again. A test that puts its own data file in place leaves the page first, because leaving writes
// that file.
class TstShengZiCardWindowStandin : public QObject
{
    Q_OBJECT

private:
    // Holds the window, its project folder, the messages shown and the answers given to dialogs.
    // init() builds it and cleanup() closes it around each test.
    Window f;

    // Looked up on each call and not kept, because the tests leave the page and open it again.
    CShengZiRenShiDialog *card() const { return f.editor<CShengZiRenShiDialog>("shengzi"); }
    QLineEdit *field(const char *name) const { return card()->findChild<QLineEdit *>(QLatin1String(name)); }
    // Reads the file on disk, not the form, so an edit shows up here only after the page has been
    // left.
    QStringList savedCharacters() const
    {
        ScriptDataReader reader;
        reader.loadFile(f.dataFile("shiZi3201"));
        QStringList list;
        for (const struShengZiInfo &r : ShengZiCardFile::read(reader.value()))
            list << r.shengzi;
        return list;
    }
    // Clicks near the top left corner, then runs the pending events, so work the click has queued
    // is done before the next check.
    void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w, button, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // The forms' pictures are in the resource library, as in vemo.
        QVERIFY(Tamberlin_res::getResPath_HomePageLabel());
        ServiceSettings::instance().reload();
        f.installRunners();
    }
    void cleanupTestCase() { Window::removeRunners(); }
    void init()
    {
        // The project is made under the running test's name. The data files are written between
        // create() and open(), so they are there when the window first looks for them.
        QVERIFY(f.create(QTest::currentTestFunction()));
        QVERIFY(writeFile(f.dataFile("shiZi3201"), CardPages::threeCharacters()));
        QVERIFY(writeFile(f.dataFile("shiZi3203"), "szData = {content:[]}"));
        QVERIFY(f.open());
        f.openPage(2002, "shengzi");
        // A check that fails in init() makes Qt Test skip the test body, so the tests can use
        // card() without testing it for null.
        QVERIFY(card());
    }
    void cleanup() { f.close(); }

    void threeCharactersOpenOnTheThirdAndSaveByteForByte()
    {
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "人"}));
        QCOMPARE(f.window->currentPage(), static_cast<QWidget *>(card()));
        QVERIFY(!f.child("frame_shengzi")->isHidden());
        // The page opens on its last character, not its first. Several tests below count on 人
        // being the open card.
        QCOMPARE(card()->currentStripLabel(), f.characterLabel("人"));
        QCOMPARE(field("lineEdit_word")->text(), QStringLiteral("人"));
        // Leaving the page saves it unchanged; opening it again shows the same strip.
        f.openPage(2002, "shizibiao");
        QCOMPARE(readFile(f.dataFile("shiZi3201")), QByteArray(CardPages::threeCharacters()));
        f.openPage(2002, "shengzi");
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "人"}));
        // The first save came from moving to another page under 2002. This one leaves for a page
        // under 2001, and both have to write the same bytes.
        f.openPage(2001, "wenzhang");
        QCOMPARE(readFile(f.dataFile("shiZi3201")), QByteArray(CardPages::threeCharacters()));
    }

    void switchingKeepsEveryCardsEdits()
    {
        press(f.characterLabel("天"));
        QCOMPARE(field("lineEdit_word")->text(), QStringLiteral("天"));
        QCOMPARE(field("lineEdit_pinyin")->text(), QStringLiteral("tiān"));
        NewCharFixture::shoot(f.window, "card-in-window");
        NewCharFixture::shoot(card(), "card");
        // Nothing is pressed to save. The switch to 地 has to take the text out of the form before
        // the form is filled again.
        field("lineEdit_shiyi")->setText("天上");
        press(f.characterLabel("地"));
        QCOMPARE(field("lineEdit_word")->text(), QStringLiteral("地"));
        field("lineEdit_shiyi")->setText("地下");
        press(f.characterLabel("天"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("天上"));
        // 天 is the card open at this point, while the edit to 地 lives only in the list of cards.
        // Both have to reach the file.
        f.openPage(2002, "shizibiao");
        f.openPage(2002, "shengzi");
        // The page opens on its last card; its edits were saved with the others.
        press(f.characterLabel("地"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("地下"));
        press(f.characterLabel("天"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("天上"));
    }

    // A character the page holds twice keeps its two cards: saving does not add more.
    void aCharacterHeldTwiceIsSavedAsRead()
    {
        ScriptDataReader reader;
        reader.loadText(QString::fromUtf8(CardPages::threeCharacters()));
        const QList<struShengZiInfo> read = ShengZiCardFile::read(reader.value());
        // The page is built by the same writer the card saves with, so a byte comparison at the
        // end is fair. The first record is used twice, which gives 天, 地, 天.
        const QByteArray page = ShengZiCardFile::text({read.at(0), read.at(1), read.at(0)}, 1).toUtf8();
        f.openPage(2002, "shizibiao");
        // The page was left just before this. Had it still been open, leaving it later would have
        // written the old cards over this file.
        QVERIFY(writeFile(f.dataFile("shiZi3201"), page));
        f.openPage(2002, "shengzi");
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "天"}));
        // Opened and left twice, so a save that added a card each time would show up as a longer
        // file.
        f.openPage(2002, "shizibiao");
        f.openPage(2002, "shengzi");
        f.openPage(2002, "shizibiao");
        QCOMPARE(readFile(f.dataFile("shiZi3201")), page);
    }

    void theStripMenuDeletesTheCharacterRightClicked()
    {
        // The open card is 人 while the menu is opened on 天, so a delete that acted on the open
        // card would fail the checks below.
        QCOMPARE(card()->currentStripLabel()->text(), QStringLiteral("人"));
        f.answerOk = true;
        f.menu(f.characterLabel("天"), "删除");
        QCoreApplication::processEvents();
        QCOMPARE(f.messages, QStringList{"是否删除该生字？"});
        QCOMPARE(f.stripTexts(), (QStringList{"地", "人"}));
        // After the delete the form shows 地, now first in the strip, and not 人, which was open
        // before.
        QCOMPARE(field("lineEdit_word")->text(), QStringLiteral("地"));
        f.openPage(2002, "shizibiao");
        QCOMPARE(savedCharacters(), (QStringList{"地", "人"}));
        // The last character cannot go.
        f.openPage(2002, "shengzi");
        // The question is still answered with yes, so 地 goes and 人 is left alone. The next delete
        // then meets the rule that one character must remain.
        f.menu(f.characterLabel("地"), "删除");
        f.menu(f.characterLabel("人"), "删除");
        QCoreApplication::processEvents();
        QCOMPARE(f.stripTexts(), QStringList{"人"});
        QCOMPARE(f.messages.last(), QStringLiteral("仅剩一个生字，不能删除。"));
    }

    void aNewCharacterTypedIsSavedWhenThePageIsLeft()
    {
        press(f.child<QLabel>("label_add_sz"));
        // A new card stands in the strip under the placeholder 生字 while its word field is empty.
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "人", "生字"}));
        QCOMPARE(field("lineEdit_word")->text(), QString());
        // The new card starts with one word row, not with rows left over from the card shown
        // before.
        QCOMPARE(card()->findChild<QWidget *>("widget_zuci")->layout()->count(), 1);
        field("lineEdit_word")->setText("好");
        field("lineEdit_pinyin")->setText("hǎo");
        // The page is left straight from the new card, so the save has to collect the form as it
        // stands, with no switch of cards before it.
        f.openPage(2001, "wenzhang");
        QCOMPARE(savedCharacters(), (QStringList{"天", "地", "人", "好"}));
    }

    // A character another card has, typed on a new card, is refused where it is typed (with
    // a notice), however it would reach the card; the other card keeps everything.
    void aCharacterAnotherCardHasIsRefused_data()
    {
        // The column names the way the typed character reaches the card. Each row starts from a
        // fresh window, so one refusal cannot affect the next.
        QTest::addColumn<QString>("how");
        QTest::newRow("switching to another card") << "switch";
        QTest::newRow("leaving the field") << "editingFinished";
        QTest::newRow("Return looks it up") << "return";
        QTest::newRow("leaving the page") << "leave";
    }
    void aCharacterAnotherCardHasIsRefused()
    {
        QFETCH(QString, how);
        const QByteArray before = readFile(f.dataFile("shiZi3201"));
        press(f.child<QLabel>("label_add_sz"));
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "人", "生字"}));
        // Emptied here so that the count below covers the refusal alone.
        f.messages.clear();
        field("lineEdit_word")->setText("天");
        if (how == "switch")
            press(f.characterLabel("地"));
        else if (how == "editingFinished")
            emit field("lineEdit_word")->editingFinished();
        else if (how == "return")
            QTest::keyClick(field("lineEdit_word"), Qt::Key_Return);
        else
            f.openPage(2002, "shizibiao");
        // Exactly one notice is allowed. Return is the strict case: QLineEdit emits both
        // returnPressed and editingFinished for it, and the two together must not tell the user
        // twice.
        QVERIFY2(f.messages.size() == 1 && f.messages.first().contains("天"), qPrintable(f.messages.join(" | ")));
        // The first label is the real 天 and is passed over. No label after it, the new card's
        // included, may have taken the character.
        QVERIFY(!f.stripTexts().mid(1).contains("天"));
        // Leaving is checked on disk at once, and the page is then opened again for the checks
        // shared by all rows. After a switch the form shows another card, so the emptied field is
        // checked only for the two ways that stay on the new card.
        if (how == "leave") {
            QCOMPARE(readFile(f.dataFile("shiZi3201")), before);
            f.openPage(2002, "shengzi");
        } else if (how != "switch") {
            QCOMPARE(field("lineEdit_word")->text(), QString());
        }
        press(f.characterLabel("天"));
        // The pinyin, the meaning and the audio of the first 天 are looked at, since a refused card
        // that was stored anyway could have replaced them.
        QCOMPARE(field("lineEdit_pinyin")->text(), QStringLiteral("tiān"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("天空；一昼夜。"));
        QCOMPARE(card()->findChild<QLabel *>("label_add_wave_duyin")->text(), QStringLiteral("tian.mp3"));
        f.openPage(2002, "shizibiao");
        // The new card has no character of its own by now, so it is not written and the file keeps
        // its bytes.
        QCOMPARE(savedCharacters(), (QStringList{"天", "地", "人"}));
        QCOMPARE(readFile(f.dataFile("shiZi3201")), before);
    }

    // Leaving the page with a refused character on a new card still saves the other cards'
    // edits; the refused card is not written.
    void leavingWithARefusedCharacterKeepsTheOtherEdits()
    {
        press(f.characterLabel("地"));
        // This edit is made before the new card is added, so it is already in the list of cards
        // when the refusal comes.
        field("lineEdit_shiyi")->setText("地下");
        press(f.child<QLabel>("label_add_sz"));
        field("lineEdit_word")->setText("天");
        f.openPage(2002, "shizibiao");
        QCOMPARE(f.messages.size(), 1);
        ScriptDataReader saved;
        QVERIFY(saved.loadFile(f.dataFile("shiZi3201")));
        const QList<struShengZiInfo> cards = ShengZiCardFile::read(saved.value());
        // Three cards, not four: the refused one is left out, while the edit to 地 is in the file.
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0).shiyi, QStringLiteral("天空；一昼夜。"));
        QCOMPARE(cards.at(1).shiyi, QStringLiteral("地下"));
        QCOMPARE(cards.at(2).shengzi, QStringLiteral("人"));
    }

    // Two cards of one character (a page made so): each label shows and stores its own card,
    // and "删除" on the second removes the second.
    void theSecondCardOfACharacterIsItsOwn()
    {
        ScriptDataReader reader;
        reader.loadText(QString::fromUtf8(CardPages::threeCharacters()));
        const QList<struShengZiInfo> read = ShengZiCardFile::read(reader.value());
        // A copy of the first card with another meaning and another audio name, so that the two
        // cards of 天 can be told apart.
        struShengZiInfo second = read.at(0);
        second.shiyi = "第二张";
        second.duyinWave = "second.mp3";
        f.openPage(2002, "shizibiao");
        QVERIFY(writeFile(f.dataFile("shiZi3201"), ShengZiCardFile::text({read.at(0), read.at(1), second}, 1).toUtf8()));
        f.openPage(2002, "shengzi");
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "天"}));
        // Taken by position, because a search by the text 天 could not say which of the two labels
        // is meant. The pointer is used again after several switches.
        QLabel *secondLabel = f.characterLabels().at(2);
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("第二张"));
        press(f.characterLabels().at(0));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("天空；一昼夜。"));
        press(secondLabel);
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("第二张"));
        // The changed text has to go back to the second card. If cards were looked up by
        // character, it would land on the first, which the next lines check.
        field("lineEdit_shiyi")->setText("第二张改");
        press(f.characterLabels().at(0));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("天空；一昼夜。"));
        press(secondLabel);
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("第二张改"));
        f.answerOk = true;
        f.menu(secondLabel, "删除");
        QCoreApplication::processEvents();
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地"}));
        f.openPage(2002, "shizibiao");
        ScriptDataReader saved;
        QVERIFY(saved.loadFile(f.dataFile("shiZi3201")));
        const QList<struShengZiInfo> left = ShengZiCardFile::read(saved.value());
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0).shengzi, QStringLiteral("天"));
        QCOMPARE(left.at(0).shiyi, QStringLiteral("天空；一昼夜。"));
        // The audio name shows that the card left is the first one, since the second had
        // second.mp3.
        QCOMPARE(left.at(0).duyinWave, QStringLiteral("tian.mp3"));
        QCOMPARE(left.at(1).shengzi, QStringLiteral("地"));
    }

    void aDamagedPageOpensWithThePlaceholderAndIsNotWritten()
    {
        // Left before the file is damaged, as leaving writes the cards that were read in init().
        f.openPage(2002, "shizibiao");
        QVERIFY(writeFile(f.dataFile("shiZi3201"), CardPages::truncated()));
        f.messages.clear();
        f.openPage(2002, "shengzi");
        QCOMPARE(f.stripTexts(), QStringList{"生字"});
        QVERIFY2(f.messages.size() == 1, qPrintable(f.messages.join(" | ")));
        f.openPage(2002, "shizibiao");
        // The placeholder card is not saved over a page that could not be read, so the damaged
        // bytes stay as they were.
        QCOMPARE(readFile(f.dataFile("shiZi3201")), QByteArray(CardPages::truncated()));
    }

    void theToneGoesIntoTheRowFieldClicked()
    {
        // A bare dialog takes the place of the tone chooser, and its object name lets the handler
        // below recognise it.
        PageEditorTable::setTestDialogFactory("CShengDiaoChooseDialog", [] {
            auto *d = new QDialog();
            d->setObjectName("toneChooser");
            return d;
        });
        // The chosen tone is passed through the global g_shengDiaoText, so it is set before the
        // dialog is accepted.
        f.otherDialog = [](QDialog *dialog) {
            if (dialog->objectName() == "toneChooser") {
                g_shengDiaoText = QStringLiteral("ǎ");
                dialog->accept();
            }
        };
        QWidget *row = card()->findChild<QWidget *>("widget_zuci")->layout()->itemAt(0)->widget();
        QLineEdit *word = nullptr;
        // Ends with the last line edit found in the row. The comparison that follows makes sure it
        // is the word field.
        for (QLineEdit *e : row->findChildren<QLineEdit *>())
            word = e;
        QCOMPARE(word->text(), QStringLiteral("人们"));
        word->setCursorPosition(1);
        press(word);
        // The click picks the field that will get the tone but also moves the cursor, so the
        // position is set again. At 1, 人们 becomes 人ǎ们.
        word->setCursorPosition(1);
        card()->findChild<QPushButton *>("pushButton_zici_shengdiao")->click();
        QCOMPARE(word->text(), QStringLiteral("人ǎ们"));
        // The factory is not part of the window, so closing the window would not remove it.
        PageEditorTable::setTestDialogFactory("CShengDiaoChooseDialog", {});
    }

    void aMediaFileGoesIntoTheCardsFolder()
    {
        const QString source = f.dir.path() + "/读音.mp3";
        QVERIFY(writeFile(source, "ID3"));
        // The lambda refers to the local path, so it may be called only while this test runs.
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        press(card()->findChild<QLabel *>("label_add_wave_duyin"));
        const QString placed = f.project + "/vemoyw/html/1001/2002/shiZi3201/keWen/shiZi/songs/读音.mp3";
        QCOMPARE(readFile(placed), QByteArray("ID3"));
        QCOMPARE(card()->findChild<QLabel *>("label_add_wave_duyin")->text(), QStringLiteral("读音.mp3"));
        f.openPage(2002, "shizibiao");
        // The open card is 人, so the placed file's name appears in its entry, after the character
        // and the pinyin.
        QVERIFY(QString::fromUtf8(readFile(f.dataFile("shiZi3201"))).contains("font:[\"人\",\"rén\",\"读音.mp3\"]"));
        // Deleting it removes the page's file.
        f.openPage(2002, "shengzi");
        press(card()->findChild<QLabel *>("label_delete_wave_duyin"));
        // The file goes as soon as the label is pressed, before the page is left.
        QVERIFY(!QFile::exists(placed));
    }

    void theEntryDialogHandsItsCharactersToThePage()
    {
        const QString audio = f.dir.path() + "/hao.mp3";
        QVERIFY(writeFile(audio, "ID3"));
        CShiZiShengZiDialog::setFileChooser([&audio](QWidget *, const QString &, const QString &, const QString &) {
            return audio;
        });
        // Runs while the entry dialog is open, inside the click on pushButton_luru further down.
        // Dialogs of other types are passed over.
        f.otherDialog = [this](QDialog *dialog) {
            auto *entry = qobject_cast<CShiZiShengZiDialog *>(dialog);
            if (!entry)
                return;
            entry->findChild<QLineEdit *>("lineEdit_word")->setText("好");
            entry->findChild<QLineEdit *>("lineEdit_pinyin")->setText("hǎo");
            press(entry->findChild<QLabel *>("label_add_wave_duyin"));
            entry->findChild<QLineEdit *>("lineEdit_add_zuci_0")->setText("好(hǎo)人");
            entry->findChild<QLineEdit *>("lineEdit_shiyi")->setText("优点多的；使人满意的。");
            NewCharFixture::shoot(entry, "entry-dialog");
            entry->findChild<QPushButton *>("pushButton_next")->click();
            // 地 is on the page already. It is not stored with pushButton_next, so
            // pushButton_wancheng has to take what is still in the form.
            entry->findChild<QLineEdit *>("lineEdit_word")->setText("地");
            entry->findChild<QLineEdit *>("lineEdit_shiyi")->setText("新的释义");
            entry->findChild<QPushButton *>("pushButton_wancheng")->click();
        };
        // Typed into the open card before the dialog starts. It is checked at the end, as taking
        // in the new characters must not lose it.
        field("lineEdit_shiyi")->setText("人的释义");
        card()->findChild<QPushButton *>("pushButton_luru")->click();
        // The chooser is static and refers to the local audio path, so it is removed before that
        // path goes out of scope.
        CShiZiShengZiDialog::setFileChooser({});
        QCoreApplication::processEvents();
        // The page's characters, the new one after them; one entered again replaces its card.
        QCOMPARE(f.stripTexts(), (QStringList{"天", "地", "人", "好"}));
        QCOMPARE(field("lineEdit_word")->text(), QStringLiteral("好"));
        QCOMPARE(card()->findChild<QLabel *>("label_add_wave_duyin")->text(), QStringLiteral("hao.mp3"));
        // Its audio moved from the dialog's folder into the card's.
        QCOMPARE(readFile(f.project + "/vemoyw/html/1001/2002/shiZi3201/keWen/shiZi/songs/hao.mp3"), QByteArray("ID3"));
        // The file is moved and not copied: the dialog's folder is keWen/shengZi and the card's is
        // keWen/shiZi.
        QVERIFY(!QFile::exists(f.project + "/vemoyw/html/1001/2002/shiZi3201/keWen/shengZi/songs/hao.mp3"));
        press(f.characterLabel("地"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("新的释义"));
        press(f.characterLabel("人"));
        QCOMPARE(field("lineEdit_shiyi")->text(), QStringLiteral("人的释义"));
        f.openPage(2002, "shizibiao");
        QCOMPARE(savedCharacters(), (QStringList{"天", "地", "人", "好"}));
    }

    void theLessonTextOpensBesideThePage()
    {
        f.otherDialog = [this](QDialog *dialog) {
            auto *text = qobject_cast<CLessonShiZiDialog *>(dialog);
            if (!text)
                return;
            QTextEdit *body = text->field("zhengwen");
            body->setPlainText("天地人");
            // Selects positions 0 to 1, which is 天 alone. textCursor() returns a copy, so the
            // selection counts only after setTextCursor.
            QTextCursor c = body->textCursor();
            c.setPosition(0);
            c.setPosition(1, QTextCursor::KeepAnchor);
            body->setTextCursor(c);
            press(text->findChild<QLabel *>("label_zici"));
            text->field("dabiaoti")->setPlainText("天地人");
            NewCharFixture::shoot(text, "lesson-text");
            // The title was filled only for the shot, so it is emptied before saving and the file
            // has an empty title.
            text->field("dabiaoti")->clear();
            text->findChild<QPushButton *>("pushButton_save")->click();
        };
        card()->findChild<QPushButton *>("pushButton_kewen")->click();
        const QString file = f.pageFolder("shiZi3201") + "js/kewenshizi.js";
        QCOMPARE(card()->lessonTextFile(), file);
        // Only the selected 天 is wrapped in a link, with index 0, and 地人 stays plain text after
        // it.
        QCOMPARE(readFile(file),
                 QByteArray("szData = {title:\"\",caption:\"\",author:\"\",szTxt: [\"<a href='javascript:;' "
                            "class='font_py' data_index='0'>天</a>地人\"],data_arr:[]}"));
        // The page's own data file is another.
        QCOMPARE(readFile(f.dataFile("shiZi3201")), QByteArray(CardPages::threeCharacters()));
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so its moc output has to be included at the
// end of the same file.
QTEST_MAIN(TstShengZiCardWindowStandin)
#include "tst_shengzicard_window_standin.moc"
