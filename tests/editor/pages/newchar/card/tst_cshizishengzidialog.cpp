// The new-character entry dialog: completions and the fields filled from the chosen reading,
// media picked from the disk and copied into the page's folders (folders made, a taken name
// renamed, a failed copy told and nothing shown), the clear deleting the character's files,
// storing and filling characters, the sentence check and the pinyin button.

#include "../newcharfixture.h"

#include "cdatainterface.h"
#include "cshizishengzidialog.h"
#include "picturelabel.h"

#include <QCompleter>
#include <QStringListModel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace NewCharFixture;

namespace {

// The dictionary as the gateway answers: 好 with two readings, 山, 水.
QString reply(int code, const struSqlParam &p)
{
    // Gateway codes other than 6000 get an empty string, so a lookup under another code finds
    // nothing.
    if (code != 6000)
        return QString();
    QStringList rows;
    // One object is added for each known character, in the order asked. Others, such as 火, are
    // skipped, so asking for 火 alone gives an empty Info array with code 0.
    for (const QString &c : p.strParam1.split(',')) {
        if (c == "好")
            rows << "{\"id\":1,\"shengzi\":\"好\",\"duyin\":\"hǎo,hào\",\"jieshi\":\"优点多的。\",\"jinyizi\":\"佳\","
                    "\"fanyizi\":\"坏\",\"bianyongzi\":\"妈,她\",\"bihua\":\"6\",\"bushou\":\"女\",\"jiegou\":\"左右结构\","
                    "\"jifa\":\"女字旁加子。\",\"shuxietishi\":\"横画变提。\",\"zuci\":\"好人,你好\",\"zaoju\":\"真好。\"}";
        else if (c == "山")
            rows << "{\"id\":2,\"shengzi\":\"山\",\"duyin\":\"shān\"}";
        else if (c == "水")
            rows << "{\"id\":3,\"shengzi\":\"水\",\"duyin\":\"shuǐ\"}";
    }
    return "{\"Code\":0,\"Info\":[" + rows.join(',') + "]}";
}

} // namespace

// Each test, and each data row, gets a newly opened page and a new dialog from init(). The tests
// work the dialog through its child widgets, found by object name, and then check the widgets, the
// files on disk and records(). The gateway and the file chooser are static hooks, set once for the
// whole class and removed at its end.
class TstCShiZiShengZiDialog : public QObject
{
    Q_OBJECT

private:
    Page m_page;
    Boxes m_boxes;
    // Created without a parent in init(), so cleanup() has to delete it.
    CShiZiShengZiDialog *m_dialog = nullptr;
    // The path the replaced file chooser hands back. An empty string plays the cancelled choice.
    QString m_chosen;

    // Gives null unless both the name and the type match. Callers dereference the result at once,
    // so a widget renamed in the form must be renamed here too.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QString folder(const char *sub) const { return CShiZiShengZiDialog::mediaFolder(QLatin1String(sub)); }
    // Writes the file under "picked", apart from the folders the dialog copies into. A second call
    // with the same name puts new bytes at the same path, which is how a.mp3 is offered twice with
    // different contents.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_page.dir.path() + "/picked/" + name;
        writeFile(path, bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        CDataInterface::setReplySource(reply);
        // The lambda reads m_chosen when the dialog asks, so a test sets the path just before it
        // presses a label.
        CShiZiShengZiDialog::setFileChooser([this](QWidget *, const QString &, const QString &, const QString &) {
            return m_chosen;
        });
    }
    void cleanupTestCase()
    {
        // The hooks are static and the chooser's lambda holds this object's pointer, so both are
        // emptied before the object goes.
        CDataInterface::setReplySource({});
        CShiZiShengZiDialog::setFileChooser({});
    }
    void init()
    {
        // m_boxes lives through all the tests, so its messages are emptied here. Otherwise a count
        // such as the single failed copy would include earlier ones.
        m_boxes.messages.clear();
        m_boxes.install();
        m_page.open(QStringLiteral("shiZi3201"), QStringLiteral("/keWen/shiZi/szTab1/"));
        m_dialog = new CShiZiShengZiDialog();
        m_dialog->startEntry();
    }
    void cleanup()
    {
        // The dialog goes first, so a message raised while it is destroyed would still reach
        // m_boxes.
        delete m_dialog;
        Boxes::uninstall();
    }

    void aChosenReadingFillsTheForm()
    {
        child<QLineEdit>("lineEdit_word")->setText("好");
        auto *completer = child<QLineEdit>("lineEdit_word")->completer();
        QVERIFY(completer);
        // The reading list "hǎo,hào" is split at its comma, which gives one completion for each
        // reading. The list is ready right after setText, with no waiting.
        QCOMPARE(qobject_cast<QStringListModel *>(completer->model())->stringList(), (QStringList{"好 hǎo", "好 hào"}));
        // The signal is raised by name, so no popup has to open. QCompleter has two activated
        // signals, and the QString argument selects the one that carries the text.
        QMetaObject::invokeMethod(completer, "activated", Q_ARG(QString, "好 hào"));
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("好"));
        QCOMPARE(child<QLineEdit>("lineEdit_pinyin")->text(), QStringLiteral("hào"));
        // The initial is expected in upper case: hào gives H.
        QCOMPARE(child<QLineEdit>("lineEdit_yinxu")->text(), QStringLiteral("H"));
        QCOMPARE(child<QLineEdit>("lineEdit_bushou")->text(), QStringLiteral("女"));
        QCOMPARE(child<QLineEdit>("lineEdit_shiyi")->text(), QStringLiteral("优点多的。"));
        QCOMPARE(child<QLineEdit>("lineEdit_jifa_0")->text(), QStringLiteral("女字旁加子。"));
        // The look-alikes come as "妈,她", and the first of them belongs to row 0.
        QCOMPARE(child<QLineEdit>("lineEdit_bianyong_zi_0")->text(), QStringLiteral("妈"));
        // The dictionary's words are shown nowhere.
        QCOMPARE(child<QLineEdit>("lineEdit_add_zuci_0")->text(), QString());
        // The choice sticks until the field is emptied.
        child<QLineEdit>("lineEdit_word")->setText("好山");
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("好"));
    }

    void mediaIsCopiedIntoThePage()
    {
        m_chosen = source("p.png", "png");
        press(child<QLabel>("label_add_tupian"));
        // The source holds the three bytes "png", so a size of 3 shows the contents arrived and
        // not just an empty file.
        QCOMPARE(QFile(folder("images/") + "p.png").size(), qint64(3));
        QVERIFY(PictureLabel::styleSheet(child<QLabel>("label_add_tupian")).contains(folder("images/") + "p.png"));
        QVERIFY(!child<QLabel>("label_upload_pic_delete")->isHidden());
        // Audio: its folder is made too; a name already there gets a new one and the old file stays.
        m_chosen = source("a.mp3", "one");
        press(child<QLabel>("label_add_wave_duyin"));
        QCOMPARE(child<QLabel>("label_add_wave_duyin")->text(), QStringLiteral("a.mp3"));
        m_chosen = source("a.mp3", "two");
        press(child<QLabel>("label_add_wave_shiyi"));
        // Only the ending of the new name is fixed, so the name is read from the label and then
        // used to find the copy.
        const QString second = child<QLabel>("label_add_wave_shiyi")->text();
        QVERIFY(second != "a.mp3" && second.endsWith(".mp3"));
        QCOMPARE(readFile(folder("songs/") + "a.mp3"), QByteArray("one"));
        QCOMPARE(readFile(folder("songs/") + second), QByteArray("two"));
        // A word row's audio lands on that row.
        m_chosen = source("w.mp3", "w");
        press(child<QLabel>("label_add_wave_0"));
        QCOMPARE(child<QLabel>("label_add_wave_0")->text(), QStringLiteral("w.mp3"));
        QVERIFY(!child<QLabel>("label_delete_wave_zuci_0")->isHidden());
        // A copy that fails is told and shows nothing.
        m_chosen = m_page.dir.path() + "/picked/missing.mp4";
        press(child<QLabel>("label_add_video_shipin"));
        // This path was never written, so the copy has nothing to read. The count of 1 also shows
        // that the copies before it raised no message.
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY(m_boxes.messages.first().contains("missing.mp4"));
        QCOMPARE(child<QLabel>("label_add_video_shipin")->text(), QString());
        // A cancelled choice changes nothing.
        m_chosen.clear();
        press(child<QLabel>("label_add_pic_bishun"));
        QCOMPARE(child<QLabel>("label_add_pic_bishun")->text(), QString());

        // The clear deletes the character's files and keeps the character.
        child<QLineEdit>("lineEdit_word")->setText("山");
        // The word is set beforehand to show that it survives. The files checked include w.mp3, so
        // the audio of word rows is deleted along with the character's own.
        child<QPushButton>("pushButton_clear")->click();
        QVERIFY(!QFile::exists(folder("songs/") + "a.mp3"));
        QVERIFY(!QFile::exists(folder("songs/") + "w.mp3"));
        QCOMPARE(child<QLabel>("label_add_wave_duyin")->text(), QString());
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("山"));
    }

    void charactersAreStoredAndFilled()
    {
        child<QLineEdit>("lineEdit_word")->setText("山");
        child<QLineEdit>("lineEdit_add_zuci_0")->setText("山(shān)水");
        child<QPushButton>("pushButton_add_zuci")->click();
        child<QPushButton>("pushButton_add_zuci")->click();
        // The form starts with one word row and each click adds one: 1 + 2 = 3.
        QCOMPARE(m_dialog->zuCiRowCount(), 3);
        child<QLineEdit>("lineEdit_bianyong_zi_0")->setText("出");
        child<QLineEdit>("lineEdit_bianyong_one_0")->setText("出口");
        child<QLineEdit>("lineEdit_bianyong_three_0")->setText("出(chū)发");
        child<QPushButton>("pushButton_next")->click();
        QCOMPARE(m_dialog->records().size(), 1);
        const struShengZiInfo r = m_dialog->records().first();
        // Rows left empty are stored too, as empty strings, so the list keeps the length of the
        // form.
        QCOMPARE(r.zuciList, (QStringList{"山(shān)水", "", ""}));
        // The stored form is the character, "---", then the three words joined by commas. The
        // empty second word keeps its place, which gives ",,", and 出(chū)发 has its reading turned
        // into em and i tags.
        QCOMPARE(r.bianyongList, QStringList{"出---出口,,<em class='by-py'>出<i>chū</i></em>发"});
        // Storing puts the form back to a single row for the next character.
        QCOMPARE(m_dialog->zuCiRowCount(), 1);
        // Filled back from the list: the look-alike row in its edit form.
        m_dialog->setChangeLabelPageInfo("山");
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("山"));
        QCOMPARE(child<QLineEdit>("lineEdit_bianyong_three_0")->text(), QStringLiteral("出(chū)发"));
        // Stored again under the same character: replaced, never twice.
        child<QLineEdit>("lineEdit_bianyong_two_0")->setText("日出");
        child<QPushButton>("pushButton_next")->click();
        QCOMPARE(m_dialog->records().size(), 1);
        // Cutting at "---" leaves the three words, and splitting those at commas puts the second
        // field at index 1.
        QCOMPARE(m_dialog->records().first().bianyongList.first().section("---", 1).split(',').at(1), QStringLiteral("日出"));
    }

    void fillingFromTheList()
    {
        child<QLineEdit>("lineEdit_word")->setText("水");
        child<QLineEdit>("lineEdit_add_zuci_0")->setText("水果");
        child<QPushButton>("pushButton_add_zuci")->click();
        child<QPushButton>("pushButton_next")->click();
        m_dialog->setChangeLabelPageInfo("水");
        QCOMPARE(child<QLineEdit>("lineEdit_word")->text(), QStringLiteral("水"));
        QCOMPARE(child<QLineEdit>("lineEdit_add_zuci_0")->text(), QStringLiteral("水果"));
        // The empty second row was not filled back.
        QCOMPARE(m_dialog->zuCiRowCount(), 1);
        // Filling twice without clearing adds the later rows twice.
        child<QLineEdit>("lineEdit_word")->setText("火");
        child<QLineEdit>("lineEdit_add_zuci_0")->setText("火车");
        child<QPushButton>("pushButton_add_zuci")->click();
        // The names of added rows are not assumed beyond their prefix, so the new row is found by
        // leaving out row 0.
        for (QLineEdit *e : m_dialog->findChildren<QLineEdit *>()) {
            if (e->objectName().startsWith("lineEdit_add_zuci_") && e->objectName() != "lineEdit_add_zuci_0")
                e->setText("火山");
        }
        child<QPushButton>("pushButton_next")->click();
        m_dialog->setChangeLabelPageInfo("火");
        m_dialog->setChangeLabelPageInfo("火");
        // 火 has two stored words. The first fill uses row 0 and adds one row, the second adds
        // another: 1 + 1 + 1 = 3.
        QCOMPARE(m_dialog->zuCiRowCount(), 3);
    }

    void theSentenceCheck_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("error");
        QTest::newRow("no word") << "" << "句子" << "请先输入组词";
        QTest::newRow("sentence without the word") << "大(dà)家" << "我们好" << "请用\"大家\"造句";
        // The reading is left out before the search: 大(dà)家 is looked for as 大家, which 大家好
        // contains.
        QTest::newRow("sentence with the word") << "大(dà)家" << "大家好" << "";
        // This row and the next hold odd brackets, one at the very start and one never closed.
        // Neither may raise an error.
        QTest::newRow("word beginning with a bracket") << "(a)大家" << "大家好" << "";
        QTest::newRow("unclosed reading") << "大(dà" << "大" << "";
    }
    void theSentenceCheck()
    {
        QFETCH(QString, word);
        QFETCH(QString, sentence);
        QFETCH(QString, error);
        // isVisible() is false for a child of a window that is not shown, so without this the
        // error line would read as empty in each row.
        m_dialog->show();
        child<QLineEdit>("lineEdit_add_zuci_0")->setText(word);
        // setText does not emit editingFinished, so the handlers are called directly, the word's
        // before the sentence's, which is checked against it.
        m_dialog->zuCiEditingFinished();
        child<QLineEdit>("lineEdit_zaoju")->setText(sentence);
        m_dialog->zaoJuEditingFinished();
        auto *line = child<QLabel>("label_zaoju_error");
        QCOMPARE(line->isVisible() ? line->text() : QString(), error);
    }

    void pinyinButtonTwiceGivesTheTextBack()
    {
        auto *word = child<QLineEdit>("lineEdit_add_zuci_0");
        word->setText("山x水");
        press(word);
        // Selected after the press, since a mouse click in a line edit drops the selection.
        word->setSelection(0, 3);
        child<QPushButton>("pushButton_zuci_pinyin")->click();
        // The dictionary has no entry for x, so it stays bare between the two characters that get
        // readings.
        QCOMPARE(word->text(), QStringLiteral("山(shān)x水(shuǐ)"));
        // The text has grown from 3 to 15 characters, so the selection is measured again to take
        // in both readings.
        word->setSelection(0, word->text().size());
        child<QPushButton>("pushButton_zuci_pinyin")->click();
        QCOMPARE(word->text(), QStringLiteral("山x水"));
    }
};

QTEST_MAIN(TstCShiZiShengZiDialog)
#include "tst_cshizishengzidialog.moc"
