#pragma once

#include "filelock.h"

#include <QPointer>
#include <QString>

class FrmMessageBoxDialog;

// The opening's wait for the course files' lock while another save (a colleague's) holds it. The
// window answers all along: each round of the wait runs the event loop a moment, while a box says
// whom she waits for and how long this computer has waited (never since when by the holder's
// clock). Where that holder has stopped keeping its lock fresh (its computer was
// switched off, its program killed), the box says so and that the course opens by itself within
// the seconds left, and the wait goes on until it does. Her "不等了" ends the wait, as does the
// program's ending.
class CourseFilesWait
{
public:
    explicit CourseFilesWait(const QString &project);
    ~CourseFilesWait();
    CourseFilesWait(const CourseFilesWait &) = delete;
    CourseFilesWait &operator=(const CourseFilesWait &) = delete;

    // Each round of the wait (CourseFileSet::repair's).
    FileLock::Told told();
    // She ended the wait.
    bool endedByHer() const { return m_endedByHer; }

private:
    bool round(const FileLock::Holder &holder, qint64 waitedMs);
    // Whom she waits for, and how long this computer has waited (waitedMs).
    static QString waitingText(const FileLock::Holder &holder, const QString &course, qint64 waitedMs);

    QString m_course;
    QPointer<FrmMessageBoxDialog> m_box;
    bool m_endedByHer = false;
};
