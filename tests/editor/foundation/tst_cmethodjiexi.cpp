/*
 * Runs the CMethodJieXi helpers against real folders and fixed strings: making, deleting and
 * listing folder trees, remembering the last opened folder, and taking names out of style sheets,
 * HTML and page labels. Qt Test calls init before and cleanup after each test function and each
 * data row, so a row starts in an empty temporary folder that is also the current one. The folder
 * tests build a tree below it with writeFile, call the helper and then look at the disk again.
 * Slots ending in _data supply the rows which the slot of the same name reads with QFETCH. The
 * last-folder test works on the global g_lastOpenDir instead, which init does not reset.
 */
#include "cmethodjiexi.h"
#include "editorglobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// Puts a one-byte file at the path unless content is given. A failed QVERIFY in here marks the
// test as failed but returns from this helper only, so the calling test goes on without the file.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    // QFile::open does not create missing folders, so they are made first; mkpath also succeeds
    // when they already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Turns the list into sorted paths relative to root, so a comparison depends neither on the random
// temporary path nor on the order in which the files were listed.
QStringList relativeNames(const QList<QFileInfo> &files, const QString &root)
{
    QStringList names;
    for (const QFileInfo &info : files)
        names << QDir(root).relativeFilePath(info.absoluteFilePath());
    names.sort();
    return names;
}

} // namespace

class TstCMethodJieXi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createDirPathOnlyReportsNewFolders();
    void deleteDirRemovesTreeAndEmptyParents();
    void deleteDirLeavesLinkedFoldersAlone();
    void deleteDirStopsAtTheCallersFolder_data();
    void deleteDirStopsAtTheCallersFolder();
    void removeFileTellsWhetherThereWasOne();
    void listFilesMirrorsAndCopiesATree();
    void listFilesSkippingHtmlKeepsOnlyFontSrc();

    void lastOpenDir_data();
    void lastOpenDir();
    void urlFileName_data();
    void urlFileName();
    void removeLineBreakKeepsCarriageReturns();
    void blockTextsOfATextEdit();
    void blockTextsWithoutBody();
    void pageKey_data();
    void pageKey();

private:
    // Owned by the fixture: made in init, deleted in cleanup, which also removes the folder with
    // whatever a test left in it.
    QTemporaryDir *m_dir = nullptr;
    // The current folder belongs to the whole process, so the one found at the start is kept here
    // and put back.
    QString m_oldCurrent;
};

void TstCMethodJieXi::init()
{
    m_oldCurrent = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Log lines written by the functions land in the temporary folder.
    QDir::setCurrent(m_dir->path());
}

void TstCMethodJieXi::cleanup()
{
    // Step out of the temporary folder before deleting it: some platforms refuse to remove a
    // current folder, and the process would otherwise be left in one that is gone.
    QDir::setCurrent(m_oldCurrent);
    delete m_dir;
    m_dir = nullptr;
}

void TstCMethodJieXi::createDirPathOnlyReportsNewFolders()
{
    // Three levels are missing here, and one call has to make them all. The result is true only
    // when something new was made, so the repeated call gives false, and so does asking for a
    // parent made along the way.
    const QString path = m_dir->path() + "/课程/第一单元/图片";
    QVERIFY(CMethodJieXi::createDirPath(path));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!CMethodJieXi::createDirPath(path));
    QVERIFY(!CMethodJieXi::createDirPath(m_dir->path() + "/课程"));
    // Relative paths are resolved against the current folder.
    QVERIFY(CMethodJieXi::createDirPath("相对/路径"));
    QVERIFY(QFileInfo(m_dir->path() + "/相对/路径").isDir());
}

void TstCMethodJieXi::deleteDirRemovesTreeAndEmptyParents()
{
    // An empty path is refused, while a folder that does not exist counts as deleted.
    QVERIFY(!CMethodJieXi::deleteDir(QString()));
    QVERIFY(CMethodJieXi::deleteDir(m_dir->path() + "/missing"));

    const QString root = m_dir->path() + "/工程";
    writeFile(root + "/keep.txt");
    writeFile(root + "/只有它/课文/一/a.js");
    writeFile(root + "/只有它/课文/二/b.png");
    // The parent "只有它" holds nothing else, so it goes too; "工程" keeps keep.txt.
    QVERIFY(CMethodJieXi::deleteDir(root + "/只有它/课文"));
    QVERIFY(!QFileInfo::exists(root + "/只有它"));
    QVERIFY(QFileInfo::exists(root + "/keep.txt"));

    // A hidden file left inside makes the removal fail.
    writeFile(root + "/隐藏/.hidden");
    // The false result does not mean that nothing happened: the visible file is already gone and
    // only the hidden one remains, so a failed call can leave a half-emptied folder.
    writeFile(root + "/隐藏/shown.txt");
    QVERIFY(!CMethodJieXi::deleteDir(root + "/隐藏"));
    QVERIFY(!QFileInfo::exists(root + "/隐藏/shown.txt"));
    QVERIFY(QFileInfo::exists(root + "/隐藏/.hidden"));
}

// A link inside the tree has to be removed as a link. Following it would delete precious.txt,
// which lies beside the tree and not in it.
void TstCMethodJieXi::deleteDirLeavesLinkedFoldersAlone()
{
    const QString outside = m_dir->path() + "/outside";
    writeFile(outside + "/precious.txt");
    const QString tree = m_dir->path() + "/tree";
    writeFile(tree + "/a.txt");
    QVERIFY(QFile::link(outside, tree + "/link"));
    QVERIFY(CMethodJieXi::deleteDir(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFileInfo::exists(outside + "/precious.txt"));
}

// Empty parents go with a deleted folder, but never the folder the caller works in (the
// current folder unless it names another) nor anything above or outside it.
void TstCMethodJieXi::deleteDirStopsAtTheCallersFolder_data()
{
    QTest::addColumn<bool>("outside");        // the tree lies in another folder than the current one
    QTest::addColumn<QString>("folder");      // deleted, relative to its root
    QTest::addColumn<QString>("keepFolder");  // relative to the root; "" for the default
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");    // "." is the root itself
    // Removing c1 empties Course, and removing Course empties work, so the climb takes both and
    // halts at the current folder.
    QTest::newRow("empty parents inside the current folder")
        << false << "work/Course/c1" << "" << QStringList{"work/Course/c1", "work"} << QStringList{"."};
    // Here the root itself becomes empty, yet it stays because it is the current folder.
    QTest::newRow("the current folder left empty stays")
        << false << "only" << "" << QStringList{"only"} << QStringList{"."};
    // With no folder named and the tree outside the current folder, the climb does not start at
    // all: projects is left empty but stays.
    QTest::newRow("nothing above a folder outside the current one")
        << true << "projects/p" << "" << QStringList{"projects/p"} << QStringList{"projects", "."};
    // Naming projects allows the climb outside the current folder: vemoyw goes, then the emptied
    // p, and projects is the limit.
    QTest::newRow("the caller's folder stays")
        << true << "projects/p/vemoyw" << "projects" << QStringList{"projects/p"} << QStringList{"projects", "."};
    // A named folder replaces the default limit, so Course stays although it is empty and lies
    // below the current folder.
    QTest::newRow("the caller's folder is the parent")
        << false << "work/Course/c1" << "work/Course" << QStringList{"work/Course/c1"} << QStringList{"work/Course"};
}

void TstCMethodJieXi::deleteDirStopsAtTheCallersFolder()
{
    QFETCH(bool, outside);
    QFETCH(QString, folder);
    QFETCH(QString, keepFolder);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    // A second temporary folder is neither inside nor above the current one, which is what the
    // outside rows need. It removes itself when the row ends.
    QTemporaryDir other;
    // The root holds nothing but the tree, so every parent up to it is left empty.
    const QString root = outside ? other.path() : m_dir->path();
    writeFile(root + "/" + folder + "/sub/a.txt");
    // A null string asks deleteDir for its default limit; joining the root with an empty name
    // would name the root explicitly and test something else.
    const QString keep = keepFolder.isEmpty() ? QString() : root + "/" + keepFolder;
    QVERIFY(CMethodJieXi::deleteDir(root + "/" + folder, keep));
    for (const QString &name : gone)
        QVERIFY2(!QFileInfo::exists(root + "/" + name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo(root + "/" + name).isDir(), qPrintable(name));
    QVERIFY(QFileInfo(QDir::currentPath()).isDir());
}

void TstCMethodJieXi::removeFileTellsWhetherThereWasOne()
{
    const QString path = m_dir->path() + "/音频.wav";
    QVERIFY(!CMethodJieXi::removeFile(path));
    writeFile(path);
    QVERIFY(CMethodJieXi::removeFile(path));
    QVERIFY(!QFileInfo::exists(path));
}

void TstCMethodJieXi::listFilesMirrorsAndCopiesATree()
{
    const QString src = m_dir->path() + "/sorla";
    const QString dst = m_dir->path() + "/新课程";
    writeFile(src + "/index.html", "<html/>");
    writeFile(src + "/.hidden", "h");
    writeFile(src + "/vemoyw/js/json.js", "mlData={}");
    writeFile(src + "/vemoyw/html/第一课/页面.js", "page");
    // This folder can't show up in the returned list, which holds files only, so its copy below
    // the destination is checked separately.
    QDir().mkpath(src + "/vemoyw/空文件夹");

    const QList<QFileInfo> files = CMethodJieXi::listFilesRecursive(src, dst, false);
    QCOMPARE(relativeNames(files, src),
             QStringList({".hidden", "index.html", "vemoyw/html/第一课/页面.js", "vemoyw/js/json.js"}));
    // A folder's own files come first.
    QCOMPARE(files.first().dir().absolutePath(), QDir(src).absolutePath());
    // The folder structure is made below the destination, empty folders included.
    QVERIFY(QFileInfo(dst + "/vemoyw/html/第一课").isDir());
    QVERIFY(QFileInfo(dst + "/vemoyw/空文件夹").isDir());

    // What callers do with the list: copy each file to the mirrored path.
    for (const QFileInfo &info : files) {
        // The source prefix is swapped for the destination, so sorla/vemoyw/js/json.js becomes
        // 新课程/vemoyw/js/json.js. QFile::copy neither makes folders nor overwrites files, so it
        // succeeds only because the listing has already made the folders and left the files to the
        // caller.
        const QString target = QString(info.absoluteFilePath()).replace(src, dst);
        QVERIFY2(QFile::copy(info.absoluteFilePath(), target), qPrintable(target));
    }
    QFile copied(dst + "/vemoyw/html/第一课/页面.js");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("page"));
}

void TstCMethodJieXi::listFilesSkippingHtmlKeepsOnlyFontSrc()
{
    const QString src = m_dir->path() + "/模板";
    const QString dst = m_dir->path() + "/目标";
    writeFile(src + "/vemoyw/index.html");
    writeFile(src + "/vemoyw/html/font_src/a.ttf");
    writeFile(src + "/vemoyw/html/1/page/x.js");

    // With true, files below html are left out unless they are in font_src, while index.html
    // beside the html folder is still listed.
    const QList<QFileInfo> files = CMethodJieXi::listFilesRecursive(src, dst, true);
    QCOMPARE(relativeNames(files, src),
             QStringList({"vemoyw/html/font_src/a.ttf", "vemoyw/index.html"}));
    QVERIFY(QFileInfo(dst + "/vemoyw/html/font_src").isDir());
    // Skipping concerns the files only: the folder of the skipped x.js is still made below the
    // destination.
    QVERIFY(QFileInfo(dst + "/vemoyw/html/1/page").isDir());
    QVERIFY(!QFileInfo::exists(dst + "/vemoyw/html/1/page/x.js"));
}

void TstCMethodJieXi::lastOpenDir_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("dir");
    // With nothing remembered the home folder is the answer.
    QTest::newRow("nothing chosen") << QString() << QDir::homePath();
    QTest::newRow("windows style") << "D:/pics/a.png" << "D:/pics";
    QTest::newRow("chinese") << "/home/老师/图片/封面.png" << "/home/老师/图片";
    // The path is cut at its last slash; without one the whole text is kept, even though it is a
    // file name.
    QTest::newRow("no slash") << "a.png" << "a.png";
}

void TstCMethodJieXi::lastOpenDir()
{
    QFETCH(QString, chosen);
    QFETCH(QString, dir);
    // The global outlives a row, so it is emptied first; otherwise the row that chooses nothing
    // would see an earlier folder.
    g_lastOpenDir.clear();
    if (!chosen.isEmpty())
        CMethodJieXi::setLastOpenDir(chosen);
    QCOMPARE(CMethodJieXi::getLastOpenDir(), dir);
    g_lastOpenDir.clear();
}

void TstCMethodJieXi::urlFileName_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("name");
    QTest::newRow("style sheet")
        << "border-image: url(:/main/resource/image/main/baocun.png);" << "baocun.png";
    QTest::newRow("no bracket") << "a/b/c.png" << "c.png";
    // The name starts after the last slash, and only a closing bracket behind that slash ends it.
    // The bracket at position 1 is therefore ignored.
    QTest::newRow("bracket before slash") << "x) y/z.png" << "z.png";
    // Without a slash the name starts at the beginning of the text, so "url(" stays in and only
    // the closing bracket is cut off.
    QTest::newRow("no slash") << "url(pic.png)" << "url(pic.png";
}

void TstCMethodJieXi::urlFileName()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, name);
    QCOMPARE(CMethodJieXi::getUrlFileName(styleSheet), name);
}

void TstCMethodJieXi::removeLineBreakKeepsCarriageReturns()
{
    // The old content shows that the result replaces what the caller's string held and is not
    // appended to it. Only line feeds go, so "\r\n" leaves its "\r" behind.
    QString out = "old";
    CMethodJieXi::removeLineBreak("a\nb\r\nc\n", out);
    QCOMPARE(out, QString("ab\rc"));
}

void TstCMethodJieXi::blockTextsOfATextEdit()
{
    QTextDocument doc;
    // toHtml writes a whole page with head and body, and just the paragraphs may come back. The
    // break inside the second one vanishes without a blank, which joins b and c to "bc".
    doc.setHtml("<p>a</p><p>b<br />c</p>");
    QCOMPARE(CMethodJieXi::getBlockTextList(doc.toHtml()), QStringList({"a", "bc"}));
}

// Four lines go in and three entries come out. The tag that is never closed still gives an entry,
// an empty one, so later entries keep their positions.
void TstCMethodJieXi::blockTextsWithoutBody()
{
    // Without "<body" the first line is dropped; lines without "<p" stay as they are.
    QCOMPARE(CMethodJieXi::getBlockTextList("head\n<p class=\"x\">one</p>\nplain\n<p broken"),
             QStringList({"one", "plain", ""}));
}

// The key is the text between "label_tupian_" and the last underscore. Cutting at the last one
// removes an id of whatever length and keeps underscores within the key, as in "a_b".
void TstCMethodJieXi::pageKey_data()
{
    QTest::addColumn<QString>("objName");
    QTest::addColumn<QString>("key");
    QTest::newRow("mobile") << "label_tupian_ydShengzi_17" << "ydShengzi";
    QTest::newRow("ten digits") << "label_tupian_zici1_2109081405" << "zici1";
    QTest::newRow("underscore in key") << "label_tupian_a_b_5" << "a_b";
}

void TstCMethodJieXi::pageKey()
{
    QFETCH(QString, objName);
    QFETCH(QString, key);
    QCOMPARE(CMethodJieXi::getPageKey(objName), key);
}

QTEST_GUILESS_MAIN(TstCMethodJieXi)
#include "tst_cmethodjiexi.moc"
