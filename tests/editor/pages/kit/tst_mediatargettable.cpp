// The media target table (one row per key, PC and mobile course, the card's own folders, keys
// of no row), the copy of a media file (whole or nothing, readable, progress in percent with
// 64-bit counts), the time-stamp names that are free, and the names that may become files.

#include <QtTest>

#include "filesizelimit.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"
#include "../../../core/pipereaderwatch.h"

#include <sys/stat.h>

namespace {

using T = MediaTargetTable;

// Gives an empty array for a missing file as well as for an empty one, so a comparison with empty
// bytes does not prove that the file exists. The empty case of copiesWholeAndReadable gets that
// proof from the folder listing at its end.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the missing parent folders first, so a test can get a folder just by writing a file into
// it, as failedCopiesLeaveNothing does with out. A file already there is emptied and written anew.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The pinyin card page of column 20 in lesson 10 of the course at project.
T::Place pinyinCardPlace(const QString &project)
{
    // ownFolders stays empty because this key does not use it. The folder below p1 does not come
    // from p2 either: resolver passes "/spoken/kewen/" as p2 and still expects ydPinyinKa/images/
    // for this key.
    T::Place place;
    place.project = project;
    place.keWenId = 10;
    place.lanMuId = 20;
    place.p1 = "ydPinyinKa7";
    place.p2 = "/ydPinyinKa/";
    place.muBanType = 2;
    return place;
}

// A page kind of the course templates and a media target it asks with. beside: "" when the
// target lies in the page kind's own template folder; else why it lies beside it (readAs:
// the folder as the page's entry file reads it, when it does).
struct TemplateCase
{
    // The key as the table spells it. A key may stand in several cases, since several page kinds
    // can ask with it: mubiao is asked from /mb1/ and from /mb2/.
    const char *key;
    // 1 is a picture, 2 a video and 3 an audio file, the same numbers that T::resolve takes.
    int kind;
    // 1 is a PC course and 2 a mobile one; it also chooses the template tree in templateRoot.
    int muBanType;
    // Starts and ends with a slash, because the test cuts the first folder out with section('/',
    // 1, 1) and appends "index.html" directly. It is empty for the course background, which
    // belongs to no page.
    const char *sub;      // the page's template sub-path
    const char *beside;
    const char *readAs;
};

// The one list behind both template tests: targetsMeetTheTemplateFolders runs each case, and
// everyTargetIsCheckedAgainstTheTemplates looks the table's keys and kinds up in it. The list is a
// function-local static, so the returned reference stays valid.
const QList<TemplateCase> &templateCases()
{
    static const char *const goals = "the goal pages read their pictures in keWen/muBiao";
    static const char *const fillIn = "both fill-in pages keep their pop-up pictures in wNull";
    static const char *const words = "the word pages of a PC course share shengZi";
    static const char *const pictures = "the picture pages share imgShow";
    // targetsMeetTheTemplateFolders compares this text word for word to skip the card's cases. A
    // change here alone would let those cases run without the ownFolders they depend on.
    static const char *const card = "the card names its own folders";
    // A new key or kind in the table needs a case here, or everyTargetIsCheckedAgainstTheTemplates
    // fails. The card's cases count for that too, although the folder test skips them.
    static const QList<TemplateCase> cases = {
        {"blockTuPian", 1, 1, "/spoken/kewen/", "", ""},
        {"blockTuPian", 1, 2, "/ydSpoken/kewen/", "", ""},
        {"ydMuBiao", 1, 2, "/ydMubiao/", "", ""},
        {"backgroundImg", 1, 1, "", "", ""},
        {"backgroundImg", 1, 2, "", "", ""},
        {"mubiao", 1, 1, "/mb1/", goals, "../keWen/muBiao/imgData/"},
        {"mubiao", 1, 1, "/mb2/", goals, "../keWen/muBiao/imgData/"},
        {"wenzhang", 1, 1, "/spoken/gushi/", "", ""},
        {"ydSpoken", 1, 2, "/ydSpoken/kewen/", "", ""},
        {"wenzhangTanKuang", 1, 1, "/spoken/kewen/", "", ""},
        {"wenzhangTanKuang", 1, 2, "/ydSpoken/gushi/", "", ""},
        {"wNull1", 1, 1, "/wNull1/", fillIn, ""},
        {"wNull1", 1, 1, "/wNull2/", fillIn, ""},
        {"pinxiJiexi", 1, 1, "/keWen/pinXi1/", "", ""},
        {"pinxiJiexi", 1, 2, "/ydPinxi/", "", ""},
        {"pinxiJiexi", 1, 2, "/ydShigepinxi/", "", ""},
        {"shipin", 2, 1, "/video/", "", ""},
        {"shipin", 2, 2, "/ydVideo/video/", "", ""},
        {"shengzi", 1, 1, "/keWen/shiZi/szTab1/", card, ""},
        {"shengzi", 2, 1, "/keWen/shiZi/szTab1/", card, ""},
        {"shengzi", 3, 1, "/keWen/shiZi/szTab1/", card, ""},
        {"ydShengzi", 1, 2, "/xiezi/", card, ""},
        {"ydShengzi", 2, 2, "/xiezi/", card, ""},
        {"ydShengzi", 3, 2, "/xiezi/", card, ""},
        {"zici1", 1, 1, "/fight/fight1/", "", ""},
        {"zici1", 3, 1, "/fight/fight3/", "", ""},
        {"zici2", 1, 1, "/find/find2/", "", ""},
        {"zici2", 3, 1, "/find/find1/", "", ""},
        {"zici3", 1, 1, "/spot/", "", ""},
        {"zici3", 3, 1, "/spot/", "", ""},
        {"zici4", 1, 1, "/words/", "", ""},
        {"zici4", 3, 1, "/words/", "", ""},
        {"shuxie", 1, 1, "/write/bihua1/", "", ""},
        {"shuxie", 3, 1, "/write/bihua/", "", ""},
        {"tingxie", 1, 1, "/tingxie/", words, ""},
        {"tingxie", 2, 1, "/tingxie/", words, ""},
        {"tingxie", 3, 1, "/tingxie/", words, ""},
        {"ydTingxie", 1, 2, "/ydTingxie/", "", ""},
        {"ydTingxie", 2, 2, "/ydTingxie/", "", ""},
        {"ydTingxie", 3, 2, "/ydTingxie/", "", ""},
        {"ceyan", 1, 1, "/test/", words, ""},
        {"ydRendu", 1, 2, "/ydRendu/", "", ""},
        {"renzi", 1, 1, "/rendu/", words, ""},
        {"renzi", 3, 1, "/rendu/", words, ""},
        {"lianyilian", 1, 1, "/line/", "", ""},
        {"pinyin", 1, 1, "/pinyin/", "", ""},
        {"tupian1", 1, 1, "/imgslide/", pictures, "../imgShow/images/"},
        {"tupian1", 1, 1, "/imgList/", pictures, ""},
        {"tupian3", 1, 1, "/imgTxt/", pictures, "../imgShow/images/"},
        {"tupian3", 3, 1, "/imgTxt/", pictures, "../imgShow/imgTxt/songs/"},
        {"ppbs", 1, 1, "/bushou/", "", ""},
        {"yinbiao", 1, 1, "/yinbiao/", "", ""},
        {"yinbiao", 2, 1, "/yinbiao/", "", ""},
        {"yinbiao", 3, 2, "/ydYinbiao/", "", ""},
        {"jihe", 1, 1, "/other/", "", ""},
        {"jihe", 3, 1, "/other/", "", ""},
        {"nice", 1, 1, "/nice/", "", ""},
        {"ydZiMuFanDu", 2, 2, "/ydZiMuFanDu/", "", ""},
        {"ydZiMuFanDu", 3, 2, "/ydZiMuFanDu/", "", ""},
        {"ydPinYinZiCi", 1, 2, "/ydPinYinZiCi/", "", ""},
        {"ydPinYinZiCi", 2, 2, "/ydPinYinZiCi/", "", ""},
        {"ydPinYinZiCi", 3, 2, "/ydPinYinZiCi/", "", ""},
        {"ydSpokenTwo", 1, 2, "/ydSpokenTwo/", "", ""},
        {"ydPinyinKa", 1, 2, "/ydPinyinKa/", "", ""},
        {"ydPinyinKa", 3, 2, "/ydPinyinKa/", "", ""},
    };
    return cases;
}

// Only 1 leads to the PC tree; any other number gives the mobile one. The parentheses around the
// choice are needed, since + and == bind tighter than ?: and would otherwise take the path into
// the condition.
QString templateRoot(int muBanType)
{
    // VEMO_SOURCE_DIR has to be a string literal set by the build: it is joined to the next
    // literal at compile time, inside QStringLiteral.
    return QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + (muBanType == 1 ? "sorla" : "ydsorla");
}

} // namespace

// Each _data slot fills the rows for the slot of the same name, which QtTest runs once per row.
// The tests go from the table alone, through its match with the templates and with folders on
// disk, to the copy itself and the names. Tests that write make their own temporary folders, so no
// test depends on another having run.
class TstMediaTargetTable : public QObject
{
    Q_OBJECT

private slots:
    // Every key of the table, each kind it takes and a kind it does not, PC and mobile.
    void resolver_data()
    {
        // QFETCH finds a column by its name and type, while the rows are filled by position. A
        // column added or moved here has to change in the row helper and in resolver as well.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("p1");
        // A folder that starts with a slash is the whole path and gets no prefix, which the
        // background needs because it lies outside the column's folder.
        QTest::addColumn<QString>("folder");   // after "/p/vemoyw/html/10/20/"; "-" no row, "" no folder
        QTest::addColumn<bool>("renames");
        // Held as int, as is the answer, so the enum types need not be registered with Qt's
        // meta-type system; resolver casts the target's values to int to compare them.
        QTest::addColumn<int>("transfer");
        QTest::addColumn<int>("answer");

        const int pic = T::PictureTransfer, srv = T::ServerTransfer;
        // Most rows share this page folder, so a result such as spoken30/ydRendu/imgData/ shows
        // that the part after it comes from the key's row and not from p1.
        const QString page = "spoken30";
        auto row = [&](const char *tag, const QString &key, int kind, int type, const QString &p1, const QString &folder,
                       bool renames, int transfer, int answer) {
            // The values must follow the order and the exact types of the columns, because QtTest
            // checks each streamed value against its column.
            QTest::newRow(tag) << key << kind << type << p1 << folder << renames << transfer << answer;
        };
        // The folder after the page folder is the first word of p2, here "spoken" from
        // "/spoken/kewen/". Rows such as zici3 take the whole of p2 instead and give
        // spoken/kewen/images/.
        row("blockTuPian", "blockTuPian", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPictureBlock);
        row("ydMuBiao", "ydMuBiao", 1, 2, page, "spoken30/spoken/ydMubiao/images/", true, pic, T::AnswerPictureBlock);
        // The background belongs to the whole course, so p1, the lesson and the column have no
        // part in its path. This key and mubiao are the ones whose files keep their name on a
        // clash.
        row("backgroundImg", "backgroundImg", 1, 1, page, "/p/vemoyw/images/", false, pic, T::AnswerBackground);
        // The folder is fixed by the key: p2 is "/spoken/kewen/" here, yet nothing of it shows in
        // the result.
        row("mubiao keeps names", "mubiao", 1, 1, page, "spoken30/keWen/muBiao/imgData/", false, pic, T::AnswerPath);
        row("wenzhang", "wenzhang", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("ydSpoken", "ydSpoken", 1, 2, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("wenzhangTanKuang pc", "wenzhangTanKuang", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPath);
        row("wenzhangTanKuang mobile", "wenzhangTanKuang", 1, 2, page, "spoken30/ydSpoken/images/", true, pic, T::AnswerPath);
        // A muBanType of 0 is treated like mobile for this key: only 1 gives spoken/images/. Code
        // that passes an unset type therefore gets the ydSpoken folder.
        row("wenzhangTanKuang other", "wenzhangTanKuang", 1, 0, page, "spoken30/ydSpoken/images/", true, pic, T::AnswerPath);
        row("wNull1", "wNull1", 1, 1, page, "spoken30/wNull/images/", true, pic, T::AnswerPathAndName);
        // For a "-" row resolver returns after checking that nothing was found, so the last three
        // values only fill their columns and are never compared.
        row("wNull2 is never a key", "wNull2", 1, 1, page, "-", true, pic, 0);
        // The page folder has the name of a mobile poem page, but with muBanType 1 that name does
        // not count. In the next two rows muBanType is 2, and there the beginning of p1 decides
        // between ydShigepinxi and ydPinxi.
        row("pinxiJiexi pc", "pinxiJiexi", 1, 1, "ydShigepinxi31", "ydShigepinxi31/keWen/pinXi/imgData/", true, pic, T::AnswerPath);
        row("pinxiJiexi mobile poem", "pinxiJiexi", 1, 2, "ydShigepinxi31", "ydShigepinxi31/ydShigepinxi/imgData/", true, pic,
            T::AnswerPath);
        row("pinxiJiexi mobile", "pinxiJiexi", 1, 2, "ydPinxi32", "ydPinxi32/ydPinxi/imgData/", true, pic, T::AnswerPath);
        row("shipin", "shipin", 2, 1, page, "spoken30/spoken/kewen/media/", true, srv, T::AnswerName);
        // The three card rows get their folder from place.ownFolders by kind, not from p1 or p2,
        // so "own" stands where the other rows have the page folder.
        row("shengzi picture", "shengzi", 1, 1, page, "own/imgData/", true, pic, T::AnswerName);
        row("shengzi video", "shengzi", 2, 1, page, "own/media/", true, srv, T::AnswerName);
        row("ydShengzi audio", "ydShengzi", 3, 2, page, "own/songs/", true, srv, T::AnswerName);
        row("zici1 picture", "zici1", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPathAndName);
        row("zici1 audio", "zici1", 3, 1, page, "spoken30/spoken/songs/", true, srv, T::AnswerPathAndName);
        row("zici1 no video", "zici1", 2, 1, page, "-", true, pic, 0);
        row("zici2 audio", "zici2", 3, 1, page, "spoken30/spoken/songs/", true, srv, T::AnswerPathAndName);
        row("zici3 picture", "zici3", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("zici4 audio", "zici4", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("shuxie picture", "shuxie", 1, 1, page, "spoken30/spoken/images/", true, pic, T::AnswerPathAndName);
        row("tingxie picture pc", "tingxie", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("tingxie video pc", "tingxie", 2, 1, page, "spoken30/shengZi/tingxie/media/", true, srv, T::AnswerPathAndName);
        // Here a muBanType of 0 still finds the shengZi folder, whereas for wenzhangTanKuang 0
        // means the mobile folder. The meaning of an unknown type is thus a matter of each key.
        row("tingxie audio other", "tingxie", 3, 0, page, "spoken30/shengZi/tingxie/songs/", true, srv, T::AnswerPathAndName);
        row("ydTingxie picture", "ydTingxie", 1, 2, page, "spoken30/ydTingxie/imgData/", true, pic, T::AnswerPathAndName);
        row("ydTingxie video", "ydTingxie", 2, 2, page, "spoken30/ydTingxie/media/", true, srv, T::AnswerPathAndName);
        row("ydTingxie audio", "ydTingxie", 3, 2, page, "spoken30/ydTingxie/songs/", true, srv, T::AnswerPathAndName);
        row("ceyan pc", "ceyan", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("ydRendu", "ydRendu", 1, 2, page, "spoken30/ydRendu/imgData/", true, pic, T::AnswerPathAndName);
        row("ceyan no audio", "ceyan", 3, 1, page, "-", true, pic, 0);
        row("renzi picture", "renzi", 1, 1, page, "spoken30/shengZi/imgData/", true, pic, T::AnswerPathAndName);
        row("renzi audio", "renzi", 3, 1, page, "spoken30/shengZi/rendu/songs/", true, srv, T::AnswerPathAndName);
        row("lianyilian", "lianyilian", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("lianyilian no video", "lianyilian", 2, 1, page, "-", true, pic, 0);
        row("pinyin", "pinyin", 1, 2, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("tupian1", "tupian1", 1, 1, page, "spoken30/imgShow/images/", true, pic, T::AnswerTuPianRows);
        row("tupian3 picture", "tupian3", 1, 1, page, "spoken30/imgShow/images/", true, pic, T::AnswerTuPianPath);
        // One key can differ by kind in more than its last folder: the picture goes to
        // imgShow/images/ and answers with AnswerTuPianPath, the audio goes below imgShow/imgTxt/
        // and answers with the path and name.
        row("tupian3 audio", "tupian3", 3, 1, page, "spoken30/imgShow/imgTxt/songs/", true, srv, T::AnswerPathAndName);
        row("ppbs", "ppbs", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("yinbiao picture", "yinbiao", 1, 1, page, "spoken30/spoken/kewen/images/", true, pic, T::AnswerPathAndName);
        row("yinbiao video", "yinbiao", 2, 1, page, "spoken30/spoken/kewen/media/", true, srv, T::AnswerPathAndName);
        row("yinbiao audio", "yinbiao", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("jihe audio", "jihe", 3, 1, page, "spoken30/spoken/kewen/songs/", true, srv, T::AnswerPathAndName);
        row("nice", "nice", 1, 1, page, "spoken30/nice/images/", true, pic, T::AnswerPathAndName);
        row("ydZiMuFanDu video", "ydZiMuFanDu", 2, 2, page, "spoken30/ydZiMuFanDu/media/", true, srv, T::AnswerName);
        row("ydZiMuFanDu audio", "ydZiMuFanDu", 3, 2, page, "spoken30/ydZiMuFanDu/songs/", true, srv, T::AnswerName);
        row("ydZiMuFanDu no picture", "ydZiMuFanDu", 1, 2, page, "-", true, pic, 0);
        row("ydPinYinZiCi picture", "ydPinYinZiCi", 1, 2, page, "spoken30/ydPinYinZiCi/images/", true, pic, T::AnswerPathAndName);
        row("ydPinYinZiCi video", "ydPinYinZiCi", 2, 2, page, "spoken30/ydPinYinZiCi/media/", true, srv, T::AnswerPathAndName);
        row("ydPinYinZiCi audio", "ydPinYinZiCi", 3, 2, page, "spoken30/ydPinYinZiCi/songs/", true, srv, T::AnswerPathAndName);
        row("ydSpokenTwo", "ydSpokenTwo", 1, 2, page, "spoken30/ydSpokenTwo/images/", true, pic, T::AnswerPathAndName);
        row("ydPinyinKa picture", "ydPinyinKa", 1, 2, page, "spoken30/ydPinyinKa/images/", true, pic, T::AnswerName);
        row("ydPinyinKa audio", "ydPinyinKa", 3, 2, page, "spoken30/ydPinyinKa/songs/", true, srv, T::AnswerName);
        row("unknown key", "nothing", 1, 1, page, "-", true, pic, 0);
        row("keys are case-sensitive", "WenZhang", 1, 1, page, "-", true, pic, 0);
        // The key is known, so the target is found, but ".." may not become a folder and the path
        // stays empty. A caller therefore has to check both found and folder before it writes.
        row("a page folder that is no plain name", "wenzhang", 1, 1, "..", "", true, pic, T::AnswerPath);
    }
    void resolver()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(int, muBanType);
        QFETCH(QString, p1);
        QFETCH(QString, folder);
        QFETCH(bool, renames);
        QFETCH(int, transfer);
        QFETCH(int, answer);
        T::Place place;
        // resolve takes over the spelling of folders that exist on disk, so these rows count on
        // there being no such course at /p; the names then come out as the table has them.
        place.project = "/p";
        place.keWenId = 10;
        place.lanMuId = 20;
        place.p1 = p1;
        // The same p2 for every row, so an expected folder with "spoken" or "spoken/kewen" after
        // the page folder shows which part of p2 a key uses.
        place.p2 = "/spoken/kewen/";
        place.muBanType = muBanType;
        // Keyed by kind and given relative to vemoyw/html: for kind 1 the result is
        // /p/vemoyw/html/10/20/own/imgData/. The paths are set for all keys, which also shows that
        // the keys outside the card ignore them.
        place.ownFolders = {{1, "/10/20/own/imgData/"}, {2, "/10/20/own/media/"}, {3, "/10/20/own/songs/"}};
        const T::Target target = T::resolve(key, kind, place);
        // Must come before the other checks, since a target that was not found has no folder,
        // transfer or answer to compare.
        if (folder == "-") {
            QVERIFY(!target.found);
            return;
        }
        QVERIFY(target.found);
        // Three forms: "" stays empty for a refused place, "/p/vemoyw/images/" is taken as it is,
        // and "spoken30/nice/images/" becomes /p/vemoyw/html/10/20/spoken30/nice/images/.
        const QString expected = folder.isEmpty() ? QString()
                                 : folder.startsWith('/') ? folder
                                                          : "/p/vemoyw/html/10/20/" + folder;
        QCOMPARE(target.folder, expected);
        QCOMPARE(target.renamesOnClash, renames);
        QCOMPARE(int(target.transfer), transfer);
        QCOMPARE(int(target.answer), answer);
    }

    // The table holds exactly the keys of the media import, each once.
    void everyKeyHasOneRow()
    {
        const QStringList keys = {"blockTuPian", "ydMuBiao", "backgroundImg", "mubiao", "wenzhang", "ydSpoken",
                                  "wenzhangTanKuang", "wNull1", "pinxiJiexi", "shipin", "shengzi", "ydShengzi",
                                  "zici1", "zici2", "zici3", "zici4", "shuxie", "tingxie", "ydTingxie", "ceyan",
                                  "ydRendu", "renzi", "lianyilian", "pinyin", "tupian1", "tupian3", "ppbs", "yinbiao",
                                  "jihe", "nice", "ydZiMuFanDu", "ydPinYinZiCi", "ydSpokenTwo", "ydPinyinKa"};
        // A row of the table may serve several keys, so their lists are joined before the
        // comparison.
        QStringList inTable;
        for (const T::Row &r : T::rows())
            inTable << r.keys;
        // Sorting makes the order of the table's rows irrelevant but keeps duplicates. A key in
        // two rows makes the joined list longer and fails the test, which a set would hide.
        QStringList sortedKeys = keys;
        sortedKeys.sort();
        inTable.sort();
        QCOMPARE(inTable, sortedKeys);
    }

    // Every target of the table meets the course templates' folders with their spelling: each
    // folder of it that a template has in some case is spelled as the template spells it, and
    // it lies in the asking page kind's own template folder (or beside it, for the reason the
    // case gives, as the page's entry file reads it).
    void targetsMeetTheTemplateFolders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("readAs");
        // The sub-path has to be part of the tag: "mubiao 1 1" alone would name two cases, and
        // only /mb1/ and /mb2/ tell them apart.
        for (const TemplateCase &c : templateCases())
            QTest::addRow("%s %d %d %s", c.key, c.kind, c.muBanType, c.sub) << QString(c.key) << c.kind << c.muBanType << QString(c.sub)
                                                           << QString(c.beside) << QString(c.readAs);
    }
    void targetsMeetTheTemplateFolders()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(int, muBanType);
        QFETCH(QString, sub);
        QFETCH(QString, beside);
        QFETCH(QString, readAs);
        // This place carries no ownFolders, so the card's keys have nothing to resolve to. QSKIP
        // leaves out only the current row.
        if (beside == "the card names its own folders")
            QSKIP("the new-character card names its own folders (cardFoldersMustBePlain)");
        // The walk below and the entry files both start from this path, so every part of it,
        // "flie" included, must be spelled as the folders are on disk.
        const QString area = templateRoot(muBanType) + "/vemoyw/html/1/page/flie";
        T::Place place;
        place.project = "/p";
        place.keWenId = 10;
        place.lanMuId = 20;
        place.muBanType = muBanType;
        // A page made from the template: its folder word and a stamp, then the sub-path.
        place.p1 = sub.section('/', 1, 1) + "2412121530";
        // Because of the leading slash, section 1 is the first folder. For "/spoken/gushi/" p1
        // becomes spoken2412121530 while p2 keeps the whole sub-path.
        place.p2 = sub;
        const T::Target target = T::resolve(key, kind, place);
        QVERIFY(target.found);
        // The course background lies in the course's own folders, the others in the page's.
        const QString base = sub.isEmpty() ? QString("/p") : "/p/vemoyw/html/10/20/" + place.p1;
        // Has to be the template's counterpart of base, so that the same parts can be followed
        // from both. For the background that is the root of the tree, since its path starts at the
        // course itself.
        const QString templateBase = sub.isEmpty() ? templateRoot(muBanType) : area;
        // The slash after base keeps a longer page folder name that merely begins with p1 from
        // passing, and makes sure that cutting off base below leaves whole folder names.
        QVERIFY2(target.folder.startsWith(base + "/"), qPrintable(target.folder));
        // For mubiao in /mb1/ the target is
        // /p/vemoyw/html/10/20/mb12412121530/keWen/muBiao/imgData/, which leaves keWen, muBiao and
        // imgData.
        const QStringList parts = target.folder.mid(base.size()).split('/', Qt::SkipEmptyParts);

        // Follows the target down the template one folder at a time, moving on only while the
        // exact name is there.
        QString at = templateBase;
        int there = 0;   // folders of the target the template has
        for (const QString &part : parts) {
            // Depends on a file system where case counts; on another one a wrongly spelled folder
            // would be found here and never reach the comparison below.
            if (QFileInfo(at + "/" + part).isDir()) {
                at += "/" + part;
                ++there;
                continue;
            }
            // The exact name is missing. A folder that differs only in case means the table
            // misspells it, while no such folder at all is fine: the template simply does not
            // bring it along.
            for (const QString &name : QDir(at).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QVERIFY2(name.compare(part, Qt::CaseInsensitive) != 0,
                         qPrintable(QString("%1 spells %2 where the template has %3").arg(target.folder, part, name)));
            // Below a folder the template lacks there is nothing left to compare.
            break;
        }
        // The background gets the stricter check: its whole folder path must already be in the
        // template.
        if (sub.isEmpty()) {
            QCOMPARE(there, parts.size());
        } else if (beside.isEmpty()) {
            // The count is checked first for a reason: when it is above 0 the list has entries, so
            // first() is not called on an empty one.
            QVERIFY2(there > 0 && parts.first() == sub.section('/', 1, 1),
                     qPrintable(target.folder + " is not in the page's template folder " + sub));
        } else {
            // Guards the reasons themselves: if the table later moves a target into its page's own
            // folder, the case has to drop its reason or it fails here.
            QVERIFY2(parts.first() != sub.section('/', 1, 1), "lies in its page's folder: no reason needed");
            if (!readAs.isEmpty()) {
                QFile entry(area + sub + "index.html");
                QVERIFY(entry.open(QIODevice::ReadOnly));
                QVERIFY2(entry.readAll().contains(readAs.toUtf8()), qPrintable(readAs));
                // The entry file lies one folder below the page folder, so one "../" leads up to
                // it. From mb1/index.html the parts keWen, muBiao and imgData give
                // ../keWen/muBiao/imgData/.
                QCOMPARE("../" + parts.join('/') + "/", readAs);
            }
        }
    }

    // Every key of the table and every kind it takes is checked against the templates.
    void everyTargetIsCheckedAgainstTheTemplates()
    {
        // One set holds both the bare keys and entries of key and kind, such as "zici1" and "zici1
        // 3". muBanType is not part of an entry, so a case for either type covers the kind.
        QSet<QString> checked;
        for (const TemplateCase &c : templateCases())
            checked << QString(c.key) << QString("%1 %2").arg(c.key).arg(c.kind);
        for (const T::Row &r : T::rows()) {
            for (const QString &key : r.keys) {
                // Checked apart from the kinds, so that a row with an empty list of kinds would
                // still need a case for its key.
                QVERIFY2(checked.contains(key), qPrintable(key));
                for (int kind : r.kinds)
                    QVERIFY2(checked.contains(QString("%1 %2").arg(key).arg(kind)), qPrintable(key + " " + QString::number(kind)));
            }
        }
    }

    // A page folder spelled in another case on disk (a course made where case does not count)
    // gets its media in the folder that is there, as the page reads it.
    void folderThereInAnotherCaseIsUsed_data()
    {
        QTest::addColumn<QStringList>("there");   // folders below the column, as on disk
        QTest::addColumn<QString>("folder");      // the target below the column
        QTest::newRow("as the table spells it") << QStringList{"ydPinyinKa7/ydPinyinKa"} << "ydPinyinKa7/ydPinyinKa/images/";
        QTest::newRow("the page folder in lower case")
            << QStringList{"ydPinyinKa7/ydpinyinka"} << "ydPinyinKa7/ydpinyinka/images/";
        // Each level is matched on its own, so the page folder and the media folder may both
        // differ in case from the table.
        QTest::newRow("its media folder too")
            << QStringList{"ydPinyinKa7/ydPinyinka/Images"} << "ydPinyinKa7/ydPinyinka/Images/";
        // Both folders can exist side by side only where case counts. Without this rule the result
        // would hang on the order in which the folder is listed.
        QTest::newRow("the exact name wins over another case")
            << QStringList{"ydPinyinKa7/ydPinyinka", "ydPinyinKa7/ydPinyinKa"} << "ydPinyinKa7/ydPinyinKa/images/";
        QTest::newRow("nothing there yet") << QStringList{} << "ydPinyinKa7/ydPinyinKa/images/";
    }
    void folderThereInAnotherCaseIsUsed()
    {
        QFETCH(QStringList, there);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString column = dir.path() + "/vemoyw/html/10/20/";
        // The folders must be on disk before resolve is called, since it looks there for the
        // spelling to use.
        for (const QString &f : there)
            QVERIFY(QDir().mkpath(column + f));
        const T::Place place = pinyinCardPlace(dir.path());
        QCOMPARE(T::resolve("ydPinyinKa", 1, place).folder, column + folder);
    }

    // A folder on the way to the media folder that is a link (in the course a stranger made,
    // it may lead anywhere) is no folder of the course: the target is refused and names the
    // link, in whatever case the link is spelled.
    void folderReachedThroughALinkIsRefused_data()
    {
        QTest::addColumn<QString>("link");     // below the column
        QTest::addColumn<QString>("leadsTo");  // "outside", "inside" (another folder of the course), "nowhere"
        QTest::newRow("the page folder, leading outside") << "ydPinyinKa7/ydPinyinKa" << "outside";
        QTest::newRow("the page folder in lower case") << "ydPinyinKa7/ydpinyinka" << "outside";
        QTest::newRow("the media folder itself") << "ydPinyinKa7/ydPinyinKa/images" << "outside";
        QTest::newRow("the first page folder") << "ydPinyinKa7" << "outside";
        // Refused although it never leaves the course: being a link is what counts, not where it
        // leads.
        QTest::newRow("a link to a folder of the course") << "ydPinyinKa7/ydPinyinKa" << "inside";
        // QFileInfo::exists follows a link and says no for this one, so a check for existence
        // alone would take it for a folder still to be made.
        QTest::newRow("a link to nothing") << "ydPinyinKa7/ydPinyinKa" << "nowhere";
    }
    void folderReachedThroughALinkIsRefused()
    {
        QFETCH(QString, link);
        QFETCH(QString, leadsTo);
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString column = dir.path() + "/vemoyw/html/10/20/";
        // Makes only the parent, because the last name must be free for the link. For the plain
        // "ydPinyinKa7" path() gives ".", and the column folder itself is made.
        QVERIFY(QDir().mkpath(column + QFileInfo(link).path()));
        QVERIFY(QDir().mkpath(column + "other/images"));
        const QString to = leadsTo == "outside" ? outside.path() : leadsTo == "inside" ? column + "other" : dir.path() + "/gone";
        QVERIFY(QFile::link(to, column + link));
        const T::Place place = pinyinCardPlace(dir.path());
        const T::Target target = T::resolve("ydPinyinKa", 1, place);
        // As with a bad page folder, the key still counts as found; the refusal shows in the empty
        // folder, and throughLink tells it apart from other refusals.
        QVERIFY(target.found);
        QVERIFY2(target.folder.isEmpty(), qPrintable(target.folder));
        // The link is named as it is spelled on disk, ydpinyinka in the lower-case row, and not as
        // the table has it.
        QCOMPARE(target.throughLink, column + link);
        // Looking up a target must not make or change anything behind the link.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A copy into a course goes beneath its folder: a link on the way (put there after the
    // target was looked at) stops it, and nothing is written where the link leads.
    void copyIntoACourseNeverFollowsALink_data()
    {
        QTest::addColumn<QString>("name");   // relative to the course; "link" is a link to outside
        QTest::newRow("a folder of the name") << "a/link/x.png";
        // Here the link is the last name, not a folder on the way, so the copy must neither write
        // through it nor replace it.
        QTest::newRow("the file's own name") << "a/link";
        // The folder new does not exist yet, so this row covers the step that makes folders, which
        // could follow the link before any file is written.
        QTest::newRow("a folder to make below the link") << "a/link/new/x.png";
    }
    void copyIntoACourseNeverFollowsALink()
    {
        QFETCH(QString, name);
        QTemporaryDir course;
        QTemporaryDir outside;
        QTemporaryDir chosen;
        const QString source = chosen.path() + "/in.png";
        QVERIFY(writeFile(source, "picture"));
        QVERIFY(QDir().mkpath(course.path() + "/a"));
        QVERIFY(QFile::link(outside.path(), course.path() + "/a/link"));
        const InsideFolder root(course.path());
        QVERIFY(root.isOpen());
        QString error;
        // Starts as None, so finding Other afterwards proves that the failed copy set the reason
        // itself.
        MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
        QVERIFY(!MediaFileCopy::copyInto(source, root, name, {}, &error, &why));
        QVERIFY(!error.isEmpty());
        QCOMPARE(why, MediaFileCopy::Failure::Other);
        // Hidden entries are listed too, so a temporary file left under a dotted name would also
        // be seen.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // The link has to survive as a link: a copy that removed it or put a file in its place
        // would also leave the outside folder empty.
        QVERIFY(QFileInfo(course.path() + "/a/link").isSymLink());
        QCOMPARE(QDir(course.path() + "/a").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"link"});
        // The same copy beside the link goes in.
        QVERIFY2(MediaFileCopy::copyInto(source, root, "a/b/x.png", {}, &error), qPrintable(error));
        // The folder b was not there before, so copyInto makes missing folders below its root.
        // MediaFileCopy::copy does not: failedCopiesLeaveNothing expects it to fail for a missing
        // folder.
        QCOMPARE(readFile(course.path() + "/a/b/x.png"), QByteArray("picture"));
    }

    // The card's own folders: only plain sub-paths become folders.
    void cardFoldersMustBePlain_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("used");
        QTest::newRow("lesson") << "/10/20/shiZi1/keWen/shiZi/imgData/" << true;
        // The folder need not lie below a lesson: any plain path beneath vemoyw/html is accepted.
        QTest::newRow("font source") << "/font_src/images/" << true;
        // Joined as it is, this path would climb from html/10 through html and vemoyw to /p and
        // end in /p/etc/, outside the html folder.
        QTest::newRow("climbing out") << "/10/../../../etc/" << false;
        QTest::newRow("none set") << "" << false;
    }
    void cardFoldersMustBePlain()
    {
        QFETCH(QString, own);
        QFETCH(bool, used);
        T::Place place;
        // The lesson and column numbers are left unset, since the card's folders already carry
        // their own path below vemoyw/html.
        place.project = "/p";
        place.p1 = "x1";
        place.p2 = "/x/";
        place.ownFolders.insert(1, own);
        const T::Target target = T::resolve("shengzi", 1, place);
        QVERIFY(target.found);
        QCOMPARE(target.folder, used ? "/p/vemoyw/html" + own : QString());
    }

    // The sizes lie at the edges of the block loop: nothing to read, less than a block, exactly
    // one, and one byte that needs a second round. The last has 300 blocks, more than there are
    // percent values, so many blocks bring no new percentage.
    void copiesWholeAndReadable_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("one block") << qint64(MediaFileCopy::kBlockSize);
        QTest::newRow("a block and one") << qint64(MediaFileCopy::kBlockSize + 1);
        QTest::newRow("many blocks") << qint64(300 * MediaFileCopy::kBlockSize + 17);
    }
    void copiesWholeAndReadable()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        // The loop below sets every byte, so the array need not be cleared first. As 7 and 256
        // share no factor, 256 bytes in a row hold every byte value, zeros and line feeds
        // included.
        QByteArray bytes(int(size), Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QVERIFY(writeFile(dir.path() + "/in.mp4", bytes));
        QList<int> seen;
        QString error;
        // copy expects the target's folder to be there.
        QVERIFY(QDir().mkpath(dir.path() + "/media"));
        QVERIFY2(MediaFileCopy::copy(dir.path() + "/in.mp4", dir.path() + "/media/out.mp4", [&seen](int p) { seen << p; },
                                     &error),
                 qPrintable(error));
        QCOMPARE(readFile(dir.path() + "/media/out.mp4"), bytes);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), 0);
        // This holds for the empty file too, although percent(0, 0) is 0, so the copy has to
        // report its end by itself and not rely on the division.
        QCOMPARE(seen.last(), 100);
        // Strictly rising: the same percentage may not be reported twice, even when many blocks
        // fall within one percent.
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i) > seen.at(i - 1));
        // Readable by everyone, not execute-only.
        const QFileDevice::Permissions modes = QFileInfo(dir.path() + "/media/out.mp4").permissions();
        // A file made through QTemporaryFile is open to its owner only, so a copy that goes
        // through one has to widen the permissions before it is done.
        QVERIFY(modes & QFileDevice::ReadOwner);
        QVERIFY(modes & QFileDevice::ReadOther);
        QVERIFY(!(modes & QFileDevice::ExeOwner));
        // Only the file: nothing else is left beside it.
        QCOMPARE(QDir(dir.path() + "/media").entryList(QDir::Files | QDir::Hidden), QStringList{"out.mp4"});
    }

    // The chosen file (a stick's) is read as a regular file only: a pipe is refused at once, never
    // opened and waited on; a link she chose leads to its file, as before.
    void chosenFileIsReadWithoutWaiting()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/out"));
        // mkfifo takes the bytes of the name in the file system's encoding, which encodeName
        // gives.
        const QByteArray pipe = QFile::encodeName(dir.path() + "/clip.mp4");
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        // Whoever waits on the pipe for a writer is let go, and caught when it reads (PipeReaderWatch).
        PipeReaderWatch watch(QFile::decodeName(pipe));
        QString error;
        // Opening a pipe to read blocks until someone opens it to write, and nobody does here. The
        // watch therefore has to be running before this call, or a faulty copy would hang the
        // whole test.
        const bool copied = MediaFileCopy::copy(dir.path() + "/clip.mp4", dir.path() + "/out/clip.mp4", {}, &error);
        QVERIFY(!watch.stop());
        QVERIFY(!copied);
        QVERIFY(!QFileInfo::exists(dir.path() + "/out/clip.mp4"));

        QVERIFY(writeFile(dir.path() + "/real.png", "picture"));
        // Links are treated differently on the two sides: one at the source is followed, while one
        // on the way to the target makes copyInto fail.
        QVERIFY(QFile::link(dir.path() + "/real.png", dir.path() + "/chosen.png"));
        QVERIFY2(MediaFileCopy::copy(dir.path() + "/chosen.png", dir.path() + "/out/chosen.png", {}, &error),
                 qPrintable(error));
        QCOMPARE(readFile(dir.path() + "/out/chosen.png"), QByteArray("picture"));
    }

    void failedCopiesLeaveNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.path() + "/in.png", "picture"));
        // Also makes the out folder, which the first copy needs so that the missing source is its
        // only reason to fail.
        QVERIFY(writeFile(dir.path() + "/out/there.png", "old"));
        QString error;
        MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
        // No source: no word of a full disk.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/gone.png", dir.path() + "/out/new.png", {}, &error, &why));
        QVERIFY(!error.isEmpty());
        QCOMPARE(why, MediaFileCopy::Failure::Other);
        // For Other the text given by the caller comes back unchanged; only a reason like a full
        // disk gets its own wording.
        QCOMPARE(MediaFileCopy::teacherText(why, "gone.png", "文件导入失败：gone.png"), QString("文件导入失败：gone.png"));
        // A file of the name is there: it stays as it was.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/out/there.png", {}, &error));
        // copy never overwrites, so a caller that wants to keep both files has to find a free name
        // first.
        QCOMPARE(readFile(dir.path() + "/out/there.png"), QByteArray("old"));
        // No folder to write into.
        QVERIFY(!MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/none/new.png", {}, &error));
        QCOMPARE(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden), QStringList{"there.png"});
        // The missing folder is not made on the way to the failure either.
        QVERIFY(!QFileInfo::exists(dir.path() + "/none"));
    }

    // A full disk: the copy fails and leaves nothing, whether all of the file would have waited
    // in the write buffer or only its last part did, and the teacher reads that the disk is
    // full (not "Unknown error").
    void fullDiskFailsTheCopy_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("room");   // bytes a file of this process may grow to
        // All 3000 bytes fit in the write buffer, so the writes themselves can seem to succeed;
        // the error comes only when the buffer is flushed, and the copy has to check that step.
        QTest::newRow("a file below 16 KB") << 3000 << 0;
        // The first 16384 bytes fit below the limit of 24576. Of the 13616 that remain only 8192
        // have room, so the failure comes after part of the file is already on disk.
        QTest::newRow("its last 16 KB do not fit") << 30000 << 24576;
    }
    void fullDiskFailsTheCopy()
    {
        QFETCH(int, size);
        QFETCH(int, room);
        QTemporaryDir dir;
        // Written before the limit is set, because the limit holds for every file this process
        // writes, not just for the copy.
        QVERIFY(writeFile(dir.path() + "/in.png", QByteArray(size, 'p')));
        QVERIFY(QDir().mkpath(dir.path() + "/out"));
        QString error;
        MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
        // Starts as true, so the check below can only pass if the copy really ran and returned
        // false.
        bool copied = true;
        {
            // The inner block ends the limit right after the copy, before the checks and the
            // second copy. A write past a process's file size limit fails with EFBIG rather than
            // ENOSPC, so DiskFull has to cover that error.
            FileSizeLimit limit{rlim_t(room)};
            QVERIFY(limit.ok());
            copied = MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/out/new.png", {}, &error, &why);
        }
        QVERIFY(!copied);
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
        QCOMPARE(why, MediaFileCopy::Failure::DiskFull);
        const QString told = MediaFileCopy::teacherText(why, "in.png", "文件导入失败：in.png");
        // Two conditions, because the fallback text also holds the file's name: the teacher must
        // read the name and a text other than the general failure.
        QVERIFY2(told.contains("in.png") && told != "文件导入失败：in.png", qPrintable(told));
        QCOMPARE(QDir(dir.path() + "/out").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // With room again the same copy goes through whole.
        QVERIFY2(MediaFileCopy::copy(dir.path() + "/in.png", dir.path() + "/out/new.png", {}, &error), qPrintable(error));
        QCOMPARE(readFile(dir.path() + "/out/new.png"), QByteArray(size, 'p'));
    }

    void percents_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << qint64(0) << qint64(100) << 0;
        QTest::newRow("half") << qint64(50) << qint64(100) << 50;
        QTest::newRow("done") << qint64(100) << qint64(100) << 100;
        // More bytes than the announced total, as when a file grows while it is read, stay at 100.
        QTest::newRow("over") << qint64(150) << qint64(100) << 100;
        // A total of 0 gives 0 instead of a division by zero.
        QTest::newRow("empty total") << qint64(0) << qint64(0) << 0;
        // The cast on the first factor makes the whole product 64-bit; as int, 3 * 1024 * 1024 *
        // 1024 = 3221225472 would overflow. 3 of 5 GB are 60 percent.
        QTest::newRow("5 GB, past 2^31") << qint64(3) * 1024 * 1024 * 1024 << qint64(5) * 1024 * 1024 * 1024 << 60;
        // Multiplying by 100 first would overflow 64 bits here. The exact share lies a hair below
        // one half, because the maximum is odd, so a calculation that cuts the exact value down to
        // a whole number would give 49 and fail.
        QTest::newRow("near the 64-bit top") << std::numeric_limits<qint64>::max() / 2 << std::numeric_limits<qint64>::max()
                                             << 50;
    }
    void percents()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(MediaFileCopy::percent(done, total), percent);
    }

    void stampNamesAreFree()
    {
        QTemporaryDir dir;
        // A fixed time keeps the expected names the same on every run. Month, day, hour, minute
        // and second all differ, so each can be recognised in the stamp.
        const QDateTime now(QDate(2021, 3, 7), QTime(14, 5, 9));
        // 21 is the year and 07 the day, followed by 14, 05 and 09 for the time. The month is not
        // in the stamp, so the same moment of another month gives the same name, which is one more
        // case for freeName.
        QCOMPARE(MediaFileCopy::stampName("a.png", 0, now), QStringLiteral("2107140509.png"));
        QCOMPARE(MediaFileCopy::stampName("a.png", 1, now), QStringLiteral("2107140510.png"));
        // Without a dot there is no ending to keep, and the whole name follows the stamp.
        QCOMPARE(MediaFileCopy::stampName("readme", 2, now), QStringLiteral("2107140511readme"));
        // Only the part from the last dot on is kept, so .tar is lost.
        QCOMPARE(MediaFileCopy::stampName("x.tar.gz", 0, now), QStringLiteral("2107140509.gz"));
        // The stamp name is itself taken: the next number, and so on.
        QVERIFY(writeFile(dir.path() + "/2107140509.png", "1"));
        QVERIFY(writeFile(dir.path() + "/2107140510.png", "2"));
        // a.png itself is free in this folder, yet freeName returns a stamp name: it counts up
        // from the given number, finds 09 and 10 taken and stops at 11. The next call has 11 in
        // its list and goes on to 12, and the slash after the folder makes no difference.
        QCOMPARE(MediaFileCopy::freeName(dir.path(), "a.png", 0, now), QStringLiteral("2107140511.png"));
        // Names given in the same choice count as taken.
        QCOMPARE(MediaFileCopy::freeName(dir.path() + "/", "a.png", 0, now, {"2107140511.png"}),
                 QStringLiteral("2107140512.png"));
    }

    void bareFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("picture") << "春天.png" << true;
        // A quote is allowed, so code that puts such a name into HTML or a script has to escape it
        // there.
        QTest::newRow("quote") << "it's.png" << true;
        // Contains no separator, so it has to be refused by itself: joined to a folder it names
        // the parent.
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbing") << "../../evil.png" << false;
        QTest::newRow("folder") << "a/b.png" << false;
        // A backslash is an ordinary character in a Linux file name but separates folders on
        // Windows, so it is refused everywhere.
        QTest::newRow("backslash") << "a\\b.png" << false;
        // On Windows c:x.png means x.png in the current folder of drive c, not a file of that
        // name.
        QTest::newRow("drive") << "c:x.png" << false;
        QTest::newRow("line break") << "a\nb.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void bareFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(MediaFileCopy::isBareFileName(name), bare);
    }
};

// The Q_OBJECT class is defined in this cpp file and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TstMediaTargetTable)
#include "tst_mediatargettable.moc"
