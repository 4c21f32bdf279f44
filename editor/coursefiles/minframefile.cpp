#include "minframefile.h"

#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "editorglobals.h"
#include "jsliteral.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "scriptdatareader.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QLoggingCategory>

#include <charconv>
#include <vector>

Q_LOGGING_CATEGORY(lcMinFrameFile, "vemo.coursefiles.minframe", QtInfoMsg)

namespace {

QString quoted(const QString &text)
{
    return JsLiteral::quote(text, QLatin1Char('"'));
}

// The text ScriptDataReader::str gives for a value, without a copy of a string value: a view
// into the read tree (alive as long as the reading), or into a string made for anything else.
struct Text
{
    QStringView view;
    QString made;
};

Text textOf(const DataValue &value)
{
    Text text;
    if (value.isString()) {
        text.view = value.stringView();
    } else {
        text.made = ScriptDataReader::str(value);
        text.view = text.made;
    }
    return text;
}

QString toString(const Text &text)
{
    return text.made.isNull() ? text.view.toString() : text.made;
}

// QString::toInt of a text, through a string kept for it: no allocation for each id. Plain
// digits, as ids are written, are read at once.
int toInt(QStringView text, QString &scratch)
{
    if (!text.isEmpty() && text.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        if (digits)
            return value;
    }
    scratch.resize(0);
    scratch.append(text.data(), text.size());
    return scratch.toInt();
}

// "label_tupian_<page key>_<id>", made in one allocation.
QString labelName(const QString &pageKey, int id)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    QString name;
    name.reserve(13 + pageKey.size() + 1 + int(end - digits));
    name += QLatin1String("label_tupian_");
    name += pageKey;
    name += QLatin1Char('_');
    name += QLatin1String(digits, int(end - digits));
    return name;
}

// One page object of the file as read. Its address is taken apart again when the page is
// made: keeping the parts of every page until then would cost strings for each.
struct ItemRead
{
    Text url;                    // as written, entry page and all
    Text txt;
    int lessonId = 0;
    int columnId = 0;
    bool hasUrl = false;
    bool refused = false;        // its folder is not below the column's
};

struct EntryRead
{
    Text time;
    int firstItem = 0;
    int itemCount = 0;
};

} // namespace

QString MinFrameFile::write(const QList<struKeWenNeiRong> &lessons)
{
    QString text;
    text += QStringLiteral("frameHref={");
    text += QStringLiteral("bg:\"bg.png\",");
    text += QStringLiteral("href:[");
    for (const struKeWenNeiRong &keWen : lessons) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            text += QStringLiteral("{time:") + quoted(QString::number(lanMu.iLanMuId)) + QLatin1Char(',');
            text += QStringLiteral("item:[");
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList) {
                const QString url = PageAddress::getFunctionUrlByName(page.strObjName, page.strHtmlSubDir,
                                                                      page.strHtmlDir, keWen.iKeWenId, lanMu.iLanMuId);
                text += QStringLiteral("{url:") + quoted(url) + QStringLiteral(",txt:")
                        + quoted(page.strNeiRongText) + QStringLiteral("},");
            }
            text += QStringLiteral("]},");
        }
    }
    text += QStringLiteral("]}");
    qCDebug(lcMinFrameFile) << "strInfoframe:" << text;
    return text;
}

QList<struKeWenLanMu> MinFrameFile::read(const DataValue &root, const PageIdSource &nextPageId)
{
    QList<struKeWenLanMu> columns;
    const DataValue href = ScriptDataReader::prop(root, QStringLiteral("href"));
    const int count = ScriptDataReader::length(href);
    if (count == 0)
        return columns;

    // The address being looked at, without its entry page, and a number's text: kept for all
    // the addresses of the file.
    QString address;
    QString number;
    const auto addressOf = [&address](const Text &url) -> const QString & {
        address.resize(0);
        address.append(url.view.data(), url.view.size());
        PageAddress::removeEntryPage(address);
        return address;
    };

    // First every entry is read and every id the file names is collected: fresh page ids
    // avoid them and every id of the open course.
    QSet<int> taken = CourseIdSource::idsOf(keWenNeiRongList);
    std::vector<EntryRead> entries(static_cast<size_t>(count));
    std::vector<ItemRead> items;
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        EntryRead &read = entries[size_t(i)];
        read.time = textOf(ScriptDataReader::prop(entry, QStringLiteral("time")));
        taken.insert(toInt(read.time.view, number));
        const DataValue itemValues = ScriptDataReader::prop(entry, QStringLiteral("item"));
        read.itemCount = ScriptDataReader::length(itemValues);
        read.firstItem = int(items.size());
        for (int j = 0; j < read.itemCount; ++j) {
            const DataValue item = ScriptDataReader::at(itemValues, j);
            ItemRead itemRead;
            itemRead.url = textOf(ScriptDataReader::prop(item, QStringLiteral("url")));
            itemRead.txt = textOf(ScriptDataReader::prop(item, QStringLiteral("txt")));
            itemRead.hasUrl = !itemRead.url.view.isEmpty();
            const PageAddress::PathViews parts = PageAddress::pathViews(addressOf(itemRead.url));
            itemRead.lessonId = toInt(parts.lessonId, number);
            itemRead.columnId = toInt(parts.columnId, number);
            taken.insert(itemRead.lessonId);
            taken.insert(itemRead.columnId);
            if (itemRead.hasUrl) {
                qCDebug(lcMinFrameFile) << "strUrl:" << toString(itemRead.url);
                itemRead.refused = !PageAddress::isPlainFolder(parts.folderPart1, parts.folderPart2);
                if (itemRead.refused) {
                    const QString line = QStringLiteral("page address refused, its folder is not below the "
                                                        "column folder: %1")
                                             .arg(toString(itemRead.url));
                    qWarning().noquote() << line;
                    CMethodJieXi::writeSystemLog(line);
                }
            }
            items.push_back(std::move(itemRead));
        }
    }
    taken.remove(0);
    const PageIdSource nextId = nextPageId ? nextPageId : PageIdSource([](const QSet<int> &ids) {
        return CourseIdSource::nextIdAt(QDateTime::currentSecsSinceEpoch(), ids);
    });
    // The course id source's ids rise from call to call, so an id it handed out needs no
    // place among those to avoid (a set entry for each page, between the pages' own memory).
    // A given source, and ids close to the end of int range, are told every one.
    const bool tellHandedOut = nextPageId || !CourseIdSource::idsRise();
    if (tellHandedOut)
        taken.reserve(taken.size() + int(items.size()));   // room for a page id of each

    PageAddress::KindCache kinds;
    // A course's pages have a few dozen second folder parts ("/lianxi/", "/shiZi/szTab1/"):
    // its pages share one string of each.
    QHash<QString, QString> subFolders;
    QString subFolder;
    const auto sharedSubFolder = [&subFolders, &subFolder](QStringView part) {
        if (part.isNull())
            return QString();
        subFolder.resize(0);
        subFolder.append(part.data(), part.size());
        auto found = subFolders.constFind(subFolder);
        if (found == subFolders.constEnd()) {
            const QString copy(subFolder.constData(), subFolder.size());
            found = subFolders.insert(copy, copy);
        }
        return found.value();
    };
    for (const EntryRead &entry : entries) {
        struKeWenLanMu lanMu;
        if (!entry.time.view.isEmpty()) {
            lanMu.iLanMuId = toInt(entry.time.view, number);
            lanMu.iLanMuIndex = 0;
            qCDebug(lcMinFrameFile) << "dss:" << lanMu.iLanMuId;
        }
        // One working record serves the column's page objects in turn: a text without an
        // address takes the address-derived fields of the page before it.
        lanMu.neiRongList.reserve(entry.itemCount);   // one block, not one per growth
        struKeWenNeiRongInfo page;
        bool pageUsable = true;
        bool named = false;      // an address gave the column its lesson (the last one wins)
        int pageIndex = 0;
        for (int j = entry.firstItem; j < entry.firstItem + entry.itemCount; ++j) {
            const ItemRead &item = items[size_t(j)];
            const bool hasUrl = item.hasUrl;
            if (hasUrl) {
                if (item.refused) {
                    page = struKeWenNeiRongInfo();
                    pageUsable = false;
                    continue;
                }
                const int id = nextId(taken);
                if (tellHandedOut)
                    taken.insert(id);
                const QString &url = addressOf(item.url);
                const PageAddress::PathViews parts = PageAddress::pathViews(url);
                page = struKeWenNeiRongInfo();
                page.iNeiRongId = id;
                page.strHtmlSubDir = sharedSubFolder(parts.folderPart2);
                const PageAddress::KindCache::Kind &kind = kinds.of(url);
                if (!kind.pageKey.isEmpty())
                    page.strObjName = labelName(kind.pageKey, id);
                page.iVariant = kind.templateNumber.toInt();
                page.iKeWenId = item.lessonId;
                page.iLanMuId = item.columnId;
                page.strHtmlDir = parts.folderPart1.toString();
                page.iNeiRongIndex = pageIndex++;
                pageUsable = true;
                lanMu.iKeWenId = page.iKeWenId;
                named = true;
            }
            // A page with an address is kept even without a text, so that it survives a reload.
            if (pageUsable && (!item.txt.view.isEmpty() || hasUrl)) {
                page.strNeiRongText = toString(item.txt);
                qCDebug(lcMinFrameFile) << "strTxt:" << page.strNeiRongText;
                lanMu.neiRongList.append(page);
            }
        }
        if (named) {
            lanMu.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(lanMu.iKeWenId).arg(toString(entry.time));
            columns.append(lanMu);
        }
    }
    if (lcMinFrameFile().isDebugEnabled()) {
        for (const struKeWenLanMu &lanMu : qAsConst(columns)) {
            qCDebug(lcMinFrameFile) << "keWenLanMu++:" << lanMu.iLanMuId << lanMu.strLanMuObjName;
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                qCDebug(lcMinFrameFile) << "keWenNeiRong++:" << page.iNeiRongId << page.strObjName
                                        << page.strNeiRongText;
        }
    }
    return columns;
}

QList<struKeWenLanMu> MinFrameFile::readText(const QString &text, const PageIdSource &nextPageId)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        return {};
    return read(reader.value(), nextPageId);
}

QList<struKeWenLanMu> MinFrameFile::readFile(const QString &path, const PageIdSource &nextPageId)
{
    ScriptDataReader reader;
    if (!NavigationFiles::load(reader, path))
        return {};
    return read(reader.value(), nextPageId);
}
