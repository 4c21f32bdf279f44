// The media of a word page: the folder of a key and kind, files removed only inside the page's
// own folder, names from a data file shown only when they are bare file names (others kept
// as written), and the grid a drag drops on.

#include "editorglobals.h"
#include "worddrag.h"
#include "wordmedia.h"
#include "picturelabel.h"

#include <QLabel>
#include <QtTest>

namespace {

// Makes a one-byte file along with its folders, so tests need not build the page's tree first. A
// failed open ends only this helper; the calling test is marked as failed but runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Passed to showPictureName as the function that turns a path into a style sheet, and used again
// to build the expected value.
QString pictureLook(const QString &path)
{
    return "border-image:url(" + path + ");";
}

} // namespace

// Checks the media helpers against one page folder inside a temporary directory. The expected
// paths build on m_page, which must match what the globals set in initTestCase describe; a test
// that changes one of those globals has to put it back.
class TstWordMedia : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The page's own folder, without a trailing slash; the expected sub-folders begin with one.
    QString m_page;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        strCurProjectPath = m_dir.path() + "/project";
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        iMuBanType = 1;
        curKeWenNeiRongInfo.strHtmlDir = "write3001";
        curKeWenNeiRongInfo.strHtmlSubDir = "/write/bihua1/";
        m_page = strCurProjectPath + "/vemoyw/html/1001/2001/write3001";
    }

    // A name from a data file is a name, never markup.
    void audioNamesShowAsText()
    {
        QLabel label;
        label.resize(200, 40);
        // The second tag is an opening one again, so the name holds no slash and still counts as a
        // bare file name.
        QVERIFY(WordMedia::showAudioName(&label, m_page + "/songs/", "<b>x<b>.mp3", QString(), QString()));
        QCOMPARE(label.text(), QStringLiteral("<b>x<b>.mp3"));
        // Comparing pictures shows how the text is drawn, which text() cannot tell. Had the label
        // taken the name as rich text, switching it to plain text would change the second picture.
        // The fixed size keeps both grabs comparable.
        const QImage shown = label.grab().toImage();
        label.setTextFormat(Qt::PlainText);
        QCOMPARE(shown, label.grab().toImage());
    }

    void foldersFollowTheWindowsTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("folder");
        QTest::newRow("writing pictures") << "shuxie" << 1 << "/write/bihua1/" << "/write/images/";
        QTest::newRow("writing audio") << "shuxie" << 3 << "/write/bihua/" << "/write/songs/";
        // Only the first part of the sub-folder is kept: /fight/fight3/ gives /fight/songs/. The
        // dictation and new-word test rows below get folders that do not begin with their
        // sub-folder.
        QTest::newRow("page one") << "zici1" << 3 << "/fight/fight3/" << "/fight/songs/";
        QTest::newRow("page three") << "zici3" << 1 << "/spot/" << "/spot/images/";
        QTest::newRow("page four audio") << "zici4" << 3 << "/words/" << "/words/songs/";
        QTest::newRow("dictation video") << "tingxie" << 2 << "/tingxie/" << "/shengZi/tingxie/media/";
        QTest::newRow("new-word test") << "ceyan" << 1 << "/test/" << "/shengZi/imgData/";
        // An empty folder stands for a kind the key does not have. The test then expects an empty
        // result, not the bare page folder.
        QTest::newRow("a kind the key does not take") << "ceyan" << 3 << "/test/" << "";
    }
    void foldersFollowTheWindowsTable()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, sub);
        QFETCH(QString, folder);
        // Later tests ask for the shuxie folders and expect them under /write/, so the value from
        // initTestCase is put back after the row.
        const QString saved = curKeWenNeiRongInfo.strHtmlSubDir;
        curKeWenNeiRongInfo.strHtmlSubDir = sub;
        QCOMPARE(WordMedia::folder(key, kind), folder.isEmpty() ? QString() : m_page + folder);
        curKeWenNeiRongInfo.strHtmlSubDir = saved;
    }

    void removesOnlyFilesOfThePage()
    {
        const QString inside = m_page + "/write/images/a.png";
        const QString outside = m_dir.path() + "/project/vemoyw/x.png";
        const QString linked = m_page + "/write/images/link.png";
        touch(inside);
        touch(outside);
        // The link lies inside the page's folder and its target outside, so removing it must act
        // on the link's own place and not follow it.
        QVERIFY(QFile::link(outside, linked));
        QVERIFY(!WordMedia::removePageFile(m_page + "/write/images/../../../../../x.png"));
        QVERIFY(WordMedia::removePageFile(linked));   // the link goes, the file it leads to stays
        // exists() follows links and would describe the target, so the link itself is asked for.
        QVERIFY(!QFileInfo(linked).isSymLink());
        QVERIFY(QFile::exists(outside));
        QVERIFY(!WordMedia::removePageFile(m_page + "/write/images"));   // no folder
        QVERIFY(WordMedia::removePageFile(inside));
        QVERIFY(!QFile::exists(inside));
        // A file that is already gone counts as not removed.
        QVERIFY(!WordMedia::removePageFile(inside));
    }

    // "../../x.png" from a file: nothing shown, nothing deleted, written back as it was.
    void namesThatAreNoFileOfThePageAreKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("bare") << "a.png" << true;
        QTest::newRow("up the tree") << "../../x.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\x.png" << false;
        QTest::newRow("none") << "" << false;
    }
    void namesThatAreNoFileOfThePageAreKept()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QLabel picture;
        // No file has to exist for a name to be shown: for the bare name a.png the file is made
        // only further down.
        QCOMPARE(WordMedia::showPictureName(&picture, WordMedia::folder("shuxie", 1), name, &pictureLook, "empty"), shown);
        QCOMPARE(WordMedia::shows(&picture), shown);
        // The name is kept even when it is not shown, which is what lets saving write ../../x.png
        // back unchanged, while pathOf() below gives no path for it.
        QCOMPARE(WordMedia::nameOf(&picture), name);
        QCOMPARE(WordMedia::pathOf(&picture), shown ? m_page + "/write/images/" + name : QString());
        QCOMPARE(PictureLabel::styleSheet(&picture), shown ? pictureLook(m_page + "/write/images/" + name) : QString("empty"));
        // Deleting what the label shows: a kept name is no file of the page and stays.
        touch(m_page + "/write/images/a.png");
        // For a.png the file goes and the name is emptied. For the other rows the call returns
        // false, and both the kept name and the unrelated a.png stay.
        QCOMPARE(WordMedia::deleteShown(&picture, "deleted"), shown);
        QCOMPARE(WordMedia::nameOf(&picture), shown ? QString() : name);
        QCOMPARE(QFile::exists(m_page + "/write/images/a.png"), !shown);
        QLabel audio;
        QCOMPARE(WordMedia::showAudioName(&audio, WordMedia::folder("shuxie", 3), name, "filled", "empty"), shown);
        // A refused name leaves the text empty, so for audio the name has to be read with nameOf()
        // and not from the label's text.
        QCOMPARE(audio.text(), shown ? name : QString());
        QCOMPARE(WordMedia::nameOf(&audio), name);
        // A file placed later replaces the kept name; emptied, the label writes nothing.
        WordMedia::showAudio(&audio, "/p/b.mp3", "b.mp3", "filled");
        QCOMPARE(WordMedia::nameOf(&audio), QStringLiteral("b.mp3"));
        WordMedia::showEmpty(&audio, "empty");
        QCOMPARE(WordMedia::nameOf(&audio), QString());
    }

    void dropIndexes_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("index");
        QTest::newRow("page four, second column of the first row") << QPoint(190, 10) << 180 << 48 << 8 << 1;
        QTest::newRow("page four, first column of the second row") << QPoint(10, 50) << 180 << 48 << 8 << 8;
        // 2000 / 180 gives column 11, which is held at the last column, 7, so the drop does not
        // run over into the second row.
        QTest::newRow("page four, right of the eighth column") << QPoint(2000, 10) << 180 << 48 << 8 << 7;
        QTest::newRow("page three, right half of the first row") << QPoint(380, 20) << 371 << 51 << 3 << 1;
        QTest::newRow("page three, second row") << QPoint(5, 60) << 371 << 51 << 3 << 3;
        // With one cell per row the width does not matter: x 30 gives column 30, held at 0, and
        // 200 / 97 gives row 2.
        QTest::newRow("writing, y 200") << QPoint(30, 200) << 1 << 97 << 1 << 2;
        QTest::newRow("page one, y 100") << QPoint(30, 100) << 1 << 48 << 1 << 2;
        // Negative coordinates are held at the first cell, so a drag above or left of the area
        // gives 0 and never a negative index.
        QTest::newRow("above the area") << QPoint(-40, -60) << 180 << 48 << 8 << 0;
    }
    void dropIndexes()
    {
        QFETCH(QPoint, point);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, perRow);
        QFETCH(int, index);
        QCOMPARE(WordDrag::gridIndex(point, width, height, perRow), index);
    }
};

QTEST_MAIN(TstWordMedia)
#include "tst_wordmedia.moc"
