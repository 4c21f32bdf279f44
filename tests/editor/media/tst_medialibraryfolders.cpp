// The media library's folders: a search's sub-folder as the server lays it out, which
// sub-folders may become paths, and that clearing the mirror never reaches outside it.

#include "medialibraryfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks how the media library turns a search into a sub-folder path, judges whether such a path
// may be used, clears a list's folder in the local mirror, and breaks file names into caption
// lines. The tests with a matching _data function run once per row. Since the mirror's root lies
// below the current directory, init() first moves the process into a fresh folder, and the
// clearing tests then build real files and links there.
Q_DECLARE_METATYPE(MediaLibraryFolders::Search)

namespace {

// Creates the parent folders first, because QFile::open() does not make them; false means the open
// failed or fewer bytes were taken than given.
bool writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TstMediaLibraryFolders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The directory the process started in, put back at the end so that it no longer stands inside
    // m_dir, which is deleted on destruction.
    QString m_working;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_working = QDir::currentPath();
    }
    void init()
    {
        // A working folder of its own per case: the mirror lies below it.
        const QString folder = m_dir.path() + "/" + QTest::currentTestFunction() + "_" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        // Must come before a test asks for mirrorRoot(), whose result follows the current
        // directory.
        QVERIFY(QDir::setCurrent(folder));
    }
    void cleanupTestCase() { QDir::setCurrent(m_working); }

    void searchFolder_data()
    {
        QTest::addColumn<MediaLibraryFolders::Search>("search");
        QTest::addColumn<QString>("folder");
        // The fourth and fifth values share one path part without a slash, so 3 and 1 become "31",
        // while the sixth value, 2, has a part of its own.
        MediaLibraryFolders::Search full{1, "语文", 2024, 3, 1, 2, "天地人", "课文朗读", 1};
        QTest::newRow("every filter") << full << "1/语文/2024/31/2/天地人/课文朗读/1";
        // An unset number is written as -1 and an unset text leaves its part empty, so the number
        // of slashes stays the same.
        QTest::newRow("nothing chosen") << MediaLibraryFolders::Search() << "-1//-1/-1-1/-1///-1";
        // Zero is a value like others and must not be taken for "not chosen": the joined part
        // reads "00", not "-1-1".
        MediaLibraryFolders::Search zero{0, "", 0, 0, 0, 0, "", "", 3};
        QTest::newRow("zeros stand") << zero << "0//0/00/0///3";
    }
    void searchFolder()
    {
        QFETCH(MediaLibraryFolders::Search, search);
        QFETCH(QString, folder);
        QCOMPARE(MediaLibraryFolders::searchFolder(search), folder);
    }

    void roots()
    {
        QCOMPARE(MediaLibraryFolders::serverRoot(), QString("/work/project_resource/education_res/"));
        QCOMPARE(MediaLibraryFolders::mirrorRoot(), QDir::currentPath() + "/work/project_resource/education_res/");
        QCOMPARE(MediaLibraryFolders::backgroundFolder(1), QString("1/sorla/backgroundImg/1"));
        QCOMPARE(MediaLibraryFolders::backgroundFolder(2), QString("1/ydsorla/backgroundImg/1"));
        // Of the values tried only 1 leads to "sorla"; 0 shares the folder of 2.
        QCOMPARE(MediaLibraryFolders::backgroundFolder(0), QString("1/ydsorla/backgroundImg/1"));
    }

    void safeSubFolders_data()
    {
        QTest::addColumn<QString>("module");   // the module name a server row gives
        QTest::addColumn<bool>("safe");
        QTest::newRow("a name") << "课文朗读" << true;
        QTest::newRow("none") << "" << true;
        // Dots are refused only when they make up a whole part; inside a longer name they are
        // harmless.
        QTest::newRow("name with dots") << "a..b" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("here") << "." << false;
        QTest::newRow("climbing") << "../../x" << false;
        QTest::newRow("two parts") << "a/b" << true;   // stays below: two plain names
        // The path would resolve to 1/语文/2024/11/1/b/1, still below the root but in another list's
        // place, so a ".." part is refused wherever it leads.
        QTest::newRow("parent inside") << "a/../../b" << false;
        // Windows reads a backslash as a separator, so one name could turn into two parts there.
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "c:x" << false;
        QTest::newRow("control") << QString("a\nb") << false;
    }
    void safeSubFolders()
    {
        QFETCH(QString, module);
        QFETCH(bool, safe);
        const MediaLibraryFolders::Search search{1, "语文", 2024, 1, 1, 1, "天地人", module, 1};
        // The check is made on the finished path, so a slash within the module counts as a real
        // separator.
        QCOMPARE(MediaLibraryFolders::isSafe(MediaLibraryFolders::searchFolder(search)), safe);
    }

    // A path without a single named part means the root itself, which would put the whole mirror
    // at stake.
    void onlyAFolderIsSafe()
    {
        QVERIFY(!MediaLibraryFolders::isSafe(""));
        QVERIFY(!MediaLibraryFolders::isSafe("//"));
        QVERIFY(MediaLibraryFolders::isSafe("1/sorla/backgroundImg/1"));
    }

    // Clearing a list's copy removes it and what lies below it, and nothing beside or above it.
    void removeMirrorFolder_data()
    {
        QTest::addColumn<QString>("subFolder");
        QTest::addColumn<bool>("removed");   // the list's own copy goes
        QTest::newRow("a list") << "1/语文/2024/11/1/天地人/课文朗读/1" << true;
        // Doubled slashes count as one on disk, so this names 1/2024/11/1/1 below the root.
        QTest::newRow("empty parts") << "1//2024/11/1///1" << true;
        QTest::newRow("module ..") << "1/语文/2024/11/1/天地人/../1" << false;
        QTest::newRow("the root itself") << "" << false;
        // Three steps up from work/project_resource/education_res reach the working folder, so
        // this points at its "outside" folder, where one of the kept files lies.
        QTest::newRow("climbing out") << "../../../outside" << false;
    }
    void removeMirrorFolder()
    {
        QFETCH(QString, subFolder);
        QFETCH(bool, removed);
        const QString root = MediaLibraryFolders::mirrorRoot();
        const QString own = root + subFolder + "/a.png";
        // Neighbours at several levels: a list beside the cleared one, a file directly in the
        // root, and files above the mirror, two of them in folders called "outside".
        const QStringList kept = {root + "1/语文/2024/11/1/天地人/1/keep.png", root + "other.png",
                                  QDir::currentPath() + "/work/outside/keep.png", QDir::currentPath() + "/outside/keep.png",
                                  QDir::currentPath() + "/keep.png"};
        for (const QString &file : kept)
            QVERIFY(writeFile(file));
        if (removed)
            QVERIFY(writeFile(own));
        QCOMPARE(MediaLibraryFolders::removeMirrorFolder(subFolder), removed);
        if (removed)
            QVERIFY(!QFileInfo::exists(root + subFolder));
        for (const QString &file : kept)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // The root has to survive every row, including the one with an empty sub-folder.
        QVERIFY(QFileInfo(root).isDir());
    }

    // A link in the mirror is removed as a link: what it points at stays.
    void linksAreNotFollowed()
    {
        const QString root = MediaLibraryFolders::mirrorRoot();
        const QString outside = QDir::currentPath() + "/elsewhere";
        QVERIFY(writeFile(outside + "/precious.png"));
        QVERIFY(QDir().mkpath(root + "1/a"));
        // The list's folder is a link, and a link lies inside another list's folder.
        QVERIFY(QFile::link(outside, root + "1/a/1"));
        QVERIFY(MediaLibraryFolders::removeMirrorFolder("1/a/1"));
        // isSymLink() looks at the entry itself, whereas exists() would follow the link and report
        // on its target.
        QVERIFY(!QFileInfo(root + "1/a/1").isSymLink());
        QVERIFY(QFileInfo::exists(outside + "/precious.png"));

        QVERIFY(writeFile(root + "2/b/1/x.png"));
        // Here the link lies inside a real folder, so the recursive removal meets it on its way
        // down and must not descend into it.
        QVERIFY(QFile::link(outside, root + "2/b/1/inner"));
        QVERIFY(MediaLibraryFolders::removeMirrorFolder("2/b/1"));
        QVERIFY(!QFileInfo::exists(root + "2/b/1"));
        QVERIFY(QFileInfo::exists(outside + "/precious.png"));

        // A folder reached through a linked parent that leads out is left alone.
        QVERIFY(QDir().mkpath(root + "3"));
        QVERIFY(QFile::link(outside, root + "3/c"));
        QVERIFY(writeFile(outside + "/1/y.png"));
        // The spelling "3/c/1" has nothing to refuse; only resolving the parent on disk shows that
        // it ends in elsewhere/1, outside the mirror. A link as the last part, as in 1/a/1 above,
        // is different, since removing it touches nothing beyond the mirror.
        QVERIFY(!MediaLibraryFolders::removeMirrorFolder("3/c/1"));
        QVERIFY(QFileInfo::exists(outside + "/1/y.png"));
    }

    void caption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << "天地人.png" << "天地人.png";
        QTest::newRow("eight") << "12345678" << "12345678";
        // Lines hold at most eight characters: 20 split into 8, 8 and 4.
        QTest::newRow("twenty: three lines") << "一二三四五六七八九十abcdefghij" << "一二三四五六七八\n九十abcdef\nghij";
        // The emoji takes two QChars, so the first line has nine code units but eight characters;
        // counting code units would cut the pair apart.
        QTest::newRow("a pair of surrogates is one character")
            << QString("1234567") + QString::fromUcs4(U"😀") + "9" << QString("1234567") + QString::fromUcs4(U"😀") + "\n9";
        // Five characters and ".png" make nine, one too many, so the break moves forward to the
        // dot instead of falling inside the extension.
        QTest::newRow("the extension stays whole") << "天地人插图.png" << "天地人插图\n.png";
        QTest::newRow("a break just before the dot") << "一二三四五六七八.png" << "一二三四五六七八\n.png";
        QTest::newRow("the extension of a third line") << "一二三四五六七八九十abcd.mp3" << "一二三四五六七八\n九十abcd\n.mp3";
        // ".config" is not kept together, so the plain break after eight characters applies and
        // the dot ends the first line.
        QTest::newRow("a long ending is no extension") << "abcdefg.config" << "abcdefg.\nconfig";
    }
    void caption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QCOMPARE(MediaLibraryFolders::caption(name), caption);
        // Breaks are only inserted: taking them out must give the name back with nothing lost or
        // replaced.
        QCOMPARE(MediaLibraryFolders::caption(name).remove('\n'), name);
    }
};


// Paths, files and strings need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TstMediaLibraryFolders)
#include "tst_medialibraryfolders.moc"
