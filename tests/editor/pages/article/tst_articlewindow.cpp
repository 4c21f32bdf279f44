// The four editors through the real editor window: a page of each key opened, edited, left for
// another page (the window saves it) and opened again; the window's tools on the article and
// text appreciation pages; the article pop-up's picture chosen through the window's media road
// and the pop-ups' paste box made from the window's dialog row.

#include "../../host/hostfixture.h"
#include "../../host/mainwindowfixture.h"
#include "../../host/treeeditfixture.h"
#include "articlefixture.h"

#include "cdianzishumaindialog.h"
#include "chaocidialog.h"
#include "clessonpinxidialog.h"
#include "clianbidialog.h"
#include "ctreewidget.h"
#include "cwenzhangdialog.h"
#include "cwenzhangtankuangdialog.h"
#include "cpinxijiexiinfodialog.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "haocipagefile.h"
#include "medialibrarydialog.h"
#include "pageeditortable.h"
#include "pinxirecords.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One page of the test course. The page lives in folder + sub below vemoyw/html/1001/2001/, and
// its data file is js/json.js inside that: pinXi3001 with /keWen/pinXi1/ gives
// pinXi3001/keWen/pinXi1/js/json.js.
struct Page
{
    const char *key;
    const char *folder;
    const char *sub;
    const char *title;
};

// Each sub begins and ends with a slash, because writeCourse() and dataFile() join the parts
// without adding one. The keys are those the window knows its editors by, and openPage() looks the
// pages up by them.
const QList<Page> kPages = {
    {"pinxi", "pinXi3001", "/keWen/pinXi1/", "课文赏析"},
    {"lianbi", "lianbi3002", "/lianbi/", "练笔"},
    {"nice", "nice3003", "/nice/", "好词好句"},
    {"wenzhang", "spoken3004", "/spoken/kewen/", "课文"},
};

// Writes the three index files that lead to the pages, linked by number: the course names lesson
// 1001, the frame file gives lesson 1001 the column 2001, and the minFrame file gives column 2001
// the four pages. The numbers must agree with each other, with dataFile() and with the "_2001"
// label that initTestCase() presses. Returns false as soon as a file can't be written; later files
// are then skipped.
bool writeCourse(const QString &project)
{
    using HostFixture::writeFile;
    bool ok = writeFile(project + "/vemoyw/js/json.js",
                        QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                "content:['静夜思/1001']},],fd_data:[],}").toUtf8());
    ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                         QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课文学习/2001\"]},]}").toUtf8());
    QString minFrame = "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[";
    for (const Page &p : kPages)
        minFrame += QString("{url:\"../html/1001/2001/%1%2index.html\",txt:\"%3\"},").arg(p.folder, p.sub, QString::fromUtf8(p.title));
    minFrame += "]},]}";
    ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
    // Only the folders are made; no page gets a json.js here, so the data files the tests read are
    // the ones written when a page is left.
    for (const Page &p : kPages)
        QDir().mkpath(project + "/vemoyw/html/1001/2001/" + p.folder + p.sub + "js");
    return ok;
}

// The media library and paste box of families not built here.
class LibraryDialog : public QDialog, public MediaLibraryDialog
{
    Q_OBJECT
public:
    LibraryDialog() { setObjectName("CImportResourceDialog"); }
    // Drops the choice of the run before, so a picture chosen once can't be handed over again by a
    // later run that chooses nothing.
    void InitDialog(const QString &key, int kind, int) override
    {
        chosen = MediaChoice();
        asked << QString("%1|%2").arg(key).arg(kind);
    }
    // Gives the window what the test's dialog script put into chosen before it accepted the
    // dialog.
    MediaChoice choice() const override { return chosen; }
    void clearDragState() override {}
    MediaChoice chosen;
    static QStringList asked;
};
QStringList LibraryDialog::asked;

// Has no Q_OBJECT, so the dialog scripts must recognise it with dynamic_cast; qobject_cast works
// for LibraryDialog only because that class has the macro.
class PasteBox : public QDialog
{
public:
    PasteBox()
    {
        setObjectName("CClearformatDialog");
        box = new QPlainTextEdit(this);
        box->setObjectName("plainTextEdit");
    }
    QPlainTextEdit *box;
};

} // namespace

// All tests share one window and one course on disk, and Qt Test runs the slots in the order they
// are declared. What a test leaves on a page is there for the next one: articlePage() leaves the
// article in the poem's folder, and the import and pop-up title tests then work on it there.
class TstArticleWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_project;
    QString m_working;
    CDianZiShuMainDialog *m_window = nullptr;
    TreeEditFixture::FakePlatform m_platform;
    // Its member other is the script run for the dialogs a tool opens. Each test sets it just
    // before pressing the tool and puts it back to nullptr right after, so that no later dialog is
    // driven by an old script.
    TreeEditFixture::Dialogs m_dialogs;

    CTreeWidget *tree() const { return m_window->findChild<CTreeWidget *>("treeWidget"); }
    // Searches the strip of the column that is open now, so the column must have been pressed
    // first. The underscore after the key ends the match at the whole key; whatever follows it in
    // the object name is ignored. Gives nullptr when the page isn't in the strip.
    QLabel *pageLabel(const QString &key) const
    {
        FlowLayout *strip = m_window->neiRongLayout();
        for (int i = 0; i < strip->count(); ++i) {
            auto *label = qobject_cast<QLabel *>(strip->itemAt(i)->widget());
            if (label && label->objectName().startsWith("label_tupian_" + key + "_"))
                return label;
        }
        return nullptr;
    }
    // Pressing the label also makes the window save the page being left, which is why the tests
    // open another page before they read a data file. A failed check returns from this helper only
    // and the calling test runs on, so the tests check their editor pointer again.
    void openPage(const QString &key)
    {
        QLabel *label = pageLabel(key);
        QVERIFY2(label, qPrintable(key));
        TreeEditFixture::press(label);
        QCOMPARE(m_window->currentPage(), m_window->editorForKey(key));
    }
    // The file at the page's first place in the course. It doesn't follow an article moved to the
    // poem variant; for that, ask the editor's loadedDataFile(). An unknown key gives an empty
    // string.
    QString dataFile(const QString &key) const
    {
        for (const Page &p : kPages) {
            if (key == QLatin1String(p.key))
                return m_project + "/vemoyw/html/1001/2001/" + p.folder + p.sub + "js/json.js";
        }
        return QString();
    }
    QWidget *tool(const char *name) const { return m_window->findChild<QWidget *>(name); }

private slots:
    void initTestCase()
    {
        m_working = QDir::currentPath();
        QVERIFY(TreeEditFixture::makeProgramFolder(m_dir.path()));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_platform.install();
        m_dialogs.install();
        // The factories are set before the window is made, so that its tools get these dialogs
        // from the first press on.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", [] { return new LibraryDialog(); });
        // A plain QDialog with no fields: lessonTextImport() knows it by its object name and
        // supplies the text through g_importDataInfo.
        PageEditorTable::setTestDialogFactory("CImportDataDialog", [] {
            auto *dialog = new QDialog();
            dialog->setObjectName("CImportDataDialog");
            return dialog;
        });
        // The second function empties the box of a dialog it is handed. Its static_cast relies on
        // the first function making nothing but PasteBox under this name.
        PageEditorTable::setTestDialogFactory("CClearformatDialog", [] { return new PasteBox(); },
                                              [](QDialog *d) { static_cast<PasteBox *>(d)->box->clear(); });
        m_project = m_dir.path() + "/course";
        QVERIFY(writeCourse(m_project));
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse("测试课程", 4242);
        QVERIFY(MainWindowFixture::showWindow(m_window, m_project, 1, QSize(1230, 760)));
        // Selects the first lesson of the first unit, 静夜思/1001, by calling the slot directly. This
        // has to come before the columns are looked at, since they belong to the selected lesson.
        tree()->itemPressedSlot(tree()->topLevelItem(0)->child(0), 0);
        FlowLayout *columns = m_window->lanMuLayout();
        QVERIFY(columns->count() > 0);
        // Opening column 2001 fills the strip of pages; the check after the loop proves that it
        // did.
        for (int i = 0; i < columns->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(columns->itemAt(i)->widget())) {
                if (label->objectName().endsWith("_2001"))
                    TreeEditFixture::press(label);
            }
        }
        QVERIFY(pageLabel("pinxi"));
    }
    void cleanupTestCase()
    {
        // The window goes first, while the factories and the platform and dialog fakes it was made
        // with are still installed. The working folder is put back before m_dir is destroyed, as
        // some platforms refuse to remove a folder that is a process's current one.
        delete m_window;
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        PageEditorTable::setTestDialogFactory("CClearformatDialog", {});
        PageEditorTable::setTestDialogFactory("CImportDataDialog", {});
        TreeEditFixture::FakePlatform::uninstall();
        TreeEditFixture::Dialogs::uninstall();
        QDir::setCurrent(m_working);
    }

    void textAppreciationPage()
    {
        openPage("pinxi");
        // The pointers to this editor and its boxes are used again after two page switches, so the
        // test also relies on the window keeping one editor per key instead of making a new one.
        auto *editor = qobject_cast<CLessonPinXiDialog *>(m_window->currentPage());
        QVERIFY(editor);
        auto *title = editor->findChild<QTextEdit *>("textEdit_dabiaoti");
        auto *body = editor->findChild<QTextEdit *>("textEdit_zhengwen");
        title->setPlainText("静夜思");
        articlefixture::focus(body);
        body->setPlainText("床前明月光");
        // An annotation with its content, written in its pop-up with text pasted from the
        // window's paste box.
        m_dialogs.other = [](QDialog *dialog) {
            if (auto *paste = dynamic_cast<PasteBox *>(dialog)) {
                paste->box->setPlainText("想一想<b>");
                paste->accept();
            } else if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog)) {
                articlefixture::focus(popUp->findChild<QTextEdit *>("textEdit_jieshi_0"));
                // This press opens the paste box from within the pop-up, so the same script is
                // entered a second time, now with the PasteBox, and fills and accepts it. Only
                // then does the click below confirm the pop-up with the pasted text in it.
                articlefixture::press(popUp->findChild<QLabel *>("label_clear_geshi"));
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        // Position 5 is behind the last of the five characters, so the icon lands after 光, where
        // the saved text is expected to have its <img>.
        articlefixture::cursorTo(body, 5);
        articlefixture::press(editor->findChild<QLabel *>("label_sikao"));
        m_dialogs.other = nullptr;
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
        // The pasted <b> is text, not markup, so it is held in escaped form and goes into the file
        // the same way.
        QCOMPARE(g_pinXiIconTxtList.first().iconArr, QStringList{"想一想&lt;b&gt;"});
        // The window's check-box tool puts its picture at the cursor of the box being edited.
        articlefixture::cursorTo(body, 0);
        articlefixture::press(tool("label_fuxuankuang"));
        QVERIFY(body->toHtml().contains("fuxuankuang.png"));

        openPage("lianbi");
        const QString saved = QString::fromUtf8(articlefixture::readBytes(dataFile("pinxi")));
        QVERIFY2(saved.startsWith("szData = {szTxt: [{content:\"静夜思\""), qPrintable(saved));
        QVERIFY2(saved.contains("<input type='checkbox' class='selectCheck' />床前明月光<img title='思考'"),
                 qPrintable(saved));
        QVERIFY(saved.contains("iconArr:[\"想一想&lt;b&gt;\"]"));

        openPage("pinxi");
        QCOMPARE(title->toPlainText(), QString("静夜思"));
        // Each picture in a document counts as one object replacement character in its plain text;
        // without them the check box and the icon drop out and the typed line is left.
        QCOMPARE(body->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("床前明月光"));
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
        articlefixture::shoot(m_window, "window-pinxi");
    }

    void writingPracticePage()
    {
        openPage("lianbi");
        auto *editor = qobject_cast<CLianBiDialog *>(m_window->currentPage());
        QVERIFY(editor);
        articlefixture::focus(editor->textEdit());
        editor->textEdit()->setPlainText("写一段话,不少于100字");
        // The window's paste tool inserts the paste box's text as text.
        m_dialogs.other = [](QDialog *dialog) {
            if (auto *paste = dynamic_cast<PasteBox *>(dialog)) {
                paste->box->setPlainText("<i>粘贴</i>");
                paste->accept();
            }
        };
        // setPlainText() leaves the cursor at the start, so it is moved to the end for the paste
        // to follow 字. textCursor() returns a copy, and the move takes effect only through
        // setTextCursor().
        QTextCursor end = editor->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        editor->textEdit()->setTextCursor(end);
        articlefixture::press(tool("label_clear_geshi"));
        m_dialogs.other = nullptr;
        openPage("nice");
        // The whole file is compared, so anything written besides the one paragraph would show.
        // The pasted tags are stored as entities and come back as typed characters when the page
        // is opened again.
        QCOMPARE(articlefixture::readBytes(dataFile("lianbi")),
                 QByteArray("lbData = {content:[\"写一段话,不少于100字&lt;i&gt;粘贴&lt;/i&gt;\"]}"));
        openPage("lianbi");
        QCOMPARE(editor->textEdit()->toPlainText(), QString("写一段话,不少于100字<i>粘贴</i>"));
    }

    void goodWordsPage()
    {
        openPage("nice");
        auto *editor = qobject_cast<CHaoCiDialog *>(m_window->currentPage());
        QVERIFY(editor);
        articlefixture::press(editor->findChild<QLabel *>("label_add_shengzi"));
        articlefixture::press(editor->findChild<QLabel *>("label_add_shengzi"));
        QCOMPARE(editor->identities().size(), 2);
        // The identity ties the parts of a word together: it ends the object names of the word's
        // box and its explanation label, and it is the nIndex in the saved file.
        const QString first = editor->identities().first();
        editor->findChild<QTextEdit *>("textEdit_zici_" + first)->setPlainText("鸟(niǎo)语花香");
        editor->findChild<QTextEdit *>("textEdit_zici_" + editor->identities().at(1))->setPlainText("春暖花开");
        m_dialogs.other = [](QDialog *dialog) {
            if (dialog->objectName() == "CHaoCiJieXiDialog") {
                dialog->findChild<QPlainTextEdit *>("textEdit_neirong")->setPlainText("形容春天");
                dialog->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        articlefixture::press(editor->findChild<QLabel *>("label_jiexi_" + first));
        m_dialogs.other = nullptr;
        openPage("wenzhang");
        const QString saved = QString::fromUtf8(articlefixture::readBytes(dataFile("nice")));
        // Only the first word has an explanation, so only it is wrapped in the redColor span. Its
        // nIndex is repeated in redArr, where the explanation is stored; the second word is saved
        // as bare text.
        QVERIFY2(saved.startsWith("ni_data = {word:[\"<span class='redColor' nIndex='" + first + "'>"),
                 qPrintable(saved));
        QVERIFY(saved.contains("\"春暖花开\",]"));
        QVERIFY(saved.contains("redArr:[{nIndex:'" + first + "',textArr:[\"形容春天\"],img:\"\"},]"));
        openPage("nice");
        QCOMPARE(editor->words(), QStringList({"鸟(niǎo)语花香", "春暖花开"}));
        QCOMPARE(g_haoCiJieXiList.size(), 1);
    }

    void articlePage()
    {
        openPage("wenzhang");
        auto *editor = qobject_cast<CWenZhangDialog *>(m_window->currentPage());
        QVERIFY(editor);
        auto *title = editor->findChild<QTextEdit *>("textEdit_dabiaoti");
        auto *body = editor->findChild<QTextEdit *>("textEdit_zhengwen");
        title->setPlainText("静夜思");
        articlefixture::focus(body);
        body->setPlainText("床前明月光");
        // The end is exclusive: 2 to 4 in 床前明月光 covers 明月, the two characters that the saved line
        // has inside the main-color span.
        articlefixture::select(body, 2, 4);
        // The window's red tool marks the remembered selection.
        articlefixture::press(tool("label_add_red"));
        // A pop-up whose picture comes through the window's media road from the local disk.
        const QString local = m_dir.path() + "/chosen/yue.png";
        QVERIFY(articlefixture::writePicture(local));
        m_dialogs.other = [local](QDialog *dialog) {
            // Three steps nest here: the tool opens the pop-up, the pop-up's upload label opens
            // the library, and the library is accepted with the local file before the pop-up is
            // confirmed. The order in the pop-up branch matters, as the click on pushButton_queren
            // ends the pop-up.
            if (auto *library = qobject_cast<LibraryDialog *>(dialog)) {
                library->chosen.source = MediaChoice::LocalDisk;
                library->chosen.files = {struChosenResource{"yue.png", local, 1}};
                library->accept();
            } else if (auto *popUp = qobject_cast<CWenZhangTanKuangDialog *>(dialog)) {
                popUp->findChild<QLineEdit *>("lineEdit_biaoti")->setText("明月");
                articlefixture::press(popUp->findChild<QLabel *>("label_tupian_upload"));
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        articlefixture::cursorTo(body, 5);
        articlefixture::press(tool("label_tanchuang_wenzhang"));
        m_dialogs.other = nullptr;
        QCOMPARE(g_wenZhangTanKuangList.size(), 1);
        QCOMPARE(g_wenZhangTanKuangList.first().img, QString("yue.png"));
        // The picture is copied to spoken/images, beside the kewen and gushi folders and not
        // inside either, so the pop-up can still use it after the change of variant below.
        QVERIFY(QFile::exists(m_project + "/vemoyw/html/1001/2001/spoken3004/spoken/images/yue.png"));
        // The poem variant moves the page: the window saves it in the poem's folder.
        articlefixture::press(editor->findChild<QLabel *>("label_juzhongduiqi"));
        openPage("pinxi");
        // The page's folder now has gushi in place of kewen, so dataFile("wenzhang") would name
        // the wrong file here.
        const QString poemFile = m_project + "/vemoyw/html/1001/2001/spoken3004/spoken/gushi/js/json.js";
        const QString saved = QString::fromUtf8(articlefixture::readBytes(poemFile));
        QVERIFY2(saved.contains("h1:{align:\"center\",content:\"静夜思\",iconTxt:[]}"), qPrintable(saved));
        // data-name='1' is the pop-up's number and matches dataIndex in iconTxt; data-index='0' is
        // the position of the text block. iconArr holds one empty string because the script gave
        // the pop-up a title and a picture but no text.
        QVERIFY2(saved.contains("{img:\"\",content:\"床前<span class=' main-color'>明月</span>光<span class='edit-btn' "
                                "data-name='1' data-index='0'>明月</span>\",iconTxt:[{name:\"明月\",dataIndex:\"1\","
                                "iconArr:[\"\"],img:\"yue.png\"}]}"),
                 qPrintable(saved));
        openPage("wenzhang");
        // 2 is the poem variant: the reopened page is still the poem.
        QCOMPARE(editor->neiRongMuBan(), 2);
        QCOMPARE(body->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("床前明月光"));
        QCOMPARE(g_wenZhangTanKuangList.size(), 1);
        articlefixture::shoot(m_window, "window-wenzhang");
    }

    // The rows fix which name wins. Text appreciation shows the lesson's name and falls back to
    // the material's title only when there is no lesson; the article shows the material's title
    // and falls back to the lesson's name. With 静夜思 and 读《静夜思》 both given, the first shows 静夜思 and
    // the second 读《静夜思》.
    void lessonTextImport_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");   // in the title box
        QTest::newRow("text appreciation, lesson text") << "pinxi" << "静夜思" << "" << "静夜思";
        QTest::newRow("text appreciation, material") << "pinxi" << "静夜思" << "读《静夜思》" << "静夜思";
        QTest::newRow("text appreciation, material without lesson") << "pinxi" << "" << "望庐山瀑布" << "望庐山瀑布";
        QTest::newRow("article, lesson text") << "wenzhang" << "静夜思" << "" << "静夜思";
        QTest::newRow("article, material") << "wenzhang" << "静夜思" << "读《静夜思》" << "读《静夜思》";
    }

    // The lesson text import looks active on these pages: the confirmed text fills the title
    // and the body (a line of the text a paragraph), and the page keeps them.
    void lessonTextImport()
    {
        QFETCH(QString, key);
        QFETCH(QString, lesson);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        openPage(key);
        auto *editor = qobject_cast<CPageEditorBase *>(m_window->currentPage());
        QVERIFY(editor);
        QVERIFY(editor->textTools().testFlag(CPageEditorBase::ImportTextTool));
        struKeWenZiLiao text;
        text.kw_name = lesson;
        text.title = title;
        text.Content = "床前明月光，<br>疑是地上霜。";
        m_dialogs.other = [text](QDialog *dialog) {
            if (dialog->objectName() == "CImportDataDialog") {
                // The dialog itself carries no text, so the global must be filled before accept()
                // lets the tool go on and read it.
                g_importDataInfo = text;
                dialog->accept();
            }
        };
        articlefixture::press(tool("label_import_data"));
        m_dialogs.other = nullptr;
        auto *titleBox = editor->findChild<QTextEdit *>("textEdit_dabiaoti");
        auto *body = editor->findChild<QTextEdit *>("textEdit_zhengwen");
        QCOMPARE(titleBox->toPlainText(), shown);
        QCOMPARE(body->toPlainText(), QString("床前明月光，\n疑是地上霜。"));
        openPage("lianbi");
        // Asks the editor for its file because articlePage() has moved the article to the poem's
        // folder. The editor still knows the path after the window has switched to another page.
        const QString saved = QString::fromUtf8(articlefixture::readBytes(editor->loadedDataFile()));
        // Each line of the text must be a content entry of its own, closed by its quote: the <br>
        // has become a paragraph break and isn't stored.
        QVERIFY2(saved.contains("content:\"" + shown + "\"") && saved.contains("content:\"床前明月光，\"")
                     && saved.contains("content:\"疑是地上霜。\""),
                 qPrintable(saved));
        openPage(key);
        QCOMPARE(titleBox->toPlainText(), shown);
        QCOMPARE(body->toPlainText(), QString("床前明月光，\n疑是地上霜。"));
    }

    // Titles with runs of ellipses, dashes, underscores and full stops, the last made of nothing
    // else. Each must stay whole inside the button's span.
    void articlePopUpTitleStaysInItsButton_data()
    {
        QTest::addColumn<QString>("title");
        for (const char *title : {"注释……霜", "作者——李白", "填空__题", "......"})
            QTest::newRow(title) << QString::fromUtf8(title);
    }

    // The page opened and left three times: the pop-up's title never grows into the text.
    void articlePopUpTitleStaysInItsButton()
    {
        QFETCH(QString, title);
        openPage("wenzhang");
        auto *editor = qobject_cast<CWenZhangDialog *>(m_window->currentPage());
        QVERIFY(editor);
        auto *body = editor->findChild<QTextEdit *>("textEdit_zhengwen");
        articlefixture::focus(body);
        body->setPlainText("床前明月光");
        m_dialogs.other = [title](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CWenZhangTanKuangDialog *>(dialog)) {
                popUp->findChild<QLineEdit *>("lineEdit_biaoti")->setText(title);
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        articlefixture::cursorTo(body, 5);
        articlefixture::press(tool("label_tanchuang_wenzhang"));
        m_dialogs.other = nullptr;
        // The number is taken from the entry just added, not assumed: a new pop-up is numbered
        // after those the page already has, and earlier tests and rows have worked on this page.
        const int number = g_wenZhangTanKuangList.last().dataIndex;
        // data-index is 0 because setPlainText() has left the body with a single paragraph.
        const QString button = QString("<span class='edit-btn' data-name='%1' data-index='0'>%2</span>").arg(number).arg(title);
        // Each round is one save and one reload, so a title that leaked a little each time would
        // show by the third. The quote right behind the button proves nothing follows it in the
        // file, and the body must stay five characters and one mark.
        for (int round = 0; round < 3; ++round) {
            openPage("lianbi");
            const QString saved = QString::fromUtf8(articlefixture::readBytes(editor->loadedDataFile()));
            QVERIFY2(saved.contains("content:\"床前明月光" + button + "\""), qPrintable(saved));
            openPage("wenzhang");
            QCOMPARE(body->toPlainText(), QString("床前明月光") + QChar(QChar::ObjectReplacementCharacter));
        }
    }
};

// Creates the application object the widgets need and runs the slots. The .moc file is included
// below because classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TstArticleWindow)
#include "tst_articlewindow.moc"
