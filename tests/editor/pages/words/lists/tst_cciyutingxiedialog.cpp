// The word dictation page: empty form and a page with content written as read, rows with and
// without audio, the video line, a file whose lists do not fit together, the course variant's
// folders, and rows deleted while their audio is still being fetched.

#include "../wordeditortest.h"

#include "cciyutingxiedialog.h"
#include "pagedatafile.h"

#include <QLineEdit>

using namespace WordPageFixture;

class TstCCiYuTingXieDialog : public EditorTest
{
    Q_OBJECT

public:
    TstCCiYuTingXieDialog()
        : EditorTest(Page{QString(), "tingxie", "tingxie3001", "/tingxie/"}, "new.mp3")
    {
    }

private:
    // "word/audio" of every row.
    static QString rows(CCiYuTingXieDialog &editor)
    {
        QStringList list;
        for (QWidget *row : editor.rows())
            list << child<QLineEdit>(row, "lineEdit_ciyu_")->text() + "/" + child<QLabel>(row, "label_upload_yinpin_")->text();
        return list.join('|');
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForm()
    {
        QVERIFY(m_page.write("txData = {}"));
        CCiYuTingXieDialog editor;
        editor.load("tingxie", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("txData = {}"));
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())),
                 QStringLiteral("txData={times:2,video:\"\",bg:\"\",songs:[],contents:[]};"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        m_page.media("tingxie", 3, "a.mp3");
        m_page.media("tingxie", 1, "bg.png");
        const QString text = QString::fromUtf8(
            R"(txData={times:2,video:"media/a.mp4",bg:"bg.png",songs:["a.mp3",""],contents:["春天","花朵"]};)");
        QVERIFY(m_page.write(text));
        CCiYuTingXieDialog editor;
        editor.load("tingxie", m_page.dataFile());
        QCOMPARE(rows(editor), QStringLiteral("春天/a.mp3|花朵/"));
        QCOMPARE(editor.findChild<QLabel *>("label_video_name")->text(), QStringLiteral("a.mp4"));
        QVERIFY(editor.findChild<QWidget *>("widget_video")->isVisibleTo(&editor));
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // A row with neither word nor audio is written as two empty strings and not read back.
    void emptyRowsAreWrittenButNotRead()
    {
        QVERIFY(m_page.write("txData = {}"));
        CCiYuTingXieDialog editor;
        editor.load("tingxie", m_page.dataFile());
        editor.onPushButtonAddCiYu();
        editor.onPushButtonAddCiYu();
        child<QLineEdit>(editor.rows().first(), "lineEdit_ciyu_")->setText("春天");
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        QVERIFY(m_page.text().contains(QString::fromUtf8(R"(songs:["",""],contents:["春天",""])")));
        editor.load("tingxie", m_page.dataFile());
        QCOMPARE(rows(editor), QStringLiteral("春天/"));
    }

    // Lists that do not fit together: no rows, none of the page before, the file kept (also
    // one that holds nothing but empty strings, as the notice says).
    void listsThatDoNotFitOpenEmptyAndAreKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("with values")
            << QString::fromUtf8(R"(txData={times:2,video:"",bg:"",songs:["a.mp3","b.mp3","c.mp3"],contents:["春","夏"]};)");
        QTest::newRow("empty strings only") << QString::fromUtf8(R"(txData = {contents:[],songs:["",""]})");
    }
    void listsThatDoNotFitOpenEmptyAndAreKept()
    {
        QFETCH(QString, text);
        QVERIFY(m_page.write(QString::fromUtf8(R"(txData={songs:["",""],contents:["前","页"]};)")));
        CCiYuTingXieDialog editor;
        editor.load("tingxie", m_page.dataFile());
        QCOMPARE(editor.rows().size(), 2);
        const Page other{m_page.project, "tingxie", "tingxie3002", "/tingxie/"};
        QVERIFY(other.write(text));
        editor.load("tingxie", other.dataFile());
        QCOMPARE(editor.rows().size(), 0);
        QCOMPARE(m_window.notices.size(), 1);
        QVERIFY(editor.pageDataDamaged());
        QVERIFY(editor.save("tingxie", other.dataFile()));
        QCOMPARE(other.text(), text);
    }

    void videoLine()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(txData={video:"media/a.mp4"};)")));
        const QString video = m_page.media("tingxie", 2, "a.mp4");
        CCiYuTingXieDialog editor;
        m_window.serve(&editor);
        editor.load("tingxie", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_delete"));
        QVERIFY(!QFile::exists(video));
        QVERIFY(!editor.findChild<QWidget *>("widget_video")->isVisibleTo(&editor));
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        QVERIFY(m_page.text().contains("video:\"\""));
        m_window.nextName = "b.mp4";
        press(editor.findChild<QLabel *>("label_video"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("tingxie|2|video"));
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        QVERIFY(m_page.text().contains("video:\"media/b.mp4\""));
    }

    // Audio goes into the folders of the course variant and is deleted from there; deleting
    // a row leaves its audio file.
    void audioFoldersFollowTheCourse_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("folder");
        QTest::newRow("pc") << 1 << "/shengZi/tingxie/songs/";
        QTest::newRow("mobile") << 2 << "/ydTingxie/songs/";
    }
    void audioFoldersFollowTheCourse()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, folder);
        m_page.open(muBanType);
        QVERIFY(m_page.write("txData = {}"));
        CCiYuTingXieDialog editor;
        m_window.serve(&editor);
        editor.load(muBanType == 1 ? "tingxie" : "ydTingxie", m_page.dataFile());
        editor.onPushButtonAddCiYu();
        editor.onPushButtonAddCiYu();
        QWidget *first = editor.rows().first();
        press(child<QLabel>(first, "label_upload_yinpin_"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("tingxie|3|voice"));
        const QString file = m_page.root() + folder + "new.mp3";
        QVERIFY(QFile::exists(file));
        QCOMPARE(rows(editor), QStringLiteral("/new.mp3|/"));
        press(child<QLabel>(first, "label_delete_yinpin_"));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(rows(editor), QStringLiteral("/|/"));
        press(child<QLabel>(first, "label_upload_yinpin_"));
        press(child<QLabel>(first, "label_delete_ciyu_"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(editor.rows().size(), 1);
    }

    // The audio of a row that was deleted while it was being fetched lands nowhere.
    void lateAnswerForADeletedRowDoesNothing()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(txData={songs:["",""],contents:["一","二"]};)")));
        CCiYuTingXieDialog editor;
        m_window.serve(&editor);
        m_window.answerLater = true;
        editor.load("tingxie", m_page.dataFile());
        QWidget *first = editor.rows().first();
        press(child<QLabel>(first, "label_upload_yinpin_"));
        press(child<QLabel>(first, "label_delete_ciyu_"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window.pending);
        m_window.pending();
        QCOMPARE(rows(editor), QStringLiteral("二/"));
    }

    // A row added after a deletion has a name of its own: an audio asked for it lands there.
    void rowsAddedAfterADeletionKeepTheirOwnAudio()
    {
        QVERIFY(m_page.write("txData = {}"));
        CCiYuTingXieDialog editor;
        m_window.serve(&editor);
        editor.load("tingxie", m_page.dataFile());
        editor.onPushButtonAddCiYu();
        editor.onPushButtonAddCiYu();
        press(child<QLabel>(editor.rows().first(), "label_delete_ciyu_"));
        editor.onPushButtonAddCiYu();
        QCOMPARE(editor.rows().size(), 2);
        QVERIFY(editor.rows().at(0)->objectName() != editor.rows().at(1)->objectName());
        press(child<QLabel>(editor.rows().at(1), "label_upload_yinpin_"));
        QCOMPARE(rows(editor), QStringLiteral("/|/new.mp3"));
        press(child<QLabel>(editor.rows().at(1), "label_delete_yinpin_"));
        QCOMPARE(rows(editor), QStringLiteral("/|/"));
    }

    void typedWordsComeBackAsTyped()
    {
        const QString typed = QStringLiteral("\"引号\"\\反斜杠</script>");
        QVERIFY(m_page.write("txData = {}"));
        CCiYuTingXieDialog editor;
        editor.load("tingxie", m_page.dataFile());
        editor.onPushButtonAddCiYu();
        child<QLineEdit>(editor.rows().first(), "lineEdit_ciyu_")->setText(typed);
        QVERIFY(editor.save("tingxie", m_page.dataFile()));
        editor.load("tingxie", m_page.dataFile());
        QCOMPARE(rows(editor), typed + "/");
    }
};

QTEST_MAIN(TstCCiYuTingXieDialog)
#include "tst_cciyutingxiedialog.moc"
