// The course templates' entry pages of the new-character page kinds, in the browser engine: each
// shows its page's data (written by the family's writers) as text; a hostile text typed by a
// teacher is shown, never run or turned into markup.

#include "../../../host/entrypagefixture.h"
#include "renzitablefile.h"
#include "shengzicardfile.h"
#include "shizibiaofile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Each piece does visible damage if it is not kept as text: the image's error handler sets
// window.pwned, "</script>" ends an inline script, the b element adds a node, and the closing
// quote and backslash break a quoted script string.
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.pwned=1\"></script><b>粗</b>\"\\");

using EntryPageFixture::runScript;

// One card with the hostile text in its meaning, second word, sentence, memory aid and look-alike
// row. The audio and picture lists run parallel to their text lists, hence one empty entry for
// each word and aid.
QString cardPage(int muBanType)
{
    struShengZiInfo r;
    r.shengzi = QStringLiteral("好");
    r.duyin = QStringLiteral("hǎo");
    r.duyinWave = QStringLiteral("hao.mp3");
    r.bushou = QStringLiteral("女");
    r.shiyi = QStringLiteral("优点多的") + kHostile;
    r.zuciList = QStringList{QStringLiteral("好(hǎo)人"), kHostile};
    r.zuciWaveList = QStringList{QString(), QString()};
    r.zaoju = QStringLiteral("他是好(hǎo)人") + kHostile;
    r.jifaList = QStringList{kHostile};
    r.jifaPicList = QStringList{QString()};
    // A look-alike row is "character---word,word,word" with its words already escaped for markup,
    // so the hostile word is escaped here while the other fields take it raw. The last comma
    // leaves the third word empty.
    r.bianyongList = QStringList{QStringLiteral("妈---妈妈,") + kHostile.toHtmlEscaped() + QStringLiteral(",")};
    r.shipinVideo = QStringLiteral("hao.mp4");
    return ShengZiCardFile::text({r}, muBanType);
}

// The word row sets only showText: the writer takes the characters 大家 and the reading dà from the
// bracketed form.
QString recognitionPage()
{
    RenZiTableFile::Row zi;
    zi.ziCi = QStringLiteral("天");
    zi.pinYin = QStringLiteral("tiān");
    zi.showText = QStringLiteral("天(tiān)");
    zi.audio = QStringLiteral("tian.mp3");
    zi.jieXi = kHostile;
    zi.character = true;
    RenZiTableFile::Row ci;
    ci.showText = QStringLiteral("大(dà)家");
    return RenZiTableFile::writer({zi, ci}).text(QStringLiteral(";"));
}

QString characterTablePage()
{
    struShiZiFenZu g;
    g.title = kHostile;
    g.rows << struShiZiHang{QStringLiteral("1"), QStringLiteral("../a/dialog.html"), QStringLiteral("山(shān)") + kHostile,
                            QStringLiteral("填空")};
    return ShiZiBiaoFile::text({g});
}

} // namespace

// Every data row builds its own page folder under the shared temporary folder, loads it in a fresh
// view, and then checks the page's text, its elements and its script state.
class TstNewCharEntryPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void pageShowsItsDataAsText_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("shengzi") << "sorla/vemoyw/html/1/page/flie/keWen/shiZi/szTab1/dialog.html" << cardPage(1)
                                 << QStringList{"好 hǎo", "部首:女", "优点多的" + kHostile, "好(hǎo)人、" + kHostile,
                                                "他是好(hǎo)人" + kHostile, "妈：妈妈、" + kHostile,
                                                "../media/hao.mp4"};
        // Template type 2 writes the video as "media/hao.mp4", where type 1 gives
        // "../media/hao.mp4". The hostile fields are in this data too, so the checks for markup
        // and script still apply.
        QTest::newRow("ydShengzi") << "ydsorla/vemoyw/html/1/page/flie/xiezi/index.html" << cardPage(2)
                                   << QStringList{"好 hǎo", "media/hao.mp4"};
        QTest::newRow("renzi") << "sorla/vemoyw/html/1/page/flie/rendu/index.html" << recognitionPage()
                               << QStringList{"天", "tiān", "tian.mp3", kHostile, "大家", "dà"};
        QTest::newRow("shizibiao") << "sorla/vemoyw/html/1/page/flie/shiZi/index.html" << characterTablePage()
                                   << QStringList{kHostile, "山(shān)" + kHostile, "链接：填空"};
        QTest::newRow("ydShizibiao") << "ydsorla/vemoyw/html/1/page/flie/ydShizibiao/index.html" << characterTablePage()
                                     << QStringList{"山(shān)" + kHostile};
    }
    void pageShowsItsDataAsText()
    {
        QFETCH(QString, entry);
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        // The data tag names the folder, so tags must stay unique or two rows would share a page.
        const QString page = m_dir.path() + "/" + QTest::currentDataTag() + "/";
        const QString fileName = QFileInfo(entry).fileName();
        QVERIFY(EntryPageFixture::makePage(page, QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + entry, data.toUtf8(), fileName));

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, page + fileName, QSize(900, 700)));
        const QString text = EntryPageFixture::pageText(view);
        // Markup that was parsed would lose its tags in the page's text, so finding the whole
        // hostile string shows that it was rendered as characters.
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + " not in: " + text));
        // Only elements beneath #page count, which leaves out those the template holds elsewhere.
        QCOMPARE(runScript(view.page(), "document.querySelectorAll('#page b, #page script, #page img').length").toInt(), 0);
        // The typeof operator gives "undefined" for a missing property without throwing; had the
        // handler run, it would give "number".
        QCOMPARE(runScript(view.page(), "typeof window.pwned").toString(), QStringLiteral("undefined"));
        EntryPageFixture::shoot(view, "entry-" + QString(QTest::currentDataTag()));
    }
};

int main(int argc, char **argv)
{
    // Qt reads this attribute when the application object is made, so it has to be set before the
    // QApplication line.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstNewCharEntryPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_newcharentrypages.moc"
