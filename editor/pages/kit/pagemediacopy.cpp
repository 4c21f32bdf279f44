/*
 * Works out the folder for a media file from a target key, a media kind and the global state of
 * the open page, then copies the file there. copyInto() drives the rest: targetFolder() gives the
 * folder or an empty string, renamesOnClash() decides what a file of the same name means, and
 * stampName() makes the new name. The globals are read afresh on each call, so the page the file
 * is meant for must still be the open one when the copy is made.
 */
#include "pagemediacopy.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "editorglobals.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct PageParts
{
    QString column;       // ".../vemoyw/html/<lesson>/<column>/"
    QString p1;
    QString p2;
    QString mediaBase;    // column + P1 + P2 cut
    QString trimmed;      // column + P1 + P2 without its last character
    // Stays false unless the folder parts pass their checks; targetFolder() then gives no folder
    // for any key that depends on the page.
    bool plain = false;
};

PageParts openPageParts()
{
    PageParts parts;
    parts.p1 = curKeWenNeiRongInfo.strHtmlDir;
    parts.p2 = curKeWenNeiRongInfo.strHtmlSubDir;
    parts.plain = CourseFolderName::isPlainName(parts.p1)
                  && (parts.p2.isEmpty() || CourseFolderName::isPlainSubPath(parts.p2));
    parts.column = strCurProjectPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/') + QString::number(iCurKeWenId)
                   + QLatin1Char('/') + QString::number(iCurLanMuId) + QLatin1Char('/');
    // The last character is cut whatever it is, so p2 is expected to end with a slash. With p1 "a"
    // and p2 "/b/c/", trimmed ends in "a/b/c" and mediaBase, one level up, in "a/b". With p2 "/b/"
    // or empty, mediaBase ends in "a".
    QString p2Trimmed = parts.p2;
    p2Trimmed.chop(1);
    const int slash = p2Trimmed.lastIndexOf(QLatin1Char('/'));
    const QString p2Cut = slash < 0 ? p2Trimmed : p2Trimmed.left(slash);
    parts.mediaBase = parts.column + parts.p1 + p2Cut;
    parts.trimmed = parts.column + parts.p1 + p2Trimmed;
    return parts;
}

// The match is exact, including upper and lower case.
bool oneOf(const QString &key, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        if (key == QLatin1String(k))
            return true;
    }
    return false;
}

} // namespace

QString PageMediaCopy::targetFolder(const QString &key, int kind)
{
    // Answered before the page is looked at: this folder belongs to the whole project, so it needs
    // no plain page parts and takes any kind.
    if (key == QLatin1String("backgroundImg"))
        return strCurProjectPath + QStringLiteral("/vemoyw/images/");

    const PageParts page = openPageParts();
    if (!page.plain)
        return QString();
    const QString column = page.column;
    const QString p1 = page.p1;
    // These are not opposites: with any other iMuBanType both are false, and a row testing pc
    // falls to its "yd" folder while a row testing mobile falls to "shengZi".
    const bool pc = iMuBanType == 1;
    const bool mobile = iMuBanType == 2;
    // An empty argument marks a kind the row does not take, and copyInto() turns the empty result
    // into an error.
    auto byKind = [kind](const QString &picture, const QString &video, const QString &audio) {
        return kind == 1 ? picture : kind == 2 ? video : kind == 3 ? audio : QString();
    };

    // This row and those down to "shipin" ignore the kind, so whatever is chosen lands in the one
    // folder.
    if (key == QLatin1String("blockTuPian") || oneOf(key, {"wenzhang", "ydSpoken"}))
        return page.mediaBase + QStringLiteral("/images/");
    if (key == QLatin1String("ydMuBiao"))
        return page.mediaBase + QStringLiteral("/ydMuBiao/images/");
    if (key == QLatin1String("mubiao"))
        return column + p1 + QStringLiteral("/keWen/muBiao/") + QStringLiteral("imgData/");
    if (key == QLatin1String("wenzhangTanKuang"))
        return column + p1 + (pc ? QStringLiteral("/spoken") : QStringLiteral("/ydSpoken")) + QStringLiteral("/images/");
    if (key == QLatin1String("wNull1"))
        return column + p1 + QStringLiteral("/wNull/images/");
    if (key == QLatin1String("pinxiJiexi")) {
        QString sub = QStringLiteral("/ydPinxi/");
        if (pc)
            sub = QStringLiteral("/keWen/pinXi/");
        else if (p1.contains(QLatin1String("ydShigepinxi")))
            sub = QStringLiteral("/ydShigepinxi/");
        return column + p1 + sub + QStringLiteral("imgData/");
    }
    if (key == QLatin1String("shipin"))
        return column + p1 + page.p2 + QStringLiteral("media/");
    if (oneOf(key, {"zici1", "zici2", "shuxie"}))
        return byKind(page.mediaBase + QStringLiteral("/images/"), QString(), page.mediaBase + QStringLiteral("/songs/"));
    // Unlike the row above, these keep the last part of p2: for p2 "/b/c/" the pictures go to
    // "/b/c/images/", where "zici1" uses "/b/images/".
    if (oneOf(key, {"zici3", "zici4", "jihe"}))
        return byKind(page.trimmed + QStringLiteral("/images/"), QString(), page.trimmed + QStringLiteral("/songs/"));
    // The prefix can stand outside byKind() because all three kinds have a folder here; around a
    // row with a missing kind it would make the result non-empty. The template type, not the key,
    // picks between the two sets.
    if (oneOf(key, {"tingxie", "ydTingxie"}))
        return column + p1
               + byKind(mobile ? QStringLiteral("/ydTingxie/imgData/") : QStringLiteral("/shengZi/imgData/"),
                        mobile ? QStringLiteral("/ydTingxie/media/") : QStringLiteral("/shengZi/tingxie/media/"),
                        (mobile ? QStringLiteral("/ydTingxie/") : QStringLiteral("/shengZi/tingxie/")) + QStringLiteral("songs/"));
    if (oneOf(key, {"ceyan", "ydRendu"}))
        return kind == 1 ? column + p1 + (mobile ? QStringLiteral("/ydRendu/imgData/") : QStringLiteral("/shengZi/imgData/"))
                         : QString();
    // Off mobile, "tingxie" and "ceyan" put their pictures in this same folder, so a clashing name
    // may come from another key.
    if (key == QLatin1String("renzi"))
        return byKind(column + p1 + QStringLiteral("/shengZi/imgData/"), QString(),
                      column + p1 + QStringLiteral("/shengZi/rendu/songs/"));
    if (oneOf(key, {"lianyilian", "pinyin", "ppbs"}))
        return kind == 1 ? page.trimmed + QStringLiteral("/images/") : QString();
    if (key == QLatin1String("tupian1"))
        return kind == 1 ? column + p1 + QStringLiteral("/imgShow/") + QStringLiteral("images/") : QString();
    if (key == QLatin1String("tupian3"))
        return byKind(column + p1 + QStringLiteral("/imgShow/images/"), QString(),
                      column + p1 + QStringLiteral("/imgShow/imgTxt/songs/"));
    if (key == QLatin1String("yinbiao"))
        return byKind(page.trimmed + QStringLiteral("/images/"), column + p1 + page.p2 + QStringLiteral("media/"),
                      page.trimmed + QStringLiteral("/songs/"));
    if (key == QLatin1String("nice"))
        return kind == 1 ? column + p1 + QStringLiteral("/nice/images/") : QString();
    if (key == QLatin1String("ydZiMuFanDu"))
        return byKind(QString(), column + p1 + QStringLiteral("/ydZiMuFanDu/media/"),
                      column + p1 + QStringLiteral("/ydZiMuFanDu/songs/"));
    if (key == QLatin1String("ydPinYinZiCi"))
        return byKind(column + p1 + QStringLiteral("/ydPinYinZiCi/images/"), column + p1 + QStringLiteral("/ydPinYinZiCi/media/"),
                      column + p1 + QStringLiteral("/ydPinYinZiCi/songs/"));
    if (key == QLatin1String("ydSpokenTwo"))
        return kind == 1 ? column + p1 + QStringLiteral("/ydSpokenTwo/images/") : QString();
    // The folder is spelled with a small k, unlike the key, which matters where file names are
    // case-sensitive.
    if (key == QLatin1String("ydPinyinKa"))
        return byKind(column + p1 + QStringLiteral("/ydPinyinka/images/"), QString(),
                      column + p1 + QStringLiteral("/ydPinyinka/songs/"));
    return QString();
}

bool PageMediaCopy::renamesOnClash(const QString &key)
{
    return key != QLatin1String("backgroundImg") && key != QLatin1String("mubiao");
}

QString PageMediaCopy::stampName(const QString &fileName, int index, const QDateTime &now)
{
    // A stamp of 2405140709 with index 2 gives 2405140711, already too large for a 32-bit int. The
    // index keeps files copied within the same second apart.
    const qint64 number = now.toString(QStringLiteral("yyddHHmmss")).toLongLong() + index;
    // "photo.png" keeps ".png" and "a.tar.gz" only ".gz", while "readme" follows the number whole.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return QString::number(number) + (dot < 0 ? fileName : fileName.mid(dot));
}

PageMediaCopy::Result PageMediaCopy::copyInto(const QString &sourceFile, const QString &key, int mediaKind, int index,
                                              const QDateTime &now)
{
    Result result;
    const QString folder = targetFolder(key, mediaKind);
    if (folder.isEmpty()) {
        result.error = QStringLiteral("no media folder for %1 (%2)").arg(key).arg(mediaKind);
        return result;
    }
    // A folder is refused here as well as a missing path.
    if (!QFileInfo(sourceFile).isFile()) {
        result.error = QStringLiteral("no such file: %1").arg(sourceFile);
        return result;
    }
    // The outcome is not looked at here; if the folder could not be made, the copy below fails and
    // reports it.
    if (!QFileInfo::exists(folder))
        CMethodJieXi::createDirPath(folder);

    result.fileName = QFileInfo(sourceFile).fileName();
    // Only names are compared, not contents. Choosing a file that already lies in the target
    // folder is therefore a clash too, and makes a second copy under a stamped name.
    if (QFileInfo::exists(folder + result.fileName)) {
        if (!renamesOnClash(key)) {
            // The file already there is the answer.
            result.targetPath = folder + result.fileName;
            result.ok = true;
            return result;
        }
        result.fileName = stampName(result.fileName, index, now);
    }
    result.targetPath = folder + result.fileName;
    // QFile::copy does not overwrite, so a stamped name that is also taken ends as a failure.
    // targetPath and fileName are filled in even then; callers have to go by ok.
    result.ok = QFile::copy(sourceFile, result.targetPath);
    if (!result.ok)
        result.error = QStringLiteral("copy to %1 failed").arg(result.targetPath);
    return result;
}
