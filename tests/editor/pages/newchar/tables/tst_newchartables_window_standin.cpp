// The recognition table and the character table in the editor window against the platform
// stand-in: entries typed with the dictionary's readings and a media file placed by the window,
// saved by a page switch and read back; the character table's empty form, a link picked in the
// window's link picker giving the address of PC and mobile courses, and a link removed.

#include "../newcharwindow.h"

#include "caddzicirenzidialog.h"
#include "cdakailianjiedialog.h"
#include "cshengzishizibiaodialog.h"
#include "czicirenzidialog.h"
#include "mediaimport.h"
#include "servicesettings.h"
#include "tamberlin_res.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace NewCharWindow;
using NewCharFixture::press;
using NewCharFixture::readFile;
using NewCharFixture::writeFile;

// Runs both tables inside a whole editor window, so that readings, media files and links reach
// them through the window. A test writes the page file before f.open(), switches pages with
// f.openPage() and answers dialogs through f.otherDialog. Leaving a page saves it, so the tests go
// to the other table before they compare a file, and go back to check what is read. The window
// lives for one test, the runners for the whole class.
class TstNewCharTablesWindowStandin : public QObject
{
    Q_OBJECT

private:
    Window f;

    CZiCiRenZiDialog *recognition() const { return f.editor<CZiCiRenZiDialog>("renzi"); }
    CShengZiShiZiBiaoDialog *characters() const { return f.editor<CShengZiShiZiBiaoDialog>("shizibiao"); }
    // The columns asked for need an item in each row, as text() is called on it directly.
    QStringList column(int c) const
    {
        QStringList texts;
        QTableWidget *t = recognition()->table();
        for (int r = 0; r < t->rowCount(); ++r)
            texts << t->item(r, c)->text();
        return texts;
    }
    static void pressIn(CDaKaiLianJieDialog *picker, const char *layout, const QString &text)
    {
        // Presses each label whose text matches. If none does, nothing is pressed and the failure
        // shows later, in the link's name or address.
        for (QLabel *label : Window::labelsOf(picker->findChild<QLayout *>(layout))) {
            if (label->text() == text)
                press(label);
        }
    }
    QLabel *rowChild(int row, const char *prefix) const
    {
        // Takes visible labels in findChildren() order, so row counts matches and not table rows:
        // a row whose remove label is hidden is skipped. isVisibleTo() asks relative to the table,
        // so it holds even while the table itself is not on screen. Too large a row gives null.
        QList<QLabel *> found;
        for (QLabel *label : characters()->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String(prefix)) && label->isVisibleTo(characters()))
                found << label;
        }
        return found.value(row);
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
    // The name joins the test function and the data tag, with spaces replaced in the tag, as in
    // characterTableLinksPC_course. A test without data rows has an empty tag.
    void init() { QVERIFY(f.create(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_'))); }
    void cleanup() { f.close(); }

    void recognitionEntriesWithReadingsAndAudio()
    {
        QVERIFY(writeFile(f.dataFile("rendu3202"), "txData = {songs:[[],[]],fonts:[],words:[],fontLog:[],wordLog:[]};"));
        QVERIFY(f.open());
        f.openPage(2002, "renzi");
        QVERIFY(recognition());
        // The tools of the kind are on (拼音, 声调); the table takes nothing from them, so the tone
        // tool asks for no tone.
        for (const char *tool : {"label_add_pinyin", "label_add_shengdiao"})
            QCOMPARE(f.window->findChild<QWidget *>(tool)->cursor().shape(), Qt::PointingHandCursor);
        int asked = 0;
        f.otherDialog = [&asked](QDialog *) { ++asked; };
        f.messages.clear();
        press(f.window->findChild<QWidget *>("label_add_shengdiao"));
        press(f.window->findChild<QWidget *>("label_add_pinyin"));
        QCOMPARE(asked, 0);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
        const QString source = f.dir.path() + "/山水.mp3";
        QVERIFY(writeFile(source, "ID3"));
        // Answers in place of a file dialog. source is captured by reference, so the chooser is
        // good for this function only.
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        CAddZiCiRenZiDialog *entry = recognition()->entryDialog();
        QStringList looked;
        f.otherDialog = [&](QDialog *) {
            auto *text = entry->findChild<QLineEdit *>("lineEdit_zici");
            text->setText("山水");
            press(entry->findChild<QLabel *>("label_shibiepinyin"));
            looked << text->text();
            text->setText("山水");
            // With a selection the reading goes to the selected part: position 1, length 1 is 水,
            // so 山 stays bare. Without one, as above, both characters get theirs.
            text->setSelection(1, 1);
            press(entry->findChild<QLabel *>("label_shibiepinyin"));
            looked << text->text();
            // 龘 gets empty brackets, as no reading is found for it, while a and 1 are left as they
            // are.
            text->setText("龘a1");
            press(entry->findChild<QLabel *>("label_shibiepinyin"));
            looked << text->text();
            text->setText("山水");
            press(entry->findChild<QLabel *>("label_shibiepinyin"));
            press(entry->findChild<QLabel *>("label_add_wave"));
            // Typed for the screenshot and cleared before confirming, so the saved page has
            // neither red nor a wordLog entry.
            entry->findChild<QTextEdit *>("textEdit_jiexi")->setPlainText("山和水。\n山水画");
            NewCharFixture::shoot(entry, "recognition-entry-dialog");
            entry->findChild<QTextEdit *>("textEdit_jiexi")->clear();
            entry->findChild<QPushButton *>("pushButton_queren")->click();
        };
        recognition()->findChild<QPushButton *>("pushButton_add_zici")->click();
        QCOMPARE(looked, (QStringList{"山(shān)水(shuǐ)", "山水(shuǐ)", "龘()a1"}));
        QCOMPARE(column(1), QStringList{"山水"});
        QCOMPARE(column(4), QStringList{"山水.mp3"});

        QCOMPARE(readFile(f.project + "/vemoyw/html/1001/2002/rendu3202/shengZi/rendu/songs/山水.mp3"), QByteArray("ID3"));
        // The switch makes the window save the table. 山水 is a word, so its audio name lands in the
        // second list of songs.
        f.openPage(2002, "shizibiao");
        QCOMPARE(readFile(f.dataFile("rendu3202")),
                 QString("txData = {songs:[[],[\"山水.mp3\"]],fonts:[],words:[{name:\"山水\",py:[\"shān\",\"shuǐ\"]},],"
                         "fontLog:[],wordLog:[]};")
                     .toUtf8());
        f.openPage(2002, "renzi");
        QCOMPARE(column(11), QStringList{"山(shān)水(shuǐ)"});
        // More entries, for the picture of the table.
        for (const char *typed : {"天(tiān)", "大(dà)家"}) {
            // entry was fetched before the page switches, so this relies on the window keeping the
            // same editor. typed is captured by reference, which holds because the click in the
            // same pass of the loop uses it.
            f.otherDialog = [&](QDialog *) {
                entry->findChild<QLineEdit *>("lineEdit_zici")->setText(QString::fromUtf8(typed));
                entry->findChild<QTextEdit *>("textEdit_jiexi")->setPlainText("第一行\n第二行很长很长的解析");
                entry->findChild<QPushButton *>("pushButton_queren")->click();
            };
            recognition()->findChild<QPushButton *>("pushButton_add_zici")->click();
        }
        QCOMPARE(column(1), (QStringList{"山水", "天", "大家"}));
        NewCharFixture::shoot(f.window, "recognition-table");
    }

    void characterTableLinks_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("ending");
        QTest::newRow("PC course") << 1 << "dialog.html";
        QTest::newRow("mobile course") << 2 << "index.html";
    }
    void characterTableLinks()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, ending);
        QVERIFY(writeFile(f.dataFile("shiZi3203"), "szData = {content:[]}"));
        QVERIFY(f.open());
        // The course variant the address follows (the window keeps it in iMuBanType).
        iMuBanType = muBanType;
        f.openPage(2002, "shizibiao");
        QVERIFY(characters());
        QVERIFY(characters());
        QCOMPARE(Window::labelsOf(characters()->groupLayout()).size(), 0);
        // The empty page is written in its empty form.
        f.openPage(2002, "renzi");
        QCOMPARE(readFile(f.dataFile("shiZi3203")), QByteArray("szData = {content:[]}"));
        f.openPage(2002, "shizibiao");

        press(characters()->findChild<QLabel *>("label_add_fenzu"));
        QCoreApplication::processEvents();
        // A row has line edits of its own, so the group's title is found by its name prefix; the
        // first edit is merely the fallback.
        auto *title = characters()->findChildren<QLineEdit *>().value(0);
        for (QLineEdit *edit : characters()->findChildren<QLineEdit *>()) {
            if (edit->objectName().startsWith("lineEdit_leixin_"))
                title = edit;
        }
        title->setText("  会认  ");
        QTextEdit *word = characters()->findChildren<QTextEdit *>().value(0);
        word->setPlainText("山(shān)");
        QStringList seen;
        // Chooses by visible text in four lists, one after another, and then confirms. Dialogs of
        // other types get no answer.
        f.otherDialog = [&](QDialog *dialog) {
            auto *picker = qobject_cast<CDaKaiLianJieDialog *>(dialog);
            if (!picker)
                return;
            QStringList units;
            for (QLabel *label : Window::labelsOf(picker->findChild<QLayout *>("verticalLayout_danyuan")))
                units << label->text();
            // Adds one item per opening of the picker, so the comparison below also shows that it
            // opened once.
            seen << units.join(",");
            pressIn(picker, "verticalLayout_danyuan", "第一单元");
            pressIn(picker, "verticalLayout_kewen", "识字一");
            pressIn(picker, "verticalLayout_lanmu", "预习");
            pressIn(picker, "verticalLayout_neirong", "填空");
            press(picker->findChild<QLabel *>("label_queren"));
        };
        press(rowChild(0, "label_lianjie_"));
        QCOMPARE(seen, QStringList{"第一单元"});
        QCOMPARE(rowChild(0, "label_lianjie_")->text(), QStringLiteral("填空"));
        QVERIFY(rowChild(0, "label_del_lianjie_"));
        // Both data rows would use the same picture name, so one of them takes it.
        if (muBanType == 1)
            NewCharFixture::shoot(f.window, "character-table");
        f.openPage(2002, "renzi");
        // 1001 and 2001 belong to the picked page, not to page 2002 that holds the table. In the
        // expected file the title has lost its outer spaces, and order is empty because none was
        // typed.
        const QString url = "../../../../../html/1001/2001/wNull13102/wNull1/" + ending;
        QCOMPARE(readFile(f.dataFile("shiZi3203")),
                 QString("szData = {content:[{title:\"会认\",txt:[{order:\"\",url:\"%1\",name:\"填空\","
                         "word:\"<span class='zc-py'>山<i>shān</i></span>\"},]},]}")
                     .arg(url)
                     .toUtf8());
        // Read back: the link shows; removed, the row saves no address.
        f.openPage(2002, "shizibiao");
        QCOMPARE(rowChild(0, "label_lianjie_")->text(), QStringLiteral("填空"));
        QCOMPARE(characters()->findChildren<QTextEdit *>().value(0)->toPlainText(), QStringLiteral("山(shān)"));
        press(rowChild(0, "label_del_lianjie_"));
        QCOMPARE(rowChild(0, "label_lianjie_")->text(), QStringLiteral("打开链接"));
        f.openPage(2002, "renzi");
        QVERIFY(readFile(f.dataFile("shiZi3203")).contains(QString("url:\"\",name:\"打开链接\"").toUtf8()));
    }
};

QTEST_MAIN(TstNewCharTablesWindowStandin)
#include "tst_newchartables_window_standin.moc"
