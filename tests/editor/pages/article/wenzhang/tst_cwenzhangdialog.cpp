// The article editor: the spokeData file (headings, text and picture blocks, shapes, the
// pop-ups of the marks in each text), the lesson-text and poem variants, pop-up marks inserted
// and reopened, the background, hostile text, damaged files and the window's tools.

#include "../articlefixture.h"
#include "cwenzhangdialog.h"
#include "cwenzhangtankuangdialog.h"
#include "fieldcutandpaste.h"
#include "pagedatafile.h"
#include "pageeditorcontract.h"
#include "pagetextedit.h"
#include "scriptdatareader.h"
#include "wenzhangpagefile.h"

#include <QDirIterator>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QtTest>

using namespace articlefixture;

namespace {

const QByteArray kEmptyPage =
    "spokeData = {h1:{align:\"center\",content:\"\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
    "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"\",iconTxt:[]},],bg:\"\",footer:\"\"}";

// Every file and folder below root.
QStringList allPaths(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

struTanKuangInfo popup(int number, const QString &name, const QStringList &lines = {})
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.iconArr = lines;
    return p;
}

// The pop-ups of a page file by their numbers.
QMap<int, struTanKuangInfo> popUpsOf(const QString &file)
{
    ScriptDataReader reader;
    QMap<int, struTanKuangInfo> popUps;
    if (!reader.loadFile(file))
        return popUps;
    for (const struTanKuangInfo &p : WenZhangPageFile::read(reader.value()).popups)
        popUps.insert(p.dataIndex, p);
    return popUps;
}

// A page of another colleague: a body line with a pop-up 2 of its own, and its picture.
const QByteArray kWinterPage =
    "spokeData = {h1:{align:\"center\",content:\"冬夜\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
    "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"窗外<span class='edit-btn' "
    "data-name='2' data-index='0'>冬</span>\",iconTxt:[{name:\"冬\",dataIndex:\"2\",iconArr:[\"雪花\"],img:\"shuang.png\"}]},],"
    "bg:\"\",footer:\"\"}";

} // namespace

class TstCWenZhangDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    Boxes *m_boxes = nullptr;
    CWenZhangDialog *m_editor = nullptr;
    // Numbers of the pop-ups the editor ran (-1 for a new one).
    QList<int> m_popUps;
    std::function<void(CWenZhangTanKuangDialog *)> m_popUpScript;

    QTextEdit *box(const char *name) { return m_editor->findChild<QTextEdit *>(name); }
    QLabel *label(const char *name) { return m_editor->findChild<QLabel *>(name); }
    QString saved()
    {
        m_editor->setWenZhangValue(m_file);
        return QString::fromUtf8(readBytes(m_file));
    }
    void load(const QByteArray &bytes, const QString &key = "wenzhang")
    {
        QVERIFY(writeBytes(m_file, bytes));
        m_editor->load(key, m_file);
    }
    // The fixture with the files of its pictures (shuang.png, 霜's pop-up picture).
    void loadFixture()
    {
        QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        QVERIFY(writePicture(CWenZhangTanKuangDialog::pictureFolder() + "shuang.png", QColor(240, 240, 255)));
        load(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js")));
    }
    // Selects the whole text of the body's paragraph (as a teacher's drag over the line does).
    void selectLine(int paragraph)
    {
        QTextEdit *body = box("textEdit_zhengwen");
        const QTextBlock line = body->document()->findBlockByNumber(paragraph);
        select(body, line.position(), line.position() + line.length() - 1);
    }
    // Pastes the program's clipboard into the body's last paragraph (a new one after a line that
    // holds text), as the teacher's keys do, and waits until it is in.
    void pasteAtTheEnd()
    {
        auto *body = qobject_cast<PageTextEdit *>(box("textEdit_zhengwen"));
        focus(body);
        QTextCursor end = body->textCursor();
        end.movePosition(QTextCursor::End);
        if (end.block().length() > 1)
            end.insertBlock();
        body->setTextCursor(end);
        body->paste();
        QTRY_VERIFY(!body->isPasting());
    }
    void typeAtEnd(QTextEdit *edit, const QString &text)
    {
        focus(edit);
        QTextCursor end = edit->textCursor();
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        edit->insertPlainText(text);
    }

private slots:
    void init()
    {
        m_file = openPage(m_dir.path(), "spoken3004", "/spoken/kewen/");
        QFile::remove(m_file);
        g_wenZhangTanKuangList.clear();
        iWeiZhiIndex = 0;
        m_popUps.clear();
        m_popUpScript = nullptr;
        m_boxes = new Boxes;
        m_boxes->script = [this](QDialog *dialog) {
            auto *popUp = qobject_cast<CWenZhangTanKuangDialog *>(dialog);
            if (!popUp)
                return;
            m_popUps << popUp->tanKuangIndex();
            if (m_popUpScript)
                m_popUpScript(popUp);
        };
        m_editor = new CWenZhangDialog();
        m_editor->resize(1004, 745);
        m_editor->show();
    }
    void cleanup()
    {
        delete m_editor;
        delete m_boxes;
    }

    void emptyPageWritesTheEmptyForm()
    {
        load(kEmptyPage);
        QVERIFY(m_boxes->notices.isEmpty());
        QCOMPARE(saved().toUtf8(), kEmptyPage);
    }

    void fixtureLoadsAndSavesBackByteForByte()
    {
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js"));
        QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        load(fixture);
        QCOMPARE(box("textEdit_dabiaoti")->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("静(jìng)夜思"));
        QCOMPARE(iWeiZhiIndex, 2);
        QCOMPARE(m_editor->backgroundName(), QString("bg1.png"));
        QCOMPARE(m_editor->findChild<QLineEdit *>("lineEdit")->text(), QString("选自《唐诗三百首》"));
        // Backed up as the window's opening does, then gone: written anew, no colleague's save to ask about.
        QVERIFY(!PageDataFile::backUp(m_file).isEmpty());
        QFile::remove(m_file);
        QVERIFY(m_editor->save("wenzhang", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(fixture));
    }

    void cutAndPasteKeepsThePage_data()
    {
        QTest::addColumn<bool>("pictureThere");
        QTest::newRow("picture block's file there") << true;
        QTest::newRow("picture block's file missing") << false;
    }

    // Moving text is the most ordinary edit: each text of the page (the pop-up marks 诗题 and 霜
    // among them, a picture block, a shape), and the pop-up 霜's lines (one of them indented), cut
    // whole and pasted back give the same page file, whether the picture block's file is there or
    // not.
    void cutAndPasteKeepsThePage()
    {
        QFETCH(bool, pictureThere);
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js"));
        QFile::remove(CWenZhangDialog::pictureFolder() + "yue.png");
        if (pictureThere)
            QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        load(fixture);
        QStringList popUpFields;
        m_popUpScript = [&popUpFields](CWenZhangTanKuangDialog *d) {
            auto *lines = d->findChild<QTextEdit *>("textEdit_neirong");
            popUpFields << QString::number(FieldCutAndPaste::ownPictures(lines));
            if (FieldCutAndPaste::cutAndPaste(lines))
                d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        QTextEdit *body = box("textEdit_zhengwen");
        cursorTo(body, body->toPlainText().lastIndexOf(QChar::ObjectReplacementCharacter) + 1);
        QCOMPARE(popUpFields, QStringList({"1"}));
        m_popUpScript = nullptr;
        const QStringList fields = FieldCutAndPaste::everyRichField(m_editor);
        QVERIFY2(fields.contains("textEdit_dabiaoti:1") && fields.contains("textEdit_zhengwen:2"),
                 qPrintable(fields.join(' ')));
        QVERIFY(m_editor->save("wenzhang", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(fixture));
    }

    // The line 疑是…上霜 copied and pasted once in its page, the copy's pop-up opened from its mark
    // and given other lines: the copy is a pop-up of its own (its own number and its own picture
    // file), the original's pop-up keeps its lines and picture.
    void aCopiedPopUpIsOfItsOwn()
    {
        loadFixture();
        const QByteArray picture = readBytes(CWenZhangTanKuangDialog::pictureFolder() + "shuang.png");
        selectLine(2);
        box("textEdit_zhengwen")->copy();
        pasteAtTheEnd();
        m_popUpScript = [](CWenZhangTanKuangDialog *d) {
            d->findChild<QTextEdit *>("textEdit_neirong")->setPlainText("只改了副本的弹框");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        QTextEdit *body = box("textEdit_zhengwen");
        cursorTo(body, body->toPlainText().lastIndexOf(QChar::ObjectReplacementCharacter) + 1);
        QCOMPARE(m_popUps, QList<int>{3});
        QVERIFY(m_editor->save("wenzhang", m_file));
        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(text.contains("{img:\"\",content:\"疑是<span class='spot'>地</span>上霜<span class='edit-btn' data-name='2' "
                               "data-index='2'>霜</span>。\",iconTxt:[{name:\"霜\",dataIndex:\"2\",iconArr:[\"秋天的霜\","
                               "\"&emsp;白白的\",\"  两个空格起头\"],img:\"shuang.png\"}]}"),
                 qPrintable(text));
        QVERIFY2(text.contains("上霜<span class='edit-btn' data-name='3' data-index='3'>霜</span>。\",iconTxt:[{name:\"霜\","
                               "dataIndex:\"3\",iconArr:[\"只改了副本的弹框\"]"),
                 qPrintable(text));
        const struTanKuangInfo copy = popUpsOf(m_file).value(3);
        QVERIFY2(!copy.img.isEmpty() && copy.img != "shuang.png", qPrintable(copy.img));
        QCOMPARE(readBytes(CWenZhangTanKuangDialog::pictureFolder() + copy.img), picture);
        QCOMPARE(readBytes(CWenZhangTanKuangDialog::pictureFolder() + "shuang.png"), picture);
    }

    void aPopUpGoesIntoAnotherPage_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("anotherCourse");
        QTest::addColumn<bool>("pageHasTwo");   // the page pasted into has a pop-up 2, a shuang.png of its own
        for (const bool cut : {false, true}) {
            for (const bool anotherCourse : {false, true}) {
                for (const bool pageHasTwo : {false, true}) {
                    QTest::addRow("%s into %s page of %s course", cut ? "moved" : "copied",
                                  pageHasTwo ? "a colleague's" : "an empty", anotherCourse ? "another" : "the same")
                        << cut << anotherCourse << pageHasTwo;
                }
            }
        }
    }

    // The line 疑是…上霜 cut or copied, its page saved as a switch does, and pasted into another
    // page, of the same course or another: its mark is a pop-up of that page with the name, lines
    // and picture it had; the page's own pop-up 2 and picture stay as they were.
    void aPopUpGoesIntoAnotherPage()
    {
        QFETCH(bool, cut);
        QFETCH(bool, anotherCourse);
        QFETCH(bool, pageHasTwo);
        loadFixture();
        const QByteArray picture = readBytes(CWenZhangTanKuangDialog::pictureFolder() + "shuang.png");
        selectLine(2);
        if (cut)
            box("textEdit_zhengwen")->cut();
        else
            box("textEdit_zhengwen")->copy();
        QVERIFY(m_editor->save("wenzhang", m_file));
        const QString first = m_file;

        const QString root = anotherCourse ? m_dir.path() + "/another course" : m_dir.path();
        m_file = openPage(root, "spoken3010", "/spoken/kewen/");
        const QString pictures = CWenZhangTanKuangDialog::pictureFolder();
        QVERIFY(pictures.startsWith(root + "/vemoyw/html/11/22/spoken3010/"));
        QFile::remove(pictures + "shuang.png");
        if (pageHasTwo)
            QVERIFY(writePicture(pictures + "shuang.png", QColor(20, 40, 90)));
        const QByteArray own = readBytes(pictures + "shuang.png");
        load(pageHasTwo ? kWinterPage : kEmptyPage);
        pasteAtTheEnd();
        // Its mark opens its pop-up, with what it had (an indent shows as its picture).
        QStringList shown;
        m_popUpScript = [&shown](CWenZhangTanKuangDialog *d) {
            shown << d->findChild<QLineEdit *>("lineEdit_biaoti")->text()
                  << d->findChild<QTextEdit *>("textEdit_neirong")->toPlainText();
            d->show();
            shoot(d, QStringLiteral("wenzhang-pasted-popup"));
            d->hide();
        };
        QTextEdit *body = box("textEdit_zhengwen");
        cursorTo(body, body->toPlainText().lastIndexOf(QChar::ObjectReplacementCharacter) + 1);
        QCOMPARE(shown, QStringList({"霜", "秋天的霜\n\uFFFC白白的\n  两个空格起头"}));
        shoot(m_editor, QStringLiteral("wenzhang-pasted-into-another-page"));
        QVERIFY(m_editor->save("wenzhang", m_file));

        const QMap<int, struTanKuangInfo> popUps = popUpsOf(m_file);
        const int number = pageHasTwo ? 3 : 2;
        QCOMPARE(popUps.keys(), pageHasTwo ? QList<int>({2, 3}) : QList<int>({2}));
        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(text.contains(QString("上霜<span class='edit-btn' data-name='%1' data-index='%2'>霜</span>。")
                                   .arg(number)
                                   .arg(pageHasTwo ? 1 : 0)),
                 qPrintable(text));
        const struTanKuangInfo pasted = popUps.value(number);
        QCOMPARE(pasted.name, QString("霜"));
        QCOMPARE(pasted.iconArr, QStringList({"秋天的霜", "&emsp;白白的", "  两个空格起头"}));
        QCOMPARE(pasted.img.isEmpty(), false);
        QCOMPARE(readBytes(pictures + pasted.img), picture);
        if (pageHasTwo) {
            QVERIFY2(text.contains("content:\"窗外<span class='edit-btn' data-name='2' data-index='0'>冬</span>\","
                                   "iconTxt:[{name:\"冬\",dataIndex:\"2\",iconArr:[\"雪花\"],img:\"shuang.png\"}]}"),
                     qPrintable(text));
            QCOMPARE(readBytes(pictures + "shuang.png"), own);
        }
        // The page it came from: a copy left it as it was.
        QCOMPARE(readBytes(first) == readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js")), !cut);
    }

    // A line cut, its page saved and left, then pasted back into it: the same page file, the
    // pop-up's name, lines and picture with it.
    void aCutLineComesBackAfterASave()
    {
        loadFixture();
        selectLine(2);
        box("textEdit_zhengwen")->cut();
        QVERIFY(m_editor->save("wenzhang", m_file));
        QVERIFY(!QString::fromUtf8(readBytes(m_file)).contains("霜"));
        const QString page = m_file;
        m_file = openPage(m_dir.path(), "spoken3011", "/spoken/kewen/");
        load(kEmptyPage);
        m_file = openPage(m_dir.path(), "spoken3004", "/spoken/kewen/");
        QCOMPARE(m_file, page);
        m_editor->load("wenzhang", m_file);
        pasteAtTheEnd();
        QVERIFY(m_editor->save("wenzhang", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)),
                 QString::fromUtf8(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js"))));
    }

    // Return pressed right behind a mark, a word typed and a mark added in the new paragraph: the
    // word carries the first mark's anchor, and both marks keep their pop-ups (as on the fill-in
    // page).
    void markInAParagraphBegunBehindAMark()
    {
        loadFixture();
        QTextEdit *body = box("textEdit_zhengwen");
        cursorTo(body, body->toPlainText().lastIndexOf(QChar::ObjectReplacementCharacter) + 1);
        QTest::keyClick(body, Qt::Key_Return);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("乙"));
        QApplication::sendEvent(body, &typed);
        m_popUpScript = [](CWenZhangTanKuangDialog *d) {
            d->findChild<QLineEdit *>("lineEdit_biaoti")->setText("二");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        m_editor->insertPopUpMark();
        QVERIFY(m_editor->save("wenzhang", m_file));
        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(text.contains("content:\"乙<span class='edit-btn' data-name='3' data-index='3'>二</span>。\",iconTxt:[{name:\"二\","
                               "dataIndex:\"3\""),
                 qPrintable(text));
        QVERIFY2(text.contains("data-name='2' data-index='2'>霜</span>\",iconTxt:[{name:\"霜\",dataIndex:\"2\""), qPrintable(text));
    }

    // A pop-up's lines, indented with the placeholder pictures or typed spaces, opened from the
    // page and confirmed unchanged: the same page file.
    void confirmingAPopUpUnchangedKeepsThePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "textEdit_dabiaoti";
        QTest::newRow("body") << "textEdit_zhengwen";
    }
    void confirmingAPopUpUnchangedKeepsThePage()
    {
        QFETCH(QString, text);
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js"));
        QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        load(fixture);
        m_popUpScript = [](CWenZhangTanKuangDialog *d) { d->findChild<QPushButton *>("pushButton_queren")->click(); };
        QTextEdit *edit = box(qPrintable(text));
        cursorTo(edit, edit->toPlainText().lastIndexOf(QChar::ObjectReplacementCharacter) + 1);
        QCOMPARE(m_popUps.size(), 1);
        QVERIFY(m_editor->save("wenzhang", m_file));
        // Item by item, so that a difference shows.
        const QString separator("\",");
        QCOMPARE(QString::fromUtf8(readBytes(m_file)).split(separator), QString::fromUtf8(fixture).split(separator));
    }

    void pictureBlockAtTheLeft()
    {
        load(kEmptyPage);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "前");
        // As the window's picture tool puts it in: a paragraph of its own, 50 x 50.
        QTextCursor cursor = body->textCursor();
        cursor.insertBlock();
        QTextImageFormat image;
        image.setName(CWenZhangDialog::pictureFolder() + "a.png");
        image.setWidth(50);
        image.setHeight(50);
        cursor.insertImage(image);
        cursor.insertBlock();
        cursor.insertText("后");
        iWeiZhiIndex = 0;
        const QString text = saved();
        QVERIFY2(text.contains(" spokeTxt: [{img:\"\",content:\"前\",iconTxt:[]},{content:\"a.png\",align:\"left\",},"
                               "{img:\"\",content:\"后\",iconTxt:[]},],"),
                 qPrintable(text));
        // Read back: the picture stands in its own paragraph; all pictures share one position.
        iWeiZhiIndex = 1;
        m_editor->load("wenzhang", m_file);
        QCOMPARE(iWeiZhiIndex, 0);
        QCOMPARE(body->document()->blockCount(), 3);
        QVERIFY(body->toHtml().contains("a.png\" width=\"50\" height=\"50\""));
    }

    void variantFollowsThePath_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<int>("variant");
        QTest::newRow("PC poem") << "/spoken/gushi/" << 1 << 2;
        QTest::newRow("mobile poem") << "/ydSpoken/gushi/" << 2 << 2;
        QTest::newRow("lesson text") << "/spoken/kewen/" << 1 << 1;
        // A demo course's article page lies in a folder of another form: it is read there.
        QTest::newRow("lesson text of a demo course") << "/kewen/" << 1 << 1;
        QTest::newRow("mobile lesson text of a demo course") << "/ydSpoken/" << 2 << 1;
    }
    void variantFollowsThePath()
    {
        QFETCH(QString, sub);
        QFETCH(int, muBanType);
        QFETCH(int, variant);
        m_file = openPage(m_dir.path(), "spoken3005", sub, muBanType);
        QVERIFY(writeBytes(m_file, kEmptyPage));
        const QStringList before = allPaths(m_dir.path());
        QSignalSpy moved(m_editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal);
        load(kEmptyPage, muBanType == 1 ? "wenzhang" : "ydSpoken");
        QCOMPARE(m_editor->neiRongMuBan(), variant);
        // Reading the page moved it nowhere and made no folder.
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, sub);
        QCOMPARE(moved.size(), 0);
        QCOMPARE(allPaths(m_dir.path()), before);
        QVERIFY(label(variant == 2 ? "label_juzhongduiqi" : "label_zuoduiqi")->styleSheet().contains("_hover.png);"));
        QCOMPARE(m_editor->findChild<QWidget *>("widget_backImg")->isVisible(), muBanType == 1);
        // The variant shown chosen again: nothing moves.
        press(label(variant == 2 ? "label_juzhongduiqi" : "label_zuoduiqi"));
        QCOMPARE(moved.size(), 0);
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, sub);
        // A click on the other variant moves the page and tells the window.
        press(label(variant == 2 ? "label_zuoduiqi" : "label_juzhongduiqi"));
        QCOMPARE(moved.size(), 1);
        const QString other = (muBanType == 1 ? "/spoken/" : "/ydSpoken/") + QString(variant == 2 ? "kewen/" : "gushi/");
        QCOMPARE(moved.first(), QVariantList({other, variant == 2 ? 1 : 2}));
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, other);
        QCOMPARE(m_editor->neiRongMuBan(), variant == 2 ? 1 : 2);
    }

    void foreignMarkNumbersGetFreshOnes_data()
    {
        QTest::addColumn<QString>("number");
        for (const char *number : {"-3", "07", "+2", "x"})
            QTest::newRow(number) << QString(number);
    }

    // A mark whose number the file holds in another form than the editor's digits gets a fresh
    // number when read: its pop-up opens with its own content and is saved with its mark.
    void foreignMarkNumbersGetFreshOnes()
    {
        QFETCH(QString, number);
        load(QString("spokeData = {h1:{align:'center',content:\"题<span class='edit-btn' data-name='%1' data-index='h1'>"
                     "二</span>\",iconTxt:[{name:'二',dataIndex:'%1',iconArr:['行二']}]},"
                     "spokeTxt:[{img:'',content:\"甲<span class='edit-btn' data-name='1' data-index='0'>一</span>\","
                     "iconTxt:[{name:'一',dataIndex:'1',iconArr:['行一']}]}]}")
                 .arg(number)
                 .toUtf8());
        QStringList shown;
        m_popUpScript = [&shown](CWenZhangTanKuangDialog *d) {
            auto *title = d->findChild<QLineEdit *>("lineEdit_biaoti");
            shown << title->text();
            if (title->text() == "二")
                title->setText("二改");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        cursorTo(box("textEdit_zhengwen"), 0);
        cursorTo(box("textEdit_zhengwen"), 2);
        cursorTo(box("textEdit_dabiaoti"), 2);
        QCOMPARE(shown, QStringList({"一", "二"}));
        QVERIFY(m_popUps.at(1) > 1);
        const QString text = saved();
        QVERIFY2(text.contains(QString("h1:{align:\"center\",content:\"题<span class='edit-btn' data-name='%1' "
                                       "data-index='h1'>二改</span>\",iconTxt:[{name:\"二改\",dataIndex:\"%1\","
                                       "iconArr:[\"行二\"]")
                                   .arg(m_popUps.at(1))),
                 qPrintable(text));
        QVERIFY2(text.contains("content:\"甲<span class='edit-btn' data-name='1' data-index='0'>一</span>\","
                               "iconTxt:[{name:\"一\",dataIndex:\"1\",iconArr:[\"行一\"]"),
                 qPrintable(text));
    }

    void newPopUpGetsTheNextNumber()
    {
        load(kEmptyPage);
        g_wenZhangTanKuangList = {popup(1, "一"), popup(2, "二"), popup(5, "五")};
        QTextEdit *title = box("textEdit_dabiaoti");
        typeAtEnd(title, "标题");
        m_popUpScript = [](CWenZhangTanKuangDialog *d) {
            d->findChild<QLineEdit *>("lineEdit_biaoti")->setText("  新的  ");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        m_editor->insertPopUpMark();
        QCOMPARE(m_popUps, QList<int>{-1});
        QCOMPARE(g_wenZhangTanKuangList.size(), 4);
        QCOMPARE(g_wenZhangTanKuangList.last().dataIndex, 6);
        QCOMPARE(g_wenZhangTanKuangList.last().name, QString("新的"));
        QVERIFY(title->toHtml().contains("<a name=\"6\"></a><img src=\":/mubanpic/resource/image/mubanpic/tankuang_n.png\" />"));
        // The mark in the main title writes its pop-up under h1.
        const QString text = saved();
        QVERIFY2(text.contains("h1:{align:\"center\",content:\"标题<span class='edit-btn' data-name='6' "
                               "data-index='h1'>新的</span>\",iconTxt:[{name:\"新的\",dataIndex:\"6\",iconArr:[\"\"],img:\"\"}]}"),
                 qPrintable(text));

        // Closing with the close mark inserts no mark and changes no entry.
        m_popUpScript = [](CWenZhangTanKuangDialog *d) { press(d->findChild<QLabel *>("label_popup_close")); };
        const QString before = title->toHtml();
        m_editor->insertPopUpMark();
        QCOMPARE(title->toHtml(), before);
        QCOMPARE(g_wenZhangTanKuangList.size(), 4);
    }

    // A page as the build before wrote it on a paste of a pop-up line: an empty mark 2 with no
    // pop-up, in the body or in a heading. A new pop-up takes a number no mark holds, and the old
    // mark is saved as it was.
    void aNewPopUpPassesAnEmptyMarkOfTheBuildBefore_data()
    {
        QTest::addColumn<QString>("heading");   // the h1 item, as the file holds it
        QTest::addColumn<QString>("body");      // the body's line
        QTest::addColumn<QString>("emptyMark");

        const QString popUpOne = "iconTxt:[{name:\"一\",dataIndex:\"1\",iconArr:[\"行\"],img:\"\"}]";
        const QString inBody = "<span class='edit-btn' data-name='2' data-index='0'></span>";
        QTest::newRow("in the body")
            << "h1:{align:\"center\",content:\"题\",iconTxt:[]}"
            << "{img:\"\",content:\"窗外<span class='edit-btn' data-name='1' data-index='0'>一</span>" + inBody + "。\","
                   + popUpOne + "}"
            << inBody;
        const QString inHeading = "<span class='edit-btn' data-name='2' data-index='h1'></span>";
        QTest::newRow("in the title")
            << "h1:{align:\"center\",content:\"题" + inHeading + "\",iconTxt:[]}"
            << "{img:\"\",content:\"窗外<span class='edit-btn' data-name='1' data-index='0'>一</span>。\"," + popUpOne + "}"
            << inHeading;
    }
    void aNewPopUpPassesAnEmptyMarkOfTheBuildBefore()
    {
        QFETCH(QString, heading);
        QFETCH(QString, body);
        QFETCH(QString, emptyMark);
        load(("spokeData = {" + heading + ",h2:{align:\"center\",content:\"\",iconTxt:[]},"
              "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [" + body + ",],bg:\"\",footer:\"\"}")
                 .toUtf8());
        typeAtEnd(box("textEdit_zhengwen"), "乙");
        m_popUpScript = [](CWenZhangTanKuangDialog *d) {
            d->findChild<QLineEdit *>("lineEdit_biaoti")->setText("新");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        m_editor->insertPopUpMark();
        QCOMPARE(m_popUps, QList<int>{-1});
        QCOMPARE(g_wenZhangTanKuangList.last().dataIndex, 3);
        QVERIFY(box("textEdit_zhengwen")->toHtml().contains("<a name=\"3\">"));

        const QString text = saved();
        QVERIFY2(text.contains(emptyMark), qPrintable(text));
        QCOMPARE(text.count("data-name='2'"), 1);
        QVERIFY2(text.contains("<span class='edit-btn' data-name='3' data-index='0'>新</span>"), qPrintable(text));
        if (emptyMark.contains("h1"))
            QVERIFY2(text.contains(heading), qPrintable(text));
        const QMap<int, struTanKuangInfo> popUps = popUpsOf(m_file);
        QCOMPARE(popUps.keys(), QList<int>({1, 3}));
        QCOMPARE(popUps.value(3).name, QString("新"));
    }

    void cursorAfterAMarkReopensItsPopUp()
    {
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js"));
        load(fixture);
        QVERIFY2(m_popUps.isEmpty(), "loading opens no pop-up");
        QTextEdit *body = box("textEdit_zhengwen");
        const QString plain = body->toPlainText();
        const int mark = plain.lastIndexOf(QChar::ObjectReplacementCharacter);
        cursorTo(body, mark + 1);
        QCOMPARE(m_popUps, QList<int>{2});
        QCOMPARE(m_editor->tanKuangDialog()->findChild<QLineEdit *>("lineEdit_biaoti")->text(), QString("霜"));
        cursorTo(box("textEdit_fubiaoti"), 0);
        QCOMPARE(m_popUps.size(), 1);
    }

    void entriesOfTheMarksInEachText()
    {
        WenZhangPageFile::Page page;
        page.h1.align = "center";
        page.h1.content = "<span class='edit-btn' data-name='3' data-index='h1'>a</span>"
                          "<span class='edit-btn' data-name='4' data-index='h1'>b</span>"
                          "<span class='edit-btn' data-name='4' data-index='h1'>b</span>";
        page.popups = {popup(4, "四", {"x"}), popup(4, "重号")};
        struWenZhangInfo block;
        page.blocks << block;
        const QString text = WenZhangPageFile::write(page).text();
        // A number without an entry writes nothing; the same number twice writes once.
        QVERIFY2(text.contains("iconTxt:[,{name:\"四\",dataIndex:\"4\",iconArr:[\"x\"],img:\"\"}]}"), qPrintable(text));
    }

    void headingsKeepTheirFirstParagraph()
    {
        load(kEmptyPage);
        QTextEdit *title = box("textEdit_dabiaoti");
        typeAtEnd(title, "第一行");
        title->textCursor().insertBlock();
        typeAtEnd(title, "第二行");
        QVERIFY(saved().contains("h1:{align:\"center\",content:\"第一行\""));
    }

    void shapeLedParagraph()
    {
        load(kEmptyPage);
        QTextEdit *body = box("textEdit_zhengwen");
        focus(body);
        body->textCursor().insertHtml("<img src=':/shengziciyu/resource/image/shengziciyu/juxing.png' />");
        typeAtEnd(body, "方框");
        QVERIFY(saved().contains("{img:\"lab1.png\",content:\"方框\",iconTxt:[]}"));
        m_editor->load("wenzhang", m_file);
        QVERIFY(body->toHtml().contains("juxing.png"));
        QCOMPARE(body->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("方框"));
    }

    void background()
    {
        load(kEmptyPage);
        QSignalSpy asks(m_editor, &CPageEditorBase::uploadResourceFileSignal);
        press(label("label_upload"));
        QCOMPARE(asks.first(), QVariantList({"wenzhang", 1, 0}));
        QCOMPARE(g_currentUploadTag, QString("label_upload"));
        m_editor->importFileSucceed(m_dir.path() + "/elsewhere.png");
        QCOMPARE(m_editor->backgroundName(), QString());
        const QString picture = CWenZhangDialog::pictureFolder() + "bg 1.png";
        QVERIFY(writePicture(picture));
        m_editor->importFileSucceed(picture);
        QVERIFY(label("label_delete_upload")->isVisibleTo(m_editor));
        QVERIFY(saved().contains("bg:\"bg 1.png\""));
        // The delete mark removes the file at once, before any save.
        press(label("label_delete_upload"));
        QVERIFY(!QFile::exists(picture));
        QVERIFY(saved().contains("bg:\"\""));
        // A stored name that is no file name shows nothing and removes nothing.
        load("spokeData = {bg:\"../../../../x.png\"}");
        QCOMPARE(m_editor->backgroundName(), QString());
    }

    void hostileTextComesBack()
    {
        load(kEmptyPage);
        const char *names[] = {"textEdit_dabiaoti", "textEdit_fubiaoti", "textEdit_zuozhe", "textEdit_zhengwen"};
        for (const char *name : names)
            typeAtEnd(box(name), hostile());
        m_editor->findChild<QLineEdit *>("lineEdit")->setText(hostile());
        m_popUpScript = [](CWenZhangTanKuangDialog *d) {
            d->findChild<QLineEdit *>("lineEdit_biaoti")->setText(hostile());
            d->findChild<QTextEdit *>("textEdit_neirong")->setPlainText(hostile() + "\n第二段");
            d->findChild<QPushButton *>("pushButton_queren")->click();
        };
        focus(box("textEdit_zhengwen"));
        m_editor->insertPopUpMark();
        const QString text = saved();
        QVERIFY(!text.contains("</script"));
        m_boxes->notices.clear();
        m_editor->load("wenzhang", m_file);
        QVERIFY(m_boxes->notices.isEmpty());
        for (const char *name : names)
            QCOMPARE(box(name)->toPlainText().remove(QChar::ObjectReplacementCharacter), hostile());
        QCOMPARE(m_editor->findChild<QLineEdit *>("lineEdit")->text(), hostile());
        QCOMPARE(g_wenZhangTanKuangList.size(), 1);
        QCOMPARE(g_wenZhangTanKuangList.first().name, hostile());
        m_editor->tanKuangDialog()->InitDialog(1);
        QCOMPARE(m_editor->tanKuangDialog()->findChild<QTextEdit *>("textEdit_neirong")->toPlainText(),
                 hostile() + "\n第二段");
    }

    void truncatedFileOpensEmptyAndIsKept()
    {
        const QByteArray truncated = "spokeData = {h1:{align:\"center\",content:\"静";
        load(truncated);
        QCOMPARE(m_boxes->notices.size(), 1);
        QVERIFY(m_editor->save("wenzhang", m_file));
        QCOMPARE(readBytes(m_file), truncated);
    }

    void toolsGetTheirBoxes()
    {
        for (const char *key : {"wenzhang", "ydSpoken"}) {
            load(kEmptyPage, key);
            m_popUpScript = [](CWenZhangTanKuangDialog *d) { press(d->findChild<QLabel *>("label_popup_close")); };
            const QStringList problems = PageEditorContract::problems(m_editor);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        }
        QVERIFY(!m_editor->textTools().testFlag(CPageEditorBase::CheckBoxTool));
        select(box("textEdit_zuozhe"), 0, 0);
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PlaceholderTool), box("textEdit_zuozhe"));
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PasteTool), box("textEdit_zuozhe"));
        struKeWenZiLiao text;
        text.kw_name = "课文名";
        text.Content = "<b>正文</b>";
        m_editor->importText(text);
        QCOMPARE(box("textEdit_dabiaoti")->toPlainText(), QString("课文名"));
        QCOMPARE(box("textEdit_zhengwen")->toPlainText(), QString("<b>正文</b>"));
    }

    // The page as the teacher sees it: headings and text, typed markup as text.
    void shownPage()
    {
        QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        QVERIFY(writePicture(CWenZhangDialog::backgroundFolder() + "bg1.png", QColor(250, 220, 180)));
        load(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/wenzhang_page.js")));
        typeAtEnd(box("textEdit_zhengwen"), hostile());
        const QImage shot = screenshot(m_editor, "wenzhang-page");
        QCOMPARE(shotSize(shot), QSize(1004, 745));
        QVERIFY(hasContent(shot));
        const QString texts = shownTexts(m_editor).join(" | ");
        for (const QString &shown : {QString("静(jìng)夜思"), QString("李白"), QString("床前明月光，"), QString("选自《唐诗三百首》"), hostile()})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts));
    }
};

QTEST_MAIN(TstCWenZhangDialog)
#include "tst_cwenzhangdialog.moc"
