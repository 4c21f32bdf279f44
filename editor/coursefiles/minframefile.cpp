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

Q_LOGGING_CATEGORY(lcMinFrameFile, "vemo.coursefiles.minframe", QtInfoMsg)

namespace {

QString quoted(const QString &text)
{
    return JsLiteral::quote(text, QLatin1Char('"'));
}

// Every id the file names, so that fresh page ids never meet one of them.
QSet<int> idsNamedIn(const DataValue &href)
{
    QSet<int> ids;
    const int count = ScriptDataReader::length(href);
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        ids.insert(ScriptDataReader::str(entry, QStringLiteral("time")).toInt());
        const DataValue items = ScriptDataReader::prop(entry, QStringLiteral("item"));
        const int itemCount = ScriptDataReader::length(items);
        for (int j = 0; j < itemCount; ++j) {
            const QString url = PageAddress::withoutEntryPage(
                ScriptDataReader::str(ScriptDataReader::at(items, j), QStringLiteral("url")));
            ids.insert(PageAddress::getUrlValue(url, QString(), PageAddress::LessonId).toInt());
            ids.insert(PageAddress::getUrlValue(url, QString(), PageAddress::ColumnId).toInt());
        }
    }
    ids.remove(0);
    return ids;
}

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

    // Fresh ids avoid every id of the file and of the open course.
    QSet<int> taken = idsNamedIn(href);
    taken.unite(CourseIdSource::idsOf(keWenNeiRongList));
    const PageIdSource nextId = nextPageId ? nextPageId : PageIdSource([](const QSet<int> &ids) {
        return CourseIdSource::nextIdAt(QDateTime::currentSecsSinceEpoch(), ids);
    });

    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        struKeWenLanMu lanMu;
        const QString time = ScriptDataReader::str(entry, QStringLiteral("time"));
        if (!time.isEmpty()) {
            lanMu.iLanMuId = time.toInt();
            lanMu.iLanMuIndex = 0;
            qCDebug(lcMinFrameFile) << "dss:" << lanMu.iLanMuId;
        }
        const DataValue items = ScriptDataReader::prop(entry, QStringLiteral("item"));
        const int itemCount = ScriptDataReader::length(items);
        // One working record serves the column's page objects in turn: a text without an
        // address takes the address-derived fields of the page before it.
        struKeWenNeiRongInfo page;
        bool pageUsable = true;
        int pageIndex = 0;
        for (int j = 0; j < itemCount; ++j) {
            const DataValue item = ScriptDataReader::at(items, j);
            const QString rawUrl = ScriptDataReader::str(item, QStringLiteral("url"));
            const bool hasUrl = !rawUrl.isEmpty();
            if (hasUrl) {
                qCDebug(lcMinFrameFile) << "strUrl:" << rawUrl;
                const QString url = PageAddress::withoutEntryPage(rawUrl);
                const QString dirPart2 = PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart2);
                const QString dirPart1 = PageAddress::getUrlValue(url, QString(), PageAddress::FolderPart1);
                if (!PageAddress::isPlainFolder(dirPart1, dirPart2)) {
                    const QString line = QStringLiteral("page address refused, its folder is not below the "
                                                        "column folder: %1")
                                             .arg(rawUrl);
                    qWarning().noquote() << line;
                    CMethodJieXi::writeSystemLog(line);
                    page = struKeWenNeiRongInfo();
                    pageUsable = false;
                    continue;
                }
                const int id = nextId(taken);
                taken.insert(id);
                page = struKeWenNeiRongInfo();
                page.iNeiRongId = id;
                page.strHtmlSubDir = dirPart2;
                page.strObjName = PageAddress::getUrlValue(url, QString::number(id), PageAddress::LabelName);
                page.iVariant = PageAddress::getUrlValue(url, QString(), PageAddress::TemplateNumber).toInt();
                page.iKeWenId = PageAddress::getUrlValue(url, QString(), PageAddress::LessonId).toInt();
                page.iLanMuId = PageAddress::getUrlValue(url, QString(), PageAddress::ColumnId).toInt();
                page.strHtmlDir = dirPart1;
                page.iNeiRongIndex = pageIndex++;
                pageUsable = true;
                lanMu.iKeWenId = page.iKeWenId;
                lanMu.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(page.iKeWenId).arg(time);
            }
            const QString txt = ScriptDataReader::str(item, QStringLiteral("txt"));
            // A page with an address is kept even without a text, so that it survives a reload.
            if (pageUsable && (!txt.isEmpty() || hasUrl)) {
                qCDebug(lcMinFrameFile) << "strTxt:" << txt;
                page.strNeiRongText = txt;
                lanMu.neiRongList.append(page);
            }
        }
        if (!lanMu.strLanMuObjName.isEmpty())
            columns.append(lanMu);
    }
    for (const struKeWenLanMu &lanMu : columns) {
        qCDebug(lcMinFrameFile) << "keWenLanMu++:" << lanMu.iLanMuId << lanMu.strLanMuObjName;
        for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
            qCDebug(lcMinFrameFile) << "keWenNeiRong++:" << page.iNeiRongId << page.strObjName << page.strNeiRongText;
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
