/*
 * Builds page addresses from a page record's values and takes them apart again: path parts, page
 * key, label name and template number. getUrlValue is the entry by kind; path kinds go through
 * pathParts to the single parser pathViews, and template numbers come from two groups of words
 * tried in a fixed order. KindCache runs those word searches once per address shape. Callers
 * remove the entry page first, since the second folder part runs to the end of the address.
 * isPlainFolder stands apart and checks folder parts without reading an address.
 */
#include "pageaddress.h"

#include "cmethodjiexi.h"
#include "pagekeytable.h"

#include <QDebug>
#include <QLoggingCategory>

// Debug lines of this category are off by default, and qCDebug then does not even build its text,
// so the log calls cost little per address.
Q_LOGGING_CATEGORY(lcPageAddress, "vemo.coursefiles.address", QtInfoMsg)

namespace {

// Addresses start with "../html/": a word at the very start is not one of the page's.
bool has(const QString &url, const QString &word)
{
    // The search is case-sensitive and starts at index 1, so "keWen" and "kewen" are different
    // words throughout the tables below.
    return url.indexOf(word, 1) >= 0;
}

// What one word group found. An empty key means no hit, and templateNumber then ignores the other
// two fields.
struct Hit
{
    // The text handed to the caller of getUrlValue.
    QString result;
    QString key;
    // The number recorded beside the key. It can differ from result: "xiezi" gives result "1" but
    // records 3.
    int number = 0;
};

// Group A of the template numbers: the first word found decides, and a word whose
// variant is not recognised ends the group without a number.
Hit templateGroupA(const QString &u)
{
    // The result is "1" whatever number is passed; number changes only the recorded pair.
    auto one = [](const QString &key, int number = 1) { return Hit{QStringLiteral("1"), key, number}; };
    if (has(u, QStringLiteral("spoken"))) {
        if (has(u, QStringLiteral("kewen")))
            return one(QStringLiteral("wenzhang"));
        return Hit{QStringLiteral("2"), QStringLiteral("wenzhang"), 2};
    }
    if (has(u, QStringLiteral("lianbi")))
        return one(QStringLiteral("lianbi"));
    if (has(u, QStringLiteral("video")))
        return one(QStringLiteral("shipin"));
    if (has(u, QStringLiteral("dongHua")))
        return one(QStringLiteral("donghua"));
    // Must come before the table with "shiZi/": an address with "keWen/shiZi/szTab1/" holds that
    // word too and would end as "shizibiao" instead of "shengzi" 1.
    if (has(u, QStringLiteral("keWen/shiZi"))) {
        if (has(u, QStringLiteral("szTab1")))
            return Hit{QStringLiteral("1"), QStringLiteral("shengzi"), 1};
        if (has(u, QStringLiteral("szTab2")))
            return Hit{QStringLiteral("2"), QStringLiteral("shengzi"), 2};
        if (has(u, QStringLiteral("szContent")))
            return Hit{QStringLiteral("3"), QStringLiteral("shengzi"), 3};
        return Hit();
    }
    if (has(u, QStringLiteral("xiezi")))
        return one(QStringLiteral("ydShengzi"), 3);
    // The variants keep their "/" so that "fight1/" does not match inside "fight12/". An address
    // with "fight2/" stops at i = 1 and gives "2", key "zici1", number 2.
    const struct { const char *word; const char *key; const char *variants[3]; } numbered[] = {
        {"fight", "zici1", {"fight1/", "fight2/", "fight3/"}},
        {"find", "zici2", {"find1/", "find2/", "find3/"}},
    };
    for (const auto &n : numbered) {
        if (!has(u, QLatin1String(n.word)))
            continue;
        for (int i = 0; i < 3; ++i) {
            if (has(u, QLatin1String(n.variants[i])))
                return Hit{QString::number(i + 1), QLatin1String(n.key), i + 1};
        }
        // Leaves the whole group, not just the loop: an address with "fight" but no known variant
        // is not tried against "find" or any later word.
        return Hit();
    }
    if (has(u, QStringLiteral("spot")))
        return one(QStringLiteral("zici3"));
    if (has(u, QStringLiteral("words")))
        return one(QStringLiteral("zici4"));
    if (has(u, QStringLiteral("write"))) {
        // The number is the place in this list, not the digit in the name: "bihua/" is 1,
        // "bihua1/" is 2 and "bihua2/" is 3. Reordering the list changes the template numbers.
        const char *variants[] = {"bihua/", "bihua1/", "bihua2/"};
        for (int i = 0; i < 3; ++i) {
            if (has(u, QLatin1String(variants[i])))
                return Hit{QString::number(i + 1), QStringLiteral("shuxie"), i + 1};
        }
        return Hit();
    }
    // Searched from first to last, so the order decides when an address holds several words: one
    // with both "tingxie" and "test" gives "tingxie". A new word that can occur inside another
    // address must be placed with that in mind.
    const struct { const char *word; const char *key; } single[] = {
        {"shiZi/", "shizibiao"}, {"tingxie", "tingxie"}, {"test", "ceyan"}, {"rendu", "renzi"},
        {"line", "lianyilian"}, {"fill", "tianyitian"}, {"lianxi", "lianxi"}, {"imgslide", "tupian1"},
        {"imgList", "tupian2"}, {"grid", "pingjiadan"}, {"bushou", "ppbs"}, {"happy", "yuedujihua"},
        {"plan", "dushujilu"}, {"yinbiao", "yinbiao"}, {"mb1", "mubiao"},
    };
    for (const auto &s : single) {
        if (has(u, QLatin1String(s.word)))
            return one(QLatin1String(s.key));
    }
    // Kept out of the table because its recorded number is 2, while the result stays "1".
    if (has(u, QStringLiteral("mb2")))
        return one(QStringLiteral("mubiao2"), 2);
    if (has(u, QStringLiteral("pinyin")))
        return one(QStringLiteral("pinyin"));
    if (has(u, QStringLiteral("other")))
        return one(QStringLiteral("jihe"));
    // With neither "gushi" nor "kewen" the code falls through to the empty hit at the end.
    if (has(u, QStringLiteral("langDu"))) {
        if (has(u, QStringLiteral("gushi")))
            return Hit{QStringLiteral("1"), QStringLiteral("langdu"), 1};
        if (has(u, QStringLiteral("kewen")))
            return Hit{QStringLiteral("2"), QStringLiteral("langdu"), 2};
    }
    return Hit();
}

// Group B, tried after group A whatever its outcome; its hit replaces A's number.
Hit templateGroupB(const QString &u)
{
    // Both "wNull" words share the key "wNull1", so the two variants record the same pair.
    const struct { const char *word; const char *key; } words[] = {
        {"pinXi1", "pinxi"}, {"pinXi2", "pinxi2"}, {"imgTxt", "tupian3"}, {"nice", "nice"},
        {"wNull1", "wNull1"}, {"wNull2", "wNull1"},
    };
    for (const auto &w : words) {
        if (has(u, QLatin1String(w.word)))
            return Hit{QStringLiteral("1"), QLatin1String(w.key), 1};
    }
    return Hit();
}

QString templateNumber(const QString &url, QList<PageAddress::TemplateType> *recorded)
{
    QString result;
    // Both groups can record a pair, but the later result wins. With "spoken/nice/" group A gives
    // "2" for "wenzhang" and group B "1" for "nice": two pairs are appended in that order and "1"
    // is returned.
    for (const Hit &hit : {templateGroupA(url), templateGroupB(url)}) {
        if (hit.key.isEmpty())
            continue;
        result = hit.result;
        if (recorded)
            recorded->append({hit.key, hit.number});
    }
    return result;
}

// Kinds 3 to 6: the path after "html/" is "<lesson id>/<column id>/<part 1><part 2>".
QString pathValue(const QString &url, int kind)
{
    // The address is parsed anew for each value; a caller that needs several takes pathParts or
    // pathViews once.
    const PageAddress::PathParts parts = PageAddress::pathParts(url);
    switch (kind) {
    case PageAddress::LessonId: return parts.lessonId;
    case PageAddress::ColumnId: return parts.columnId;
    case PageAddress::FolderPart1: return parts.folderPart1;
    default: return parts.folderPart2;
    }
}

// Refuses what could leave the folder or name another place: the two dot names, both slashes, the
// colon of a drive letter, and control characters.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

} // namespace

// Copies the views into strings of their own, so the parts may outlive url.
PageAddress::PathParts PageAddress::pathParts(const QString &url)
{
    const PathViews views = pathViews(url);
    PathParts parts;
    parts.lessonId = views.lessonId.toString();
    parts.columnId = views.columnId.toString();
    parts.folderPart1 = views.folderPart1.toString();
    parts.folderPart2 = views.folderPart2.toString();
    return parts;
}

// The views point into the caller's text and are valid only while it lives unchanged.
// "../html/12/34/page1/words/" gives "12", "34", "page1" and "/words/". Parts that the address
// does not reach stay empty.
PageAddress::PathViews PageAddress::pathViews(QStringView url)
{
    PathViews parts;
    // The first "html", found by a plain scan (the general search costs more than the rest).
    int html = -1;
    for (int i = 0; i + 4 <= url.size(); ++i) {
        if (url[i] == QLatin1Char('h') && url[i + 1] == QLatin1Char('t') && url[i + 2] == QLatin1Char('m')
            && url[i + 3] == QLatin1Char('l')) {
            html = i;
            break;
        }
    }
    // Here -1 means not found, and 0 is a match at the very start, which does not count, as in
    // has(). A later "html" is not tried in that case.
    if (url.isEmpty() || html <= 0)
        return parts;
    // Skips "html" and the character after it. An address that ends right at "html" has nothing to
    // skip to and gives an empty rest.
    const QStringView rest = html + 5 <= url.size() ? url.mid(html + 5) : QStringView();
    const int s1 = rest.indexOf(QLatin1Char('/'));
    parts.lessonId = s1 < 0 ? rest : rest.left(s1);
    if (s1 < 0)
        return parts;
    const int s2 = rest.indexOf(QLatin1Char('/'), s1 + 1);
    parts.columnId = s2 < 0 ? rest.mid(s1 + 1) : rest.mid(s1 + 1, s2 - s1 - 1);
    if (s2 < 0)
        return parts;
    const int s3 = rest.indexOf(QLatin1Char('/'), s2 + 1);
    parts.folderPart1 = s3 < 0 ? rest.mid(s2 + 1) : rest.mid(s2 + 1, s3 - s2 - 1);
    // Starts at the slash itself, so part 1 and part 2 joined without a separator give the path
    // back.
    if (s3 >= 0)
        parts.folderPart2 = rest.mid(s3);
    return parts;
}

// An unknown kind, or a label name whose page key is not found, gives an empty string. Only
// TemplateNumber touches recorded, and it appends without clearing.
QString PageAddress::getUrlValue(const QString &strUrl, const QString &strId, int iType,
                                 QList<TemplateType> *recorded)
{
    QString strValue;
    switch (iType) {
    case LabelName: {
        const QString key = PageKeyTable::pageKeyFromUrl(strUrl);
        if (!key.isEmpty())
            strValue = QStringLiteral("label_tupian_") + key + QLatin1Char('_') + strId;
        break;
    }
    case TemplateNumber:
        strValue = templateNumber(strUrl, recorded);
        break;
    case LessonId:
    case FolderPart2:
    case ColumnId:
    case FolderPart1:
        strValue = pathValue(strUrl, iType);
        break;
    default:
        break;
    }
    qCDebug(lcPageAddress) << "strValue:" << strValue;
    return strValue;
}

QString PageAddress::KindCache::shape(const QString &url)
{
    QString shaped;
    shape(url, shaped);
    return shaped;
}

// Runs of two or more digits shrink to first digit plus mark, whatever their length: "12" and
// "1345" both become "1" and the mark. A single digit stays bare, so "fight1/" and "fight2/" keep
// different shapes, as do "1" and "12".
void PageAddress::KindCache::shape(const QString &url, QString &into)
{
    into.resize(0);   // keeps the room it had
    into.reserve(url.size());
    int run = 0;
    for (const QChar c : url) {
        run = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? run + 1 : 0;
        if (run == 2)
            into += QChar(0xFDD0);   // a noncharacter, in no word looked for, stands for the rest
        else if (run < 2)
            into += c;
    }
}

// The returned reference lies in the cache; use or copy it before the next call, since an insert
// may move the entries.
const PageAddress::KindCache::Kind &PageAddress::KindCache::of(const QString &url)
{
    shape(url, m_shape);
    auto found = m_kinds.constFind(m_shape);
    if (found == m_kinds.constEnd()) {
        Kind kind;
        // The kinds are read from the real address, not from the shape, which serves only as the
        // key.
        kind.pageKey = PageKeyTable::pageKeyFromUrl(url);
        kind.templateNumber = templateNumber(url, &kind.recorded);
        // The key is a deep copy. Sharing m_shape's text would force a new buffer at the next
        // lookup and lose the reuse.
        found = m_kinds.insert(QString(m_shape.constData(), m_shape.size()), kind);
    }
    return found.value();
}

// The folder parts are joined as they are, so strHtmlSubDir brings its slashes at both ends: 12,
// 34, "page1" and "/words/" give "../html/12/34/page1/words/index.html".
QString PageAddress::getFunctionUrlByName(const QString &strObjName, const QString &strHtmlSubDir,
                                          const QString &strHtmlDir, int iKeWenId, int iLanMuId)
{
    const QString key = CMethodJieXi::getPageKey(strObjName);
    qCDebug(lcPageAddress) << "getFunctionUrlByName strNeiRongType:" << key;
    // Put together piece by piece: a "%1" inside a folder name stays as it is.
    const QString strUrl = QStringLiteral("../html/") + QString::number(iKeWenId) + QLatin1Char('/')
                           + QString::number(iLanMuId) + QLatin1Char('/') + strHtmlDir + strHtmlSubDir
                           + (key == QLatin1String("shengzi") ? QStringLiteral("dialog.html")
                                                              : QStringLiteral("index.html"));
    qCDebug(lcPageAddress) << "getFunctionUrlByName strUrl:" << strUrl;
    return strUrl;
}

QString PageAddress::withoutEntryPage(const QString &url)
{
    QString rest = url;
    removeEntryPage(rest);
    return rest;
}

namespace {

// Does not check the length: the caller ensures that word.size() characters remain at text.
bool startsWithAt(const QChar *text, QLatin1String word)
{
    for (int k = 0; k < word.size(); ++k) {
        if (text[k] != QLatin1Char(word.at(k)))
            return false;
    }
    return true;
}

// As QString::remove(word): every occurrence, left to right, none overlapping; what the
// removal joins is not looked at again. Done by hand: the general search costs more than the
// rest of reading an address.
void removeAll(QString &text, QLatin1String word)
{
    // The word must not be empty, as its first character is read at once.
    const int n = text.size();
    const int m = word.size();
    const QChar first = QLatin1Char(word.at(0));
    const QChar *in = text.constData();
    int i = 0;
    while (i + m <= n && !(in[i] == first && startsWithAt(in + i, word)))
        ++i;
    if (i + m > n)
        return;   // nothing to remove: no copy of a shared text
    // data() may detach a shared text, so from here on only d is used, not in.
    QChar *d = text.data();
    int out = i;
    while (i < n) {
        if (i + m <= n && d[i] == first && startsWithAt(d + i, word)) {
            i += m;
            continue;
        }
        // Characters move left within the same buffer; out never passes i, so nothing unread is
        // overwritten. For "a/index.html" i jumps from 2 to 12 and the text is cut to "a/".
        d[out++] = d[i++];
    }
    text.truncate(out);
}

} // namespace

void PageAddress::removeEntryPage(QString &url)
{
    removeAll(url, QLatin1String("index.html"));
    removeAll(url, QLatin1String("dialog.html"));
}

// The second part must begin with a slash, or it would lengthen the first name: "page1" and "x"
// would name the folder "page1x". "/a//b/" passes, "/../b" does not.
bool PageAddress::isPlainFolder(QStringView htmlDir, QStringView htmlSubDir)
{
    if (!isPlainName(htmlDir))
        return false;
    if (htmlSubDir.isEmpty())
        return true;
    if (!htmlSubDir.startsWith(QLatin1Char('/')))
        return false;
    // Every name between the slashes (empty ones skipped) is plain.
    int start = 0;
    while (start < htmlSubDir.size()) {
        int end = htmlSubDir.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = htmlSubDir.size();
        if (end > start && !isPlainName(htmlSubDir.mid(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}
