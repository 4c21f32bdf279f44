#pragma once

#include <QCoreApplication>
#include <QString>

// The descriptor a course disk carries at its root ("ActivationCourse.txt", the code of its
// courses), read as a small file of the disk itself without waiting, or refused with what the
// teacher is told. A stick may bring anything at that name: a pipe would hold the window for as
// long as nobody writes into it, a device or a huge file would fill the memory, a link would hand
// the page another file's text.
class CourseDiskDescriptor
{
    Q_DECLARE_TR_FUNCTIONS(CourseDiskDescriptor)

public:
    CourseDiskDescriptor() = delete;

    static const QString fileName;
    static constexpr qint64 maxBytes = 4096;

    enum class Found { Text, None, Refused };
    struct Reading
    {
        Found found = Found::None;
        QString text;    // decoded as UTF-8 (a byte order mark in front, as editors on Windows write, goes)
        int cause = 0;   // why it was refused (errno)
    };
    // None: nothing at the name (a plain stick, a disk still spinning up).
    static Reading read(const QString &driveRoot);

    // What the teacher is told of a refused descriptor: the disk by its name, why, and that its
    // courses are not listed.
    static QString refusedText(const QString &driveRoot, int cause);
};
