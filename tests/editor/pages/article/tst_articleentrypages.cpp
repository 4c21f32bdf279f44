// The course templates' entry pages of the text appreciation, writing-practice, good-words and
// article pages in the browser engine: each shows the page its editor wrote, marks and pop-ups
// included, and what the teacher typed ("<img src=x onerror=alert(1)>" in every field) shows as
// text: nothing runs, no element comes of it.

#include "articlefixture.h"
#include "chaocidialog.h"
#include "clessonpinxidialog.h"
#include "clianbidialog.h"
#include "cwenzhangdialog.h"
#include "haocipagefile.h"
#include "pinxirecords.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextImageFormat>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace articlefixture;

namespace {

// If the page took this for markup, loading x would fail and the handler would raise an alert,
// which Page counts.
const QString kAlert = QStringLiteral("<img src=x onerror=alert(1)>");
// A second probe with other means: double quotes inside an attribute, a closing script tag, a bold
// element and a handler that sets a variable show() can ask for.
const QString kFlag = QStringLiteral("<img src=y onerror=\"window.pwned=1\"></script><b>粗</b>");

// A page that counts the alerts a script raises instead of showing them.
class Page : public QWebEnginePage
{
public:
    explicit Page(QObject *parent) : QWebEnginePage(parent) {}
    int alerts = 0;

protected:
    // The base version opens a message box and holds the script until someone closes it; counting
    // returns at once.
    void javaScriptAlert(const QUrl &, const QString &) override { ++alerts; }
};

// The engine answers asynchronously, so a local event loop waits for the callback. When the time
// runs out the result is an invalid QVariant, which reads as an empty string or 0.
QVariant run(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        loop.quit();
    });
    // The answer ends the wait; the timer only keeps a broken engine from hanging the run.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// textCursor() hands out a copy, so the move counts only once it is set back. insertPlainText
// keeps markup as typed characters.
void typeAtEnd(QTextEdit *edit, const QString &text)
{
    focus(edit);
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    edit->insertPlainText(text);
}

} // namespace

// Each test fills an editor, lets it save its data file and passes that file to show(), which
// loads the template's entry page beside it and returns the visible text. The expected strings are
// then looked up in that text.
class TstArticleEntryPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives for the whole run and not for one test, so a script left in it would also act on
    // dialogs of later tests.
    Boxes m_boxes;

    // Copies the template's entry page beside the data file and shows it; the text of "#page".
    QString show(const QString &dataFile, const QString &templateSub, const QString &shot, bool mobile = false)
    {
        // Keeps everything before the js folder, slash included: "/a/js/b.js" gives "/a/".
        const QString folder = dataFile.left(dataFile.lastIndexOf("/js/") + 1);
        const QString entry = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + (mobile ? "ydsorla" : "sorla")
                              + "/vemoyw/html/1/page/flie" + templateSub + "index.html";
        // QFile::copy does not overwrite, so a page left by an earlier call has to go first.
        QFile::remove(folder + "index.html");
        // Failures come back as text in place of the page's text. The callers do not find their
        // strings in it and print it in their message.
        if (!QFile::copy(entry, folder + "index.html"))
            return QStringLiteral("<no entry page %1>").arg(entry);
        // The view is local and owns its page, so each call starts with an alert count of 0 and no
        // variables from the page before.
        QWebEngineView view;
        auto *page = new Page(&view);
        view.setPage(page);
        view.resize(900, 800);
        view.show();
        // The spy is set up before the load starts, so that the signal cannot be missed.
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(folder + "index.html"));
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return QStringLiteral("<not loaded>");
        // innerText is the text as displayed: markup shown as text appears with its brackets,
        // while a real element would leave none.
        const QString text = run(page, "document.getElementById('page').innerText").toString();
        // Any b or script element inside #page counts, so the entry pages must not use these there
        // themselves.
        const int elements = run(page, "document.querySelectorAll('#page img[onerror], #page b, #page script').length").toInt();
        // The string "undefined" means the handler never ran. A query that got no answer gives an
        // empty string and is reported as a failure too.
        const QString pwned = run(page, "typeof window.pwned").toString();
        if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR")) {
            // Only for the picture: the engine paints the page a moment after its script ran.
            QTest::qWait(1500);
            view.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/entry-" + shot + ".png");
        }
        if (elements != 0 || pwned != "undefined" || page->alerts != 0)
            return QStringLiteral("<markup ran: %1 elements, pwned %2, %3 alerts>").arg(elements).arg(pwned).arg(page->alerts);
        return text;
    }

private slots:
    void init()
    {
        // The editors and their pop-ups share these global lists; records left from one row would
        // be saved into the next page.
        g_pinXiIconTxtList.clear();
        g_pinXiLineList.clear();
        g_pinXiRedList.clear();
        g_haoCiJieXiList.clear();
        g_wenZhangTanKuangList.clear();
        m_boxes.notices.clear();
    }

    void textAppreciation_data()
    {
        // The key selects the editor's mode and names the page folder; sub is used both for the
        // page's path and to find its template.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("pinxi") << "pinxi" << "/keWen/pinXi1/" << false;
        QTest::newRow("pinxi2") << "pinxi2" << "/keWen/pinXi2/" << false;
        QTest::newRow("ydShigepinxi") << "ydShigepinxi" << "/ydShigepinxi/" << true;
    }
    void textAppreciation()
    {
        QFETCH(QString, key);
        QFETCH(QString, sub);
        QFETCH(bool, mobile);
        const QString file = openPage(m_dir.path(), key + "3001", sub, mobile ? 2 : 1);
        CLessonPinXiDialog editor;
        editor.show();
        editor.load(key, file);
        typeAtEnd(editor.findChild<QTextEdit *>("textEdit_dabiaoti"), "静夜思" + kAlert);
        typeAtEnd(editor.findChild<QTextEdit *>("textEdit_fubiaoti"), kFlag);
        // A quote and a backslash at the end of the text would break the string in the data file
        // if they were not escaped.
        typeAtEnd(editor.findChild<QTextEdit *>("textEdit_zuozhe"), "李白\"\\");
        QTextEdit *body = editor.findChild<QTextEdit *>("textEdit_zhengwen");
        typeAtEnd(body, "春花");
        // Between positions 1 and 2 lies 花. The press on label_zici marks it and creates the red
        // record that is filled below.
        select(body, 1, 2);
        press(editor.findChild<QLabel *>("label_zici"));
        typeAtEnd(body, "(huā)" + kAlert);
        // Pressed while the cursor is at the end of the body, which is why 〔背诵〕 is expected right
        // behind the typed text.
        press(editor.findChild<QLabel *>("label_beisong"));
        // Lines of an annotation are stored already escaped, so the entities here must show as the
        // plain characters of kAlert. The save has to come after this, since it writes the
        // records.
        g_pinXiIconTxtList.first().iconArr = QStringList{"&lt;img src=x onerror=alert(1)&gt;注释"};
        g_pinXiRedList.first().textArr = QStringList{"红字"};
        editor.findChild<QLineEdit *>("lineEdit_footer")->setText(kAlert + kFlag);
        editor.setKeWenPinXiValue(file);
        const QString text = show(file, sub, key, mobile);
        for (const QString &shown : {"静夜思" + kAlert, kFlag, QString("李白\"\\"), "春花(huā)" + kAlert + "〔背诵〕",
                                     kAlert + "注释", QString("品词"), kAlert + kFlag})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in: " + text));
    }

    void writingPractice()
    {
        const QString file = openPage(m_dir.path(), "lianbi3002", "/lianbi/");
        CLianBiDialog editor;
        editor.load("lianbi", file);
        // Emptied so that the box holds nothing but the two paragraphs typed here.
        editor.textEdit()->clear();
        QTextCursor cursor(editor.textEdit()->document());
        cursor.insertText(kAlert + ",逗号");
        // The checkbox picture has to reach the page as the character ☐, directly behind the typed
        // line.
        cursor.insertHtml("<img src = ':/main/resource/image/main/fuxuankuang.png' />");
        cursor.insertBlock();
        cursor.insertText(kFlag);
        editor.setLianBiValue(file);
        const QString text = show(file, "/lianbi/", "lianbi");
        for (const QString &shown : {kAlert + ",逗号☐", kFlag})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in: " + text));
    }

    void goodWords()
    {
        const QString file = openPage(m_dir.path(), "nice3003", "/nice/");
        // Two empty words make the editor build the two boxes that the test fills.
        QVERIFY(writeBytes(file, "ni_data = {word:['','']}"));
        CHaoCiDialog editor;
        editor.load("nice", file);
        // The names of the boxes end in these identities, so they are read after the load has
        // built the boxes.
        const QStringList ids = editor.identities();
        editor.findChild<QTextEdit *>("textEdit_zici_" + ids.at(0))->setPlainText("鸟(niǎo)" + kAlert);
        editor.findChild<QTextEdit *>("textEdit_zici_" + ids.at(1))->setPlainText(kFlag);
        struTanKuangInfo analysis;
        // The identity ties the analysis to the first word; the page repeats it in the heading of
        // the analysis.
        analysis.nIndex = ids.at(0);
        analysis.iconArr = QStringList{kAlert, kFlag};
        g_haoCiJieXiList = {analysis};
        editor.setHaoCiValue(file);
        const QString text = show(file, "/nice/", "nice");
        for (const QString &shown : {"鸟(niǎo)" + kAlert, kFlag, "解析 " + ids.at(0)})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in: " + text));
    }

    void article_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("lesson text") << "/spoken/kewen/" << false;
        QTest::newRow("poem") << "/spoken/gushi/" << false;
        QTest::newRow("mobile") << "/ydSpoken/kewen/" << true;
    }
    void article()
    {
        QFETCH(QString, sub);
        QFETCH(bool, mobile);
        const QString file = openPage(m_dir.path(), "spoken3004", sub, mobile ? 2 : 1);
        CWenZhangDialog editor;
        editor.show();
        editor.load(mobile ? "ydSpoken" : "wenzhang", file);
        typeAtEnd(editor.findChild<QTextEdit *>("textEdit_dabiaoti"), kAlert);
        typeAtEnd(editor.findChild<QTextEdit *>("textEdit_zuozhe"), kFlag);
        QTextEdit *body = editor.findChild<QTextEdit *>("textEdit_zhengwen");
        typeAtEnd(body, "床前明月光" + kAlert);
        // Set before the mark is inserted, because the dialog opens inside that call and the
        // script fills it in and saves it. The slot is called by name through the meta-object
        // system.
        m_boxes.script = [](QDialog *dialog) {
            dialog->findChild<QLineEdit *>("lineEdit_biaoti")->setText(kAlert);
            dialog->findChild<QTextEdit *>("textEdit_neirong")->setPlainText(kFlag);
            QMetaObject::invokeMethod(dialog, "savePushButtonClick");
        };
        editor.insertPopUpMark();
        // Without the reset, the script would look for these fields in the next dialog and not
        // find them.
        m_boxes.script = nullptr;
        // Fetched anew, since inserting the mark has changed the text; the picture then gets a
        // paragraph of its own.
        QTextCursor cursor = body->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        QTextImageFormat image;
        // The full path is used in the box, whereas the page is expected to show just the file
        // name.
        image.setName(CWenZhangDialog::pictureFolder() + "yue.png");
        image.setWidth(50);
        image.setHeight(50);
        cursor.insertImage(image);
        QVERIFY(writePicture(CWenZhangDialog::pictureFolder() + "yue.png"));
        editor.findChild<QLineEdit *>("lineEdit")->setText(kAlert);
        iWeiZhiIndex = 2;
        editor.setWenZhangValue(file);
        // The row's tag becomes part of the picture's file name, "lesson text" turning into
        // "lesson-text".
        const QString text = show(file, sub, QString(QTest::currentDataTag()).replace(' ', '-'), mobile);
        for (const QString &shown : {kAlert, kFlag, "床前明月光" + kAlert + "〔" + kAlert + "〕",
                                     "弹框 1：" + kAlert, QString("图片：yue.png（right）")})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in: " + text));
    }
};

// Written out instead of using QTEST_MAIN because the attribute for sharing OpenGL contexts, which
// the browser engine needs, must be set before the application object exists.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstArticleEntryPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_articleentrypages.moc"
