// The new-character card on its own (the window's strip stood in for by a row of labels): the
// page's cards opened and saved, media asked for, shown and deleted (never outside the page),
// rows added, deleted, stored and filled, the clear, keys, a damaged page and the contract.

#include "../cardpages.h"
#include "../newcharfixture.h"

#include "controlrole.h"
#include "cshengzirenshidialog.h"
#include "editorglobals.h"
#include "pageeditorcontract.h"
#include "scriptdatareader.h"
#include "shengzicardfile.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace NewCharFixture;

// Drives one card through its public calls the way its window would, and checks the outcome in the
// card's widgets, in the strip's labels and in the bytes of the page's data file. Each test starts
// from a fresh card, an empty strip and a page holding three characters. Tests about a page go
// through openPage() and save(); the others set the media folders themselves and work on the blank
// card. The upload tag and the course type are globals shared with the card, so a test sets them
// before the call that depends on them.
class TstCShengZiRenShiDialog : public QObject
{
    Q_OBJECT

private:
    // Gives the data file that load and save work on, and html(), the folder in front of every
    // media path the tests build.
    Page m_page;
    Boxes m_boxes;
    // Made without a parent, so cleanup() has to delete it.
    CShengZiRenShiDialog *m_card = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    // Counts up only within a test, so a label's object name is not used twice even after an
    // earlier label has left the strip.
    int m_labels = 0;

    // Null when the card has no child of that name and type. Callers use the result unchecked, so
    // a renamed widget crashes a test instead of failing a comparison.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_card->findChild<T *>(QLatin1String(name));
    }
    // Adds a label at the end of the strip and makes it the current one. An empty text becomes 生字,
    // the text of a card whose character is not typed yet.
    QLabel *addLabel(const QString &text)
    {
        auto *label = new QLabel(text.isEmpty() ? QStringLiteral("生字") : text, m_strip);
        label->setObjectName(QStringLiteral("label_add_sz_%1").arg(++m_labels));
        ControlRole::set(label, SubPageStripEditor::kStripLabelAction, m_labels);
        // The count is read before the label joins the layout, which makes it the index the label
        // is about to get: 3 when three labels are there.
        m_card->setCurrentStripIndex(m_stripLayout->count());
        m_stripLayout->addWidget(label);
        m_card->setCurrentStripLabel(label);
        return label;
    }
    // Follows the layout's order, not the order of creation, since save() hands these texts to the
    // card as the strip's order.
    QStringList stripTexts() const
    {
        QStringList texts;
        for (int i = 0; i < m_stripLayout->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(m_stripLayout->itemAt(i)->widget()))
                texts << label->text();
        }
        return texts;
    }
    // As the window opens a page: the strip emptied, the folders set, a fresh label, the load,
    // then one label per card and the last card shown.
    void openPage()
    {
        m_card->clearStripLayout();
        m_card->setCurrentStripLabel(nullptr);
        m_card->setMediaPath(false);
        QLabel *fresh = addLabel(QString());
        m_card->load(QStringLiteral("shengzi"), m_page.dataFile());
        const QList<SubPageStripEditor::SubPage> pages = m_card->subPages();
        // No cards to show: the fresh label stays as the only one and the card gets blank rows.
        if (pages.isEmpty()) {
            m_card->addEmptyRows();
            return;
        }
        // deleteLater() alone would leave the label in the layout until the event loop runs. It
        // would then count in stripTexts() and push each index up by one; taken out first, three
        // cards get the indexes 0, 1 and 2.
        m_stripLayout->removeWidget(fresh);
        fresh->deleteLater();
        for (const SubPageStripEditor::SubPage &p : pages)
            addLabel(p.text);
        // The loop above left the last label current, so the last card is the one that belongs to
        // it.
        m_card->showSubPage(pages.last().key);
    }
    // The card has to know the strip's texts before it saves. It must report success even where it
    // leaves the file alone, as with an empty character field or a damaged page. A failed check
    // here ends only this helper; the calling test runs on.
    void save()
    {
        m_card->setStripTexts(stripTexts());
        QVERIFY(m_card->save(QStringLiteral("shengzi"), m_page.dataFile()));
    }
    // Flattens a section into one list, row by row and, within a row, in the order of its child
    // objects. Look-alike rows have four fields each, so two of them give eight texts, with empty
    // fields kept as empty strings.
    QStringList rowTexts(const char *section, const char *prefix) const
    {
        QStringList texts;
        auto *layout = child<QWidget>(section)->layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *row = layout->itemAt(i)->widget();
            for (QObject *c : row->children()) {
                if (c->objectName().startsWith(QLatin1String(prefix))) {
                    if (auto *edit = qobject_cast<QLineEdit *>(c))
                        texts << edit->text();
                    else if (auto *label = qobject_cast<QLabel *>(c))
                        texts << label->text();
                }
            }
        }
        return texts;
    }
    // The first child of the row whose name starts with the prefix, or null. The row itself must
    // exist: itemAt() gives null past the end and is not checked. The prefix must match widgets
    // alone because of the cast.
    QWidget *rowChild(const char *section, int row, const char *prefix) const
    {
        QWidget *r = child<QWidget>(section)->layout()->itemAt(row)->widget();
        for (QObject *c : r->children()) {
            if (c->objectName().startsWith(QLatin1String(prefix)))
                return static_cast<QWidget *>(c);
        }
        return nullptr;
    }

private slots:
    void init()
    {
        m_boxes.messages.clear();
        m_boxes.install();
        m_page.open(QStringLiteral("shiZi3201"), QStringLiteral("/keWen/shiZi/szTab1/"));
        QVERIFY(writeFile(m_page.dataFile(), CardPages::threeCharacters()));
        m_card = new CShengZiRenShiDialog();
        m_strip = new QWidget();
        m_stripLayout = new QHBoxLayout(m_strip);
        // Must come before openPage(), whose first call empties this layout through the card.
        m_card->setStripLayout(m_strip, m_stripLayout);
        m_labels = 0;
    }
    // The card goes first because it was handed the strip and its layout; the strip then takes its
    // labels with it.
    void cleanup()
    {
        delete m_card;
        delete m_strip;
        Boxes::uninstall();
    }

    // Compares raw bytes, so a load and save without an edit must keep the spacing, quoting and
    // order of the file, not just its values.
    void threeCharactersOpenOnTheThirdAndSaveByteForByte()
    {
        openPage();
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人"}));
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("人"));
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), (QStringList{"人们", "大人"}));
        QCOMPARE(rowTexts("widget_bianyong", "lineEdit_bianyong_"), (QStringList{"入", "入口", "出入", ""}));
        QCOMPARE(m_card->objectName(), QStringLiteral("CShengZiRenShiDialog"));
        QVERIFY2(PageEditorContract::problems(m_card).isEmpty(), qPrintable(PageEditorContract::problems(m_card).join("; ")));
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray(CardPages::threeCharacters()));
    }

    void switchingStoresAndFillsTheCard()
    {
        openPage();
        // To 天: its media, readings in words and look-alike rows come back into the card.
        QLabel *tian = qobject_cast<QLabel *>(m_stripLayout->itemAt(0)->widget());
        QLabel *ren = m_card->currentStripLabel();
        // The order matters: the card is stored under the old label's text while its fields are
        // still filled, the switch is announced, and only then is the form cleared. Without
        // setChangeLabel(true) the clear would turn 人 into 生字.
        m_card->storeSubPage(ren->text());
        m_card->setChangeLabel(true);
        m_card->clearSubPageForm();
        QCOMPARE(ren->text(), QStringLiteral("人"));
        m_card->setCurrentStripLabel(tian);
        m_card->showSubPage(tian->text());
        QCOMPARE(child<QLabel>("label_add_wave_duyin")->text(), QStringLiteral("tian.mp3"));
        QVERIFY(!child<QLabel>("label_delete_wave_duyin")->isHidden());
        QCOMPARE(child<QLabel>("label_add_video_shipin")->text(), QStringLiteral("tian.mp4"));
        QCOMPARE(child<QLineEdit>("lineEdit_yinxu")->text(), QStringLiteral("T"));
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), (QStringList{"天空", "今(jīn)天"}));
        QCOMPARE(rowTexts("widget_zuci", "label_add_wave_"), (QStringList{"tiankong.mp3", ""}));
        QCOMPARE(rowTexts("widget_bianyong", "lineEdit_bianyong_"),
                 (QStringList{"夫", "丈夫", "", "夫人", "夭", "夭折", "", ""}));
        // Two words: the word section is 96 high (48 per filled row).
        QCOMPARE(child<QWidget>("widget_zuci")->height(), 96);

        // The odd reading must reach the file as typed. In the record, font holds the character,
        // its reading and its audio, in that order.
        child<QLineEdit>("lineEdit_pinyin")->setText("tiān!");
        m_card->storeSubPage(tian->text());
        save();
        QVERIFY(QString::fromUtf8(readFile(m_page.dataFile())).contains("font:[\"天\",\"tiān!\",\"tian.mp3\"]"));
    }

    // The last column is the kind of file asked for: 1 for a picture, 2 for a video, 3 for audio.
    void mediaRequests_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::newRow("writing hint audio") << "label_add_wave_shuxietishi" << "addWaveShuXieTiShi" << 3;
        QTest::newRow("meaning audio") << "label_add_wave_shiyi" << "addWaveShiYi" << 3;
        QTest::newRow("sentence audio") << "label_add_wave_zaoju" << "addWaveZaoJu" << 3;
        QTest::newRow("stroke order") << "label_add_pic_bishun" << "addPicBiShun" << 1;
        QTest::newRow("reading audio") << "label_add_wave_duyin" << "addWaveDuYin" << 3;
        QTest::newRow("video") << "label_add_video_shipin" << "addVideoShiPin" << 2;
        QTest::newRow("picture") << "label_add_tupian" << "addTupian" << 1;
    }
    // Follows a request both ways: a press sets the global tag and emits the signal, and
    // importFileSucceed() then finds the label to fill by that tag, since the answer brings only a
    // file name.
    void mediaRequests()
    {
        QFETCH(QString, label);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        m_card->setMediaPath(false);
        m_card->addEmptyRows();
        QSignalSpy asked(m_card, &CShengZiRenShiDialog::uploadResourceFileSignal);
        // Emptied so that a tag left by the previous data row cannot pass for the one this press
        // should set.
        g_currentUploadTag.clear();
        press(m_card->findChild<QLabel *>(label));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0), (QVariantList{"shengzi", kind, 0}));
        QCOMPARE(g_currentUploadTag, tag);
        // The answer shows the name; asking again replaces it.
        m_card->importFileSucceed("a.dat");
        QCOMPARE(m_card->findChild<QLabel *>(label)->text(), QStringLiteral("a.dat"));
        press(m_card->findChild<QLabel *>(label));
        m_card->importFileSucceed("b.dat");
        QCOMPARE(m_card->findChild<QLabel *>(label)->text(), QStringLiteral("b.dat"));
        // A word row's audio and a memory aid's picture.
        press(rowChild("widget_zuci", 0, "label_add_wave_"));
        QCOMPARE(g_currentUploadTag, QStringLiteral("addWaveZuCi"));
        m_card->importFileSucceed("w.mp3");
        QCOMPARE(rowTexts("widget_zuci", "label_add_wave_"), QStringList{"w.mp3"});
        QVERIFY(!rowChild("widget_zuci", 0, "label_delete_wave_zuci_")->styleSheet().contains("background-color:#ffffff;"));
        press(rowChild("widget_jifa", 0, "label_add_pic_jifa_"));
        QCOMPARE(g_currentUploadTag, QStringLiteral("addPicJiFa"));
        QCOMPARE(asked.last(), (QVariantList{"shengzi", 1, 0}));
        // An answer that is no bare name is not shown.
        m_card->importFileSucceed("../x.png");
        QCOMPARE(rowTexts("widget_jifa", "label_add_pic_jifa_"), QStringList{""});
        // Two names are on show by now, b.dat and w.mp3; the refused picture must not add a third
        // target.
        QCOMPARE(m_card->mediaTargets().size(), 2);
    }

    void mediaDeletionRemovesThePagesFile_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("songs");
        QTest::newRow("PC course") << 1 << "/1001/2002/shiZi3201/keWen/shiZi/songs/";
        QTest::newRow("mobile course") << 2 << "/1001/2002/shiZi3201/xiezi/songs/";
    }
    void mediaDeletionRemovesThePagesFile()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, songs);
        // The media folder depends on this global, so it is set before the card works out its
        // folders.
        iMuBanType = muBanType;
        m_card->setMediaPath(false);
        QCOMPARE(m_card->mediaFolder(3), songs);
        // The folder starts and ends with a slash, so the parts join as they are: html(), then
        // /1001/2002/shiZi3201/keWen/shiZi/songs/, then zj.mp3 for a PC course.
        const QString file = m_page.html() + songs + "zj.mp3";
        QVERIFY(writeFile(file, "mp3"));
        // Setting the tag by hand takes the place of a press on the sentence's audio label.
        g_currentUploadTag = QStringLiteral("addWaveZaoJu");
        m_card->importFileSucceed("zj.mp3");
        auto *label = child<QLabel>("label_add_wave_zaoju");
        QCOMPARE(label->text(), QStringLiteral("zj.mp3"));
        QCOMPARE(label->indent(), 10);
        QVERIFY(!child<QLabel>("label_delete_wave_zaoju")->isHidden());
        press(child<QLabel>("label_delete_wave_zaoju"));
        QVERIFY(!QFile::exists(file));
        // Deleting brings the label back to its state before the upload: no text, the upload
        // picture again, and no delete mark.
        QCOMPARE(label->text(), QString());
        QVERIFY(label->styleSheet().contains("upload_voice_n.png"));
        QVERIFY(child<QLabel>("label_delete_wave_zaoju")->isHidden());
    }

    // A media name from the platform's library is a name, never markup.
    void mediaNamesShowAsText()
    {
        m_card->setMediaPath(false);
        g_currentUploadTag = QStringLiteral("addWaveZaoJu");
        m_card->importFileSucceed(QStringLiteral("<h1>x<h1>.mp3"));
        auto *label = child<QLabel>("label_add_wave_zaoju");
        QCOMPARE(label->text(), QStringLiteral("<h1>x<h1>.mp3"));
        // A QLabel left to detect the format itself could draw this name as a heading. The picture
        // taken before plain text is forced must equal the one taken after, which shows the label
        // was drawing plain text already.
        const QImage shown = label->grab().toImage();
        label->setTextFormat(Qt::PlainText);
        QCOMPARE(shown, label->grab().toImage());
    }

    // VICTIM stands for the absolute path of the victim file, which is known only once the page's
    // folder exists.
    void aDeleteNeverReachesOutsideThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folders") << "../../../victim.txt";
        QTest::newRow("deep parent folders") << "../../../../../../victim.txt";
        QTest::newRow("absolute") << "VICTIM";
    }
    // Tries the name in two ways: read from a record, where it must survive a save unchanged, and
    // set straight into the label, where pressing delete must clear the label and leave the files
    // alone.
    void aDeleteNeverReachesOutsideThePage()
    {
        QFETCH(QString, name);
        const QString victim = m_page.project + "/victim.txt";
        QVERIFY(writeFile(victim, "keep me"));
        // A record naming it: the name is kept as a value (shown as the file holds it).
        QVERIFY(writeFile(m_page.dataFile(), QString("szData ={data_arr:[{font:[\"天\",\"tiān\",\"%1\"],zj:[\"\",\"%1\"]}]}")
                                                 .arg(name == "VICTIM" ? victim : name).toUtf8()));
        openPage();
        QCOMPARE(child<QLabel>("label_add_wave_duyin")->text(), name == "VICTIM" ? victim : name);
        // Saved untouched, the file keeps the name.
        save();
        QVERIFY(QString::fromUtf8(readFile(m_page.dataFile()))
                    .contains(QString("font:[\"天\",\"tiān\",\"%1\"]").arg(name == "VICTIM" ? victim : name)));
        // Even a name put into the label by hand is no way out of the page.
        child<QLabel>("label_add_wave_duyin")->setText(name == "VICTIM" ? victim : name);
        // The mark is shown and the card made its event filter by hand, so that the press reaches
        // the card's delete code whatever the load did with this name.
        child<QLabel>("label_delete_wave_duyin")->show();
        child<QLabel>("label_delete_wave_duyin")->installEventFilter(m_card);
        // The file the name points at from the audio folder is there too.
        const QString pointed = QDir::cleanPath(m_page.html() + m_card->mediaFolder(3) + name);
        // Gives a wrong delete something to hit. From a PC course's songs folder, six steps up end
        // in html() itself, so the deep name points at victim.txt there. The absolute name needs
        // no second file: the victim is its target.
        if (name != "VICTIM")
            QVERIFY(writeFile(pointed, "keep me too"));
        press(child<QLabel>("label_delete_wave_duyin"));
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        if (name != "VICTIM")
            QCOMPARE(readFile(pointed), QByteArray("keep me too"));
        // The name is dropped from the card although no file was removed.
        QCOMPARE(child<QLabel>("label_add_wave_duyin")->text(), QString());
    }

    void rowsGrowShrinkAndClear()
    {
        m_card->setMediaPath(false);
        m_card->addEmptyRows();
        auto *zuci = child<QWidget>("widget_zuci");
        QCOMPARE(zuci->height(), 38);
        child<QPushButton>("pushButton_add_zuci")->click();
        // An added row makes the section 48 higher: 38 for one row, 86 for two. Rows filled from a
        // page count 48 each instead, which gives 96 for two.
        QCOMPARE(zuci->height(), 86);
        QCOMPARE(zuci->layout()->count(), 2);
        // Names are the card's own, never repeated.
        QVERIFY(rowChild("widget_zuci", 0, "lineEdit_add_zuci_")->objectName()
                != rowChild("widget_zuci", 1, "lineEdit_add_zuci_")->objectName());
        // Deleting the first row removes that row alone.
        rowChild("widget_zuci", 1, "lineEdit_add_zuci_")->setProperty("text", "second");
        press(rowChild("widget_zuci", 0, "label_delete_zuci_"));
        QCOMPARE(zuci->height(), 38);
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), QStringList{"second"});
        // The last row may go too; the section does not keep a blank one.
        press(rowChild("widget_zuci", 0, "label_delete_zuci_"));
        QCOMPARE(zuci->layout()->count(), 0);
        // The clear: no rows, 38 high; its button adds one empty row of each kind.
        child<QPushButton>("pushButton_add_jifa")->click();
        child<QPushButton>("pushButton_clear")->click();
        // The sections start out different, with no word rows and two memory aids, yet each must
        // end with exactly one row.
        for (const char *section : {"widget_zuci", "widget_jifa", "widget_bianyong"}) {
            QCOMPARE(child<QWidget>(section)->layout()->count(), 1);
            QCOMPARE(child<QWidget>(section)->height(), 38);
        }
    }

    // Words and their audio are two lists matched by index, so a blank row is stored in both to
    // keep them in step. It is dropped only when the card is filled again.
    void storedRowsAreParallelAndComeBack()
    {
        m_card->setMediaPath(false);
        QLabel *label = addLabel(QString());
        child<QLineEdit>("lineEdit_word")->setText("大");
        m_card->addZuCiWidget("大(dà)家", "dajia.mp3", 38);
        m_card->addZuCiWidget(QString(), QString(), 86);
        m_card->addBianYongWidget("太", "太阳", QString(), "太(tài)空", 38);
        // The label still reads 生字 here. The record and the label both take the character field's
        // text, which is why the card is found under 大 further down.
        m_card->saveChangeLabelPageInfo(label->text());
        const struShengZiInfo r = m_card->shengZiInfoList().value(0);
        QCOMPARE(r.zuciList, (QStringList{"大(dà)家", ""}));
        QCOMPARE(r.zuciWaveList, (QStringList{"dajia.mp3", ""}));
        // A look-alike row is stored as one string: the character, three dashes, then its three
        // words parted by commas, so an empty second word leaves two commas together. A reading in
        // brackets becomes markup here, while the word list above keeps it as typed.
        QCOMPARE(r.bianyongList,
                 QStringList{"太---太阳,,<em class='by-py'>太<i>tài</i></em>空"});
        // Filled again: one word row (the empty pair is dropped), the look-alike row as typed.
        m_card->setChangeLabel(true);
        // The flag set just before keeps this clear from renaming the label, which must still read
        // 大 at the end.
        m_card->onPushButtonClearClicked();
        m_card->setChangeLabelPageInfo("大");
        QCOMPARE(rowTexts("widget_zuci", "lineEdit_add_zuci_"), QStringList{"大(dà)家"});
        QCOMPARE(rowTexts("widget_bianyong", "lineEdit_bianyong_"), (QStringList{"太", "太阳", "", "太(tài)空"}));
        // The character of the label that was stored.
        QCOMPARE(label->text(), QStringLiteral("大"));
    }

    void theClearRenamesTheLabelUnlessSwitching()
    {
        openPage();
        QLabel *ren = m_card->currentStripLabel();
        m_card->setChangeLabel(true);
        m_card->onPushButtonClearClicked();
        QCOMPARE(ren->text(), QStringLiteral("人"));
        // The flag served for the one clear before. This click comes without it, so the label
        // falls back to 生字.
        child<QPushButton>("pushButton_clear")->click();
        QCOMPARE(ren->text(), QStringLiteral("生字"));
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QString());
        // With the character field empty the page keeps its file.
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray(CardPages::threeCharacters()));
    }

    void aCharacterTypedReachesItsLabelOnSave()
    {
        openPage();
        // A new character typed but the field never left.
        m_card->storeSubPage(m_card->currentStripLabel()->text());
        addLabel(QString());
        m_card->clearSubPageForm();
        m_card->addEmptyRows();
        // setText() does not emit editingFinished(), so this is a field the teacher is still in,
        // and the label reads 生字 until the save.
        child<QLineEdit>("lineEdit_word")->setText("好");
        save();
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人", "好"}));
        // Read back from the file and not from the card's own list, so the check covers what was
        // really written.
        const QList<struShengZiInfo> saved = [this] {
            ScriptDataReader reader;
            reader.loadFile(m_page.dataFile());
            return ShengZiCardFile::read(reader.value());
        }();
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved.last().shengzi, QStringLiteral("好"));
    }

    // Escape closes a plain QDialog and Return clicks its default button; neither may happen while
    // a teacher is typing in the card.
    void keysDoNotCloseTheCard()
    {
        m_card->show();
        QTest::keyClick(m_card, Qt::Key_Escape);
        QVERIFY(m_card->isVisible());
        child<QLineEdit>("lineEdit_zaoju")->setFocus();
        QTest::keyClick(child<QLineEdit>("lineEdit_zaoju"), Qt::Key_Return);
        QVERIFY(m_card->isVisible());
        QVERIFY(child<QPushButton>("pushButton_save")->isHidden());
    }

    // A file that cannot be read shows one message and leaves a blank card. Saving that card must
    // not replace the damaged file, which may still hold the teacher's work.
    void aDamagedPageOpensEmptyAndIsNotWritten()
    {
        QVERIFY(writeFile(m_page.dataFile(), CardPages::truncated()));
        openPage();
        QCOMPARE(stripTexts(), QStringList{"生字"});
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY(m_card->subPages().isEmpty());
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray(CardPages::truncated()));
    }
};

QTEST_MAIN(TstCShengZiRenShiDialog)
#include "tst_cshengzirenshidialog.moc"
