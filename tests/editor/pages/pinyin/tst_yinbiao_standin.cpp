// The phonetic symbol page against the platform stand-in: a typed final's look-up and its row,
// finals that are refused before anything is sent, the page's file form on PC and mobile
// courses, media handed in and deleted (only inside the page's own folders), rows deleted.

#include "pinyinfixture.h"

#include "cyinbiaodialog.h"
#include "pagedatafile.h"
#include "pageeditorcontract.h"
#include "pagemediafiles.h"
#include "picturelabel.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

using namespace PinYinFixture;

// Each test writes a findData file, opens it in CYinBiaoDialog and drives the form by its widgets,
// then compares the saved file character by character, since the text form is what the page reads.
// A typed final goes through the service and becomes a row of four symbols, and media arrive by
// way of MediaDesk, which records the request and answers it with importFileSucceed. The editor
// must have loaded the page before anything is pressed. Two globals, g_yinBiaoInfoList and
// g_currentUploadTag, carry state between calls, so the first is emptied before each test.
class TstYinBiaoStandin : public QObject
{
    Q_OBJECT

    Boxes boxes;

    template <typename T = QLabel>
    static T *child(QWidget *parent, const QString &name)
    {
        return parent->findChild<T *>(name);
    }
    template <typename T = QLabel>
    static T *inRow(QWidget *row, const QString &prefix)
    {
        // Names inside a row have a further part after the prefix, so they are matched by their
        // beginning. Give the prefix with its last underscore to keep the number exact. With no
        // match the result is null, which the callers do not check.
        for (T *w : row->findChildren<T *>()) {
            if (w->objectName().startsWith(prefix))
                return w;
        }
        return nullptr;
    }
    static QStringList symbolsOf(QWidget *row)
    {
        QStringList list;
        // Every row has four symbol labels, numbered from 1, even when the file gave fewer; the
        // unused ones hold empty text.
        for (int k = 1; k <= 4; ++k)
            list << inRow(row, QStringLiteral("label_yinbiao_%1_").arg(k))->text();
        return list;
    }
    static void lookUp(CYinBiaoDialog &editor, const QString &typed)
    {
        child<QLineEdit>(&editor, "lineEdit_yunmu")->setText(typed);
        child<QPushButton>(&editor, "pushButton")->click();
    }
    // The window copies the file into the key's folder for the kind and answers with its place.
    static void handIn(MediaDesk &desk, const QString &name)
    {
        desk.answer = [name](CPageEditorBase *editor, const QString &key, int kind) {
            const QString folder = PageMediaFiles::folderOf(key, kind);
            // Pictures are written as real PNG files, so the form has an image it can decode. For
            // audio and video the name is all these tests look at, and any bytes will do.
            if (name.endsWith(".png")) {
                // QImage::save does not create folders, so a page that has no images folder yet
                // needs it made first.
                QDir().mkpath(folder);
                QImage picture(90, 90, QImage::Format_RGB32);
                // A new QImage holds undefined pixels until it is filled.
                picture.fill(QColor("#81C784"));
                picture.save(folder + name, "PNG");
            } else {
                writeFile(folder + name, "media");
            }
            editor->importFileSucceed(folder + name, name);
        };
    }
    static int yinBiaoRequests() { return loggedStatements("from yinbiao_info").size(); }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!apiBase().isEmpty());
    }
    void init()
    {
        resetFaults();
        // This list outlives the editor. Symbols from an earlier test's look-up would otherwise
        // complete the rows of a file that has fewer than four.
        g_yinBiaoInfoList.clear();
        boxes.messages.clear();
        boxes.install();
    }
    void cleanup() { Boxes::uninstall(); }

    void finalAGivesOneRowOfFourTones()
    {
        Page page("yinbiao3001", "/yinbiao/", 1);
        QVERIFY(page.write("findData = {}"));
        CYinBiaoDialog editor;
        editor.load("yinbiao", page.dataFile());
        // The typed " a " must arrive as 'a', so the blanks are cut before the statement is built.
        // The comparison is exact, down to the two spaces before "and".
        const QString statement = QStringLiteral("SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1  and yinbiao = 'a'");
        const int before = loggedExactly(statement);
        lookUp(editor, " a ");
        QCOMPARE(editor.rows().size(), 1);
        QCOMPARE(symbolsOf(editor.rows().at(0)), (QStringList{"ā", "á", "ǎ", "à"}));
        // The input is emptied only after a row was added. A refused text stays, as the next test
        // shows.
        QVERIFY(child<QLineEdit>(&editor, "lineEdit_yunmu")->text().isEmpty());
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(loggedExactly(statement) - before, 1);
        QVERIFY(PageEditorContract::problems(&editor).isEmpty());
    }

    void refusedFinalsAddNoRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        const QString wrong = QStringLiteral("提示|请输入正确的韵母!");
        // The one row that is sent: zz is made of plain small letters, so only the server's empty
        // answer can tell that it is no final. The others are refused by their form alone.
        QTest::newRow("unknown final") << "zz" << true << wrong;
        QTest::newRow("quotes") << "a' or '1'='1" << false << wrong;
        QTest::newRow("upper case") << "A" << false << wrong;
        QTest::newRow("characters") << QStringLiteral("天") << false << wrong;
        QTest::newRow("too long") << "abcdefg" << false << wrong;
        // Blanks count as nothing typed and get a message of their own.
        QTest::newRow("empty") << "   " << false << QStringLiteral("请在输入框中输入韵母");
    }
    void refusedFinalsAddNoRow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        Page page("yinbiao3001", "/yinbiao/", 1);
        QVERIFY(page.write("findData = {}"));
        CYinBiaoDialog editor;
        editor.load("yinbiao", page.dataFile());
        const int before = yinBiaoRequests();
        lookUp(editor, typed);
        // Compares the whole list, so a second box for the same mistake would fail too.
        QCOMPARE(boxes.messages, QStringList{message});
        QCOMPARE(editor.rows().size(), 0);
        QCOMPARE(yinBiaoRequests() - before, sent ? 1 : 0);
        // The typed text stays for the teacher to mend.
        QCOMPARE(child<QLineEdit>(&editor, "lineEdit_yunmu")->text(), typed);
    }

    void aPcPageIsWrittenInThePageForm()
    {
        Page page("yinbiao3001", "/yinbiao/", 1);
        QVERIFY(page.write("findData = {}"));
        CYinBiaoDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("yinbiao", page.dataFile());
        // The video and background parts belong to the PC page. The mobile test checks that both
        // are hidden.
        QVERIFY(child<QWidget>(&editor, "widget_shipin")->isVisibleTo(&editor));
        lookUp(editor, "a");
        QWidget *row = editor.rows().at(0);
        // handIn replaces the desk's answer, so it has to come before each press that should
        // receive that file.
        handIn(desk, "a1.mp3");
        press(inRow(row, "label_yinbiao_yinpin_1_"));
        handIn(desk, "all.mp3");
        press(inRow(row, "label_yinbiao_yinpin_5_"));
        // The delete label for slot 5, the audio of the whole row, shows once that slot has a
        // file.
        QVERIFY(inRow(row, "label_yinbiao_delete_5_")->isVisibleTo(row));
        handIn(desk, "p2.png");
        press(child(&editor, "label_add_pic_bishun_2"));
        handIn(desk, "v.mp4");
        press(child(&editor, "label_video"));
        handIn(desk, "bg1.png");
        press(child(&editor, "label_upload_tupian"));
        // Both audio presses carry the same tag. The tag alone cannot say which label gets the
        // file, so the editor has to remember the label that was pressed: a1.mp3 ends up with the
        // first symbol and all.mp3 in the row's volume.
        QCOMPARE(desk.requests, (QStringList{"yinbiao|3|0|addVideoYinBiao", "yinbiao|3|0|addVideoYinBiao",
                                             "yinbiao|1|0|yinbiaoPic", "yinbiao|2|0|addYinBiaoVideo",
                                             "yinbiao|1|0|addYinBiaoTuPian"}));
        QVERIFY(editor.save("yinbiao", page.dataFile()));
        // Only the symbol that has an audio, ā, is wrapped in the span. A picture keeps its place,
        // so p2.png is second of four with empty strings around it. The video is written with
        // media/ before its name, the other files without a folder.
        const QString form = QStringLiteral(
            "findData={ybImg:[\"\",\"p2.png\",\"\",\"\"],words:[{py:[{font:\"<span class='sz_idx'>ā</span>\","
            "vol:\"a1.mp3\"},{font:\"á\",vol:\"\"},{font:\"ǎ\",vol:\"\"},{font:\"à\",vol:\"\"},],volume:\"all.mp3\"},],"
            "modal:\"media/v.mp4\",bg:\"bg1.png\",}");
        QCOMPARE(page.text(), form);
        screenshot(&editor, "phonetic-symbols");

        // Read again and saved unchanged: the file stays as it is.
        CYinBiaoDialog again;
        again.load("yinbiao", page.dataFile());
        // The span is markup of the file only: reading takes it off, and saving puts it back.
        QCOMPARE(symbolsOf(again.rows().at(0)), (QStringList{"ā", "á", "ǎ", "à"}));
        QCOMPARE(inRow(again.rows().at(0), "label_yinbiao_yinpin_1_")->text(), QStringLiteral("a1.mp3"));
        // The media/ prefix is dropped for display in the same way.
        QCOMPARE(child(&again, "label_video_name")->text(), QStringLiteral("v.mp4"));
        QVERIFY(PictureLabel::styleSheet(child(&again, "label_upload_tupian")).contains(page.folder() + "images/bg1.png"));
        QVERIFY(again.save("yinbiao", page.dataFile()));
        QCOMPARE(page.text(), form);
        // At most one backup may exist after two saves, because the second one had nothing to
        // write.
        QVERIFY(PageDataFile::backups(page.dataFile()).size() <= 1);
    }

    void aMobilePageWritesTheMobileTail()
    {
        Page page("ydYinbiao4001", "/ydYinbiao/", 2);
        // The file starts with a video and a background, although a mobile page offers no controls
        // for them.
        QVERIFY(page.write("findData={ybImg:[],words:[],modal:\"media/old.mp4\",bg:\"old.png\",}"));
        CYinBiaoDialog editor;
        editor.load("ydYinbiao", page.dataFile());
        QVERIFY(!child<QWidget>(&editor, "widget_shipin")->isVisibleTo(&editor));
        QVERIFY(!child<QWidget>(&editor, "widget_beijingtupian")->isVisibleTo(&editor));
        // Adding a row is also what makes the page count as changed. Without a change, save would
        // leave the old tail in the file.
        lookUp(editor, "o");
        QVERIFY(editor.save("ydYinbiao", page.dataFile()));
        // Both old names are gone from the tail and the keys stay with empty values. No symbol has
        // an audio, so none is wrapped in the span.
        QCOMPARE(page.text(), QStringLiteral("findData={ybImg:[],words:[{py:[{font:\"ō\",vol:\"\"},{font:\"ó\",vol:\"\"},"
                                             "{font:\"ǒ\",vol:\"\"},{font:\"ò\",vol:\"\"},],volume:\"\"},],modal:\"\",bg:\"\",}"));
    }

    void loadedGroupsAndPictures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QStringList>("pictures");
        // The file gives x alone. The look-up of "a" made before loading left ā, á, ǎ and à, and
        // places 2 to 4 are filled from it, which gives x, á, ǎ, à.
        QTest::newRow("fewer symbols take the last look-up") << "findData={ybImg:[\"p1.png\"],words:[{py:[{font:\"x\"}]}]}"
                                                            << QStringList{"x", "á", "ǎ", "à"}
                                                            << QStringList{"p1.png", "", "", ""};
        // This file has no ybImg key at all, which must read as four empty pictures.
        QTest::newRow("a fifth symbol is dropped") << "findData={words:[{py:[{font:\"1\"},{font:\"2\"},{font:\"3\"},"
                                                      "{font:\"4\"},{font:\"5\"}]}]}"
                                                   << QStringList{"1", "2", "3", "4"} << QStringList{"", "", "", ""};
    }
    void loadedGroupsAndPictures()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, symbols);
        QFETCH(QStringList, pictures);
        Page page("yinbiao3001", "/yinbiao/", 1);
        // The same editor opens two files in turn. The first one fills all four picture labels, so
        // a label that the second load forgets would still show its q name.
        QVERIFY(page.write("findData={ybImg:[\"q1.png\",\"q2.png\",\"q3.png\",\"q4.png\"],words:[]}"));
        CYinBiaoDialog editor;
        editor.load("yinbiao", page.dataFile());
        lookUp(editor, "a");
        QVERIFY(page.write(text));
        editor.load("yinbiao", page.dataFile());
        QCOMPARE(symbolsOf(editor.rows().at(0)), symbols);
        // The labels the page names no picture for show none (never the page before's).
        QStringList shown;
        for (int k = 1; k <= 4; ++k)
            shown << child(&editor, QStringLiteral("label_add_pic_bishun_%1").arg(k))->text();
        QCOMPARE(shown, pictures);
        // Only looked at: the file keeps its own symbols until the teacher changes the page.
        QVERIFY(editor.save("yinbiao", page.dataFile()));
        // The form now shows four symbols where the file may have one or five, yet the file is
        // left alone: completing a row for display is not a change.
        QCOMPARE(page.text(), text);
    }

    void deletesRemoveOnlyThePagesOwnFiles()
    {
        Page page("yinbiao3001", "/yinbiao/", 1);
        const QString outside = page.media("/outside.mp3");
        const QString songs = PageMediaFiles::folderOf("yinbiao", 3);
        // Kinds 1, 2 and 3 lead to the images, media and songs folders. The Page must exist first,
        // as the paths are taken from it.
        const QString images = PageMediaFiles::folderOf("yinbiao", 1);
        const QString media = PageMediaFiles::folderOf("yinbiao", 2);
        QCOMPARE(songs, page.folder() + "songs/");
        for (const QString &f : {songs + "a1.mp3", songs + "shared.mp3", images + "p1.png", images + "bg.png",
                                 media + "v.mp4"})
            QVERIFY(writeFile(f, "x"));
        // The first row covers the three cases of an audio delete: a1.mp3 is used once, the second
        // name climbs out of the songs folder, and shared.mp3 is also used by the second row.
        QVERIFY(page.write("findData={ybImg:[\"p1.png\",\"\",\"\",\"\"],words:["
                           "{py:[{font:\"a\",vol:\"a1.mp3\"},{font:\"b\",vol:\"../../../outside.mp3\"},"
                           "{font:\"c\",vol:\"shared.mp3\"}],volume:\"\"},"
                           "{py:[{font:\"d\",vol:\"shared.mp3\"}],volume:\"\"},],modal:\"media/v.mp4\",bg:\"bg.png\",}"));
        CYinBiaoDialog editor;
        editor.load("yinbiao", page.dataFile());
        QWidget *row = editor.rows().at(0);
        press(inRow(row, "label_yinbiao_delete_1_"));
        press(inRow(row, "label_yinbiao_delete_2_"));
        press(inRow(row, "label_yinbiao_delete_3_"));
        QVERIFY(!QFile::exists(songs + "a1.mp3"));
        QVERIFY(QFile::exists(outside));             // a name going up removes nothing
        QVERIFY(QFile::exists(songs + "shared.mp3")); // the second row still names it
        QCOMPARE(inRow(row, "label_yinbiao_yinpin_1_")->text(), QString());
        QVERIFY(!inRow(row, "label_yinbiao_delete_1_")->isVisibleTo(row));

        press(child(&editor, "label_delete_pic_bishun_1"));
        QVERIFY(!QFile::exists(images + "p1.png"));
        press(child(&editor, "label_delete"));
        QVERIFY(!QFile::exists(media + "v.mp4"));
        // With the video gone, the upload part is offered again.
        QVERIFY(child<QWidget>(&editor, "widget_upload")->isVisibleTo(&editor));
        press(child(&editor, "label_delete_upload_tupian"));
        QVERIFY(!QFile::exists(images + "bg.png"));
        QVERIFY(editor.save("yinbiao", page.dataFile()));
        // Once the only picture is deleted, ybImg is written as an empty list and not as four
        // empty strings. The missing symbols are written with an empty font here, because no
        // look-up has left any to fill them. The d keeps its audio and so gets the span.
        QCOMPARE(page.text(), QStringLiteral(
                                  "findData={ybImg:[],words:[{py:[{font:\"a\",vol:\"\"},{font:\"b\",vol:\"\"},"
                                  "{font:\"c\",vol:\"\"},{font:\"\",vol:\"\"},],volume:\"\"},{py:[{font:\"<span class='sz_idx'>d</span>\","
                                  "vol:\"shared.mp3\"},{font:\"\",vol:\"\"},{font:\"\",vol:\"\"},{font:\"\",vol:\"\"},],volume:\"\"},],"
                                  "modal:\"\",bg:\"\",}"));
    }

    void aDeletedRowLeavesThePageAndItsFilesStay()
    {
        Page page("yinbiao3001", "/yinbiao/", 1);
        const QString songs = PageMediaFiles::folderOf("yinbiao", 3);
        QVERIFY(writeFile(songs + "one.mp3", "x"));
        QVERIFY(page.write("findData={ybImg:[],words:[{py:[{font:\"a\",vol:\"one.mp3\"}],volume:\"\"},"
                           "{py:[{font:\"b\",vol:\"\"}],volume:\"\"},],modal:\"\",bg:\"\",}"));
        CYinBiaoDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("yinbiao", page.dataFile());
        QWidget *first = editor.rows().at(0);
        // Leaves an audio request open for a label in the row, so that the row can go while the
        // answer is still on its way.
        press(inRow(first, "label_yinbiao_yinpin_2_"));
        // The pointer in first must not be used after this press, since the row it names is being
        // removed.
        press(inRow(first, "label_delete_yinbiao_"));
        QCOMPARE(editor.rows().size(), 1);
        // An audio arriving for the row gone reaches no label.
        g_currentUploadTag = "addVideoYinBiao";
        // The editor must have forgotten the pressed label when its row went. The name must not
        // reach a destroyed label, nor the row that has moved up to first place.
        editor.importFileSucceed(songs + "late.mp3", "late.mp3");
        QVERIFY(editor.save("yinbiao", page.dataFile()));
        QVERIFY(page.text().startsWith("findData={ybImg:[],words:[{py:[{font:\"b\""));
        QVERIFY(!page.text().contains("late.mp3"));
        // Deleting a row drops only its names. This differs from the delete label of a single
        // audio, which removes the file as well.
        QVERIFY(QFile::exists(songs + "one.mp3"));
    }

    void aDamagedFileOpensEmptyAndIsNotWrittenWhenLeft()
    {
        Page page("yinbiao3001", "/yinbiao/", 1);
        // Cut off inside a string, so the text cannot be read as a whole. It does hold a complete
        // picture name, a.png, which must not be shown either.
        const QByteArray truncated = "findData={ybImg:[\"a.png\"],words:[{py:[{font:\"a";
        QVERIFY(writeFile(page.dataFile(), truncated));
        CYinBiaoDialog editor;
        editor.load("yinbiao", page.dataFile());
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(editor.rows().size(), 0);
        QCOMPARE(child(&editor, "label_add_pic_bishun_1")->text(), QString());
        // save returns true without writing. If the empty form were saved over it, what is left of
        // the damaged file would be lost.
        QVERIFY(editor.save("yinbiao", page.dataFile()));
        QCOMPARE(readFile(page.dataFile()), truncated);
    }
};

QTEST_MAIN(TstYinBiaoStandin)
#include "tst_yinbiao_standin.moc"
