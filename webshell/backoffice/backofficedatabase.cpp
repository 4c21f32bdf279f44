#include "backofficedatabase.h"

#include "directdatabase.h"

#include <QtConcurrent>

namespace {

// A connection each piece of work: one kept from the last might have died silently, and its
// test would cost a deadline before a new one could be tried.
template<typename Work>
auto withOwnConnection(Work work)
{
    return [work] {
        auto result = work();
        closeThreadConnection();
        return result;
    };
}

} // namespace

BackOfficeDatabase::BackOfficeDatabase(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_reading, &QFutureWatcher<Projects>::finished, this, [this] { emit projectsRead(m_reading.result()); });
}

BackOfficeDatabase::~BackOfficeDatabase()
{
    m_reading.disconnect(this);
    m_pool.waitForDone();
}

void BackOfficeDatabase::readProjects()
{
    if (readingProjects())
        return;
    m_reading.setFuture(QtConcurrent::run(&m_pool, withOwnConnection([] {
        Projects answer;
        // One more than shown tells whether there are more.
        answer.code = selectProjectCourseList(answer.projects, mostProjects + 1);
        answer.more = answer.projects.size() > mostProjects;
        if (answer.more)
            answer.projects.erase(answer.projects.begin() + mostProjects, answer.projects.end());
        return answer;
    })));
}

void BackOfficeDatabase::run(std::function<int()> statement, QObject *context, std::function<void(int code)> done)
{
    auto *watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcher<int>::finished, context, [watcher, done] {
        done(watcher->result());
    });
    connect(watcher, &QFutureWatcher<int>::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run(&m_pool, withOwnConnection(std::move(statement))));
}
