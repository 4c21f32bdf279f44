/*
 * Answers questions about a page from two fixed tables and a few path rules. A page URL is turned
 * into a page key by the first marker found in it, and that key then selects the entry naming the
 * editor class and the data variable. The folder functions build on one another: a page folder is
 * put together first, and the data file and backup folder are names appended to it. The tables
 * never change once built, while the current folder and the background name follow editor globals
 * read at each call.
 */
#include "pagekeytable.h"

#include "editorglobals.h"

// The table is built on the first call and the same list is returned afterwards, so the reference
// stays good while the program runs. The editor class alone doesn't settle the data variable:
// zici3 and ydCiyubiao share CShengZiCiYuThreeDialog, yet one is written as findData and the other
// as cyJson.
const QList<PageKeyTable::Entry> &PageKeyTable::entries()
{
    // tupian1 and tupian2 share an editor that picks its variable by the template folder:
    // "imgslide" pages (tupian1) are written as slide_data, "imgList" pages as imgShow_data.
    static const QList<Entry> table = {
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
        // Shown without an editor page; nothing is written.
        {"yuedujihua", "CNoBianJiDialog", ""},
        {"dushujilu", "CNoBianJiDialog", ""},
        // Known to the course files but neither shown nor written.
        {"donghua", "", ""},
        {"langdu", "", ""},
        {"keWenPinXi2", "", ""},
        {"ydCeyan", "", ""},
    };
    return table;
}

PageKeyTable::Entry PageKeyTable::entry(const QString &pageKey)
{
    for (const Entry &e : entries()) {
        if (e.pageKey == pageKey)
            return e;
    }
    // An unknown key gives an entry whose pageKey is empty too, which tells it apart from a known
    // key without an editor, such as donghua.
    return Entry();
}

// Empty both for an unknown key and for a known one that has no editor; a caller that must tell
// them apart needs entry().
QString PageKeyTable::editorClass(const QString &pageKey)
{
    return entry(pageKey).editorClass;
}

// Can be empty although an editor class exists: yuedujihua has CNoBianJiDialog but no variable.
QString PageKeyTable::dataVariable(const QString &pageKey)
{
    return entry(pageKey).dataVariable;
}

// Each key named here also has an entry in entries(), so a key found from a URL can be looked up
// there; a new marker needs its entry as well.
const QList<PageKeyTable::UrlMarker> &PageKeyTable::urlMarkers()
{
    // Mobile markers first; a marker that is part of a later one must come after it.
    // pinxi2 pages have no marker of their own: their folder word "pinXi2" gives pinxi.
    static const QList<UrlMarker> markers = {
        {"ydMubiao", "ydMubiao"},
        {"YdVideo", "ydShipin"},
        {"xiezi", "ydShengzi"},
        {"ydShizibiao", "ydShizibiao"},
        {"ydCiyubiao", "ydCiyubiao"},
        {"ydTingxie", "ydTingxie"},
        {"ydCeyan", "ydCeyan"},
        {"ydZiMuFanDu", "ydZiMuFanDu"},
        {"ydSpokenTwo", "ydSpokenTwo"},
        {"ydSpoken", "ydSpoken"},
        {"ydYinbiao", "ydYinbiao"},
        {"ydPinYinZiCi", "ydPinYinZiCi"},
        {"ydShigepinxi", "ydShigepinxi"},
        {"ydPinxi", "ydPinxi"},
        {"ydPinyinKa", "ydPinyinKa"},
        {"ydRendu", "ydRendu"},
        {"spoken", "wenzhang"},
        {"lianbi", "lianbi"},
        {"video", "shipin"},
        {"mb1", "mubiao"},
        {"mb2", "mubiao2"},
        {"dongHua", "donghua"},
        {"keWen/shiZi", "shengzi"},
        {"fight", "zici1"},
        {"find", "zici2"},
        {"spot", "zici3"},
        {"words", "zici4"},
        {"write", "shuxie"},
        {"shiZi", "shizibiao"},
        {"tingxie", "tingxie"},
        {"test", "ceyan"},
        {"rendu", "renzi"},
        {"line", "lianyilian"},
        {"fill", "tianyitian"},
        {"lianxi", "lianxi"},
        {"imgslide", "tupian1"},
        {"imgList", "tupian2"},
        {"grid", "pingjiadan"},
        {"bushou", "ppbs"},
        {"happy", "yuedujihua"},
        {"plan", "dushujilu"},
        {"yinbiao", "yinbiao"},
        {"pinyin", "pinyin"},
        {"other", "jihe"},
        {"langDu", "langdu"},
        {"pinXi", "pinxi"},
        {"imgTxt", "tupian3"},
        {"nice", "nice"},
        {"wNull1", "wNull1"},
        {"keWenPinXi2", "keWenPinXi2"},
        {"wNull2", "wNull2"},
    };
    return markers;
}

QString PageKeyTable::pageKeyFromUrl(const QString &url)
{
    for (const UrlMarker &m : urlMarkers()) {
        // A marker matches anywhere in the URL, even inside a longer word, so the first hit
        // decides. "../html/1/2/keWen/shiZi/" stops at "keWen/shiZi" and gives shengzi, while
        // "../html/1/2/shiZi/" passes that marker and gives shizibiao at "shiZi".
        if (url.indexOf(m.marker, 1) >= 0)
            return m.pageKey;
    }
    return QString();
}

QString PageKeyTable::pageFolder(const QString &projectPath, int keWenId, int lanMuId,
                                 const QString &htmlDir, const QString &htmlSubDir)
{
    // With "D:/c", 12, 3, "spoken" and "/1/" this gives "D:/c/vemoyw/html/12/3/spoken/1/". The
    // slash between htmlDir and htmlSubDir has to come from one of the two.
    return projectPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/')
           + QString::number(keWenId) + QLatin1Char('/') + QString::number(lanMuId)
           + QLatin1Char('/') + htmlDir + htmlSubDir;
}

QString PageKeyTable::currentPageFolder(const struKeWenNeiRongInfo &page)
{
    // The selection is read at the moment of the call, so a folder needed after the lesson or
    // column changes has to be fetched before the change.
    return pageFolder(strCurProjectPath, iCurKeWenId, iCurLanMuId, page.strHtmlDir,
                      page.strHtmlSubDir);
}

QString PageKeyTable::pageDataFile(const QString &pageFolder)
{
    // Relies on the folder ending in a slash: ".../1/" gives ".../1/js/json.js", but ".../1" would
    // give ".../1js/json.js".
    return pageFolder + QStringLiteral("js/json.js");
}

QString PageKeyTable::pageDataBackupFolder(const QString &pageFolder)
{
    // Unlike a page folder, the result has no trailing slash, so a file name needs one put before
    // it.
    return pageFolder + QStringLiteral("js/") + QStringLiteral("backUp");
}

QString PageKeyTable::backgroundImageName()
{
    return strBackgroundImg.isEmpty() ? QStringLiteral("bg.png") : strBackgroundImg;
}
