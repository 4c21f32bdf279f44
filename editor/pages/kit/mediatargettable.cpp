/*
 * Turns a target key, a media kind and the open page into the folder a media file goes to, with
 * how it arrives and how the asker is answered. The knowledge sits in one static table: each row
 * holds its keys, the kinds it takes and small functions that build the folder from a Place with
 * the path helpers. resolve() finds the row, refuses kinds it does not take, checks the page's
 * folder parts, builds the folder and then has it spelled as it is on disk. A OneLook scope lets
 * resolve() remember those disk walks on the GUI thread until the outermost scope closes.
 */
#include "mediatargettable.h"

#include "coursefoldername.h"
#include "editorglobals.h"
#include "filework.h"

#include <QCoreApplication>
#include <QThread>

namespace {

using Place = MediaTargetTable::Place;
using Transfer = MediaTargetTable::Transfer;
using Answer = MediaTargetTable::Answer;

// Ends in "/", so P1 is appended to it directly: project "/c", keWenId 12 and lanMuId 3 give
// "/c/vemoyw/html/12/3/".
QString column(const Place &p)
{
    return p.project + QStringLiteral("/vemoyw/html") + QLatin1Char('/') + QString::number(p.keWenId)
           + QLatin1Char('/') + QString::number(p.lanMuId) + QLatin1Char('/');
}

QString p2Trimmed(const Place &p)
{
    // Takes off the last character whatever it is, counting on P2 ending in "/": "/a/b/" becomes
    // "/a/b". An empty P2 stays empty.
    QString t = p.p2;
    t.chop(1);
    return t;
}

// Column folder + P1 + P2 cut before its last "/".
QString mediaBase(const Place &p)
{
    const QString t = p2Trimmed(p);
    // With P2 "/a/b/" the slash before "b" is found and "/a" is kept, so the media lies beside the
    // page's last folder, not in it. With "/a/" the slash is at 0 and nothing of P2 is left; with
    // "a/" there is no slash after the trim and "a" is kept whole.
    const int slash = t.lastIndexOf(QLatin1Char('/'));
    return column(p) + p.p1 + (slash < 0 ? t : t.left(slash));
}

// Column folder + P1 + P2 without its last character.
QString trimmedPage(const Place &p)
{
    // Unlike mediaBase() this keeps the last folder of P2: "/a/b/" ends here as P1 + "/a/b", there
    // as P1 + "/a".
    return column(p) + p.p1 + p2Trimmed(p);
}

QString colP1(const Place &p)
{
    // No "/" at the end, so what the rows append has to begin with one.
    return column(p) + p.p1;
}

// Gives the text for the kind, and an empty string for a kind other than 1, 2 or 3. Where a row
// puts colP1() in front, an empty part would still leave a folder that is not empty, so it is the
// row's list of kinds that has to keep out the ones it has no folder for.
QString byKind(int kind, const QString &picture, const QString &video, const QString &audio)
{
    return kind == 1 ? picture : kind == 2 ? video : kind == 3 ? audio : QString();
}

std::function<Transfer(int)> pictures()
{
    return [](int kind) { return kind == 1 ? MediaTargetTable::PictureTransfer : MediaTargetTable::ServerTransfer; };
}

// The two overloads are told apart by the enum they are given, so a row can write always() for its
// transfer and for its answer. The value is captured by copy because the function outlives this
// call.
std::function<Transfer(int)> always(Transfer t)
{
    return [t](int) { return t; };
}

std::function<Answer(int)> always(Answer a)
{
    return [a](int) { return a; };
}

} // namespace

// A snapshot of the editor's globals: a Place made before another page is opened keeps describing
// the earlier one. ownFolders is left empty here, and the row that builds from it gives no folder
// until the caller fills it in.
MediaTargetTable::Place MediaTargetTable::openPage()
{
    Place place;
    place.project = strCurProjectPath;
    place.keWenId = iCurKeWenId;
    place.lanMuId = iCurLanMuId;
    place.p1 = curKeWenNeiRongInfo.strHtmlDir;
    place.p2 = curKeWenNeiRongInfo.strHtmlSubDir;
    place.muBanType = iMuBanType;
    return place;
}

const QList<MediaTargetTable::Row> &MediaTargetTable::rows()
{
    // Built at the first call and never changed, so the row pointers handed out by row() stay
    // good. The values of a row stand in the order of Row's fields: the two bools are
    // renamesOnClash, then kindOfRecord, and swapping them would still compile.
    static const QList<Row> table = {
        {{"blockTuPian", "ydMuBiao"}, "the window's picture tool", {}, true, false,
         [](const Place &p, const QString &key, int) {
             // The key and the folder differ in one letter's case (ydMuBiao, ydMubiao), so the
             // folder cannot be made from the key.
             return mediaBase(p) + (key == QLatin1String("ydMuBiao") ? QStringLiteral("/ydMubiao/images/")
                                                                      : QStringLiteral("/images/"));
         },
         always(PictureTransfer), always(AnswerPictureBlock)},
        {{"backgroundImg"}, "the window's course background", {}, false, false,
         [](const Place &p, const QString &, int) { return p.project + QStringLiteral("/vemoyw/images/"); },
         always(PictureTransfer), always(AnswerBackground)},
        {{"mubiao"}, "CTeachTargetDialog", {}, false, false,
         [](const Place &p, const QString &, int) { return colP1(p) + QStringLiteral("/keWen/muBiao/imgData/"); },
         always(PictureTransfer), always(AnswerPath)},
        {{"wenzhang", "ydSpoken"}, "CWenZhangDialog", {}, true, false,
         [](const Place &p, const QString &, int) { return mediaBase(p) + QStringLiteral("/images/"); },
         always(PictureTransfer), always(AnswerPath)},
        {{"wenzhangTanKuang"}, "CWenZhangTanKuangDialog", {}, true, false,
         [](const Place &p, const QString &, int) {
             return colP1(p) + (p.muBanType == 1 ? QStringLiteral("/spoken") : QStringLiteral("/ydSpoken"))
                    + QStringLiteral("/images/");
         },
         always(PictureTransfer), always(AnswerPath)},
        {{"wNull1"}, "CTianKongTwoDialog", {}, true, false,
         [](const Place &p, const QString &, int) { return colP1(p) + QStringLiteral("/wNull/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"pinxiJiexi"}, "CPinXiJieXiInfoDialog", {}, true, false,
         [](const Place &p, const QString &, int) {
             // The course type is tested first: P1 is looked at only when muBanType is not 1. With
             // muBanType 2 and a P1 holding "ydShigepinxi" the file goes to
             // "/ydShigepinxi/imgData/" below P1.
             QString sub = QStringLiteral("/ydPinxi/");
             if (p.muBanType == 1)
                 sub = QStringLiteral("/keWen/pinXi/");
             else if (p.p1.contains(QLatin1String("ydShigepinxi")))
                 sub = QStringLiteral("/ydShigepinxi/");
             return colP1(p) + sub + QStringLiteral("imgData/");
         },
         always(PictureTransfer), always(AnswerPath)},
        {{"shipin"}, "CShiPinDialog", {}, true, false,
         [](const Place &p, const QString &, int) { return colP1(p) + p.p2 + QStringLiteral("media/"); },
         always(ServerTransfer), always(AnswerName)},
        {{"shengzi", "ydShengzi"}, "CShengZiRenShiDialog", {1, 2, 3}, true, true,
         [](const Place &p, const QString &, int kind) {
             const QString own = p.ownFolders.value(kind);
             // resolve() builds this row's folder even when P1 and P2 are not plain, as it uses
             // neither, so the check of its own folder has to be made here. A kind with no entry
             // in ownFolders is empty and ends here too.
             if (own.isEmpty() || !CourseFolderName::isPlainSubPath(own))
                 return QString();
             // No separator is put in, so the own folder has to begin with "/".
             return p.project + QStringLiteral("/vemoyw/html") + own;
         },
         pictures(), always(AnswerName)},
        {{"zici1"}, "CShengZiCiYuOneDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             // For P2 "/zici/one/" pictures go to P1 + "/zici/images/", a folder shared by the
             // pages that differ only in the last part of P2.
             return byKind(kind, mediaBase(p) + QStringLiteral("/images/"), QString(), mediaBase(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"zici2"}, "CShengZiCiYuTwoDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return byKind(kind, mediaBase(p) + QStringLiteral("/images/"), QString(), mediaBase(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"zici3"}, "CShengZiCiYuThreeDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             // Built on trimmedPage(), not mediaBase() as for zici1 and zici2: P2 "/zici/three/"
             // gives P1 + "/zici/three/images/", a folder of that page alone.
             return byKind(kind, trimmedPage(p) + QStringLiteral("/images/"), QString(),
                           trimmedPage(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"zici4"}, "CShengZiCiYuFourDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return byKind(kind, trimmedPage(p) + QStringLiteral("/images/"), QString(),
                           trimmedPage(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"shuxie"}, "CShengZiShuXieDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return byKind(kind, mediaBase(p) + QStringLiteral("/images/"), QString(), mediaBase(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"tingxie", "ydTingxie"}, "CCiYuTingXieDialog", {1, 2, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             const bool mobile = p.muBanType == 2;
             // On a PC course the pictures go to "/shengZi/imgData/", which the ceyan and renzi
             // rows use as well, while video and audio have folders of their own under
             // "/shengZi/tingxie/".
             return colP1(p)
                    + byKind(kind, mobile ? QStringLiteral("/ydTingxie/imgData/") : QStringLiteral("/shengZi/imgData/"),
                             mobile ? QStringLiteral("/ydTingxie/media/") : QStringLiteral("/shengZi/tingxie/media/"),
                             (mobile ? QStringLiteral("/ydTingxie/") : QStringLiteral("/shengZi/tingxie/"))
                                 + QStringLiteral("songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"ceyan", "ydRendu"}, "CShengCiCeYanDialog", {1}, true, false,
         [](const Place &p, const QString &, int) {
             return colP1(p) + (p.muBanType == 2 ? QStringLiteral("/ydRendu/imgData/") : QStringLiteral("/shengZi/imgData/"));
         },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"renzi"}, "CAddZiCiRenZiDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return colP1(p) + byKind(kind, QStringLiteral("/shengZi/imgData/"), QString(), QStringLiteral("/shengZi/rendu/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"lianyilian"}, "CLianYiLianDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return trimmedPage(p) + QStringLiteral("/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"pinyin"}, "CPinYinDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return trimmedPage(p) + QStringLiteral("/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"tupian1"}, "CTuPianDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return colP1(p) + QStringLiteral("/imgShow/images/"); },
         always(PictureTransfer), always(AnswerTuPianRows)},
        {{"tupian3"}, "CTuPianThreeDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return colP1(p) + byKind(kind, QStringLiteral("/imgShow/images/"), QString(), QStringLiteral("/imgShow/imgTxt/songs/"));
         },
         pictures(), [](int kind) { return kind == 1 ? AnswerTuPianPath : AnswerPathAndName; }},
        {{"ppbs"}, "CPianPangBuShouDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return trimmedPage(p) + QStringLiteral("/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"yinbiao"}, "CYinBiaoDialog", {1, 2, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             // The video folder takes P2 whole, so its closing "/" stands before "media/"; the
             // other two take it trimmed and bring their own "/". With P2 "/a/" all three lie
             // below P1 + "/a/".
             return byKind(kind, trimmedPage(p) + QStringLiteral("/images/"), colP1(p) + p.p2 + QStringLiteral("media/"),
                           trimmedPage(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"jihe"}, "CJiHeDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return byKind(kind, trimmedPage(p) + QStringLiteral("/images/"), QString(),
                           trimmedPage(p) + QStringLiteral("/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"nice"}, "CHaoCiJieXiDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return colP1(p) + QStringLiteral("/nice/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"ydZiMuFanDu"}, "CZiMuFanDuDialog", {2, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return colP1(p) + byKind(kind, QString(), QStringLiteral("/ydZiMuFanDu/media/"), QStringLiteral("/ydZiMuFanDu/songs/"));
         },
         always(ServerTransfer), always(AnswerName)},
        {{"ydPinYinZiCi"}, "CPinYinZiCiDialog", {1, 2, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return colP1(p) + byKind(kind, QStringLiteral("/ydPinYinZiCi/images/"), QStringLiteral("/ydPinYinZiCi/media/"),
                                      QStringLiteral("/ydPinYinZiCi/songs/"));
         },
         pictures(), always(AnswerPathAndName)},
        {{"ydSpokenTwo"}, "CZhiShiJiLeiDialog", {1}, true, false,
         [](const Place &p, const QString &, int) { return colP1(p) + QStringLiteral("/ydSpokenTwo/images/"); },
         always(PictureTransfer), always(AnswerPathAndName)},
        {{"ydPinyinKa"}, "CPinYinKaDialog", {1, 3}, true, false,
         [](const Place &p, const QString &, int kind) {
             return colP1(p) + byKind(kind, QStringLiteral("/ydPinyinKa/images/"), QString(), QStringLiteral("/ydPinyinKa/songs/"));
         },
         pictures(), always(AnswerName)},
    };
    return table;
}

const MediaTargetTable::Row *MediaTargetTable::row(const QString &key)
{
    // Taken by reference on purpose: the address returned has to be that of the table's row, not
    // of a copy gone after the loop. The first match wins, so a key given to a second row would
    // never reach it.
    for (const Row &r : rows()) {
        // Compares whole keys: "tupian" finds neither tupian1 nor tupian3.
        if (r.keys.contains(key))
            return &r;
    }
    return nullptr;
}

namespace {

// GUI thread only: the scopes open, and the folders walked within them.
int g_oneLooks = 0;
// What one walk on disk gave. A refusal is kept as well, with the link that caused it, so that a
// remembered answer tells the caller as much as a fresh one.
struct Spelled
{
    QString folder;
    QString throughLink;
};
// By project and the path below it, as resolve() joins them. It has no lock, which is why it is
// touched only on the GUI thread.
QHash<QString, Spelled> g_spelled;

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // False as well while there is no application object; scopes then count nothing and resolve()
    // walks the disk each time.
    return app && QThread::currentThread() == app->thread();
}

} // namespace

MediaTargetTable::OneLook::OneLook()
{
    // Counted, not flagged, so that scopes can nest. One made on another thread has no effect.
    if (onGuiThread())
        ++g_oneLooks;
}

MediaTargetTable::OneLook::~OneLook()
{
    // The thread is tested first, so a scope that was not counted takes nothing off. With two
    // nested scopes the inner one brings the count from 2 to 1 and keeps the folders; the outer
    // brings it to 0 and forgets them, so the next load sees the disk anew.
    if (onGuiThread() && --g_oneLooks == 0)
        g_spelled.clear();
}

MediaTargetTable::Target MediaTargetTable::resolve(const QString &key, int kind, const Place &place)
{
    Target target;
    const Row *r = row(key);
    // An empty list of kinds takes any. Kind 2 asked with "zici1", which takes 1 and 3, returns
    // with found still false.
    if (!r || (!r->kinds.isEmpty() && !r->kinds.contains(kind)))
        return target;
    // Set before the folder is known: found with an empty folder means that the key is right but
    // the place was refused, so a caller has to look at both.
    target.found = true;
    target.askedBy = r->askedBy;
    target.renamesOnClash = r->renamesOnClash;
    target.transfer = r->transfer(kind);
    target.answer = r->answer(kind);
    // Folder parts come from the course files: only plain names become folders. The
    // background needs none of them.
    const bool plainPage = CourseFolderName::isPlainName(place.p1)
                           && (place.p2.isEmpty() || CourseFolderName::isPlainSubPath(place.p2));
    // Rows marked kindOfRecord build from ownFolders and check that themselves.
    if (plainPage || key == QLatin1String("backgroundImg") || r->kindOfRecord)
        target.folder = r->folder(place, key, kind);
    // Into the folder the page reads: one that is there already, whatever its case.
    // What a link reaches is no part of the course: no file goes there. Looked at off the GUI
    // thread (a page opening asks it for each of its items; a share answers each look late).
    if (!target.folder.isEmpty() && !place.project.isEmpty() && target.folder.startsWith(place.project)) {
        // Keeps its leading "/": project "/c" and folder "/c/vemoyw/images/" leave
        // "/vemoyw/images/".
        const QString below = target.folder.mid(place.project.size());
        const bool once = g_oneLooks > 0 && onGuiThread();
        // The line break marks where the project ends; without it "/a" + "/b/c" and "/a/b" + "/c"
        // would share one entry, though the walk starts from different folders.
        const QString asked = place.project + QLatin1Char('\n') + below;
        if (once && g_spelled.contains(asked)) {
            const Spelled spelled = g_spelled.value(asked);
            target.folder = spelled.folder;
            target.throughLink = spelled.throughLink;
        } else {
            // The lambda writes throughLink by reference and its result becomes the folder, empty
            // when the walk refuses it. It leaves the remembered folders alone, since it may run
            // on another thread; they are read before it and added to after it.
            target.folder = FileWork::run([&place, &below, &target] {
                return CourseFolderName::spelledAsOnDisk(place.project, below, &target.throughLink);
            });
            if (once)
                g_spelled.insert(asked, {target.folder, target.throughLink});
        }
    }
    return target;
}
