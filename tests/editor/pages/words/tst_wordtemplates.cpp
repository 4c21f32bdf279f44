// The entry pages of the word page kinds in the course templates show the page's data as
// text: every value of the data file appears as the characters it is, markup in a value
// included, and nothing of a value becomes an element of the page.

#include "../../host/entrypagefixture.h"

#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using EntryPageFixture::runScript;

// QFile::copy refuses to overwrite, so an earlier copy is removed first.
bool copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// False for an empty text too, since the write has to put out more than zero bytes.
bool writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
}

// If a page inserts this as markup, the picture fails to load and its onerror sets the title to
// ran. It has no double quotes, so it fits into the quoted strings of the data files.
const char *const kHostile = "<img src=x onerror=document.title='ran'>";

} // namespace

class TstWordTemplates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void entryPagesShowTheDataAsText_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("shown");
        const QString h = QString::fromLatin1(kHostile);
        // The values go in the order of the addColumn() calls above, which the test data table
        // needs.
        auto row = [&](const char *name, const char *variant, const char *sub, const QString &data, const QStringList &shown) {
            QTest::newRow(name) << variant << sub << data << shown;
        };
        // 词语 is not in the data, so it has to come from the page's own wording.
        row("new-word test", "sorla", "/test/", "txData={tx_bg:\"a.png\",contents:[\"春天\",\"" + h + "\"],bg:\"\"};",
            {"春天", h, "a.png", "词语"});
        row("mobile new-word test", "ydsorla", "/ydRendu/", "txData={tx_bg:\"\",contents:[\"秋天\"],bg:\"\"};", {"秋天"});
        row("dictation", "sorla", "/tingxie/", "txData={times:2,video:\"media/a.mp4\",bg:\"\",songs:[\"s.mp3\"],contents:[\"" + h + "\"]};",
            {h, "media/a.mp4", "s.mp3"});
        row("writing", "sorla", "/write/bihua2/",
            "wData={img:\"i.png\",vol:\"\",words:[{font:\"字\",modal:{title:\"指导内容\",txt:[\"" + h + "\"],img:\"\"},vol:\"\"},]}",
            {"字", h, "i.png", "书写指导"});
        // The pinyin markup is expected with its tags as visible characters. If the page built
        // elements from it, its i element would be counted by the selector in the test.
        row("page one", "sorla", "/fight/fight3/",
            "findData = {words: [{img:\"\",font:\"<span class='zc-py'>春<i>chūn</i></span>\",vol:\"\"},],modal: {title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}",
            {"<span class='zc-py'>春<i>chūn</i></span>", "补充内容"});
        row("page two", "sorla", "/find/find1/",
            "findData = {words: [{main:\"主\",wArr:[\"" + h + "\",],vol:\"\",},],modal:{title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}",
            {"主", h, "相关词"});
        row("page three", "sorla", "/spot/", "findData = {column:2,words:[[{font:\"" + h + "\",vol:\"a.mp3\"},],],modal:\"\",}",
            {h, "a.mp3", "列数"});
        row("mobile word list", "ydsorla", "/ydCiyubiao/", "cyJson = {cyContent:[{num:\"3\",content:[\"" + h + "\"]},]}",
            {h, "3"});
        // With words empty, the fonts list alone has to keep the page from showing its message for
        // no content.
        row("page four", "sorla", "/words/", "findData = {words:[],bg:\"\",fonts:[{font:\"山\",py:\"shān\"},]}",
            {"山", "shān", "拼音"});
    }
    void entryPagesShowTheDataAsText()
    {
        QFETCH(QString, variant);
        QFETCH(QString, sub);
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        // The page folder of a course made from the template: lesson, column, page folder.
        const QString area = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + variant + "/vemoyw/html";
        // The row's name is the course folder, so rows do not share files.
        const QString course = m_dir.path() + "/" + QTest::currentDataTag();
        // sub begins and ends with a slash: /test/ gives page3001/test/, to which index.html and
        // js/json.js are appended.
        const QString page = course + "/vemoyw/html/1001/2001/page3001" + sub;
        QVERIFY(copyFile(area + "/1/page/flie" + sub + "index.html", page + "index.html"));
        QVERIFY(copyFile(area + "/font_src/page.css", course + "/vemoyw/html/font_src/page.css"));
        QVERIFY(writeFile(page + "js/json.js", data));

        QWebEngineView view;
        view.resize(900, 700);
        view.show();
        // Made before load() so that the signal cannot be missed. wait() is true for a failed load
        // as well, hence the separate check of the signal's bool argument.
        QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(page + "index.html"));
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        // innerText holds the text as rendered, so a tag that became an element is absent from it
        // and the search for the value fails.
        const QString text = runScript(view.page(), "document.body.innerText").toString();
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + " not in " + text));
        QCOMPARE(runScript(view.page(), "document.querySelectorAll('#page img, #page i, #page a, #page b').length").toInt(), 0);
        QVERIFY(runScript(view.page(), "document.title").toString() != "ran");
        QVERIFY(!text.contains(QString::fromUtf8("本页还没有内容")));
        // Spaces in the row's name become dashes: page one is saved as entry-page-one.png.
        if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
            view.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/entry-" + QString(QTest::currentDataTag()).replace(' ', '-') + ".png");
    }

    // Loads the template in place, with no data written by the test. The load's own result is not
    // looked at: a page that failed to load would not contain the message.
    void emptyPageSaysSo()
    {
        const QString area = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/sorla/vemoyw/html/1/page/flie/spot/");
        QWebEngineView view;
        view.show();
        QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(area + "index.html"));
        QVERIFY(loaded.wait(20000));
        QVERIFY(runScript(view.page(), "document.body.innerText").toString().contains(QString::fromUtf8("本页还没有内容")));
    }
};

// Qt WebEngine needs the shared OpenGL contexts attribute set before the application object
// exists, which a main function of its own makes possible.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstWordTemplates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wordtemplates.moc"
