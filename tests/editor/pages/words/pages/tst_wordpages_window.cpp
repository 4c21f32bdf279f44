// Word pages one to four driven through the real editor window: a page of each key is opened
// from its label, edited, left for another page (the window saves it) and opened again; the
// window's tone tool writes into the word the teacher is in; the introduction picture of word
// page one moves the page to its template folder, where the window saves it from then on.

#include "../wordwindowfixture.h"

#include "../wordpagefixture.h"

#include <QTextEdit>

namespace {

using Edit = std::function<void(CPageEditorBase *)>;

// The first word box of a page: the box a teacher types into.
QTextEdit *firstBox(CPageEditorBase *editor, const QString &prefix)
{
    return WordPageFixture::child<QTextEdit>(editor, prefix);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TstWordPagesWindow : public WordWindowFixture::WindowTest
{
    Q_OBJECT

private slots:
    void editedPagesAreSavedAndReopened_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editorClass");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("page one") << "zici1" << "CShengZiCiYuOneDialog" << "textEdit_" << QString::fromUtf8("秋(qiū)天")
                                  << QString::fromUtf8("findData = {words: [{img:\"\",font:\"<span class='zc-py'>秋<i>qiū</i></span>天\",vol:\"\"},],");
        QTest::newRow("page two") << "zici2" << "CShengZiCiYuTwoDialog" << "textEdit_name_0_" << QString::fromUtf8("秋")
                                  << QString::fromUtf8("findData = {words: [{main:\"秋\",wArr:[\"春天\",],vol:\"\",},],");
        QTest::newRow("page three") << "zici3" << "CShengZiCiYuThreeDialog" << "textEdit_dange_ciyu_"
                                    << QString::fromUtf8("秋[.]天") << QString::fromUtf8("findData = {column:1,words:[[{font:\"<span class='spot'>秋</span>天\",vol:\"\"},],],");
        QTest::newRow("page four") << "zici4" << "CShengZiCiYuFourDialog" << "textEdit_dange_sz_" << QString::fromUtf8("秋(qiū)")
                                   << QString::fromUtf8("findData = {words:[],bg:\"\",fonts:[{font:\"<a href='javascript:;' class='zc-py sz_idx '>秋</a>\",py:\"qiū\"},]}");
    }
    void editedPagesAreSavedAndReopened()
    {
        QFETCH(QString, key);
        QFETCH(QString, editorClass);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QVERIFY(f.open());
        CPageEditorBase *editor = f.openPage(key);
        QVERIFY(editor);
        QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), editorClass);
        firstBox(editor, box)->setPlainText(typed);
        QVERIFY(f.openPage("ceyan"));
        QVERIFY2(f.text(key).startsWith(saved), qPrintable(f.text(key)));
        QCOMPARE(f.reopenPage(key), editor);
        QCOMPARE(firstBox(editor, box)->toPlainText(), typed);
        f.close();
    }

    // The tone tool inserts the chosen tone where the teacher is: the word box of the page.
    void toneToolWritesIntoTheWord()
    {
        QVERIFY(f.open());
        CPageEditorBase *editor = f.openPage("zici3");
        QVERIFY(editor);
        QTextEdit *word = firstBox(editor, "textEdit_dange_ciyu_");
        word->moveCursor(QTextCursor::End);
        QMetaObject::invokeMethod(word, "selectionChanged");
        QCOMPARE(editor->toolTextEdit(CPageEditorBase::ToneTool), word);
        QCOMPARE(editor->textToolKey(CPageEditorBase::ToneTool), QStringLiteral("zici3"));
        g_shengDiaoText = QStringLiteral("ā");
        f.window->insertShengDiaoText(QStringLiteral("zici3"));
        QCOMPARE(word->toPlainText(), QString::fromUtf8("春天ā"));
        f.close();
    }

    void introductionPictureMovesPageOne()
    {
        QVERIFY(f.open());
        f.choosePicture("intro.png");
        CPageEditorBase *editor = f.openPage("zici1");
        QVERIFY(editor);
        WordPageFixture::press(editor->findChild<QLabel *>("label_upload_tupian"));
        QVERIFY(QFile::exists(f.project + "/vemoyw/html/1001/2001/fight3004/fight/images/intro.png"));
        QVERIFY(f.openPage("zici2"));
        QVERIFY2(f.text("zici1", "/fight/fight3/").endsWith("bg:\"intro.png\"}"), qPrintable(f.text("zici1", "/fight/fight3/")));
        editor = f.openPage("zici1");
        QVERIFY(editor->loadedDataFile().endsWith("/fight/fight3/js/json.js"));
        QVERIFY(editor->findChild<QLabel *>("label_left_tupian")->styleSheet().startsWith("#label_left_tupian{border:1px solid #38adff;"));
        // Removing it moves the page back to the first folder.
        WordPageFixture::press(editor->findChild<QLabel *>("label_delete_jieshao_tupian"));
        QVERIFY(f.openPage("zici2"));
        QVERIFY(f.text("zici1", "/fight/fight1/").endsWith("bg:\"\"}"));
        QVERIFY(f.openPage("zici1")->loadedDataFile().endsWith("/fight/fight1/js/json.js"));
        f.close();
    }
};

QTEST_MAIN(TstWordPagesWindow)
#include "tst_wordpages_window.moc"
