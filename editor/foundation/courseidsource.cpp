#include "courseidsource.h"

#include "editorglobals.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <limits>

namespace {

// 2020-01-01T00:00:00Z: keeps the ids within int range until 2088.
constexpr qint64 kIdEpoch = 1577836800;

QMutex g_idMutex;
qint64 g_lastId = 0;

} // namespace

int CourseIdSource::nextId()
{
    return nextId(QSet<int>());
}

int CourseIdSource::nextId(const QSet<int> &taken)
{
    QSet<int> all = idsOf(keWenNeiRongList);
    all.unite(taken);
    return nextIdAt(QDateTime::currentSecsSinceEpoch(), all);
}

int CourseIdSource::nextIdAvoiding(const QSet<int> &taken)
{
    return nextIdAt(QDateTime::currentSecsSinceEpoch(), taken);
}

QString CourseIdSource::nextIdText()
{
    return QString::number(nextId());
}

QSet<int> CourseIdSource::idsOf(const QList<struKeWenNeiRong> &course)
{
    QSet<int> ids;
    for (const struKeWenNeiRong &keWen : course) {
        ids.insert(keWen.iKeWenId);
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            ids.insert(lanMu.iLanMuId);
            for (const struKeWenNeiRongInfo &info : lanMu.neiRongList)
                ids.insert(info.iNeiRongId);
        }
    }
    return ids;
}

int CourseIdSource::nextIdAt(qint64 secsSinceEpoch, const QSet<int> &taken)
{
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    QMutexLocker locker(&g_idMutex);
    qint64 id = qMax<qint64>(secsSinceEpoch - kIdEpoch, 1);
    id = qMax(id, g_lastId + 1);
    while (id <= kMax && taken.contains(int(id)))
        ++id;
    if (id > kMax) {
        // Only past 2088 or after two billion ids: take the lowest free one.
        id = 1;
        while (taken.contains(int(id)))
            ++id;
    }
    g_lastId = id;
    return int(id);
}
