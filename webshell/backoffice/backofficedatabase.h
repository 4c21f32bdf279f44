#pragma once

#include "courserecords.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QThreadPool>

#include <functional>

// The back office's database work on a thread of its own, in the order asked, each piece with
// that thread's own connection made for it: a slow or silent database holds that thread alone,
// never the window. Answers come back on the GUI thread.
class BackOfficeDatabase : public QObject
{
    Q_OBJECT
public:
    // Course projects read at most (the newest): the list shows no more than a teacher scrolls
    // through, and never makes the window lay out thousands of cards.
    static constexpr int mostProjects = 200;

    struct Projects
    {
        int code = -1;                       // SqlResultCode
        QList<struProjectCourse> projects;   // the newest first, at most mostProjects
        bool more = false;                   // the database holds more than those
    };

    explicit BackOfficeDatabase(QObject *parent = nullptr);
    // Work under way is waited for: the connection's deadlines end it.
    ~BackOfficeDatabase() override;

    // Reads the course projects (projectsRead); a reading under way is not started again.
    void readProjects();
    bool readingProjects() const { return m_reading.isRunning(); }

    // Runs a statement of the direct database layer on the thread; done gets its SqlResultCode
    // on the GUI thread, unless context is gone by then.
    void run(std::function<int()> statement, QObject *context, std::function<void(int code)> done);

signals:
    void projectsRead(const BackOfficeDatabase::Projects &answer);

private:
    QThreadPool m_pool;
    QFutureWatcher<Projects> m_reading;
};

Q_DECLARE_METATYPE(BackOfficeDatabase::Projects)
