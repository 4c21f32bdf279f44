#pragma once

#include <QHash>
#include <QList>

// The platform status of a course's columns (request 6039), asked for all of them at once:
// the ids go in lists of kIdsPerRequest per request and the requests are sent together, so
// opening a course waits for about one answer, not one per column. GUI thread only.
class ColumnStatusLookup
{
public:
    ColumnStatusLookup() = delete;

    // Keeps each request's address well under what servers and proxies take.
    static constexpr int kIdsPerRequest = 100;
    // A column's status (struKeWenLanMu::iStatus) that nobody read: the platform did not answer
    // when it was asked. Neither free (0) nor taken (2) until the platform is asked again.
    static constexpr int kUnknown = -2;

    // Status by column id: the first row the platform gives for the id (in its row order); an
    // id without a row is not in the result (status 0). An id whose request found no answer (a
    // missed deadline included) or failed on the platform has kUnknown.
    static QHash<int, int> fromPlatform(const QList<int> &lanMuIds);
};
