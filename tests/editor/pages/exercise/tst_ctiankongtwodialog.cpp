// The fill-in text page and its pop-up editor: numbering marks, pop-ups saved and shown,
// answers, loading and saving blocks with pop-ups, pictures removed only where they may be.

#include <QtTest>

#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

#include "ctiankongtwodialog.h"
#include "ctiankongtwotankuangdialog.h"
#include "exercisefixture.h"
#include "fieldcutandpaste.h"
#include "filesizelimit.h"
#include "mediafilecopy.h"
#include "fillinpagefile.h"
#include "pageeditorcontract.h"
#include "pagetextedit.h"
#include "scriptdatareader.h"
#include "picturelabel.h"

using namespace exercisefixture;

namespace {

struTanKuangInfo popup(int number, const QString &name, const QStringList &lines = {}, const QString &img = QString())
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.iconArr = lines;
    p.img = img;
    return p;
}

QString markHtml(int number)
{
    return QStringLiteral("<span class='edit-btn' data-name='%1' data-index='0'>t</span>").arg(number);
}

} // namespace

class TestCTianKongTwoDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Boxes m_boxes;
    QString m_page;
    QString m_file;
    QString m_pictures;
    CTianKongTwoDialog *m_editor = nullptr;

    // Writes a page whose one block holds the marks of the pop-ups.
    void writePage(const QList<struTanKuangInfo> &popups, const QString &text = QStringLiteral("文"))
    {
        struWenZhangInfo block;
        block.content = text;
        for (const struTanKuangInfo &p : popups)
            block.content += markHtml(p.dataIndex);
        block.iconTxt = popups;
        QVERIFY(writeBytes(m_file, FillInPageFile::write({block}).text().toUtf8()));
    }
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(writeBytes(path, "png"));
    }
    CTianKongTwoTanKuangDialog *popupEditor() const { return m_editor->tanKuangDialog(); }
    // A page of two blocks: the first with a pop-up and an answer, the second with two pop-ups.
    static QList<struWenZhangInfo> twoBlocksThreePopups()
    {
        struWenZhangInfo a;
        a.content = QStringLiteral("秋天") + markHtml(1) + QStringLiteral("来了<span class=' r_line'><i class='l_c'>果实</i></span>");
        a.iconTxt = {popup(1, "秋", {"秋天", "", "的景色"}, "a.png")};
        struWenZhangInfo b;
        b.content = QStringLiteral("冬天") + QString(markHtml(2)).replace("data-index='0'", "data-index='1'")
                    + QStringLiteral("和") + QString(markHtml(3)).replace("data-index='0'", "data-index='1'");
        b.iconTxt = {popup(2, "冬", {"雪"}), popup(3, "春", {""}, "c.png")};
        return {a, b};
    }
    // The pop-ups of the page file by their numbers.
    QMap<int, struTanKuangInfo> popupsOf(const QString &file)
    {
        ScriptDataReader reader;
        QMap<int, struTanKuangInfo> popups;
        if (reader.loadFile(file)) {
            for (const struTanKuangInfo &p : FillInPageFile::read(reader.value()).popups)
                popups.insert(p.dataIndex, p);
        }
        return popups;
    }
    // Selects the whole text of a paragraph, as a teacher's drag over it does.
    void selectParagraph(int paragraph)
    {
        QTextEdit *text = m_editor->textEdit();
        const QTextBlock line = text->document()->findBlockByNumber(paragraph);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(line.position());
        cursor.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
        text->setFocus();
        text->setTextCursor(cursor);
    }
    // Pastes the program's clipboard into a new paragraph at the end of the text and waits until
    // it is in.
    void pasteAtTheEnd()
    {
        auto *text = qobject_cast<PageTextEdit *>(m_editor->textEdit());
        text->setFocus();
        QTextCursor end = text->textCursor();
        end.movePosition(QTextCursor::End);
        if (end.block().length() > 1)
            end.insertBlock();
        text->setTextCursor(end);
        text->paste();
        QTRY_VERIFY(!text->isPasting());
    }

    // Opens the pop-up of a number as the text does, then runs what the teacher does in it.
    void inPopup(int number, const std::function<void(CTianKongTwoTanKuangDialog *)> &steps)
    {
        popupEditor()->showTanKuangInfo(number);
        popupEditor()->setResult(-1);   // not answered yet
        steps(popupEditor());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_boxes.install();
    }

    void init()
    {
        m_page = openPage(m_dir.path() + "/" + QTest::currentTestFunction(), "wNull133", "/wNull1/");
        m_file = m_page + "js/json.js";
        m_pictures = CTianKongTwoTanKuangDialog::pictureFolder();
        QVERIFY(m_pictures.endsWith("/11/22/wNull133/wNull/images/"));
        m_boxes.script = {};
        m_boxes.notices.clear();
        g_tanKuangInfoList.clear();
        m_editor = new CTianKongTwoDialog();
    }
    void cleanup()
    {
        delete m_editor;
        CTianKongTwoTanKuangDialog::setFileChooser({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window's tools: pinyin, dot, tone, space placeholder, paste and pop-up marks act on
    // the page's text, with the keys the window records.
    void keepsTheEditorContract()
    {
        QVERIFY(writeBytes(m_file, "spokeData = {spokeTxt:[{content:\"甲<span class='edit-btn' data-name='1' "
                                   "data-index='0'>一</span>乙\",iconTxt:[{name:\"一\",dataIndex:\"1\"}]}]}"));
        m_editor->load("wNull2", m_file);
        int opened = 0;
        m_boxes.script = [&opened](QDialog *) { ++opened; };
        const QStringList problems = PageEditorContract::problems(m_editor);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(opened, 1);   // the pop-up mark opened its pop-up editor
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PlaceholderTool), m_editor->textEdit());
        QCOMPARE(m_editor->textToolKey(CPageEditorBase::ToneTool), QStringLiteral("wNull1"));
        QCOMPARE(m_editor->textToolKey(CPageEditorBase::DotTool), QStringLiteral("yuanDianTianKongTwo"));
        QCOMPARE(m_editor->textToolKey(CPageEditorBase::PasteTool), QStringLiteral("tiankongtwo"));
    }

    // ---- marks ----

    // A new mark passes every mark of the page: a mark inserted and closed without saving keeps
    // its number, and the next mark gets one of its own.
    void nextMarkFollowsTheSavedPopups()
    {
        writePage({popup(1, "一"), popup(2, "二"), popup(5, "五")});
        m_editor->load("wNull1", m_file);
        QCOMPARE(g_tanKuangInfoList.size(), 3);
        m_editor->textEdit()->setFocus();
        QTextCursor end = m_editor->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        m_editor->textEdit()->setTextCursor(end);
        int shown = -1;
        m_boxes.script = [&shown](QDialog *dialog) {
            if (auto *p = qobject_cast<CTianKongTwoTanKuangDialog *>(dialog))
                shown = p->dataIndex();
        };
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        QCOMPARE(shown, 6);
        QVERIFY(m_editor->textEdit()->toHtml().contains(QStringLiteral("<a name=\"6\">")));
        // Closed without saving: mark 6 stands without a pop-up, the next mark is 7.
        shown = -1;
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        QCOMPARE(shown, 7);
    }

    // A page as the build before wrote it on a paste of a pop-up line: an empty mark 2 with no
    // pop-up. A new pop-up takes a number no mark holds, and the old mark is saved as it was.
    void aNewPopupPassesAnEmptyMarkOfTheBuildBefore_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("emptyMark");   // as the page file holds it, and keeps it
        QTest::addColumn<int>("number");

        const QString empty = QStringLiteral("<span class='edit-btn' data-name='2' data-index='0'></span>");
        QTest::newRow("behind a mark with a pop-up")
            << "spokeData = {spokeTxt:[{content:\"甲<span class='edit-btn' data-name='1' data-index='0'>一</span>乙" + empty
                   + "丙\",iconTxt:[{name:\"一\",dataIndex:\"1\",iconArr:[\"行一\"],img:\"\"}]}]}"
            << empty << 3;
        const QString second = QString(empty).replace("data-index='0'", "data-index='1'");
        QTest::newRow("in another paragraph")
            << "spokeData = {spokeTxt:[{content:\"甲<span class='edit-btn' data-name='1' data-index='0'>一</span>\","
               "iconTxt:[{name:\"一\",dataIndex:\"1\",iconArr:[\"行一\"],img:\"\"}]},{content:\"乙" + second
                   + "丙\",iconTxt:[]}]}"
            << second << 3;
        QTest::newRow("the page's only mark")
            << "spokeData = {spokeTxt:[{content:\"乙" + empty + "丙\",iconTxt:[]}]}" << empty << 3;
    }
    void aNewPopupPassesAnEmptyMarkOfTheBuildBefore()
    {
        QFETCH(QString, page);
        QFETCH(QString, emptyMark);
        QFETCH(int, number);
        QVERIFY(writeBytes(m_file, page.toUtf8()));
        m_editor->load("wNull1", m_file);
        m_editor->textEdit()->setFocus();
        int shown = -1;
        m_boxes.script = [&shown](QDialog *dialog) {
            auto *p = qobject_cast<CTianKongTwoTanKuangDialog *>(dialog);
            shown = p->dataIndex();
            child<QLineEdit>(p, "lineEdit_biaoti")->setText(QStringLiteral("新"));
            child<QPushButton>(p, "pushButton_queren")->click();
        };
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        QCOMPARE(shown, number);
        QVERIFY(m_editor->save("wNull1", m_file));

        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(text.contains(emptyMark), qPrintable(text));
        QCOMPARE(text.count("data-name='2'"), 1);
        QVERIFY2(text.contains(QString("data-name='%1' data-index='").arg(number)), qPrintable(text));
        const QMap<int, struTanKuangInfo> popups = popupsOf(m_file);
        QVERIFY(!popups.contains(2));
        QCOMPARE(popups.value(number).name, QStringLiteral("新"));
    }

    void newPageNumbersFromOne()
    {
        QVERIFY(writeBytes(m_file, "spokeData = {}"));
        m_editor->load("wNull2", m_file);
        m_editor->textEdit()->setFocus();
        int shown = -1;
        m_boxes.script = [&shown](QDialog *dialog) {
            auto *p = qobject_cast<CTianKongTwoTanKuangDialog *>(dialog);
            shown = p->dataIndex();
            child<QLineEdit>(p, "lineEdit_biaoti")->setText(QStringLiteral("  标题  "));
            child<QTextEdit>(p, "textEdit_neirong")->setPlainText(QStringLiteral("甲\n\n丙"));
            child<QPushButton>(p, "pushButton_queren")->click();
        };
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        QCOMPARE(shown, 1);
        QCOMPARE(g_tanKuangInfoList.size(), 1);
        QCOMPARE(g_tanKuangInfoList.first().name, QStringLiteral("标题"));
        QCOMPARE(g_tanKuangInfoList.first().iconArr, (QStringList{"甲", "", "丙"}));
        QCOMPARE(popupEditor()->result(), int(QDialog::Accepted));
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        QCOMPARE(shown, 2);
    }

    // Another page's pop-ups do not carry over to a page without any.
    void popupsBelongToTheirPage()
    {
        writePage({popup(7, "七")});
        m_editor->load("wNull1", m_file);
        QCOMPARE(g_tanKuangInfoList.size(), 1);
        const QString other = m_page + "other/js/json.js";
        QVERIFY(writeBytes(other, "spokeData = {}"));
        m_editor->load("wNull1", other);
        QVERIFY(g_tanKuangInfoList.isEmpty());
    }

    void cursorBehindAMarkOpensItsPopup()
    {
        writePage({popup(2, "二", {"行"})}, QStringLiteral("甲"));
        m_editor->load("wNull1", m_file);
        QString title;
        m_boxes.script = [&title](QDialog *dialog) {
            title = child<QLineEdit>(dialog, "lineEdit_biaoti")->text();
        };
        QTextCursor cursor = m_editor->textEdit()->textCursor();
        cursor.setPosition(1);   // after 甲, before the mark: nothing opens
        m_editor->textEdit()->setTextCursor(cursor);
        QVERIFY(title.isEmpty());
        cursor.setPosition(2);   // right behind the mark
        m_editor->textEdit()->setTextCursor(cursor);
        QCOMPARE(title, QStringLiteral("二"));
    }

    // Return pressed right behind a mark, words typed and a mark added in the new paragraph (as
    // the keys and the window's pop-up tool do): the new paragraph's words carry the first mark's
    // anchor, and every mark keeps its pop-up, in the page file and once the page is read again.
    void markInAParagraphBegunBehindAMark()
    {
        writePage({popup(1, "一", {"行一"})}, QStringLiteral("甲"));
        m_editor->load("wNull1", m_file);
        m_editor->resize(760, 520);
        m_editor->show();
        QTextEdit *text = m_editor->textEdit();
        text->setFocus();
        m_boxes.script = {};
        QTextCursor behind = text->textCursor();
        behind.setPosition(2);
        text->setTextCursor(behind);
        QTest::keyClick(text, Qt::Key_Return);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("乙"));
        QApplication::sendEvent(text, &typed);
        m_boxes.script = [](QDialog *dialog) {
            child<QLineEdit>(dialog, "lineEdit_biaoti")->setText(QStringLiteral("二"));
            child<QTextEdit>(dialog, "textEdit_neirong")->setPlainText(QStringLiteral("行二"));
            child<QPushButton>(dialog, "pushButton_queren")->click();
        };
        m_editor->insertPopUpMark();
        QVERIFY(m_editor->save("wNull1", m_file));
        const QString saved = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(saved.contains("content:\"乙<span class='edit-btn' data-name='2' data-index='1'>二</span>\",iconTxt:"
                                "[{name:\"二\",dataIndex:\"2\",iconArr:[\"行二\"]"),
                 qPrintable(saved));
        m_editor->load("wNull1", m_file);
        QStringList shown;
        m_boxes.script = [&shown](QDialog *dialog) { shown << child<QLineEdit>(dialog, "lineEdit_biaoti")->text(); };
        for (const int behindMark : {2, 5}) {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(behindMark);
            text->setTextCursor(cursor);
        }
        QCOMPARE(shown, QStringList({"一", "二"}));
    }

    void foreignMarkNumbersGetFreshOnes_data()
    {
        QTest::addColumn<QString>("number");
        for (const char *number : {"-3", "07", "+2", "x", " 2"})
            QTest::newRow(number) << QString(number);
    }

    // A mark whose number the file holds in another form than the editor's digits gets a fresh
    // number when read: its pop-up opens with its own content, and saving it changes that pop-up
    // alone.
    void foreignMarkNumbersGetFreshOnes()
    {
        QFETCH(QString, number);
        QVERIFY(writeBytes(m_file, QString("spokeData = {spokeTxt:[{content:\"甲<span class='edit-btn' data-name='1' "
                                           "data-index='0'>一</span>乙<span class='edit-btn' data-name='%1' "
                                           "data-index='0'>二</span>\",iconTxt:[{name:\"一\",dataIndex:\"1\","
                                           "iconArr:[\"行一\"]},{name:\"二\",dataIndex:\"%1\",iconArr:[\"行二\"]}]}]}")
                                       .arg(number)
                                       .toUtf8()));
        m_editor->load("wNull1", m_file);
        QStringList shown;
        m_boxes.script = [&shown](QDialog *dialog) {
            auto *title = child<QLineEdit>(dialog, "lineEdit_biaoti");
            shown << title->text();
            if (title->text() == "二") {
                title->setText("二改");
                child<QPushButton>(dialog, "pushButton_queren")->click();
            } else {
                press(child<QLabel>(dialog, "label_popup_close"));
            }
        };
        QTextCursor cursor = m_editor->textEdit()->textCursor();
        cursor.setPosition(2);   // behind the first mark
        m_editor->textEdit()->setTextCursor(cursor);
        cursor.setPosition(4);   // behind the second
        m_editor->textEdit()->setTextCursor(cursor);
        QCOMPARE(shown, QStringList({"一", "二"}));
        QVERIFY(m_editor->save("wNull1", m_file));

        ScriptDataReader reader;
        QVERIFY(reader.loadFile(m_file));
        const FillInPageFile::Loaded loaded = FillInPageFile::read(reader.value());
        QCOMPARE(loaded.popups.size(), 2);
        QCOMPARE(loaded.popups.at(0).dataIndex, 1);
        QCOMPARE(loaded.popups.at(0).name, QString("一"));
        QCOMPARE(loaded.popups.at(0).iconArr, QStringList{"行一"});
        const int fresh = loaded.popups.at(1).dataIndex;
        QVERIFY(fresh > 1);
        QCOMPARE(loaded.popups.at(1).name, QString("二改"));
        QCOMPARE(loaded.popups.at(1).iconArr, QStringList{"行二"});
        const QString content = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(content.contains(QString("data-name='%1' data-index='0'>二改</span>").arg(fresh)), qPrintable(content));
    }

    void titlesStayInTheirButtons_data()
    {
        QTest::addColumn<QString>("stored");   // the title inside the button, as the file has it
        QTest::addColumn<QString>("title");
        QTest::newRow("placeholder") << "注释……霜" << "注释……霜";
        QTest::newRow("a class word") << "spot 点" << "spot 点";
        QTest::newRow("placeholder spans of an older file")
            << "作者<span class='letter_0'>——</span>李<span class='letter_0'>……</span>白" << "作者——李……白";
    }

    // The page opened, edited and saved three times: the pop-up's title never reaches the text.
    void titlesStayInTheirButtons()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QVERIFY(writeBytes(m_file, QString("spokeData = {spokeTxt:[{content:\"床前<span class='edit-btn' data-name='1' "
                                           "data-index='0'>%1</span>明月光\",iconTxt:[{name:\"%2\",dataIndex:\"1\"}]}]}")
                                       .arg(stored, title)
                                       .toUtf8()));
        for (int round = 0; round < 3; ++round) {
            m_editor->load("wNull1", m_file);
            const QString typed(round, QChar(0x3002));
            QCOMPARE(m_editor->textEdit()->toPlainText(),
                     QString("床前") + QChar(QChar::ObjectReplacementCharacter) + "明月光" + typed);
            // An edit, so that the page is written in the editor's own form.
            QTextCursor cursor = m_editor->textEdit()->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QString(QChar(0x3002)));
            QVERIFY(m_editor->save("wNull1", m_file));
            const QString saved = QString::fromUtf8(readBytes(m_file));
            QVERIFY2(saved.contains("content:\"床前<span class='edit-btn' data-name='1' data-index='0'>" + title
                                    + "</span>明月光" + typed + QChar(0x3002) + "\""),
                     qPrintable(saved));
        }
    }

    // ---- the pop-up editor ----

    void popupEditorSavesAndShows()
    {
        g_tanKuangInfoList = {popup(3, "first"), popup(4, "four"), popup(3, "last")};
        inPopup(3, [](CTianKongTwoTanKuangDialog *p) {
            // The later of two entries is shown; saving replaces the earlier one in place.
            QCOMPARE(child<QLineEdit>(p, "lineEdit_biaoti")->text(), QStringLiteral("last"));
            child<QLineEdit>(p, "lineEdit_biaoti")->setText("new");
            child<QTextEdit>(p, "textEdit_neirong")->clear();
            p->savePushButtonClick();
        });
        QCOMPARE(g_tanKuangInfoList.size(), 3);
        QCOMPARE(g_tanKuangInfoList.at(0).name, QStringLiteral("new"));
        QCOMPARE(g_tanKuangInfoList.at(0).iconArr, QStringList{QString()});
        QCOMPARE(g_tanKuangInfoList.at(2).name, QStringLiteral("last"));
        inPopup(9, [](CTianKongTwoTanKuangDialog *p) {
            QVERIFY(child<QLineEdit>(p, "lineEdit_biaoti")->text().isEmpty());
            child<QLineEdit>(p, "lineEdit_biaoti")->setText("nine");
            press(child<QLabel>(p, "label_popup_close"));
        });
        QCOMPARE(popupEditor()->result(), int(QDialog::Rejected));
        QCOMPARE(g_tanKuangInfoList.size(), 3);
    }

    // A visit for no number of the editor's (a negative one) saves into no pop-up, also not
    // into the one shown before.
    void aVisitWithoutANumberSavesNothing()
    {
        g_tanKuangInfoList = {popup(1, "一", {"行"})};
        inPopup(1, [](CTianKongTwoTanKuangDialog *p) { press(child<QLabel>(p, "label_popup_close")); });
        inPopup(-3, [](CTianKongTwoTanKuangDialog *p) {
            QVERIFY(child<QLineEdit>(p, "lineEdit_biaoti")->text().isEmpty());
            child<QLineEdit>(p, "lineEdit_biaoti")->setText("负");
            p->savePushButtonClick();
        });
        QCOMPARE(popupEditor()->result(), int(QDialog::Rejected));
        QCOMPARE(g_tanKuangInfoList.size(), 1);
        QCOMPARE(g_tanKuangInfoList.first().name, QStringLiteral("一"));
        QCOMPARE(g_tanKuangInfoList.first().iconArr, QStringList{"行"});
    }

    void choosingAPictureKeepsAFileOfThatName()
    {
        touch(m_pictures + "pic.png");
        QVERIFY(writeBytes(m_pictures + "pic.png", "old"));
        const QString chosen = m_dir.path() + "/pick/pic.png";
        QVERIFY(writeBytes(chosen, "new"));
        CTianKongTwoTanKuangDialog::setFileChooser([chosen] { return chosen; });
        inPopup(1, [](CTianKongTwoTanKuangDialog *p) {
            press(child<QLabel>(p, "label_tupian_upload"));
            QCOMPARE(p->pictureName(), QStringLiteral("pic.png"));
            QVERIFY(PictureLabel::styleSheet(child<QLabel>(p, "label_tupian_upload")).contains("/wNull/images/pic.png"));
            p->savePushButtonClick();
        });
        QCOMPARE(readBytes(m_pictures + "pic.png"), QByteArray("old"));
        QCOMPARE(g_tanKuangInfoList.first().img, QStringLiteral("pic.png"));
    }

    // A picture that does not fit on the disk is not placed: the teacher is told the disk is
    // full, and the pop-up keeps the picture it had.
    void pictureOnAFullDiskIsTold()
    {
        touch(m_pictures + "old.png");
        g_tanKuangInfoList = {popup(1, "a", {}, "old.png")};
        const QString chosen = m_dir.path() + "/pick/big.png";
        QVERIFY(writeBytes(chosen, QByteArray(3000, 'p')));
        CTianKongTwoTanKuangDialog::setFileChooser([chosen] { return chosen; });
        inPopup(1, [](CTianKongTwoTanKuangDialog *p) {
            {
                FileSizeLimit full(0);
                QVERIFY(full.ok());
                press(child<QLabel>(p, "label_tupian_upload"));
            }
            QCOMPARE(p->pictureName(), QStringLiteral("old.png"));
            p->savePushButtonClick();
        });
        QCOMPARE(m_boxes.notices,
                 QStringList{MediaFileCopy::teacherText(MediaFileCopy::Failure::DiskFull, "big.png", QString())});
        QVERIFY(!QFileInfo::exists(m_pictures + "big.png"));
        QCOMPARE(g_tanKuangInfoList.first().img, QStringLiteral("old.png"));
    }

    // A picture file goes only when its pop-up is saved without it and no other pop-up names it.
    void picturesGoOnlyWhenSavedAndUnnamed()
    {
        for (const char *name : {"p.png", "q.png"})
            touch(m_pictures + name);
        g_tanKuangInfoList = {popup(1, "a", {}, "p.png"), popup(2, "b", {}, "p.png"), popup(3, "c", {}, "q.png")};
        inPopup(3, [](CTianKongTwoTanKuangDialog *p) {
            press(child<QLabel>(p, "label_delete_tupian"));
            press(child<QLabel>(p, "label_popup_close"));
        });
        QVERIFY(QFileInfo::exists(m_pictures + "q.png"));
        QCOMPARE(g_tanKuangInfoList.at(2).img, QStringLiteral("q.png"));
        inPopup(1, [](CTianKongTwoTanKuangDialog *p) {
            press(child<QLabel>(p, "label_delete_tupian"));
            QVERIFY(QFileInfo::exists(CTianKongTwoTanKuangDialog::pictureFolder() + "p.png"));
            p->savePushButtonClick();
        });
        QVERIFY(g_tanKuangInfoList.at(0).img.isEmpty());
        QVERIFY(QFileInfo::exists(m_pictures + "p.png"));   // pop-up 2 still shows it
        inPopup(3, [](CTianKongTwoTanKuangDialog *p) {
            press(child<QLabel>(p, "label_delete_tupian"));
            p->savePushButtonClick();
        });
        QVERIFY(!QFileInfo::exists(m_pictures + "q.png"));
    }

    // Picture names of a loaded file never reach outside the page's picture folder.
    void picturesOutsideTheFolderStay()
    {
        const QString outside = m_page + "x.png";   // what "../../x.png" names from the folder
        touch(outside);
        const QString elsewhere = m_dir.path() + "/elsewhere.png";
        touch(elsewhere);
        QDir().mkpath(m_pictures);
        QVERIFY(QFile::link(elsewhere, m_pictures + "link.png"));
        writePage({popup(1, "a", {}, "../../x.png"), popup(2, "b", {}, "link.png")});
        m_editor->load("wNull1", m_file);
        QVERIFY(g_tanKuangInfoList.at(0).img.isEmpty());
        for (const int number : {1, 2}) {
            inPopup(number, [](CTianKongTwoTanKuangDialog *p) {
                press(child<QLabel>(p, "label_delete_tupian"));
                p->savePushButtonClick();
            });
        }
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(elsewhere));
    }

    // ---- the page ----

    void answerIsWrittenAsAGap()
    {
        QVERIFY(writeBytes(m_file, "spokeData = {spokeTxt:[{img:\"\",content:\"春天来了\",iconTxt:[]},]}"));
        m_editor->load("wNull1", m_file);
        QTextEdit *edit = m_editor->textEdit();
        edit->setFocus();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        QCOMPARE(m_editor->selectedText(), QStringLiteral("来"));
        press(child<QLabel>(m_editor, "label_daan"));
        QVERIFY(edit->toHtml().contains("tkDaAn.png"));
        QVERIFY(m_editor->save("wNull1", m_file));
        ScriptDataReader reader;
        QVERIFY(reader.loadFile(m_file));
        const QString content = ScriptDataReader::str(reader.value().property(u"spokeTxt").at(0), "content");
        QVERIFY2(content.contains("r_line'><i class='l_c'>来</i></span>了"), qPrintable(content));
        QVERIFY(!content.contains("tkDaAn"));
    }

    // A page of two blocks and three pop-ups opened and saved keeps its blocks and pop-ups; a
    // second round writes the same bytes.
    void twoBlocksThreePopupsSurvive()
    {
        const QList<struWenZhangInfo> blocks = twoBlocksThreePopups();
        const struWenZhangInfo &a = blocks.at(0);
        const struWenZhangInfo &b = blocks.at(1);
        QVERIFY(writeBytes(m_file, FillInPageFile::write(blocks).text().toUtf8()));
        QVERIFY(writePicture(m_pictures + "a.png"));
        m_editor->load("wNull1", m_file);
        QCOMPARE(m_editor->textEdit()->document()->blockCount(), 2);
        m_editor->resize(760, 520);
        m_editor->show();
        shoot(m_editor, "fillin-page");
        inPopup(1, [](CTianKongTwoTanKuangDialog *p) {
            QCOMPARE(p->pictureName(), QStringLiteral("a.png"));
            p->show();
            shoot(p, "fillin-popup");
            p->hide();
        });
        // Only looked at, the file stays; a full stop typed at the end writes the page in the
        // editor's form.
        const QByteArray written = readBytes(m_file);
        QVERIFY(m_editor->save("wNull1", m_file));
        QCOMPARE(readBytes(m_file), written);
        QTextCursor end = m_editor->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("。"));
        QVERIFY(m_editor->save("wNull1", m_file));
        const QByteArray once = readBytes(m_file);
        ScriptDataReader reader;
        QVERIFY(reader.loadText(QString::fromUtf8(once)));
        const FillInPageFile::Loaded loaded = FillInPageFile::read(reader.value());
        QCOMPARE(loaded.blocks.size(), 2);
        QCOMPARE(loaded.popups.size(), 3);
        const QList<struTanKuangInfo> want = {a.iconTxt.at(0), b.iconTxt.at(0), b.iconTxt.at(1)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(loaded.popups.at(i).dataIndex, want.at(i).dataIndex);
            QCOMPARE(loaded.popups.at(i).name, want.at(i).name);
            QCOMPARE(loaded.popups.at(i).iconArr, want.at(i).iconArr);
            QCOMPARE(loaded.popups.at(i).img, want.at(i).img);
        }
        QVERIFY2(loaded.blocks.at(0).content.contains("data-name='1' data-index='0'>秋</span>"),
                 qPrintable(loaded.blocks.at(0).content));
        QVERIFY(loaded.blocks.at(0).content.contains("<i class='l_c'>果实</i>"));
        QVERIFY(loaded.blocks.at(1).content.contains("data-name='3' data-index='1'>春</span>"));

        CTianKongTwoDialog again;
        again.load("wNull1", m_file);
        QVERIFY(again.save("wNull1", m_file));
        QCOMPARE(readBytes(m_file), once);
    }

    // The first paragraph copied and pasted once, the copy's pop-up opened from its mark and given
    // other lines: a pop-up of its own (its own number and picture file); the original keeps its
    // lines and picture.
    void aCopiedPopupIsOfItsOwn()
    {
        QVERIFY(writeBytes(m_file, FillInPageFile::write(twoBlocksThreePopups()).text().toUtf8()));
        QVERIFY(writePicture(m_pictures + "a.png"));
        const QByteArray picture = readBytes(m_pictures + "a.png");
        m_editor->load("wNull1", m_file);
        selectParagraph(0);
        m_editor->textEdit()->copy();
        pasteAtTheEnd();
        int opened = -1;
        m_boxes.script = [&opened](QDialog *dialog) {
            auto *p = qobject_cast<CTianKongTwoTanKuangDialog *>(dialog);
            opened = p->dataIndex();
            child<QTextEdit>(p, "textEdit_neirong")->setPlainText(QStringLiteral("只改了副本的弹框"));
            p->savePushButtonClick();
        };
        QTextCursor behind = m_editor->textEdit()->textCursor();
        behind.setPosition(m_editor->textEdit()->toPlainText().lastIndexOf(QStringLiteral("来了")));
        m_editor->textEdit()->setTextCursor(behind);
        QCOMPARE(opened, 4);
        QVERIFY(m_editor->save("wNull1", m_file));
        const QMap<int, struTanKuangInfo> popups = popupsOf(m_file);
        QCOMPARE(popups.keys(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(popups.value(1).iconArr, QStringList({"秋天", "", "的景色"}));
        QCOMPARE(popups.value(1).img, QStringLiteral("a.png"));
        QCOMPARE(popups.value(4).name, QStringLiteral("秋"));
        QCOMPARE(popups.value(4).iconArr, QStringList({"只改了副本的弹框"}));
        QVERIFY2(!popups.value(4).img.isEmpty() && popups.value(4).img != "a.png", qPrintable(popups.value(4).img));
        QCOMPARE(readBytes(m_pictures + popups.value(4).img), picture);
        QCOMPARE(readBytes(m_pictures + "a.png"), picture);
        const QString saved = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(saved.contains("秋天<span class='edit-btn' data-name='4' data-index='2'>秋</span>来了"), qPrintable(saved));
    }

    void aPopupGoesIntoAnotherPage_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("anotherCourse");
        QTest::addColumn<bool>("pageHasOne");   // the page pasted into has a pop-up 1, an a.png of its own
        for (const bool cut : {false, true}) {
            for (const bool anotherCourse : {false, true}) {
                for (const bool pageHasOne : {false, true}) {
                    QTest::addRow("%s into %s page of %s course", cut ? "moved" : "copied",
                                  pageHasOne ? "a colleague's" : "an empty", anotherCourse ? "another" : "the same")
                        << cut << anotherCourse << pageHasOne;
                }
            }
        }
    }

    // The first paragraph cut or copied, its page saved as a switch does, and pasted into another
    // page: its mark is a pop-up of that page with the name, lines and picture it had; the page's
    // own pop-up 1 and picture stay as they were.
    void aPopupGoesIntoAnotherPage()
    {
        QFETCH(bool, cut);
        QFETCH(bool, anotherCourse);
        QFETCH(bool, pageHasOne);
        QVERIFY(writeBytes(m_file, FillInPageFile::write(twoBlocksThreePopups()).text().toUtf8()));
        QVERIFY(writePicture(m_pictures + "a.png"));
        const QByteArray picture = readBytes(m_pictures + "a.png");
        m_editor->load("wNull1", m_file);
        const QByteArray written = readBytes(m_file);
        selectParagraph(0);
        if (cut)
            m_editor->textEdit()->cut();
        else
            m_editor->textEdit()->copy();
        QVERIFY(m_editor->save("wNull1", m_file));
        const QString first = m_file;

        const QString root = m_dir.path() + "/" + QTest::currentTestFunction() + (anotherCourse ? "/another" : "");
        m_file = openPage(root, "wNull144", "/wNull1/") + "js/json.js";
        const QString pictures = CTianKongTwoTanKuangDialog::pictureFolder();
        QVERIFY(pictures.startsWith(root + "/vemoyw/html/11/22/wNull144/"));
        QFile::remove(pictures + "a.png");
        if (pageHasOne)
            QVERIFY(writePicture(pictures + "a.png", QColor(20, 40, 90)));
        const QByteArray own = readBytes(pictures + "a.png");
        writePage(pageHasOne ? QList<struTanKuangInfo>{popup(1, "冬", {"雪花"}, "a.png")} : QList<struTanKuangInfo>{},
                  QStringLiteral("窗外"));
        m_editor->load("wNull1", m_file);
        pasteAtTheEnd();
        QVERIFY(m_editor->save("wNull1", m_file));

        const QMap<int, struTanKuangInfo> popups = popupsOf(m_file);
        const int number = pageHasOne ? 2 : 1;
        QCOMPARE(popups.keys(), pageHasOne ? QList<int>({1, 2}) : QList<int>({1}));
        const struTanKuangInfo pasted = popups.value(number);
        QCOMPARE(pasted.name, QStringLiteral("秋"));
        QCOMPARE(pasted.iconArr, QStringList({"秋天", "", "的景色"}));
        QVERIFY(!pasted.img.isEmpty());
        QCOMPARE(readBytes(pictures + pasted.img), picture);
        const QString saved = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(saved.contains(QString("秋天<span class='edit-btn' data-name='%1' data-index='1'>秋</span>来了").arg(number)),
                 qPrintable(saved));
        if (pageHasOne) {
            QCOMPARE(popups.value(1).name, QStringLiteral("冬"));
            QCOMPARE(popups.value(1).iconArr, QStringList({"雪花"}));
            QCOMPARE(popups.value(1).img, QStringLiteral("a.png"));
            QCOMPARE(readBytes(pictures + "a.png"), own);
            QVERIFY2(saved.contains("窗外<span class='edit-btn' data-name='1' data-index='0'>冬</span>"), qPrintable(saved));
        }
        QCOMPARE(readBytes(first) == written, !cut);
    }

    // Moving text: the page's text, with its pop-up marks and an answer, cut whole and pasted back
    // gives the same page file.
    void cutAndPasteKeepsThePage()
    {
        QVERIFY(writeBytes(m_file, FillInPageFile::write(twoBlocksThreePopups()).text().toUtf8()));
        QVERIFY(writePicture(m_pictures + "a.png"));
        m_editor->load("wNull1", m_file);
        const QByteArray written = readBytes(m_file);
        QCOMPARE(FieldCutAndPaste::ownPictures(m_editor->textEdit()), 4);
        QVERIFY(FieldCutAndPaste::cutAndPaste(m_editor->textEdit()));
        QVERIFY(m_editor->save("wNull1", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(written));
    }

    // Quotes, backslashes, line breaks and "</script>" in the text and in every pop-up field.
    void hostileTextsRoundTrip()
    {
        const QString h = QStringLiteral("q\"b\\s</script><b>&'");
        QVERIFY(writeBytes(m_file, "spokeData = {}"));
        m_editor->load("wNull1", m_file);
        m_editor->textEdit()->setPlainText(h);
        QTextCursor end = m_editor->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        m_editor->textEdit()->setTextCursor(end);
        m_editor->textEdit()->setFocus();
        m_boxes.script = [h](QDialog *dialog) {
            auto *p = qobject_cast<CTianKongTwoTanKuangDialog *>(dialog);
            child<QLineEdit>(p, "lineEdit_biaoti")->setText(h);
            child<QTextEdit>(p, "textEdit_neirong")->setPlainText(h + "\n" + h);
            p->savePushButtonClick();
        };
        QVERIFY(QMetaObject::invokeMethod(m_editor, "tianKongJieShiSlot"));
        m_boxes.script = {};
        g_tanKuangInfoList.first().name += "\n" + h;   // a title with a line break (from another file)
        QVERIFY(m_editor->save("wNull1", m_file));
        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY(!text.contains("</script"));
        ScriptDataReader reader;
        QVERIFY2(reader.loadText(text), qPrintable(reader.error()));

        g_tanKuangInfoList.clear();
        CTianKongTwoDialog again;
        again.load("wNull1", m_file);
        QCOMPARE(again.textEdit()->toPlainText().left(h.size()), h);
        QCOMPARE(g_tanKuangInfoList.size(), 1);
        QCOMPARE(g_tanKuangInfoList.first().name, h + "\n" + h);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QCOMPARE(g_tanKuangInfoList.first().iconArr, (QStringList{h, h}));
        // The title stands in the page's markup as text.
        const QString content = ScriptDataReader::str(reader.value().property(u"spokeTxt").at(0), "content");
        QVERIFY2(!content.contains("<b>"), qPrintable(content));
    }

    void emptyBlocksAndWholeText()
    {
        QVERIFY(writeBytes(m_file, "spokeData = {}"));
        m_editor->load("wNull1", m_file);
        m_editor->textEdit()->setPlainText(QStringLiteral("甲\n\n乙"));
        QVERIFY(m_editor->save("wNull1", m_file));
        QCOMPARE(m_editor->blocks().size(), 3);
        CTianKongTwoDialog again;
        again.load("wNull1", m_file);
        // An empty block in the middle gives no paragraph of its own on loading.
        QCOMPARE(again.textEdit()->toPlainText(), QStringLiteral("甲\n乙"));
    }
};

QTEST_MAIN(TestCTianKongTwoDialog)
#include "tst_ctiankongtwodialog.moc"
