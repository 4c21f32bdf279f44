#pragma once

#include <QCoreApplication>
#include <QString>

// Whether the course files an opening reads first (the course tree file, then the frame file)
// can be read, found by reading them as the opening will: a file that is not there as a file, or
// does not read as data (cut short, overwritten), is told apart from one the teacher has no right
// to read (a mode that shuts her out, a folder of another user), never guessed from a look at its
// name.
class CourseFileAccess
{
    Q_DECLARE_TR_FUNCTIONS(CourseFileAccess)

public:
    CourseFileAccess() = delete;

    enum class Trouble {
        None,
        Missing,    // not there, not a file (a folder, a pipe, a file where a folder belongs), or not data
        NoRights,   // there, but shut to this user
        Other       // the system refused to read it for another cause
    };
    struct Result
    {
        Trouble trouble = Trouble::None;
        QString file;   // the file that cannot be read
        int cause = 0;  // the system's cause (errno), 0 for a file of another kind
    };

    // The first of the project's tree file and frame file that cannot be read.
    static Result check(const QString &project);
    // The file at path, opened for reading as a regular file and read as data (never run).
    static Result checkFile(const QString &path);

    // What the teacher is told of an opening of the course in project refused for result: the
    // course by its name, the file by what it holds, why it cannot be read and what to do.
    static QString refusal(const QString &project, const Result &result);
    // The course's name as the teacher knows it: the last part of its folder.
    static QString courseName(const QString &project);
};
