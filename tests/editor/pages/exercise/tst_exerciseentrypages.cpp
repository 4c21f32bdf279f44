// The course templates' entry pages of the exercise page kinds, in the browser engine: each
// shows its page's data (written by the family's writers) as text; a hostile text is shown,
// never run or turned into markup.

#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QTemporaryDir>

#include "../../host/entrypagefixture.h"
#include "exercisefixture.h"
#include "exercisepagefile.h"
#include "fillinpagefile.h"
#include "fillonefillpagefile.h"
#include "matchingpagefile.h"

using namespace exercisefixture;

namespace {

// If a page inserted this as markup, the broken image would run its onerror handler and set
// window.pwned, and the b element would appear in the document; the test looks for both. The quote
// and the backslash at the end strain the string literal around it.
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.pwned=1\"></script><b>粗</b>\"\\");

using EntryPageFixture::runScript;

// One question for each of four types, every one with the hostile text in a place the page
// displays.
QString exercisePage()
{
    struLianXiTiMu j;
    j.iLeiXing = kPanDuan;
    j.strTiMu = QStringLiteral("判断") + kHostile;
    j.iPanDuanDaAn = 1;
    j.strNianJi = QStringLiteral("一年级");
    j.strKeWen = QStringLiteral("天地人");
    struLianXiTiMu s;
    s.iLeiXing = kDanXuan;
    s.strTiMu = QStringLiteral("单选（）") + kHostile;
    s.xuanXiangList = QStringList{QStringLiteral("花开"), kHostile};
    // Answers are option numbers counted from 1, so "2" marks the hostile option, which the page
    // has to show as "B." with the note that it is correct.
    s.daAnList = QStringList{"2"};
    struLianXiTiMu f;
    f.iLeiXing = kTianKong;
    f.strTiMu = QStringLiteral("填空_") + kHostile;
    f.strDaAn = QStringLiteral("绿");
    struLianXiTiMu c;
    c.iLeiXing = kXuanZeTianKong;
    c.strTiMu = QStringLiteral("选字");
    c.xuanTianNeiRongList = QStringList{QStringLiteral("小（）") + kHostile};
    c.xuanTianDaAnList = QStringList{QStringLiteral("鸟")};
    return ExercisePageFile::write({j, s, f, c}, 1, 1).text();
}

QString fillInPage()
{
    struTanKuangInfo p;
    p.dataIndex = 1;
    p.name = kHostile;
    p.iconArr = QStringList{QStringLiteral("第一行"), kHostile};
    struWenZhangInfo block;
    // A block's content is itself markup, so a typed "<b>" is already escaped here and has to
    // appear as visible "<b>". The pop-up's name and lines are plain text and go in raw.
    block.content = QStringLiteral("春天&lt;b&gt;<span class=' r_line'><i class='l_c'>来</i></span>了"
                                   "<span class='edit-btn' data-name='1' data-index='0'>&lt;b&gt;标题</span>");
    block.iconTxt = {p};
    return FillInPageFile::write({block}).text();
}

QString matchingPage()
{
    MatchingPageFile::Page page;
    page.storedOrder = true;
    MatchingPageFile::Row row;
    row.left = QStringLiteral("苹果");
    row.right = kHostile;
    page.rows = {row};
    page.popupLines = QStringList{kHostile};
    return MatchingPageFile::write(page).text();
}

QString fillOneFillPage()
{
    FillOneFillPageFile::Page page;
    page.style = FillOneFillPageFile::kTianZiGe;
    struTianYiTianInfo card;
    card.options = QStringLiteral("地雨");
    // Like a text block, a card's content is markup: the ul element marks the blank, and typed
    // angle brackets are stored escaped.
    card.content = QStringList{QStringLiteral("天<ul></ul>"), QStringLiteral("大&lt;b&gt;<ul></ul>")};
    card.answer = QStringList{QStringLiteral("地"), QStringLiteral("雨")};
    page.cards = {card};
    return FillOneFillPageFile::write(page).text();
}

} // namespace

class TestExerciseEntryPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void pageShowsItsDataAsText_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("shown");
        // The expected texts are what the page displays, not what is stored: an empty pair of
        // brackets is widened, "_" becomes "（＿＿＿）", and the hostile text stands there letter for
        // letter.
        QTest::newRow("lianxi") << "lianxi" << exercisePage()
                                << QStringList{"判断题", "单选题", "填空题", "选择填空题", "一年级 · 天地人",
                                               "B. " + kHostile + "（正确答案）", "单选（　　）" + kHostile,
                                               "填空（＿＿＿）" + kHostile, "小(　)" + kHostile, "答案：绿", "答案：鸟"};
        // The underlined word is shown as "［来］" and the pop-up button as "〔…〕", in the order of
        // the text.
        QTest::newRow("wNull1") << "wNull1" << fillInPage()
                                << QStringList{"春天<b>［来］了〔<b>标题〕", "弹框 1：" + kHostile, "第一行"};
        // The same data as wNull1, shown by a different entry page.
        QTest::newRow("wNull2") << "wNull2" << fillInPage() << QStringList{"［来］"};
        // The row's tag names the output folder and the screenshot, while the folder column picks
        // the template; for the last two rows the names differ.
        QTest::newRow("lianyilian") << "line" << matchingPage()
                                    << QStringList{"排列：正序", "苹果", kHostile, "补充内容（弹框）"};
        QTest::newRow("tianyitian") << "fill" << fillOneFillPage()
                                    << QStringList{"填空项样式：田字格", "词语1：天（　）", "词语2：大<b>（　）",
                                                   "选项：地 雨", "答案：1：地、雨"};
    }
    void pageShowsItsDataAsText()
    {
        QFETCH(QString, folder);
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        const QString page = m_dir.path() + "/" + QTest::currentDataTag() + "/";
        const QString entry = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/sorla/vemoyw/html/1/page/flie/")
                              + folder + "/index.html";
        // The page folder gets the template's entry page together with the row's data, encoded as
        // UTF-8.
        QVERIFY(EntryPageFixture::makePage(page, entry, data.toUtf8()));

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, page + "index.html", QSize(900, 700)));
        const QString text = EntryPageFixture::pageText(view);
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + " not in: " + text));
        // Visible text alone would not rule out stray elements, so this counts bold, script and
        // onerror image elements inside #page; each of them could only come from the data.
        QCOMPARE(runScript(view.page(), "document.querySelectorAll('#page b, #page script, #page img[onerror]').length").toInt(), 0);
        // typeof yields a string in either case, so the untouched state is compared as the word
        // "undefined" and not as an empty value.
        QCOMPARE(runScript(view.page(), "typeof window.pwned").toString(), QStringLiteral("undefined"));
        EntryPageFixture::shoot(view, "entry-" + QString(QTest::currentDataTag()));
    }
};

int main(int argc, char **argv)
{
    // This has to be set before the application object exists, which is why main is written out
    // instead of using QTEST_MAIN. Qt WebEngine relies on the shared OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestExerciseEntryPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exerciseentrypages.moc"
