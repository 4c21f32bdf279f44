// The new-word test, character writing and dictation editors driven through the real editor
// window: a page of each key is opened from its label, edited, left for another page (the
// window saves it), and opened again; the introduction picture of character writing moves
// the page to its template folder, where the window saves it from then on.

#include "../wordwindowfixture.h"

#include "../wordpagefixture.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {

using Edit = std::function<void(CPageEditorBase *)>;
using Check = std::function<bool(CPageEditorBase *)>;

} // namespace

// QFETCH and addColumn need both function types known to the meta-type system. The macro must
// stand at global scope, hence after the unnamed namespace. The two aliases can be registered side
// by side because their return types differ; with equal signatures they would be one type declared
// twice.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Check)

class TstWordListsWindow : public WordWindowFixture::WindowTest
{
    Q_OBJECT

private slots:
    // "edit" changes the open editor, "saved" is the whole file expected after leaving the page,
    // and "reopened" inspects the editor once the page is back.
    void editedPagesAreSavedAndReopened_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editorClass");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<Check>("reopened");
        QTest::newRow("new-word test") << "ceyan" << "CShengCiCeYanDialog" << Edit([](CPageEditorBase *e) {
            e->findChild<QPushButton *>("pushButton_add_ciyuceyan")->click();
            WordPageFixture::children<QLineEdit>(e, "lineEdit_ciyu_").last()->setText(QString::fromUtf8("\"花\"\\"));
        }) << QString::fromUtf8("txData={tx_bg:\"\",contents:[\"春天\",\"\\\"花\\\"\\\\\"],bg:\"\"};")
                                      << Check([](CPageEditorBase *e) {
                                             return WordPageFixture::children<QLineEdit>(e, "lineEdit_ciyu_").size() == 2;
                                         });
        QTest::newRow("character writing") << "shuxie" << "CShengZiShuXieDialog" << Edit([](CPageEditorBase *e) {
            WordPageFixture::child<QTextEdit>(e, "textEdit_shuxie_")->setPlainText(QString::fromUtf8("先横"));
        }) << QString::fromUtf8(R"(wData={words:[{font:"春",modal:{title:"指导内容",txt:["先横"],img:""},vol:""},]})")
                                           << Check([](CPageEditorBase *e) {
                                                  return WordPageFixture::child<QTextEdit>(e, "textEdit_shuxie_")->toPlainText()
                                                         == QString::fromUtf8("先横");
                                              });
        // The file is compared whole, so times, video, bg and songs are checked along with the
        // changed word.
        QTest::newRow("dictation") << "tingxie" << "CCiYuTingXieDialog" << Edit([](CPageEditorBase *e) {
            WordPageFixture::child<QLineEdit>(e, "lineEdit_ciyu_")->setText(QString::fromUtf8("夏天"));
        }) << QString::fromUtf8(R"(txData={times:2,video:"",bg:"",songs:[""],contents:["夏天"]};)")
                                   << Check([](CPageEditorBase *e) {
                                          return WordPageFixture::child<QLineEdit>(e, "lineEdit_ciyu_")->text()
                                                 == QString::fromUtf8("夏天");
                                      });
    }
    void editedPagesAreSavedAndReopened()
    {
        QFETCH(QString, key);
        QFETCH(QString, editorClass);
        QFETCH(Edit, edit);
        QFETCH(QString, saved);
        QFETCH(Check, reopened);
        QVERIFY(f.open());
        CPageEditorBase *editor = f.openPage(key);
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), editorClass);
        QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), editorClass);
        edit(editor);
        // Nothing here calls save(): opening another page is what makes the window write the one
        // being left.
        QVERIFY(f.openPage("zici4"));
        QCOMPARE(f.text(key), saved);
        // The same pointer comes back, so the window reuses its editor object. The check that
        // follows therefore looks at the instance that was edited.
        QCOMPARE(f.reopenPage(key), editor);
        QVERIFY(reopened(editor));
        f.close();
    }

    void introductionPictureMovesTheWritingPage()
    {
        QVERIFY(f.open());
        // The choice is set before the label is pressed, since the press is what asks for the
        // file.
        f.choosePicture("intro.png");
        CPageEditorBase *editor = f.openPage("shuxie");
        QVERIFY(editor);
        WordPageFixture::press(editor->findChild<QLabel *>("label_upload_tupian"));
        QVERIFY(QFile::exists(f.project + "/vemoyw/html/1001/2001/write3002/write/images/intro.png"));
        QVERIFY(QFile::exists(f.project + "/vemoyw/html/1001/2001/write3002/write/bihua2/index.html"));
        // Leaving the page triggers the save, which must now go to the folder the picture moved it
        // to.
        QVERIFY(f.openPage("ceyan"));
        // The page was saved into its new folder; the folder left keeps its old file.
        QVERIFY2(f.text("shuxie", "/write/bihua2/").startsWith("wData={img:\"intro.png\",vol:\"\",words:[{font:\""),
                 qPrintable(f.text("shuxie", "/write/bihua2/")));
        // Without a folder argument the text comes from the page's first folder, which must still
        // hold the fixture's bytes.
        QCOMPARE(f.text("shuxie").toUtf8(), QByteArray(f.page("shuxie").data));
        editor = f.openPage("shuxie");
        QVERIFY(editor);
        // The window must remember the move: reopening by the same key loads the data file in
        // "/write/bihua2/", not the old one, which still exists and would show no introduction.
        QVERIFY(editor->loadedDataFile().endsWith("/write/bihua2/js/json.js"));
        QVERIFY(editor->findChild<QLabel *>("label_left_tupian")->styleSheet().startsWith("#label_left_tupian{border:1px solid #38adff;"));
        QVERIFY(editor->findChild<QLabel *>("label_delete_jieshao_tupian")->isVisible());
        f.close();
    }
};

// The test class is defined in this source file, so its moc output has to be included here for the
// slots to be found and the program to link.
QTEST_MAIN(TstWordListsWindow)
#include "tst_wordlists_window.moc"
