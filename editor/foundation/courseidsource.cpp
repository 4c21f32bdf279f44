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

QSet<int> CourseIdSource::idsOf(const QList<struKeWenNeiRong> &course, int from)
{
    QSet<int> ids;
    const auto add = [&ids, from](int id) {
        if (id >= from)
            ids.insert(id);
    };
    for (const struKeWenNeiRong &keWen : course) {
        add(keWen.iKeWenId);
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            add(lanMu.iLanMuId);
            for (const struKeWenNeiRongInfo &info : lanMu.neiRongList)
                add(info.iNeiRongId);
        }
    }
    return ids;
}

int CourseIdSource::lowestNextId()
{
    // An id is at least one past the last one handed out, unless the search runs past int
    // range and starts again from 1: close to that, every id counts.
    if (!idsRise())
        return 1;
    QMutexLocker locker(&g_idMutex);
    return int(g_lastId + 1);
}

bool CourseIdSource::idsRise()
{
    // Room for the ids of the largest reading (a page id each) before int range ends.
    constexpr qint64 kMargin = qint64(1) << 24;
    constexpr qint64 kLast = std::numeric_limits<int>::max() - kMargin;
    const qint64 byClock = QDateTime::currentSecsSinceEpoch() - kIdEpoch;
    QMutexLocker locker(&g_idMutex);
    return g_lastId < kLast && byClock < kLast;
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
