// The course templates' entry pages of the pinyin page kinds, in the browser engine: each shows
// its page's data (written by the family's data files) as text; a hostile text is shown, never
// run or turned into markup.

#include "../../host/entrypagefixture.h"
#include "pinyinkapagefile.h"
#include "pinyinpagefile.h"
#include "pinyinzicipagefile.h"
#include "yinbiaopagefile.h"
#include "zimufandupagefile.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// One text probes several ways of losing its plain-text nature: an image whose failed load would
// set window.pwned, a closing script tag, a bold element, and a quote and a backslash that would
// break a string literal if written unescaped. The rows below expect to find it on the page
// character for character.
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.pwned=1\"></script><b>粗</b>\"\\");

using EntryPageFixture::runScript;

QString pinYinPage()
{
    return PinYinPageFile::write({struPinYinInfo{"a.png", "ba", kHostile}, struPinYinInfo{"", "mā", ""}}).text();
}

// With false as second argument the writer keeps the video and the background; with true it leaves
// both empty, as the rows in tst_pinyinpagefiles.cpp show. The video v.mp4 is written as
// media/v.mp4, so that longer form is what the yinbiao row looks for.
QString yinBiaoPage()
{
    YinBiaoPageFile::Page page;
    page.pictures = QStringList{"p1.png", "", "", kHostile};
    struZiCiInfo a;
    a.font = QStringLiteral("ā");
    a.vol = "a1.mp3";
    struZiCiInfo b;
    b.font = kHostile;
    struYinBiaoGroup group;
    group.py = {a, b};
    group.volume = "all.mp3";
    page.groups = {group};
    page.video = "v.mp4";
    page.background = "bg.png";
    return YinBiaoPageFile::write(page, false).text();
}

// The writer stores the picture as images/a.png, while the ydPinyinKa row expects the page to show
// the bare name a.png.
QString pinYinKaPage()
{
    return PinYinKaPageFile::write({struPinYinKaInfo{"b", "a.png", QStringLiteral("爸爸"), "b.mp3"},
                                    struPinYinKaInfo{"p", "x.png", kHostile, ""}})
        .text();
}

QString ziMuFanDuPage()
{
    return ZiMuFanDuPageFile::write({struZiMuFanDuInfo{"a", "a.mp4", "a.mp3"}, struZiMuFanDuInfo{kHostile, "o.mp4", ""}}).text();
}

// Start 1 makes the writer put out two content elements, first the word group and then the
// character with its sentence, so the page has both parts to show. The second item fills in just a
// picture and a word group.
QString ziCiPage()
{
    struPinYinZiCiInfo one;
    one.start = 1;
    one.biaozhi = "1";
    one.strZi = QStringLiteral("爸");
    one.strPinYin = QStringLiteral("bà");
    one.strZuCi = QStringLiteral("爸爸,爸妈");
    one.strZaoJu = kHostile;
    struPinYinZiCiInfo zero;
    zero.biaozhi = "2";
    zero.strTuPian = "tu.png";
    zero.strZuCi = QStringLiteral("小鸟");
    return PinYinZiCiPageFile::write({one, zero}).text();
}

} // namespace

// The data rows pair a template's entry page with the text the matching page file class writes, so
// a change in either the writer or the template can make a row fail. Each row gets its own folder
// in m_dir, named after its tag.
class TstPinYinEntryPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void pageShowsItsDataAsText_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("shown");
        const QString pc = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/sorla/vemoyw/html/1/page/flie/");
        const QString mobile = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/ydsorla/vemoyw/html/1/page/flie/");
        // The two syllables of a card are expected side by side with one space between them, hence
        // "ba " before kHostile.
        QTest::newRow("pinyin") << pc + "pinyin/index.html" << pinYinPage()
                                << QStringList{"ba " + kHostile, QStringLiteral("mā"), "图片：a.png"};
        QTest::newRow("yinbiao") << pc + "yinbiao/index.html" << yinBiaoPage()
                                 << QStringList{QStringLiteral("ā"), "音频：a1.mp3", kHostile, "整体音频：all.mp3",
                                                "视频：media/v.mp4", "背景图片：bg.png", "p1.png"};
        QTest::newRow("ydYinbiao") << mobile + "ydYinbiao/index.html" << yinBiaoPage() << QStringList{QStringLiteral("ā")};
        QTest::newRow("ydPinyinKa") << mobile + "ydPinyinKa/index.html" << pinYinKaPage()
                                    << QStringList{"b", QStringLiteral("爸爸"), "图片：a.png", "音频：b.mp3", kHostile};
        QTest::newRow("ydZiMuFanDu") << mobile + "ydZiMuFanDu/index.html" << ziMuFanDuPage()
                                     << QStringList{"视频：a.mp4", "音频：a.mp3", kHostile};
        QTest::newRow("ydPinYinZiCi") << mobile + "ydPinYinZiCi/index.html" << ziCiPage()
                                      << QStringList{QStringLiteral("爸"), QStringLiteral("bà"), QStringLiteral("组词：爸爸,爸妈"),
                                                     QStringLiteral("造句：") + kHostile, QStringLiteral("图片：tu.png"),
                                                     QStringLiteral("组词：小鸟")};
    }
    void pageShowsItsDataAsText()
    {
        QFETCH(QString, entry);
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        const QString page = m_dir.path() + "/" + QTest::currentDataTag() + "/";
        QVERIFY(EntryPageFixture::makePage(page, entry, data.toUtf8()));

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, page + "index.html", QSize(900, 700)));
        const QString text = EntryPageFixture::pageText(view);
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + " not in: " + text));
        // If kHostile were parsed as markup, its b and img elements would be counted here. The
        // text check above cannot replace this one, since it looks only for the expected strings.
        QCOMPARE(runScript(view.page(), "document.querySelectorAll('#page b, #page script, #page img[onerror]').length").toInt(), 0);
        // The handler would turn the type into "number". An image's load error arrives later than
        // its markup, so the element count above is the check that does not depend on timing.
        QCOMPARE(runScript(view.page(), "typeof window.pwned").toString(), QStringLiteral("undefined"));
        if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR")) {
            // Only for the picture: the engine paints the page a moment after it ran.
            QTest::qWait(800);
            view.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/entry-" + QTest::currentDataTag() + ".png");
        }
    }

    void anEmptyPageSaysSo()
    {
        const QString entry = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/ydsorla/vemoyw/html/1/page/flie/"
                                             "ydPinYinZiCi/index.html");
        const QString page = m_dir.path() + "/empty/";
        QVERIFY(EntryPageFixture::makePage(page, entry, QByteArray("pyziciJson = {}")));
        QWebEngineView view;
        view.show();
        // The spy has to exist before load is called, or the signal could be missed and the wait
        // below would run into its 20 second limit.
        QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(page + "index.html"));
        QVERIFY(loaded.wait(20000));
        QVERIFY(EntryPageFixture::pageText(view).contains("本页还没有内容"));
    }
};

// The test has its own main because the attribute for shared OpenGL contexts must be set before
// the application object is built, which Qt WebEngine relies on.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstPinYinEntryPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pinyinentrypages.moc"
