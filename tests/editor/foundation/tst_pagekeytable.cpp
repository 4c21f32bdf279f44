/*
 * Checks the lookup tables and path helpers of PageKeyTable: page key to editor class and data
 * variable, URL marker to page key, and the folder and file paths of a page. Tables and string
 * helpers are tested by comparing fixed expected rows with what the functions return, mostly
 * through Qt Test's pairing of a slot with its "_data" slot. Two tests instead go through global
 * editor state, which cleanup() resets so that no row sees values left by an earlier one.
 */
#include "editorglobals.h"
#include "pagekeytable.h"

#include <QSet>
#include <QtTest>

class TstPageKeyTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises this slot by name and runs it after each test function, and after each
    // data row, even when a check has failed.
    void cleanup();

    void entry_data();
    void entry();
    void unknownKeyHasNoEntry_data();
    void unknownKeyHasNoEntry();
    void keysAreUniqueAndEveryMarkerNamesOne();

    void markerOrder();
    void keyOfEachMarker_data();
    void keyOfEachMarker();
    void keyFromUrl_data();
    void keyFromUrl();

    void pageFolder_data();
    void pageFolder();
    void currentPageFolderUsesTheSelection();

    void backgroundImageName_data();
    void backgroundImageName();
};

void TstPageKeyTable::cleanup()
{
    // The current project path and the two ids feed currentPageFolder(), and the background name
    // feeds backgroundImageName(). A test that sets another global needs a matching reset here.
    strCurProjectPath.clear();
    iCurKeWenId = 0;
    iCurLanMuId = 0;
    strBackgroundImg.clear();
}

void TstPageKeyTable::entry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<QString>("variable");

    // Several keys share an editor, and the variable can still differ within one editor: zici3
    // reads findData while ydCiyubiao reads cyJson, both in CShengZiCiYuThreeDialog. An empty
    // variable with a class set (yuedujihua), or both empty (donghua), is an expected result for a
    // known key. A new key gets its class and variable checked once it has a row here.
    const struct { const char *key, *cls, *var; } rows[] = {
        {"wenzhang", "CWenZhangDialog", "spokeData"},
        {"ydSpoken", "CWenZhangDialog", "spokeData"},
        {"wNull1", "CTianKongTwoDialog", "spokeData"},
        {"wNull2", "CTianKongTwoDialog", "spokeData"},
        {"pinxi", "CLessonPinXiDialog", "szData"},
        {"pinxi2", "CLessonPinXiDialog", "szData"},
        {"ydPinxi", "CLessonPinXiDialog", "szData"},
        {"ydShigepinxi", "CLessonPinXiDialog", "szData"},
        {"lianbi", "CLianBiDialog", "lbData"},
        {"shipin", "CShiPinDialog", "videoData"},
        {"ydShipin", "CShiPinDialog", "videoData"},
        {"shengzi", "CShengZiRenShiDialog", "szData"},
        {"ydShengzi", "CShengZiRenShiDialog", "szData"},
        {"zici1", "CShengZiCiYuOneDialog", "findData"},
        {"zici2", "CShengZiCiYuTwoDialog", "findData"},
        {"zici3", "CShengZiCiYuThreeDialog", "findData"},
        {"ydCiyubiao", "CShengZiCiYuThreeDialog", "cyJson"},
        {"zici4", "CShengZiCiYuFourDialog", "findData"},
        {"shuxie", "CShengZiShuXieDialog", "wData"},
        {"shizibiao", "CShengZiShiZiBiaoDialog", "szData"},
        {"ydShizibiao", "CShengZiShiZiBiaoDialog", "szData"},
        {"tingxie", "CCiYuTingXieDialog", "txData"},
        {"ydTingxie", "CCiYuTingXieDialog", "txData"},
        {"ceyan", "CShengCiCeYanDialog", "txData"},
        {"ydRendu", "CShengCiCeYanDialog", "txData"},
        {"renzi", "CZiCiRenZiDialog", "txData"},
        {"lianyilian", "CLianYiLianDialog", "lineData"},
        {"tianyitian", "CTianYiTianDialog", "lx_Data"},
        {"lianxi", "CLianXiTiMuDialog", "lx_Data"},
        {"tupian1", "CTuPianDialog", "slide_data"},
        {"tupian2", "CTuPianDialog", "imgShow_data"},
        {"tupian3", "CTuPianThreeDialog", "slide_data"},
        {"pingjiadan", "CPingJiaDanDialog", "gridData"},
        {"ppbs", "CPianPangBuShouDialog", "bsData"},
        {"yinbiao", "CYinBiaoDialog", "findData"},
        {"ydYinbiao", "CYinBiaoDialog", "findData"},
        {"pinyin", "CPinYinDialog", "pData"},
        {"mubiao", "CTeachTargetDialog", "mb_data"},
        {"mubiao2", "CTeachTargetDialog", "mb_data"},
        {"jihe", "CJiHeDialog", "findData"},
        {"nice", "CHaoCiDialog", "ni_data"},
        {"ydMubiao", "CYdTeachTargetDialog", "frameHrefContent"},
        {"ydZiMuFanDu", "CZiMuFanDuDialog", "readingJson"},
        {"ydPinYinZiCi", "CPinYinZiCiDialog", "pyziciJson"},
        {"ydSpokenTwo", "CZhiShiJiLeiDialog", "spokenArrData"},
        {"ydPinyinKa", "CPinYinKaDialog", "pyJson"},
        {"yuedujihua", "CNoBianJiDialog", ""},
        {"dushujilu", "CNoBianJiDialog", ""},
        {"donghua", "", ""},
        {"langdu", "", ""},
        {"keWenPinXi2", "", ""},
        {"ydCeyan", "", ""},
    };
    // The key doubles as the row name, so a failure report names the key concerned.
    for (const auto &r : rows)
        QTest::newRow(r.key) << QString(r.key) << QString(r.cls) << QString(r.var);
}

void TstPageKeyTable::entry()
{
    QFETCH(QString, key);
    QFETCH(QString, editorClass);
    QFETCH(QString, variable);

    // The whole entry is fetched first, then the two shortcut functions must give the same class
    // and variable, so the three ways of asking cannot drift apart.
    const PageKeyTable::Entry e = PageKeyTable::entry(key);
    QCOMPARE(e.pageKey, key);
    QCOMPARE(e.editorClass, editorClass);
    QCOMPARE(e.dataVariable, variable);
    QCOMPARE(PageKeyTable::editorClass(key), editorClass);
    QCOMPARE(PageKeyTable::dataVariable(key), variable);
}

void TstPageKeyTable::unknownKeyHasNoEntry_data()
{
    QTest::addColumn<QString>("key");
    // A default-constructed QString is null as well as empty, so the lookup has to cope with a
    // null key.
    QTest::newRow("empty") << QString();
    QTest::newRow("other case") << QString("WenZhang");
    // "spoken" is what a URL contains; the key it leads to is "wenzhang". Entries are looked up by
    // key alone.
    QTest::newRow("URL marker, not a key") << QString("spoken");
    // Differs from the real key ydPinyinKa just in the case of the second "k", so a
    // case-insensitive lookup would fail here.
    QTest::newRow("media folder word") << QString("ydPinyinka");
}

void TstPageKeyTable::unknownKeyHasNoEntry()
{
    QFETCH(QString, key);
    const PageKeyTable::Entry e = PageKeyTable::entry(key);
    // An empty pageKey is what tells an unknown key from a known one without an editor: donghua
    // also has an empty class and variable, but its pageKey is filled.
    QVERIFY(e.pageKey.isEmpty());
    QVERIFY(e.editorClass.isEmpty());
    QVERIFY(e.dataVariable.isEmpty());
}

void TstPageKeyTable::keysAreUniqueAndEveryMarkerNamesOne()
{
    QSet<QString> keys;
    for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
        // The test for presence must come before the insert, or every key would count as its own
        // duplicate.
        QVERIFY2(!keys.contains(e.pageKey), qPrintable(e.pageKey));
        keys.insert(e.pageKey);
    }
    // The key set is complete by now, so a marker pointing to a key without an entry is caught,
    // and the message gives the marker. The reverse is not required: pinxi2 has an entry, but no
    // marker leads to it.
    for (const PageKeyTable::UrlMarker &m : PageKeyTable::urlMarkers())
        QVERIFY2(keys.contains(m.pageKey), qPrintable(m.marker));
}

void TstPageKeyTable::markerOrder()
{
    // Order matters because some markers contain others. ydSpokenTwo must precede ydSpoken, and
    // keWen/shiZi must precede shiZi, or the shorter one would match first and give the wrong key.
    // A new marker belongs before any shorter marker found inside it.
    const QStringList expected = {
        "ydMubiao", "YdVideo", "xiezi", "ydShizibiao", "ydCiyubiao", "ydTingxie", "ydCeyan",
        "ydZiMuFanDu", "ydSpokenTwo", "ydSpoken", "ydYinbiao", "ydPinYinZiCi", "ydShigepinxi",
        "ydPinxi", "ydPinyinKa", "ydRendu", "spoken", "lianbi", "video", "mb1", "mb2", "dongHua",
        "keWen/shiZi", "fight", "find", "spot", "words", "write", "shiZi", "tingxie", "test",
        "rendu", "line", "fill", "lianxi", "imgslide", "imgList", "grid", "bushou", "happy",
        "plan", "yinbiao", "pinyin", "other", "langDu", "pinXi", "imgTxt", "nice", "wNull1",
        "keWenPinXi2", "wNull2"};
    QStringList actual;
    for (const PageKeyTable::UrlMarker &m : PageKeyTable::urlMarkers())
        actual << m.marker;
    // Compares length, content and order together, so an added, dropped or moved marker fails
    // here.
    QCOMPARE(actual, expected);
}

void TstPageKeyTable::keyOfEachMarker_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("key");

    // Marker and key often differ, and similar words can lead apart: "rendu" gives renzi while
    // "ydRendu" gives ydRendu, and "test" gives ceyan.
    const struct { const char *marker, *key; } rows[] = {
        {"ydMubiao", "ydMubiao"}, {"YdVideo", "ydShipin"}, {"xiezi", "ydShengzi"},
        {"ydShizibiao", "ydShizibiao"}, {"ydCiyubiao", "ydCiyubiao"}, {"ydTingxie", "ydTingxie"},
        {"ydCeyan", "ydCeyan"}, {"ydZiMuFanDu", "ydZiMuFanDu"}, {"ydSpokenTwo", "ydSpokenTwo"},
        {"ydSpoken", "ydSpoken"}, {"ydYinbiao", "ydYinbiao"}, {"ydPinYinZiCi", "ydPinYinZiCi"},
        {"ydShigepinxi", "ydShigepinxi"}, {"ydPinxi", "ydPinxi"}, {"ydPinyinKa", "ydPinyinKa"},
        {"ydRendu", "ydRendu"}, {"spoken", "wenzhang"}, {"lianbi", "lianbi"},
        {"video", "shipin"}, {"mb1", "mubiao"}, {"mb2", "mubiao2"}, {"dongHua", "donghua"},
        {"keWen/shiZi", "shengzi"}, {"fight", "zici1"}, {"find", "zici2"}, {"spot", "zici3"},
        {"words", "zici4"}, {"write", "shuxie"}, {"shiZi", "shizibiao"},
        {"tingxie", "tingxie"}, {"test", "ceyan"}, {"rendu", "renzi"},
        {"line", "lianyilian"}, {"fill", "tianyitian"}, {"lianxi", "lianxi"},
        {"imgslide", "tupian1"}, {"imgList", "tupian2"}, {"grid", "pingjiadan"},
        {"bushou", "ppbs"}, {"happy", "yuedujihua"}, {"plan", "dushujilu"},
        {"yinbiao", "yinbiao"}, {"pinyin", "pinyin"}, {"other", "jihe"},
        {"langDu", "langdu"}, {"pinXi", "pinxi"}, {"imgTxt", "tupian3"}, {"nice", "nice"},
        {"wNull1", "wNull1"}, {"keWenPinXi2", "keWenPinXi2"}, {"wNull2", "wNull2"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.marker) << QString(r.marker) << QString(r.key);
}

void TstPageKeyTable::keyOfEachMarker()
{
    QFETCH(QString, marker);
    QFETCH(QString, key);

    // The page URL as the minFrame file holds it, without its entry page.
    const QString url = "../html/220000101/220000102/" + marker + "220000103/";
    QCOMPARE(PageKeyTable::pageKeyFromUrl(url), key);
    // A marker right after the first character counts.
    QCOMPARE(PageKeyTable::pageKeyFromUrl("/" + marker), key);
}

void TstPageKeyTable::keyFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");

    QTest::newRow("ydSpokenTwo folder") << "../html/1/2/ydSpokenTwo5/" << "ydSpokenTwo";
    // Both markers occur, and ydSpoken comes first in the URL. The result is still ydSpokenTwo, so
    // the order of the marker list decides, not the position in the URL.
    QTest::newRow("ydSpoken and ydSpokenTwo") << "../html/1/2/ydSpoken5/ydSpokenTwo/"
                                              << "ydSpokenTwo";
    QTest::newRow("ydSpoken alone") << "../html/1/2/ydSpoken5/" << "ydSpoken";
    // "shiZi" already matches at the folder shiZi5, but the longer marker further on wins because
    // it is listed earlier. Without "keWen/" in the URL, as in the next row, the key becomes
    // shizibiao.
    QTest::newRow("keWen/shiZi before shiZi") << "../html/1/2/shiZi5/keWen/shiZi/szTab1/"
                                             << "shengzi";
    QTest::newRow("shiZi without keWen/") << "../html/1/2/shiZi5/shiZi/" << "shizibiao";
    // The folder is "pinXi2" followed by the id 5. The marker "pinXi" matches its beginning and
    // there is no separate "pinXi2" marker, so the key is pinxi rather than pinxi2.
    QTest::newRow("pinXi2 folder gives pinxi") << "../html/1/2/pinXi25/" << "pinxi";
    QTest::newRow("wNull2") << "../html/1/2/wNull25/" << "wNull2";
    QTest::newRow("mobile marker before plain one") << "../html/1/2/ydTingxie5/tingxie/"
                                                   << "ydTingxie";
    // A match at index 0 does not count; the smallest accepted position is 1.
    QTest::newRow("marker at position 0") << "spoken/x/" << "";
    QTest::newRow("whole URL is a marker") << "ydSpokenTwo" << "";
    QTest::newRow("later marker after one at 0") << "spoken/lianbi/" << "lianbi";
    // The first "spoken" is at index 0 and the second at index 7. The search has to look past the
    // one at the start, so testing just the first occurrence would wrongly give an empty key.
    QTest::newRow("marker again after the start") << "spoken/spoken/" << "wenzhang";
    // Neither "SPOKEN" nor "YDVideo" equals a marker letter for letter, so matching must stay
    // case-sensitive.
    QTest::newRow("other letter case") << "../html/1/2/SPOKEN5/YDVideo/" << "";
    QTest::newRow("no marker") << "../html/1/2/abc5/" << "";
    QTest::newRow("empty") << "" << "";
}

void TstPageKeyTable::keyFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    QCOMPARE(PageKeyTable::pageKeyFromUrl(url), key);
}

void TstPageKeyTable::pageFolder_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<int>("keWenId");
    QTest::addColumn<int>("lanMuId");
    QTest::addColumn<QString>("htmlDir");
    QTest::addColumn<QString>("htmlSubDir");
    QTest::addColumn<QString>("folder");

    // The sub-path brings its own leading and trailing slash, so it is joined directly to the page
    // directory: "spoken220000103" + "/kewen/". The Chinese project name checks that non-ASCII
    // paths come through unchanged.
    QTest::newRow("article page")
        << "/home/t/课程" << 220000101 << 220000102 << "spoken220000103" << "/kewen/"
        << "/home/t/课程/vemoyw/html/220000101/220000102/spoken220000103/kewen/";
    QTest::newRow("two-level sub-path")
        << "/p" << 7 << 8 << "fight9" << "/fight/fight3/"
        << "/p/vemoyw/html/7/8/fight9/fight/fight3/";
    // 2147483647 is the largest 32-bit int and must appear digit for digit, without grouping or
    // overflow.
    QTest::newRow("largest id") << "/p" << 2147483647 << 1 << "a" << "/b/"
                                << "/p/vemoyw/html/2147483647/1/a/b/";
    // Ids of 0 and -1 are not rejected; they are written into the path as they are.
    QTest::newRow("nothing selected") << "/p" << 0 << -1 << "a" << "/b/"
                                      << "/p/vemoyw/html/0/-1/a/b/";
}

void TstPageKeyTable::pageFolder()
{
    QFETCH(QString, project);
    QFETCH(int, keWenId);
    QFETCH(int, lanMuId);
    QFETCH(QString, htmlDir);
    QFETCH(QString, htmlSubDir);
    QFETCH(QString, folder);

    const QString made = PageKeyTable::pageFolder(project, keWenId, lanMuId, htmlDir, htmlSubDir);
    QCOMPARE(made, folder);
    // The file helpers append "js/..." straight to the folder, so the closing slash has to be
    // there already.
    QVERIFY(made.endsWith('/'));
    QCOMPARE(PageKeyTable::pageDataFile(made), folder + "js/json.js");
    // Unlike the page folder, the backup folder is returned without a closing slash, so callers
    // add their own before a file name.
    QCOMPARE(PageKeyTable::pageDataBackupFolder(made), folder + "js/backUp");
}

void TstPageKeyTable::currentPageFolderUsesTheSelection()
{
    strCurProjectPath = "/data/course";
    iCurKeWenId = 220000201;
    iCurLanMuId = 220000202;

    struKeWenNeiRongInfo page;
    // The page's own ids are deliberately different from the globals: 11 and 12 must not show up
    // in the result, which takes its ids from the current selection and just the directory and
    // sub-path from the page.
    page.iKeWenId = 11;
    page.iLanMuId = 12;
    page.strHtmlDir = "find220000203";
    page.strHtmlSubDir = "/find/find2/";

    QCOMPARE(PageKeyTable::currentPageFolder(page),
             QString("/data/course/vemoyw/html/220000201/220000202/find220000203/find/find2/"));
}

void TstPageKeyTable::backgroundImageName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    // An empty stored name means the default image bg.png; any other name in these rows comes back
    // unchanged.
    QTest::newRow("none chosen") << "" << "bg.png";
    QTest::newRow("chosen") << "2212171030.jpg" << "2212171030.jpg";
}

void TstPageKeyTable::backgroundImageName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    // The function takes no argument and reads this global, so it must be set before the call.
    strBackgroundImg = stored;
    QCOMPARE(PageKeyTable::backgroundImageName(), name);
}

// Generates a main() without an application object, so the code under test must not need an event
// loop or widgets. The .moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_APPLESS_MAIN(TstPageKeyTable)
#include "tst_pagekeytable.moc"
