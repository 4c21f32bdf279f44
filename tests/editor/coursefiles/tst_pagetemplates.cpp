// Project paths, page templates, media paths and template types of the open page.

#include <QtTest>

#include "courserecordupdater.h"
#include "editorglobals.h"
#include "pagetemplates.h"

namespace {

// Makes the parent folders first, since QFile::open creates a file but not the folders above it. A
// QVERIFY here ends just this helper on failure; the calling function goes on with its next line,
// though the test is marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstPageTemplates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;     // the working folder with both templates
    // The current folder from before the run. It is put back in cleanupTestCase, before m_work is
    // destroyed, because some systems refuse to delete a folder that is a process's current one.
    QString m_oldCurrent;

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_oldCurrent = QDir::currentPath();
        // The two trees hold the same fight1 page with different text, so the content that reaches
        // the project tells which tree was copied. fight3 exists in the first tree alone.
        const QString pc = m_work.path() + "/sorla/vemoyw/html/1/page/flie";
        writeFile(pc + "/fight/fight1/index.html", "pc fight");
        writeFile(pc + "/fight/fight1/js/json.js", "findData = {}");
        writeFile(pc + "/fight/fight3/index.html", "pc fight 3");
        const QString mobile = m_work.path() + "/ydsorla/vemoyw/html/1/page/flie";
        writeFile(mobile + "/fight/fight1/index.html", "mobile fight");
        QVERIFY(QDir::setCurrent(m_work.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    void init()
    {
        // Page folders that exist are not filled again, so a folder left by an earlier row would
        // hide the next result: the "mobile" row would still read "pc fight" from the same
        // fight123 folder.
        QDir(m_work.path() + "/project").removeRecursively();
        strCurProjectPath = m_work.path() + "/project";
        // These two ids become the "/10/20/" part of the page paths the tests expect, as in
        // project/vemoyw/html/10/20/fight123.
        iCurKeWenId = 10;
        iCurLanMuId = 20;
        // Type 1 selects the sorla tree. It is a global that templateFolderOfEachVariant changes,
        // so it has to be set again before each test and row.
        iMuBanType = 1;
        PageTemplates::clearMuBanTypes();
    }

    void projectPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        QTest::newRow("without slash") << "D:/courses" << "D:/courses/";
        QTest::newRow("with slash") << "D:/courses/" << "D:/courses/";
    }
    void projectPath()
    {
        QFETCH(QString, path);
        QTEST(PageTemplates::getCurProjectPath(path), "result");
    }

    void templateFolderOfEachVariant_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("pc") << 1 << QByteArray("pc fight");
        QTest::newRow("mobile") << 2 << QByteArray("mobile fight");
        QTest::newRow("zero is mobile") << 0 << QByteArray("mobile fight");
    }
    void templateFolderOfEachVariant()
    {
        QFETCH(int, muBanType);
        iMuBanType = muBanType;
        QVERIFY(PageTemplates::copyNeiRongMuBanDir("/fight/fight1/", "fight123"));
        const QString page = strCurProjectPath + "/vemoyw/html/10/20/fight123/fight/fight1/";
        QTEST(readFile(page + "index.html"), "content");
    }

    // The page folder is made empty on purpose: its mere existence, not its content, keeps the
    // template out. The call still reports success, so true does not mean that files were copied.
    void existingPageFolderIsNotRefilled()
    {
        const QString page = strCurProjectPath + "/vemoyw/html/10/20/fight123/fight/fight1/";
        QVERIFY(QDir().mkpath(page));
        QVERIFY(PageTemplates::copyNeiRongMuBanDir("/fight/fight1/", "fight123"));
        QVERIFY(!QFile::exists(page + "index.html"));
        QVERIFY(!QFile::exists(page + "js/json.js"));
    }

    // A template that is not there is no error: the call returns true and the target folder is
    // made with nothing in it.
    void missingTemplateLeavesAnEmptyFolder()
    {
        QVERIFY(PageTemplates::copyNeiRongMuBanDir("/nothing/", "x1"));
        const QDir page(strCurProjectPath + "/vemoyw/html/10/20/x1/nothing/");
        QVERIFY(page.exists());
        QVERIFY(page.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void foldersOutsideTheProjectAreRefused_data()
    {
        QTest::addColumn<QString>("subDir");
        QTest::addColumn<QString>("htmlDir");
        QTest::newRow("up in the sub-path") << "/../../../../../escape/" << "x1";
        // Taken literally, this would lead from 10/20 up to 10 and put the page at
        // html/10/fight/fight1, beside the folder of id 20.
        QTest::newRow("up as the folder") << "/fight/fight1/" << "..";
        // The name starts harmlessly but ends above its place: 20/a/.. is 20, the next step is 10
        // and the last is html.
        QTest::newRow("separator in the folder") << "/fight/fight1/" << "a/../../..";
    }
    void foldersOutsideTheProjectAreRefused()
    {
        QFETCH(QString, subDir);
        QFETCH(QString, htmlDir);
        QVERIFY(!PageTemplates::copyNeiRongMuBanDir(subDir, htmlDir));
        QVERIFY(!QFileInfo::exists(m_work.path() + "/escape"));
        // The folder of id 20 is missing as well, so the refusal has to come before any folder is
        // made.
        QVERIFY(!QFileInfo::exists(strCurProjectPath + "/vemoyw/html/10/20"));
    }

    // The open page is held by value in three places: the current page, the current list and the
    // nested course tree. A change to one does not reach the others, so the sub-path and the
    // variant are compared in all three, and the new template's files must have been copied too.
    void changeVariantReachesEveryCopy()
    {
        struKeWenNeiRongInfo p;
        p.iNeiRongId = 30;
        p.strObjName = "label_tupian_zici1_30";
        p.strHtmlDir = "fight30";
        p.strHtmlSubDir = "/fight/fight1/";
        p.iVariant = 1;
        struKeWenLanMu c;
        c.iLanMuId = 20;
        c.neiRongList = {p};
        struKeWenNeiRong l;
        l.iKeWenId = 10;
        l.lanMuList = {c};
        keWenNeiRongList = {l};
        curNeiRongList = {p};
        curKeWenNeiRongInfo = p;

        QVERIFY(PageTemplates::changeNeiRongMuBan("/fight/fight3/", 3));
        for (const struKeWenNeiRongInfo &r : {curKeWenNeiRongInfo, curNeiRongList[0],
                                             keWenNeiRongList[0].lanMuList[0].neiRongList[0]}) {
            QCOMPARE(r.strHtmlSubDir, QStringLiteral("/fight/fight3/"));
            QCOMPARE(r.iVariant, 3);
        }
        QCOMPARE(readFile(strCurProjectPath + "/vemoyw/html/10/20/fight30/fight/fight3/index.html"),
                 QByteArray("pc fight 3"));
    }

    // With the parent flag the last part of the sub-path is dropped, so /fight/fight1/ becomes
    // /fight/. The "media" kind decides the folder itself: the test passes "images" each time, yet
    // the audio row expects media/, whatever the file's ending.
    void mediaPaths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("tail");
        QTest::newRow("picture of the page") << "img" << false << "/fight30/fight/fight1/images/a.png";
        QTest::newRow("picture above") << "img" << true << "/fight30/fight/images/a.png";
        QTest::newRow("audio") << "media" << false << "/fight30/fight/fight1/media/a.png";
        QTest::newRow("vol") << "vol" << false << "";
    }
    void mediaPaths()
    {
        QFETCH(QString, kind);
        QFETCH(bool, parent);
        QFETCH(QString, tail);
        curKeWenNeiRongInfo.strHtmlDir = "fight30";
        curKeWenNeiRongInfo.strHtmlSubDir = "/fight/fight1/";
        const QString path = PageTemplates::getJsonImgPath("a.png", kind, parent, "images");
        // An empty tail stands for an empty result, not for the bare page folder.
        QCOMPARE(path, tail.isEmpty() ? QString() : strCurProjectPath + "/vemoyw/html/10/20" + tail);
    }

    // A name that was not set reads as 1, also while other names are set, and clearing brings the
    // names back to that default.
    void templateTypesAreKept()
    {
        QCOMPARE(PageTemplates::getMuBanType("lianxi"), 1);
        PageTemplates::setMuBanType("lianxi", 3);
        PageTemplates::setMuBanType("zici1", 2);
        QCOMPARE(PageTemplates::getMuBanType("lianxi"), 3);
        QCOMPARE(PageTemplates::getMuBanType("zici1"), 2);
        QCOMPARE(PageTemplates::getMuBanType("other"), 1);
        PageTemplates::clearMuBanTypes();
        QCOMPARE(PageTemplates::getMuBanType("lianxi"), 1);
    }
};

QTEST_GUILESS_MAIN(TstPageTemplates)
#include "tst_pagetemplates.moc"
