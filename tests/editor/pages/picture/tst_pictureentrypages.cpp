// The course templates' entry pages of the picture, media, goal and evaluation page kinds, in
// the browser engine: each shows its page's data (written by the family's writers) as text, the
// picture pages their pictures, the video page a video element, each from the folder the editor
// copies it into; a hostile text is shown, never run or turned into markup, and a file name
// never leads out of its folder.

#include "../../host/entrypagefixture.h"
#include "jihepagefile.h"
#include "pianpangbushoupagefile.h"
#include "pingjiadanpagefile.h"
#include "shipinpagefile.h"
#include "teachtargetpagefile.h"
#include "tupianpagefile.h"
#include "tupianthreepagefile.h"
#include "ydteachtargetpagefile.h"
#include "zhishijileipagefile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Each part targets a different break: an image whose error handler sets a flag, a tag that would
// close a script block, bold markup that would show up as an element, and a final quote and
// backslash that would end or garble a string literal.
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.pwned=1\"></script><b>粗</b>\"\\");

using EntryPageFixture::runScript;

// A media file the page shows: its name in the data, and where it lies from the page folder.
struct Media
{
    // The page is expected to put this same value in the element's data-name attribute, by which
    // the test finds it.
    QString name;
    // May hold ".." and is cleaned before use. It must end with the name, since the name's length
    // is cut off it to get the folder.
    QString path;
};

QString text(const PageLiteralWriter &w)
{
    return w.text();
}

} // namespace

// The media column is stored and fetched by meta-type, and the macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Media>)

class TstPictureEntryPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A row's name also becomes its folder below the shared temporary directory, so names must be
    // unique and usable as folder names.
    void pageShowsItsData_data()
    {
        QTest::addColumn<QString>("entry");     // below the templates
        // Ends in "/" because file names and media paths are appended to it directly.
        QTest::addColumn<QString>("folder");    // page folder parts as the editor makes them
        QTest::addColumn<QString>("data");
        // Text as the reader sees it, after markup is resolved; each entry only has to occur
        // somewhere in the page.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<Media>>("media");

        // The sheet's title and the star line are not part of the row handed over: write() adds
        // them as header and footer.
        QTest::newRow("pingjiadan") << "sorla/vemoyw/html/1/page/flie/grid/index.html" << "grid3001/grid/"
                                    << text(PingJiaDanPageFile::write({{"倾听" + kHostile, {"认真听", kHostile}}}))
                                    << QStringList{"口语交际评价单", "倾听" + kHostile, "认真听", "来给星涂色"}
                                    << QList<Media>{};
        for (const char *key : {"tupian1", "tupian2"}) {
            // Wrapped in QByteArray so that the characters are compared and not the two pointers.
            const bool slide = QByteArray(key) == "tupian1";
            const QString word = slide ? "imgslide" : "imgList";
            // For tupian1 the page folder is "imgslide3001/imgslide/", so
            // "../imgShow/images/a.png" lies in imgslide3001/imgShow/images. The brackets of
            // "花(huā)" become markup and are gone from the shown text. The second card names a
            // file one folder up, to test that the page stays inside images.
            QTest::newRow(key) << "sorla/vemoyw/html/1/page/flie/" + word + "/index.html" << word + "3001/" + word + "/"
                               << text(TuPianPageFile::write({{"花(huā)" + kHostile, "a.png", "名字"},
                                                              {"", "../x.png", ""}},
                                                             slide))
                               << QStringList{"花huā" + kHostile, "名字"}
                               << QList<Media>{{"a.png", "../imgShow/images/a.png"}, {"../x.png", "../imgShow/images/../x.png"}};
        }
        // Pictures and sound come from different folders below imgShow, though one data file names
        // both by bare name.
        QTest::newRow("tupian3") << "sorla/vemoyw/html/1/page/flie/imgTxt/index.html" << "imgTxt3001/imgTxt/"
                                 << text(TuPianThreePageFile::write({{"春天来了", kHostile}, "s.mp3", {"a.png", "b.png"}}))
                                 << QStringList{"春天来了", kHostile}
                                 << QList<Media>{{"a.png", "../imgShow/images/a.png"}, {"b.png", "../imgShow/images/b.png"},
                                                 {"s.mp3", "../imgShow/imgTxt/songs/s.mp3"}};
        struJiHePage collection;
        collection.paragraphs = QStringList{"我们的收藏", kHostile};
        collection.volume = "v.mp3";
        collection.items = {{"p.png", "贝壳" + kHostile, ""}, {"", "石头", ""}};
        // The numbers "1" and "2" are not in the data; the page counts the items. The second item
        // has no picture and so adds no media entry.
        QTest::newRow("jihe") << "sorla/vemoyw/html/1/page/flie/other/index.html" << "other3001/other/"
                              << text(JiHePageFile::write(collection))
                              << QStringList{"我们的收藏", "1 贝壳" + kHostile, "2 石头"}
                              << QList<Media>{{"p.png", "images/p.png"}, {"v.mp3", "songs/v.mp3"}};
        // Goals are page markup: a typed text comes escaped; a hostile file may hold markup.
        const QString typed = kHostile.toHtmlEscaped();
        for (const char *key : {"mubiao", "mubiao2"}) {
            const QString word = QByteArray(key) == "mubiao" ? "mb1" : "mb2";
            // Four goals in four categories, whose headings are expected with them. The escaped
            // goal must read as the typed text, while the raw one stands for a file written
            // elsewhere and must do no harm. The data stores "../imgData/m.png", yet the page has
            // to load it from keWen/muBiao/imgData.
            QTest::newRow(key) << "sorla/vemoyw/html/1/page/flie/" + word + "/index.html" << word + "3001/" + word + "/"
                               << text(TeachTargetPageFile::write({{"认识<span class='pinyin'>字</span>", 2},
                                                                   {typed, 0}, {"a<br />b", 6}, {kHostile, 1}},
                                                                  TeachTargetPageFile::storedPicture("m.png")))
                               << QStringList{"知识与技能", "认识字", "重点", kHostile, "其它", "a\nb", "难点"}
                               << QList<Media>{{"m.png", "../keWen/muBiao/imgData/m.png"}};
        }
        QTest::newRow("ydMubiao") << "ydsorla/vemoyw/html/1/page/flie/ydMubiao/index.html" << "ydMubiao3001/ydMubiao/"
                                  << text(YdTeachTargetPageFile::write({"目标一", typed, kHostile}))
                                  << QStringList{"目标一", kHostile} << QList<Media>{};
        QTest::newRow("ydSpokenTwo") << "ydsorla/vemoyw/html/1/page/flie/ydSpokenTwo/index.html"
                                     << "ydSpokenTwo3001/ydSpokenTwo/"
                                     << text(ZhiShiJiLeiPageFile::write({{"春(chūn)天", "c.png"}, {kHostile, ""}}))
                                     << QStringList{"春chūn天", kHostile} << QList<Media>{{"c.png", "images/c.png"}};
        // The data's src is "media/a.mp4", while data-name is expected to hold the bare "a.mp4".
        QTest::newRow("shipin") << "sorla/vemoyw/html/1/page/flie/video/index.html" << "video3001/video/"
                                << text(ShiPinPageFile::write(2, "a.mp4", "春晓" + kHostile))
                                << QStringList{"春晓" + kHostile} << QList<Media>{{"a.mp4", "media/a.mp4"}};
        QTest::newRow("ydShipin") << "ydsorla/vemoyw/html/1/page/flie/ydVideo/video/index.html"
                                  << "YdVideo3001/ydVideo/video/" << text(ShiPinPageFile::write(1, "b.mp4", "视频"))
                                  << QStringList{"视频"} << QList<Media>{{"b.mp4", "media/b.mp4"}};
        // This page shows only a picture, so no text is expected.
        QTest::newRow("ppbs") << "sorla/vemoyw/html/1/page/flie/bushou/index.html" << "bushou3001/bushou/"
                              << text(PianPangBuShouPageFile::write("r.png")) << QStringList{}
                              << QList<Media>{{"r.png", "images/r.png"}};
    }
    // Builds the page folder, puts the media in place and only then loads the page, because the
    // browser asks for the files while loading. The element count includes span, so even harmless
    // pinyin spans from the data must not reach the page as they are.
    void pageShowsItsData()
    {
        QFETCH(QString, entry);
        QFETCH(QString, folder);
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        QFETCH(QList<Media>, media);
        // For tupian1 this gives html/1001/2001/imgslide3001/imgslide/ below the row's folder,
        // deep enough for "../" paths to stay inside the temporary directory.
        const QString page = m_dir.path() + "/" + QTest::currentDataTag() + "/html/1001/2001/" + folder;
        QVERIFY(EntryPageFixture::makePage(page, QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + entry, data.toUtf8()));
        // The width of 40 is what naturalWidth is compared with below.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor("#6fbf4a"));
        for (const Media &m : media) {
            // For "../x.png" this makes a real picture in imgShow, beside images, so a page that
            // climbed out would find something to load.
            const QString file = QDir::cleanPath(page + m.path);
            QDir().mkpath(QFileInfo(file).path());
            // Sound and video files are created empty: only their element and address are checked,
            // not playback.
            if (file.endsWith(".png"))
                QVERIFY(picture.save(file));
            else
                QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        }

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, page + "index.html", QSize(1000, 760)));
        const QString shownText = EntryPageFixture::pageText(view);
        for (const QString &s : shown)
            QVERIFY2(shownText.contains(s), qPrintable(s + " not in: " + shownText));
        // Nothing of a value became markup or ran.
        QCOMPARE(runScript(view.page(), "document.querySelectorAll('#page b, #page script, #page span, #page img[src=\"x\"]').length").toInt(), 0);
        // Catches a handler that ran even if its element was removed afterwards, which the element
        // count would miss.
        QCOMPARE(runScript(view.page(), "typeof window.pwned").toString(), QStringLiteral("undefined"));
        // Each media file from its own folder; a name never leads out of it.
        for (const Media &m : media) {
            const QString find = QStringLiteral("document.querySelector('[data-name=\"%1\"]')").arg(m.name);
            // The src property is the resolved absolute address, so "../" parts are already worked
            // out.
            const QString src = runScript(view.page(), find + ".src").toString();
            const QString local = QUrl(src).toLocalFile();
            const QString tag = runScript(view.page(), find + ".tagName").toString();
            if (m.name.contains('/')) {
                // One name in the folder, "/" and all: never a path that climbs out.
                const QString folderPath = m.path.left(m.path.size() - m.name.size());
                // "../x.png" must be requested as "..%2Fx.png" below images. The fully encoded
                // forms are compared because toLocalFile() would decode %2F to "/" and hide the
                // difference. cleanPath() drops the closing slash, so it is put back.
                const QString expected = QUrl::fromLocalFile(QDir::cleanPath(page + folderPath)).toString(QUrl::FullyEncoded)
                                         + "/" + QString::fromLatin1(QUrl::toPercentEncoding(m.name));
                QCOMPARE(QUrl(src).toString(QUrl::FullyEncoded), expected);
                // No file can bear a name with "/" in it, so there is nothing to load or measure.
                continue;
            }
            QCOMPARE(local, QDir::cleanPath(page + m.path));
            // Pictures are decoded asynchronously, hence the polling for up to ten seconds. Other
            // media must be a video element for .mp4 and an audio element otherwise.
            if (tag == "IMG")
                QTRY_VERIFY_WITH_TIMEOUT(runScript(view.page(), find + ".naturalWidth").toInt() == 40, 10000);
            else
                QVERIFY2(tag == (m.name.endsWith(".mp4") ? "VIDEO" : "AUDIO"), qPrintable(tag));
        }
        EntryPageFixture::shoot(view, "entry-" + QString(QTest::currentDataTag()));
    }
};

// Written out instead of a QTEST macro because an attribute has to be set before the application
// object exists.
int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has no effect once the
    // application is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstPictureEntryPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictureentrypages.moc"
