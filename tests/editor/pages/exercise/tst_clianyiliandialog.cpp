// The matching page: its example written byte for byte, the column and order choices, rows
// kept with their third field, deleting a row, the pop-up picture and hostile texts.

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include "clianyiliandialog.h"
#include "exercisefixture.h"
#include "pageeditorcontract.h"
#include "scriptdatareader.h"
#include "picturelabel.h"

using namespace exercisefixture;

namespace {

// Drives the matching-page editor through its child widgets, found by object name, and compares
// what it saves with the exact text of the page file. Before each test, init() writes a bare page
// and loads it into a new editor; the helpers then act as the user does, pressing labels and
// filling line edits. saved() writes the page and reads it back, so a check covers the file and
// not just the editor's state. Several tests load that file into a second editor to prove that
// reading and writing agree. The tests share the temporary folder but each works in a subfolder
// named after its function.
const QByteArray kExample = "lineData = {sort:\"0\",lineTxt:{two:{left:[\"a\",\"b\"],right:[\"c\",\"d\"],},thr:[]},bc:\"\","
                            "result:[\"1、a－c\",\"2、b－d\"]}";

} // namespace

class TestCLianYiLianDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Boxes m_boxes;
    QString m_file;
    QString m_pictures;
    // Owned by the test object without a parent: init() creates it and cleanup() deletes it, so no
    // rows or choices pass from one test to the next.
    CLianYiLianDialog *m_editor = nullptr;

    // Finds the rows by object name among the direct children of the content widget, so deeper
    // widgets with a similar name are not counted.
    QList<QWidget *> rowWidgets() const
    {
        QList<QWidget *> out;
        for (QWidget *w : child<QWidget>(m_editor, "widget_neirong")->findChildren<QWidget *>(
                 QRegularExpression("^widget_"), Qt::FindDirectChildrenOnly)) {
            // isHidden() is true only for a widget hidden explicitly. isVisible() would be false
            // for every row here, because most tests never show the editor.
            if (!w->isHidden())
                out << w;
        }
        return out;
    }
    // Fields count from 1: left, right, then the third column. The row must exist, since at() does
    // not accept an index out of range.
    void type(int row, int field, const QString &text)
    {
        QLineEdit *edit = rowWidgets().at(row)->findChildren<QLineEdit *>(
                              QRegularExpression(QStringLiteral("^lineEdit_%1_").arg(field))).value(0);
        // value(0) gives a null pointer when the row has no such field, which this turns into a
        // test failure. QVERIFY leaves only this helper; the calling test runs on.
        QVERIFY(edit);
        edit->setText(text);
    }
    void choose(const char *label) { press(m_editor->findChild<QLabel *>(QLatin1String(label))); }
    QString saved()
    {
        // The marker text can equal no page file, so a failed save shows up in the caller's
        // comparison.
        if (!m_editor->save("lianyilian", m_file))
            return QStringLiteral("<save failed>");
        return QString::fromUtf8(readBytes(m_file));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_boxes.install();
    }
    void init()
    {
        const QString page = openPage(m_dir.path() + "/" + QTest::currentTestFunction(), "line44", "/line/");
        m_file = page + "js/json.js";
        m_pictures = page + "images/";
        // The file has to exist before load(), which reads it as a page with nothing filled in
        // yet.
        QVERIFY(writeBytes(m_file, "lineData = {}"));
        m_editor = new CLianYiLianDialog();
        m_editor->load("lianyilian", m_file);
    }
    void cleanup()
    {
        delete m_editor;
        // Carries out pending deleteLater() calls now, so that widgets of this test do not live on
        // into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void keepsTheEditorContract()
    {
        const QStringList problems = PageEditorContract::problems(m_editor);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(int(m_editor->textTools()), 0);
    }

    void exampleFileStaysByteForByte()
    {
        QVERIFY(writeBytes(m_file, kExample));
        m_editor->load("lianyilian", m_file);
        QCOMPARE(rowWidgets().size(), 2);
        // The order index and the stored value run opposite ways: sort:"0" in the file is index 1
        // in the list.
        QCOMPARE(m_editor->orderIndex(), 1);
        QCOMPARE(saved().toUtf8(), kExample);
    }

    void exampleTypedByTheTeacher()
    {
        choose("label_comboBox_pailie_1");
        QCOMPARE(child<QComboBox>(m_editor, "comboBox_pailie")->currentText(), QStringLiteral("正序"));
        choose("label_add_lianyilian");
        choose("label_add_lianyilian");
        type(0, 1, "a");
        type(0, 2, "c");
        type(1, 1, " b ");   // trimmed when saved
        type(1, 2, "d");
        // Each result entry is built from the row's number and its fields: row 0 with a and c
        // gives "1、a－c".
        QCOMPARE(saved().toUtf8(), kExample);
    }

    // The title row: a title typed is written with the page, whatever form the file had, and
    // shown when the page is read again; a page without a title keeps its form.
    void titleIsKept_data()
    {
        // The rows of this table run in the same page folder, so the test writes its own starting
        // file each time.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");   // in the title row after loading
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        // The unknown content key is kept and written behind the editor's own keys, while the
        // missing ones are filled in with their defaults.
        QTest::newRow("generic file of a demo course")
            << QByteArray("lineData = {title:\"页面10\",content:[]}") << "页面10" << "连线"
            << QByteArray("lineData = {title:\"连线\",sort:\"1\",lineTxt:{two:{left:[],right:[],},thr:[]},bc:\"\",result:[],content:[]}");
        // The first 12 characters of the example are "lineData = {", so mid(12) is everything
        // behind the brace and the title can be put in as the first key.
        QTest::newRow("the editor's own form") << kExample << "" << "连一连"
                                               << QByteArray("lineData = {title:\"连一连\"," + kExample.mid(12));
        QTest::newRow("a quote in the title")
            << kExample << "" << "\"甲\"" << QByteArray("lineData = {title:\"\\\"甲\\\"\"," + kExample.mid(12));
        QTest::newRow("title removed") << QByteArray("lineData = {title:\"旧标题\"," + kExample.mid(12)) << "旧标题" << ""
                                       << kExample;
    }
    void titleIsKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QVERIFY(writeBytes(m_file, file));
        m_editor->load("lianyilian", m_file);
        auto *title = child<QLineEdit>(m_editor, "lineEdit");
        QCOMPARE(title->text(), shown);
        QVERIFY(!m_editor->pageDataUnshown());
        title->setText(typed);
        QCOMPARE(saved().toUtf8(), written);
        m_editor->load("lianyilian", m_file);
        // The pointer was taken before the second load, so load() has to refill the same line edit
        // and not replace it.
        QCOMPARE(title->text(), typed);
    }

    void newPageSavesRandomTwoColumns()
    {
        const QString file = saved();
        // builtPage() gives the text the editor would write, by file path. It differs from the
        // file here because saving an untouched page succeeds without writing.
        QCOMPARE(QString::fromUtf8(m_editor->builtPage().value(m_file)),
                 QStringLiteral("lineData = {sort:\"1\",lineTxt:{two:{left:[],right:[],},thr:[]},bc:\"\",result:[]}"));
        // Only looked at: the template's file stays.
        QVERIFY2(file == "lineData = {}", qPrintable(file));
    }

    void fourColumnsAreNotOffered()
    {
        QCOMPARE(m_editor->columnNames(), (QStringList{"两列", "三列"}));
        QCOMPARE(m_editor->findChild<QListWidget *>("listWidget_0")->count(), 2);
        // The choice labels count from 0, so _2 would be the third entry, the one after three
        // columns.
        QVERIFY(!m_editor->findChild<QLabel *>("label_comboBox_2"));
    }

    void typingIntoAChoiceRestoresIt()
    {
        choose("label_comboBox_1");
        auto *columns = child<QComboBox>(m_editor, "comboBox");
        columns->setEditText("四列");
        QCOMPARE(columns->currentText(), QStringLiteral("三列"));
        QCOMPARE(m_editor->columnIndex(), 1);
    }

    // Rows typed in three-column mode keep their third field after the choice went back.
    void thirdFieldsStayWithTheirRows()
    {
        choose("label_comboBox_1");
        choose("label_add_lianyilian");
        type(0, 1, "a");
        type(0, 2, "b");
        type(0, 3, "c");
        choose("label_comboBox_0");
        choose("label_add_lianyilian");
        type(1, 1, "d");
        type(1, 2, "e");
        // A row gets its fields from the column choice at the time it is added: row 0 has three,
        // this one two.
        QCOMPARE(rowWidgets().at(1)->findChildren<QLineEdit *>().size(), 2);
        const QString text = saved();
        // The third list holds one entry per row, empty for a row without one, so its positions
        // still match those of left and right.
        QVERIFY2(text.contains("thr:[\"c\",\"\"]"), qPrintable(text));
        QVERIFY(text.contains("result:[\"1、a－b－c\",\"2、d－e\"]"));
        CLianYiLianDialog again;
        again.load("lianyilian", m_file);
        // The page was saved with two columns chosen but opens with three, as it holds third
        // fields. Row 1 then has a third field too, though an empty one.
        QCOMPARE(again.columnIndex(), 1);
        const QList<MatchingPageFile::Row> rows = again.rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).third, QStringLiteral("c"));
        QVERIFY(rows.at(1).hasThird);
    }

    void deletingARowTakesThatRowOnly()
    {
        for (int i = 0; i < 3; ++i)
            choose("label_add_lianyilian");
        for (int i = 0; i < 3; ++i)
            type(i, 1, QString::number(i));
        // The middle row is deleted, so the values 0 and 2 left behind show both that the right
        // row went and that the order held.
        press(rowWidgets().at(1)->findChildren<QLabel *>(QRegularExpression("^label_lyl_delete_")).value(0));
        QCOMPARE(rowWidgets().size(), 2);
        const QList<MatchingPageFile::Row> rows = m_editor->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).left, QStringLiteral("0"));
        QCOMPARE(rows.at(1).left, QStringLiteral("2"));
    }

    void popupTextAndPicture()
    {
        QSignalSpy asked(m_editor, &CPageEditorBase::uploadResourceFileSignal);
        choose("label_upload_tupian");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), (QList<QVariant>{"lianyilian", 1, 0}));
        // Pressing the label sets this global tag and only asks for a file; the picture arrives
        // later through importFileSucceed().
        QCOMPARE(g_currentUploadTag, QStringLiteral("addPicBuChong"));
        QVERIFY(writePicture(m_pictures + "p.png"));
        m_editor->importFileSucceed(m_pictures + "p.png", "p.png");
        // The first line of the box is the title and the following ones are the text: "\nb" gives
        // title:"" and txt:["b"].
        child<QTextEdit>(m_editor, "textEdit")->setPlainText("\nb");
        QCOMPARE(saved(), QStringLiteral("lineData = {sort:\"1\",lineTxt:{two:{left:[],right:[],},thr:[]},"
                                         "bc:{title:\"\",txt:[\"b\"],img:\"p.png\"},result:[]}"));
        CLianYiLianDialog again;
        again.load("lianyilian", m_file);
        // These rows only fill the screenshot. They are never saved, and the load further down
        // drops them.
        again.addLianYiLianWidget("春天", "桃花开", QString());
        again.addLianYiLianWidget("夏天", "荷花开", QString());
        again.addLianYiLianWidget("秋天", "菊花开", QString());
        again.resize(900, 560);
        again.show();
        shoot(&again, "matching-page");
        QCOMPARE(again.pictureName(), QStringLiteral("p.png"));
        QVERIFY(PictureLabel::styleSheet(child<QLabel>(&again, "label_upload_tupian")).contains(m_pictures + "p.png"));
        QVERIFY(!child<QLabel>(&again, "label_delete_upload_tupian")->isHidden());

        // Removing the picture: its file stays while the page still names it, and goes once
        // the page was saved without it and is left.
        press(child<QLabel>(&again, "label_delete_upload_tupian"));
        QVERIFY(QFileInfo::exists(m_pictures + "p.png"));
        again.load("lianyilian", m_file);   // left unsaved: the file names the picture
        QVERIFY(QFileInfo::exists(m_pictures + "p.png"));
        QCOMPARE(again.pictureName(), QStringLiteral("p.png"));
        press(child<QLabel>(&again, "label_delete_upload_tupian"));
        child<QTextEdit>(&again, "textEdit")->clear();
        QVERIFY(again.save("lianyilian", m_file));
        // The pop-up falls back to an empty string only because both its text and its picture are
        // gone.
        QVERIFY(readBytes(m_file).contains("bc:\"\""));
        QVERIFY(QFileInfo::exists(m_pictures + "p.png"));
        const QString other = m_dir.path() + "/other/js/json.js";
        QVERIFY(writeBytes(other, "lineData = {}"));
        again.load("lianyilian", other);   // the page is left
        QVERIFY(!QFileInfo::exists(m_pictures + "p.png"));
    }

    // A picture name that climbs out of the page's picture folder is dropped on loading, so the
    // editor neither shows that file nor deletes it on saving.
    void pictureOutsideThePageStays()
    {
        const QString outside = m_dir.path() + "/" + QTest::currentTestFunction() + "/vemoyw/html/11/x.png";
        QVERIFY(writeBytes(outside, "png"));
        QVERIFY(writeBytes(m_file, "lineData = {bc:{txt:[],img:\"../../../x.png\"}}"));
        m_editor->load("lianyilian", m_file);
        QVERIFY(m_editor->pictureName().isEmpty());
        QVERIFY(child<QLabel>(m_editor, "label_delete_upload_tupian")->isHidden());
        m_editor->save("lianyilian", m_file);
        QVERIFY(QFileInfo::exists(outside));
    }

    void hostileTextsRoundTrip()
    {
        // Holds a double quote, a backslash, a line break, a closing script tag and an apostrophe,
        // each of which could end or break a script string.
        const QString h = QStringLiteral("q\"b\\s\nn</script>'");
        choose("label_comboBox_1");
        choose("label_add_lianyilian");
        type(0, 1, h);
        type(0, 2, h + "2");
        type(0, 3, h + "3");
        child<QTextEdit>(m_editor, "textEdit")->setPlainText(h);   // two lines
        const QString text = saved();
        // An HTML parser ends a script element at this sequence even inside a string, so it must
        // not stand in the file as typed.
        QVERIFY(!text.contains("</script"));
        ScriptDataReader reader;
        QVERIFY2(reader.loadText(text), qPrintable(reader.error()));
        CLianYiLianDialog again;
        again.load("lianyilian", m_file);
        const QList<MatchingPageFile::Row> rows = again.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().left, h);
        QCOMPARE(rows.first().right, h + "2");
        QCOMPARE(rows.first().third, h + "3");
        // The two lines come back as title and text, with one line break added at the end.
        QCOMPARE(child<QTextEdit>(&again, "textEdit")->toPlainText(), h + "\n");
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCLianYiLianDialog)
#include "tst_clianyiliandialog.moc"
