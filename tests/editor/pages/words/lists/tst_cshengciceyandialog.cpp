// The new-word test page: its empty form and a page with content written as they were read,
// empty and added words, pictures asked for and deleted, a mobile course, and bad input (quotes and backslashes,
// picture names outside the page, a cut-off file).

#include "../wordeditortest.h"

#include "cshengciceyandialog.h"
#include "pagedatafile.h"
#include "picturelabel.h"

#include <QLineEdit>

using namespace WordPageFixture;

class TstCShengCiCeYanDialog : public EditorTest
{
    Q_OBJECT

public:
    TstCShengCiCeYanDialog()
        : EditorTest(Page{QString(), "ceyan", "test3001", "/test/"}, "new.png")
    {
    }

private:
    QString words(CShengCiCeYanDialog &editor) const
    {
        QStringList list;
        for (QLineEdit *edit : editor.wordFields())
            list << edit->text();
        return list.join('|');
    }

private slots:
    void keepsTheContract()
    {
        QVERIFY(m_page.write("txData = {}"));
        CShengCiCeYanDialog editor;
        editor.load("ceyan", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
    }

    // A new page (the template's empty data) is built in the page's empty form.
    void emptyPageIsWrittenInItsEmptyForm()
    {
        QVERIFY(m_page.write("txData = {}"));
        CShengCiCeYanDialog editor;
        editor.load("ceyan", m_page.dataFile());
        QVERIFY(editor.save("ceyan", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("txData = {}"));
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())), QStringLiteral("txData={tx_bg:\"\",contents:[],bg:\"\"};"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        m_page.media("ceyan", 1, "a.png");
        m_page.media("ceyan", 1, "b.jpg");
        const QString text = QString::fromUtf8(R"(txData={tx_bg:"a.png",contents:["春天","花朵"],bg:"b.jpg"};)");
        QVERIFY(m_page.write(text));
        CShengCiCeYanDialog editor;
        editor.load("ceyan", m_page.dataFile());
        QCOMPARE(words(editor), QStringLiteral("春天|花朵"));
        auto *picture = editor.findChild<QLabel *>("label_upload_pic");
        QCOMPARE(PictureLabel::styleSheet(picture), "border-image: url(" + m_page.root() + "/shengZi/imgData/a.png)");
        QVERIFY(editor.findChild<QLabel *>("label_upload_delete")->isVisibleTo(&editor));
        QVERIFY(editor.save("ceyan", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());   // nothing changed, nothing written
    }

    // Three words, one of them empty, give two fields; an empty field is written and not read.
    void emptyWordsAreWrittenButNotRead()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(txData={tx_bg:"",contents:["春天","","花朵"],bg:""};)")));
        CShengCiCeYanDialog editor;
        editor.load("ceyan", m_page.dataFile());
        QCOMPARE(words(editor), QStringLiteral("春天|花朵"));
        editor.findChild<QPushButton *>("pushButton_add_ciyuceyan")->click();
        QVERIFY(editor.save("ceyan", m_page.dataFile()));
        QVERIFY(m_page.text().contains(QString::fromUtf8(R"(contents:["春天","花朵",""])")));
        editor.load("ceyan", m_page.dataFile());
        QCOMPARE(editor.wordFields().size(), 2);
    }

    void aDeletedFieldGoesAlone()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(txData={contents:["一","二","三"]};)")));
        CShengCiCeYanDialog editor;
        editor.load("ceyan", m_page.dataFile());
        QWidget *second = editor.wordFields().at(1)->parentWidget();
        press(child<QLabel>(second, "label_delete_ciyu_"));
        QCOMPARE(words(editor), QStringLiteral("一|三"));
        // Names never repeat: a field added now has a name of its own.
        editor.findChild<QPushButton *>("pushButton_add_ciyuceyan")->click();
        QStringList names;
        for (QLineEdit *edit : editor.wordFields())
            names << edit->objectName();
        QCOMPARE(names.removeDuplicates(), 0);
    }

    void picturesAreAskedForShownAndDeleted()
    {
        QVERIFY(m_page.write("txData = {}"));
        CShengCiCeYanDialog editor;
        m_window.serve(&editor);
        editor.load("ceyan", m_page.dataFile());
        editor.show();
        press(editor.findChild<QLabel *>("label_upload_bg_pic"));
        QCOMPARE(m_window.requests, QStringList{"ceyan|1|picture"});
        const QString file = m_page.root() + "/shengZi/imgData/new.png";
        QCOMPARE(PictureLabel::styleSheet(editor.findChild<QLabel *>("label_upload_bg_pic")), "border-image: url(" + file + ")");
        QVERIFY(editor.findChild<QLabel *>("label_upload_bg_delete")->isVisible());
        QVERIFY(editor.save("ceyan", m_page.dataFile()));
        QVERIFY(m_page.text().endsWith("bg:\"new.png\"};"));
        // Deleting removes the file at once; the next save writes no name.
        press(editor.findChild<QLabel *>("label_upload_bg_delete"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!editor.findChild<QLabel *>("label_upload_bg_delete")->isVisible());
        QVERIFY(editor.save("ceyan", m_page.dataFile()));
        QVERIFY(m_page.text().endsWith("bg:\"\"};"));
    }

    // In a mobile course the words alone are edited; the names a file had stay in it.
    void mobileCourseHidesThePictures()
    {
        m_page.open(2);
        const QString text = QString::fromUtf8(R"(txData={tx_bg:"a.png",contents:["春天"],bg:""};)");
        QVERIFY(m_page.write(text));
        CShengCiCeYanDialog editor;
        editor.load("ydRendu", m_page.dataFile());
        editor.show();
        for (const char *name : {"label_3", "widget_6", "label_4", "widget_7", "label_2", "label_5"})
            QVERIFY2(!editor.findChild<QWidget *>(name)->isVisible(), name);
        QVERIFY(editor.save("ydRendu", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        m_page.open(1);
        editor.load("ceyan", m_page.dataFile());
        QVERIFY(editor.findChild<QWidget *>("widget_6")->isVisible());
    }

    // What a teacher types comes back as typed; a file cut off opens empty with a notice and
    // stays as it is when the page is left; a picture named outside the page is never deleted.
    void badInput()
    {
        const QString typed = QStringLiteral("他说\"好\"\\ </script>");
        QVERIFY(m_page.write("txData = {}"));
        {
            CShengCiCeYanDialog editor;
            editor.load("ceyan", m_page.dataFile());
            editor.findChild<QPushButton *>("pushButton_add_ciyuceyan")->click();
            editor.wordFields().first()->setText(typed);
            QVERIFY(editor.save("ceyan", m_page.dataFile()));
            editor.load("ceyan", m_page.dataFile());
            QCOMPARE(words(editor), typed);
        }
        const QByteArray cut = "txData={tx_bg:\"a.png\",contents:[\"\xe6\x98\xa5";
        QVERIFY(writeFile(m_page.dataFile(), cut));
        {
            CShengCiCeYanDialog editor;
            editor.load("ceyan", m_page.dataFile());
            QCOMPARE(m_window.notices.size(), 1);
            QVERIFY(editor.wordFields().isEmpty());
            QVERIFY(editor.save("ceyan", m_page.dataFile()));
            QCOMPARE(readFile(m_page.dataFile()), cut);
        }
        const QString outside = m_page.project + "/vemoyw/x.png";
        QVERIFY(writeFile(outside, "keep"));
        const QString named = QString::fromUtf8(R"(txData={tx_bg:"../../../../x.png",contents:[],bg:"..\\x.png"};)");
        QVERIFY(m_page.write(named));
        {
            CShengCiCeYanDialog editor;
            editor.load("ceyan", m_page.dataFile());
            QVERIFY(!editor.findChild<QLabel *>("label_upload_delete")->isVisibleTo(&editor));
            press(editor.findChild<QLabel *>("label_upload_delete"));   // even a press does nothing
            QVERIFY(editor.save("ceyan", m_page.dataFile()));
            QCOMPARE(m_page.text(), named);
            QVERIFY(QFile::exists(outside));
        }
    }
};

QTEST_MAIN(TstCShengCiCeYanDialog)
#include "tst_cshengciceyandialog.moc"
