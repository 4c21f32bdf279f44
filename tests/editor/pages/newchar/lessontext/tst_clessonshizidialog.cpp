// The lesson text with marked characters: the tools follow the selection, the marker goes right
// after the selected character, a cursor after a marked character (or after its bracketed
// reading) is told while the insertion itself is not, anchors numbered over the fields, both
// paragraph keys, a paragraph holding ",", a file not there yet, and a save that fails.

#include "../newcharfixture.h"

#include "cdatainterface.h"
#include "clessonshizidialog.h"
#include "lessontextfile.h"
#include "pagetemplates.h"
#include "pagetextedit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include "fieldcutandpaste.h"

using namespace NewCharFixture;

class TstCLessonShiZiDialog : public QObject
{
    Q_OBJECT

private:
    Page m_page;
    Boxes m_boxes;
    CLessonShiZiDialog *m_dialog = nullptr;
    QString file() const { return m_page.folder() + "js/kewenshizi.js"; }
    QTextEdit *field(const char *kind) const { return m_dialog->field(QLatin1String(kind)); }
    static void select(QTextEdit *edit, int from, int to)
    {
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
    static void moveTo(QTextEdit *edit, int position)
    {
        QTextCursor c = edit->textCursor();
        c.setPosition(position);
        edit->setTextCursor(c);
    }
    // Selects the characters and presses the marker tool.
    void mark(QTextEdit *edit, int from, int to)
    {
        select(edit, from, to);
        press(m_dialog->findChild<QLabel *>("label_zici"));
    }

private slots:
    void initTestCase()
    {
        CDataInterface::setReplySource([](int code, const struSqlParam &p) {
            if (code != 6000 || !p.strParam1.contains("山"))
                return QString();
            return QStringLiteral("{\"Code\":0,\"Info\":[{\"id\":2,\"shengzi\":\"山\",\"duyin\":\"shān\"}]}");
        });
    }
    void cleanupTestCase() { CDataInterface::setReplySource({}); }
    void init()
    {
        m_boxes.messages.clear();
        m_boxes.install();
        m_page.open(QStringLiteral("shiZi3201"), QStringLiteral("/keWen/shiZi/szTab1/"));
        PageTemplates::setMuBanType("kewenshizi", 1);
        // The card's page is there, with its data folder.
        QDir().mkpath(m_page.folder() + "js");
        m_dialog = new CLessonShiZiDialog();
        m_dialog->openFile(file());
    }
    void cleanup()
    {
        delete m_dialog;
        Boxes::uninstall();
    }

    void aFileNotThereYetOpensEmpty()
    {
        QVERIFY(m_boxes.messages.isEmpty());
        QCOMPARE(field("zhengwen")->toPlainText(), QString());
        QVERIFY(!m_dialog->toolsEnabled());
    }

    void markingAndTellingMarkedCharacters()
    {
        QTextEdit *body = field("zhengwen");
        body->setPlainText("我爱山水");
        QSignalSpy shade(m_dialog, &CLessonShiZiDialog::mpShadeWindowShow);
        select(body, 2, 3);
        QVERIFY(m_dialog->toolsEnabled());
        QCOMPARE(m_dialog->currentKind(), QStringLiteral("zhengwen"));
        QVERIFY(m_dialog->findChild<QLabel *>("label_zici")->styleSheet().contains("zici_n.png"));
        press(m_dialog->findChild<QLabel *>("label_zici"));
        QCOMPARE(body->toPlainText(), QString("我爱山") + QChar(QChar::ObjectReplacementCharacter) + "水");
        // The insertion tells nothing; a cursor put after the mark later tells it once.
        QCOMPARE(shade.count(), 0);
        moveTo(body, 0);
        moveTo(body, 4);
        QCOMPARE(shade.count(), 1);
        moveTo(body, 5);
        QCOMPARE(shade.count(), 1);
        // After a reading in brackets.
        body->setPlainText("山(shān)");
        moveTo(body, 0);
        select(body, 1, 7);
        press(m_dialog->findChild<QLabel *>("label_zici"));
        moveTo(body, 0);
        shade.clear();
        moveTo(body, 8);
        QCOMPARE(shade.count(), 1);
        // A mark after a ")" with no "(" before it tells nothing and ends.
        body->setPlainText(")x");
        mark(body, 0, 1);
        moveTo(body, 0);
        shade.clear();
        moveTo(body, 2);
        QCOMPARE(shade.count(), 0);
        // No selection: the tools are off.
        select(body, 1, 1);
        QVERIFY(!m_dialog->toolsEnabled());
    }

    // A paste whose cursor ends right after a marked character tells nothing (the program moved
    // it); her own move there afterwards tells it.
    void aPasteEndingInAMarkTellsNothing()
    {
        QTextEdit *body = field("zhengwen");
        body->setFocus();
        body->setPlainText("我爱山水");
        mark(body, 2, 3);
        QSignalSpy shade(m_dialog, &CLessonShiZiDialog::mpShadeWindowShow);
        select(body, 0, 4);
        body->copy();
        moveTo(body, body->document()->characterCount() - 1);
        body->paste();
        QTRY_VERIFY(!qobject_cast<PageTextEdit *>(body)->isPasting());
        const QString marked = QString("我爱山") + QChar(QChar::ObjectReplacementCharacter);
        QCOMPARE(body->toPlainText(), marked + "水" + marked);
        QCOMPARE(body->textCursor().position(), body->document()->characterCount() - 1);
        QCOMPARE(shade.count(), 0);
        moveTo(body, 0);
        moveTo(body, body->document()->characterCount() - 1);
        QCOMPARE(shade.count(), 1);
    }

    void savedAnchorsAreNumberedAcrossTheFields()
    {
        field("dabiaoti")->setPlainText("天地");
        mark(field("dabiaoti"), 0, 1);
        mark(field("dabiaoti"), 2, 3);
        field("zuozhe")->setPlainText("作者, 某");
        field("zhengwen")->setPlainText("人(rén)在,山中\n第二段");
        mark(field("zhengwen"), 0, 6);
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        const QString anchor = "<a href='javascript:;' class='font_py' data_index='%1'>%2</a>";
        const QString written = QString::fromUtf8(readFile(file()));
        QVERIFY2(written.startsWith("szData = {title:\"" + anchor.arg(0).arg("天") + anchor.arg(1).arg("地") + "\""),
                 qPrintable(written));
        QVERIFY(written.contains("author:\"作者, 某\""));
        QVERIFY(written.contains("szTxt: [\"" + anchor.arg(2).arg("人<i>rén</i>") + "在,山中\",\"第二段\"],data_arr:[]}"));
        // Read back: the paragraph holding "," stays one; the marks come back after their characters.
        m_dialog->openFile(file());
        QCOMPARE(field("zhengwen")->toPlainText(),
                 QString("人") + QChar(QChar::ObjectReplacementCharacter) + "(rén)在,山中\n第二段");
        QCOMPARE(field("dabiaoti")->toPlainText(), QString("天") + QChar(QChar::ObjectReplacementCharacter) + "地"
                                                       + QChar(QChar::ObjectReplacementCharacter));
        // Saved again, the same file.
        const QByteArray first = readFile(file());
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        QCOMPARE(readFile(file()), first);
    }

    // Moving text: each field's marked characters, cut whole and pasted back, give the same page
    // file.
    void cutAndPasteKeepsThePage()
    {
        field("dabiaoti")->setPlainText("天地");
        mark(field("dabiaoti"), 0, 1);
        field("zhengwen")->setPlainText("人(rén)在,山中\n第二段");
        mark(field("zhengwen"), 0, 6);
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        const QByteArray written = readFile(file());
        m_dialog->openFile(file());
        QCOMPARE(FieldCutAndPaste::everyRichField(m_dialog), QStringList({"textEdit_dabiaoti:1", "textEdit_zhengwen:1"}));
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        QCOMPARE(QString::fromUtf8(readFile(file())), QString::fromUtf8(written));
    }

    // The words of the page's markup typed as text come back as typed.
    void markupWordsInTheTextSurviveARound()
    {
        const QString typed = QStringLiteral("first class, main-color <span class='x'>");
        field("dabiaoti")->setPlainText(typed);
        field("zhengwen")->setPlainText(typed);
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        m_dialog->openFile(file());
        QCOMPARE(field("dabiaoti")->toPlainText(), typed);
        QCOMPARE(field("zhengwen")->toPlainText(), typed);
    }

    void theParagraphKeyFollowsTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("PC") << 1 << "szTxt: [";
        QTest::newRow("mobile") << 2 << "content:[";
    }
    void theParagraphKeyFollowsTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        PageTemplates::setMuBanType("kewenshizi", kind);
        field("zhengwen")->setPlainText("一段");
        QVERIFY(m_dialog->setKeWenShiZiValue(file()));
        QVERIFY(QString::fromUtf8(readFile(file())).contains(key + "\"一段\"]"));
        field("zhengwen")->clear();
        m_dialog->openFile(file());
        QCOMPARE(field("zhengwen")->toPlainText(), QStringLiteral("一段"));
        // A kind of neither loads nothing.
        PageTemplates::setMuBanType("kewenshizi", 3);
        field("zhengwen")->clear();
        m_dialog->openFile(file());
        QCOMPARE(field("zhengwen")->toPlainText(), QString());
    }

    void thePinyinTool()
    {
        QTextEdit *title = field("dabiaoti");
        title->setPlainText("山a");
        select(title, 0, 2);
        press(m_dialog->findChild<QLabel *>("label_pinyin"));
        QCOMPARE(title->toPlainText(), QStringLiteral("山(shān)a"));
        select(title, 0, 8);
        press(m_dialog->findChild<QLabel *>("label_pinyin"));
        QCOMPARE(title->toPlainText(), QStringLiteral("山a"));
    }

    void aSaveThatFailsIsTold()
    {
        // Its folder is taken by a file.
        QDir(m_page.folder() + "js").removeRecursively();
        QDir().mkpath(m_page.folder());
        QVERIFY(writeFile(m_page.folder() + "js", "not a folder"));
        field("zhengwen")->setPlainText("一段");
        QVERIFY(!m_dialog->setKeWenShiZiValue(file()));
        QCOMPARE(m_boxes.messages.size(), 1);
    }
};

QTEST_MAIN(TstCLessonShiZiDialog)
#include "tst_clessonshizidialog.moc"
