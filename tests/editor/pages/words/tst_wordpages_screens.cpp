// Every word page kind with content in the editor window, and the lexicon word choice with
// words of a lesson: what a teacher sees. The rows, pictures and audio names of each page are
// on screen; with VEMO_SCREENSHOT_DIR set, each view is saved there as a picture.

#include "wordwindowfixture.h"

#include "wordpagefixture.h"

#include "ccikuxuancidialog.h"
#include "cshengciceyandialog.h"
#include "tamberlin_res.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

using WordWindowFixture::Window;

namespace {

// Draws text in white on a plain colour and saves it at path. The folder is made first because
// QImage::save does not create one, and the file format follows the suffix of path.
void picture(const QString &path, const QColor &colour, const QString &text)
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(64);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
}

// With the variable unset or empty nothing is saved and the tests run the same. The folder it
// names has to exist already, since QPixmap::save makes none.
void grab(QWidget *widget, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        widget->grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/" + name + ".png");
}

} // namespace

// One fixture serves the whole run: initTestCase() installs the faked platform and dialogs, open()
// gives each data row a course folder and a window of its own, and close() deletes that window
// while the fakes stay installed.
class TstWordPagesScreens : public QObject
{
    Q_OBJECT

private:
    Window f;

private slots:
    void initTestCase()
    {
        QVERIFY(f.install());
        // As vemo does: the resource library's pictures are there once it is loaded.
        QVERIFY(Tamberlin_res::getResPath_HomePageLabel());
        // Qt gives an empty picture for a missing resource path without failing, so a library that
        // is not loaded is caught here and not as blank icons in the views.
        QVERIFY(QFile::exists(":/main/resource/image/main/delete_n.png"));
    }
    void cleanupTestCase()
    {
        // The window goes first, so that it is deleted while the faked platform and dialogs are
        // still in place.
        f.close();
        Window::uninstall();
    }

    // A row's key picks the page from WordWindowFixture::pages(), and its data replaces the short
    // default there. The data is script text, not strict JSON: it has bare names, trailing commas
    // and '' for an absent modal. An empty vol or img names no file, so it has no entry in media.
    void pagesWithContent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("media");     // files of the page below its folder part 1
        QTest::addColumn<QStringList>("onScreen");  // labels and fields that show the content
        // The sixth word reaches the data file with escaped quotation marks, so it contains quotes
        // of its own.
        QTest::newRow("ceyan") << "ceyan"
                               << QString::fromUtf8("txData={tx_bg:\"chuntian.png\",contents:[\"春天\",\"花朵\",\"小草\",\"柳枝\",\"燕子\",\"\\\"引号\\\"\"],bg:\"bg.png\"};")
                               << QStringList{"/shengZi/imgData/chuntian.png", "/shengZi/imgData/bg.png"}
                               << QStringList{"label_upload_delete", "label_upload_bg_delete"};
        QTest::newRow("shuxie") << "shuxie"
                                << QString::fromUtf8("wData={words:[{font:\"春\",modal:{title:\"指导内容\",txt:[\"三横长短不同\",\"撇捺舒展\"],img:\"chun.png\"},vol:\"chun.mp3\"},{font:\"天\",modal:'',vol:\"\"},{font:\"花\",modal:{title:\"指导内容\",txt:[\"草字头写得扁\"],img:\"\"},vol:\"hua.mp3\"},]}")
                                << QStringList{"/write/images/chun.png", "/write/songs/chun.mp3", "/write/songs/hua.mp3"}
                                << QStringList{"label_delete_tupian_shuxie_", "label_delete_yinpin_shuxie_"};
        // songs runs parallel to contents: 花朵 has the empty second entry, so three words need just
        // two audio files.
        QTest::newRow("tingxie") << "tingxie"
                                 << QString::fromUtf8("txData={times:2,video:\"media/tingxie.mp4\",bg:\"bg.png\",songs:[\"chuntian.mp3\",\"\",\"xiaocao.mp3\"],contents:[\"春天\",\"花朵\",\"小草\"]};")
                                 << QStringList{"/shengZi/imgData/bg.png", "/shengZi/tingxie/songs/chuntian.mp3", "/shengZi/tingxie/songs/xiaocao.mp3"}
                                 << QStringList{"label_upload_delete", "widget_video", "label_delete_yinpin_"};
        QTest::newRow("zici1") << "zici1"
                               << QString::fromUtf8("findData = {words: [{img:\"chun.png\",font:\"<span class='zc-py'>春<i>chūn</i></span>天\",vol:\"chuntian.mp3\"},{img:\"\",font:\"<a href='../../../../font_src/index.html?font=花' class='zc-py sz_idx' >花</a>朵\",vol:\"\"},],modal: {title:\"补充内容\",txt:[\"春天来了，万物复苏。\",\"小草发芽了。\"],img:\"buchong.png\"},bg:\"jieshao.png\"}")
                               << QStringList{"/fight/images/chun.png", "/fight/images/buchong.png", "/fight/images/jieshao.png", "/fight/songs/chuntian.mp3"}
                               << QStringList{"label_delete_tupian_", "label_delete_buchong_tupian", "label_delete_jieshao_tupian"};
        QTest::newRow("zici2") << "zici2"
                               << QString::fromUtf8("findData = {words: [{main:\"<span class='zc-py'>春<i>chūn</i></span>\",wArr:[\"春天\",\"春风\",\"春雨\",],vol:\"chun.mp3\",},{main:\"花\",wArr:[\"花朵\",],vol:\"\",},],modal:{title:\"补充内容\",txt:[\"春字的组词。\"],img:\"\"},bg:\"\"}")
                               << QStringList{"/find/songs/chun.mp3"}
                               << QStringList{"label_textEdit_delete_", "label_delete_yinpin_"};
        // Here words is a list of groups, with three entries in the first and one in the second.
        QTest::newRow("zici3") << "zici3"
                               << QString::fromUtf8("findData = {column:2,words:[[{font:\"<a href='javascript:;' class='sz_idx'><span class='zc-py'>春<i>chūn</i></span>天</a>\",vol:\"chuntian.mp3\"},{font:\"<span class='zc-py spot'>花<i>huā</i></span>朵\",vol:\"\"},{font:\"小草<span class='spot'>儿</span>\",vol:\"\"},],[{font:\"燕子\",vol:\"\"},],],modal:{title:\"\",txt:[\"分组认读词语。\"],img:\"\"}}")
                               << QStringList{"/spot/songs/chuntian.mp3"}
                               << QStringList{"label_delete_dange_yinpin_", "frame_fenzu_"};
        QTest::newRow("zici4") << "zici4"
                               << QString::fromUtf8("findData = {words:[{font:\"<span class='zc-py'>山<i>shān</i></span>上有树\",vol:\"shan.mp3\"},{font:\"水里有鱼\",vol:\"\"},],bg:\"shanshui.png\",fonts:[{font:\"<a href='javascript:;' class='zc-py sz_idx '>山</a>\",py:\"shān\"},{font:\"<a href='javascript:;' class='zc-py sz_idx '>水</a>\",py:\"shuǐ\"},{font:\"<a href='javascript:;' class='zc-py sz_idx '>鱼</a>\",py:\"yú\"},]}")
                               << QStringList{"/words/images/shanshui.png", "/words/songs/shan.mp3"}
                               << QStringList{"label_delete_buchong_tupian", "label_delete_jieshi_yinpin_"};
    }
    void pagesWithContent()
    {
        QFETCH(QString, key);
        QFETCH(QString, data);
        QFETCH(QStringList, media);
        QFETCH(QStringList, onScreen);
        const WordWindowFixture::WordPage page = f.page(key);
        // open() runs this after writing the default course and before creating the window, so the
        // editor reads the row's data and media. It has finished when open() returns, which keeps
        // the capture by reference valid.
        QVERIFY(f.open([&](const QString &project) {
            // No slash at the end, as the media paths begin with one: ceyan's first picture lands
            // in test3001/shengZi/imgData/chuntian.png.
            const QString root = project + "/vemoyw/html/1001/2001/" + page.folder;
            const QList<QColor> colours{QColor("#5aa469"), QColor("#38adff"), QColor("#f29e4c"), QColor("#c06c84")};
            // i counts audio files too. For zici1 the pictures are 图1 to 图3 in three colours, and
            // the song at index 3 gets the text audio as its bytes, which is enough for a test
            // that plays nothing.
            for (int i = 0; i < media.size(); ++i) {
                if (media.at(i).endsWith(".png"))
                    picture(root + media.at(i), colours.at(i % colours.size()), QString::fromUtf8("图%1").arg(i + 1));
                else
                    HostFixture::writeFile(root + media.at(i), "audio");
            }
            return HostFixture::writeFile(WordWindowFixture::dataFile(project, page), data.toUtf8());
        }));
        CPageEditorBase *editor = f.openPage(key);
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        // The flow layouts settle as their posted layout requests run.
        for (const QString &name : onScreen) {
            // The child is looked up anew on each try, because rows can appear while the event
            // loop runs. The null test comes first, so isVisible() is not called on a missing
            // widget. The name is a prefix, and the first child that matches it has to be visible.
            QTRY_VERIFY2_WITH_TIMEOUT(WordPageFixture::child(editor, name) && WordPageFixture::child(editor, name)->isVisible(),
                                      qPrintable(name), 30000);
        }
        grab(f.window, "page-" + key);
        // A failed check above returns before this line; the next open() or cleanupTestCase() then
        // deletes the window.
        f.close();
    }

    void lexiconWordChoice()
    {
        f.platform.override = [](int code, const struSqlParam &param) -> QString {
            auto reply = [](const QJsonArray &rows) { return TreeEditFixture::replyOf(rows); };
            if (code == KEY_SQL_QUERYNIANJI)
                return reply({QJsonObject{{"id", 1}, {"name", "一年级"}}, QJsonObject{{"id", 2}, {"name", "二年级"}}});
            // The lesson repeats the grade id of the request, so it belongs to whichever grade the
            // dialog asks for.
            if (code == KEY_SQL_QUERYKEWEN)
                return reply({QJsonObject{{"grade_id", param.iParam1}, {"gradeName", "一年级"}, {"kewen_id", 103}, {"kewenName", "小小的船"}}});
            if (code == KEY_SQL_QUERYKEWENTXT)
                return reply({QJsonObject{{"id", 1}, {"grade", "1"}, {"kw_name", "小小的船"},
                                          {"Content", "弯弯的月儿小小的船。小小的船儿两头尖。我在小小的船里坐，只看见闪闪的星星蓝蓝的天。"}}});
            if (code == KEY_SQL_QUERYSHENGCI) {
                QJsonArray rows;
                for (const char *w : {"弯弯", "月儿", "两头", "看见", "闪闪", "星星", "蓝蓝", "池塘"})
                    rows.append(QJsonObject{{"shengci", QString::fromUtf8(w)}, {"zaoju", ""}});
                return reply(rows);
            }
            return QString();
        };
        CShengCiCeYanDialog page;
        CCiKuXuanCiDialog *dialog = page.lexiconDialog();
        // The dialog must send its queries within prepare(), as the override that answers them is
        // taken away right after.
        dialog->prepare();
        f.platform.override = {};
        // The lexicon answer has eight words; 池塘 does not occur in the lesson text, which leaves
        // seven.
        QCOMPARE(dialog->shownWords().size(), 7);
        // press() sends the mouse events straight to the tile, so the dialog need not be shown
        // yet.
        WordPageFixture::press(dialog->tile(QString::fromUtf8("星星")));
        WordPageFixture::press(dialog->tile(QString::fromUtf8("月儿")));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        grab(dialog, "lexicon-word-choice");
        dialog->hide();
    }
};

QTEST_MAIN(TstWordPagesScreens)
#include "tst_wordpages_screens.moc"
