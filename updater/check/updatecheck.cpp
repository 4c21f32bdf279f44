/*
 * Asks the update service which files lead on from the installed version and turns its answer into
 * records. fetchPackageList builds the address, has VersionCheck fetch it and hands the body to
 * packageListOfAnswer. The flag isList travels back with the records, since an empty list alone
 * cannot tell "nothing newer" from a failed request.
 */
#include "updatecheck.h"

#include "configini.h"
#include "scriptdatareader.h"
#include "versioncheck.h"

#include <QUrlQuery>

int UpdateCheck::installedVersion()
{
    return ConfigIni::readNumber(QStringLiteral("p2"));
}

QUrl UpdateCheck::packageUrl(int installedVersion)
{
    QUrl url(VersionCheck::apiBase() + QStringLiteral("/api/PlatformApi/Package"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version_num"), QString::number(installedVersion));
    url.setQuery(query);
    return url;
}

QList<struSoftwareVersion> UpdateCheck::packageListOfAnswer(const QByteArray &body, bool *isList)
{
    // Cleared first, so both early returns below report that no list came.
    if (isList)
        *isList = false;
    QList<struSoftwareVersion> list;
    ScriptDataReader reader;
    if (!reader.loadText(QString::fromUtf8(body)))
        return list;
    const DataValue info = ScriptDataReader::prop(reader.value(), QStringLiteral("Info"));
    if (!info.isArray())
        return list;
    if (isList)
        *isList = true;
    const int count = ScriptDataReader::length(info);
    for (int i = 0; i < count; ++i) {
        const DataValue element = ScriptDataReader::at(info, i);
        struSoftwareVersion record;
        record.update_url = element.property(u"update_url").toString();
        const DataValue sha = element.property(u"sha256");
        // Tested before the conversion, so that a missing value stays empty and does not become
        // text that no digest could equal.
        if (!sha.isUndefined() && !sha.isNull())
            record.sha256 = sha.toString().trimmed().toLower();
        list.append(record);
    }
    return list;
}

bool UpdateCheck::fetchPackageList(int installedVersion, QList<struSoftwareVersion> *list,
                                   QNetworkAccessManager *manager)
{
    QByteArray body;
    bool isList = false;
    const QList<struSoftwareVersion> answer = VersionCheck::fetch(packageUrl(installedVersion), &body, manager)
        ? packageListOfAnswer(body, &isList) : QList<struSoftwareVersion>();
    // Overwritten on failure too, so no records of an earlier check remain.
    if (list)
        *list = answer;
    return isList;
}
