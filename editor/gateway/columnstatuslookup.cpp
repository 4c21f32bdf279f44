/*
 * Splits the distinct ids into consecutive slices, sends one request per slice and merges the
 * replies into one hash. Replies are matched to ids by position alone, so slicing and reading must
 * use the same step and an unchanged id list.
 */
#include "columnstatuslookup.h"

#include "cdatainterface.h"

#include <QSet>

QHash<int, int> ColumnStatusLookup::fromPlatform(const QList<int> &lanMuIds)
{
    // Each id once, in the order first met.
    QList<int> ids;
    QSet<int> seen;
    for (const int id : lanMuIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    QList<CDataInterface::Request> requests;
    for (int at = 0; at < ids.size(); at += kIdsPerRequest) {
        QStringList part;
        for (int i = at; i < qMin(at + kIdsPerRequest, ids.size()); ++i)
            part << QString::number(ids.at(i));
        CDataInterface::Request request;
        request.code = KEY_SQL_QUERYPROJECTPAGE;
        request.param.strParam1 = part.join(QLatin1Char(','));
        requests << request;
    }

    QHash<int, int> statuses;
    const QStringList replies = CDataInterface::executePlatformSqlAll(requests);
    for (int r = 0; r < replies.size(); ++r) {
        const QString &reply = replies.at(r);
        if (!CDataInterface::answered(reply)) {
            // With 250 ids, an unanswered reply 2 marks indexes 200 to 249. Left out instead,
            // these ids would read as status 0.
            for (int i = r * kIdsPerRequest; i < qMin((r + 1) * kIdsPerRequest, ids.size()); ++i)
                statuses.insert(ids.at(i), ColumnStatusLookup::kUnknown);
            continue;
        }
        QList<struKeWenLanMu> rows;
        CDataInterface::QueryPageList(reply, rows);
        for (const struKeWenLanMu &row : qAsConst(rows)) {
            // Rows for ids not asked for are dropped; insert would overwrite an earlier row's
            // status, hence the second test.
            if (seen.contains(row.iLanMuId) && !statuses.contains(row.iLanMuId))
                statuses.insert(row.iLanMuId, row.iStatus);
        }
    }
    return statuses;
}
