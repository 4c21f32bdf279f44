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
#include <QLoggingCategory>
#include <QVector>

Q_LOGGING_CATEGORY(lcMinFrameFile, "vemo.coursefiles.minframe", QtInfoMsg)

namespace {

QString quoted(const QString &text)
{
    return JsLiteral::quote(text, QLatin1Char('"'));
}

// One page object of the file as read: its address taken apart once.
struct ItemRead
{
    bool hasUrl = false;
    bool refused = false;        // its folder is not below the column's
    QString url;                 // without its entry page
    PageAddress::PathParts parts;
    QString txt;
};

struct EntryRead
{
    QString time;
    QVector<ItemRead> items;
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

    // First every entry is read and every id the file names is collected: fresh page ids
    // avoid them and every id of the open course.
    QSet<int> taken = CourseIdSource::idsOf(keWenNeiRongList);
    QVector<EntryRead> entries(count);
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        EntryRead &read = entries[i];
        read.time = ScriptDataReader::str(entry, QStringLiteral("time"));
        taken.insert(read.time.toInt());
        const DataValue items = ScriptDataReader::prop(entry, QStringLiteral("item"));
        const int itemCount = ScriptDataReader::length(items);
        read.items.reserve(itemCount);
        for (int j = 0; j < itemCount; ++j) {
            const DataValue item = ScriptDataReader::at(items, j);
            ItemRead itemRead;
            const QString rawUrl = ScriptDataReader::str(item, QStringLiteral("url"));
            itemRead.hasUrl = !rawUrl.isEmpty();
            itemRead.url = PageAddress::withoutEntryPage(rawUrl);
            itemRead.parts = PageAddress::pathParts(itemRead.url);
            itemRead.txt = ScriptDataReader::str(item, QStringLiteral("txt"));
            taken.insert(itemRead.parts.lessonId.toInt());
            taken.insert(itemRead.parts.columnId.toInt());
            if (itemRead.hasUrl) {
                qCDebug(lcMinFrameFile) << "strUrl:" << rawUrl;
                itemRead.refused = !PageAddress::isPlainFolder(itemRead.parts.folderPart1, itemRead.parts.folderPart2);
                if (itemRead.refused) {
                    const QString line = QStringLiteral("page address refused, its folder is not below the "
                                                        "column folder: %1")
                                             .arg(rawUrl);
                    qWarning().noquote() << line;
                    CMethodJieXi::writeSystemLog(line);
                }
            }
            read.items.append(itemRead);
        }
    }
    taken.remove(0);
    const PageIdSource nextId = nextPageId ? nextPageId : PageIdSource([](const QSet<int> &ids) {
        return CourseIdSource::nextIdAt(QDateTime::currentSecsSinceEpoch(), ids);
    });

    PageAddress::KindCache kinds;
    for (const EntryRead &entry : qAsConst(entries)) {
        struKeWenLanMu lanMu;
        if (!entry.time.isEmpty()) {
            lanMu.iLanMuId = entry.time.toInt();
            lanMu.iLanMuIndex = 0;
            qCDebug(lcMinFrameFile) << "dss:" << lanMu.iLanMuId;
        }
        // One working record serves the column's page objects in turn: a text without an
        // address takes the address-derived fields of the page before it.
        struKeWenNeiRongInfo page;
        bool pageUsable = true;
        bool named = false;      // an address gave the column its lesson (the last one wins)
        int pageIndex = 0;
        for (const ItemRead &item : entry.items) {
            const bool hasUrl = item.hasUrl;
            if (hasUrl) {
                if (item.refused) {
                    page = struKeWenNeiRongInfo();
                    pageUsable = false;
                    continue;
                }
                const int id = nextId(taken);
                taken.insert(id);
                page = struKeWenNeiRongInfo();
                page.iNeiRongId = id;
                page.strHtmlSubDir = item.parts.folderPart2;
                const PageAddress::KindCache::Kind &kind = kinds.of(item.url);
                if (!kind.pageKey.isEmpty())
                    page.strObjName = QStringLiteral("label_tupian_") + kind.pageKey + QLatin1Char('_')
                                      + QString::number(id);
                page.iVariant = kind.templateNumber.toInt();
                page.iKeWenId = item.parts.lessonId.toInt();
                page.iLanMuId = item.parts.columnId.toInt();
                page.strHtmlDir = item.parts.folderPart1;
                page.iNeiRongIndex = pageIndex++;
                pageUsable = true;
                lanMu.iKeWenId = page.iKeWenId;
                named = true;
            }
            // A page with an address is kept even without a text, so that it survives a reload.
            if (pageUsable && (!item.txt.isEmpty() || hasUrl)) {
                qCDebug(lcMinFrameFile) << "strTxt:" << item.txt;
                page.strNeiRongText = item.txt;
                lanMu.neiRongList.append(page);
            }
        }
        if (named) {
            lanMu.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(lanMu.iKeWenId).arg(entry.time);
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
