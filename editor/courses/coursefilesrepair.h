#pragma once

#include <QString>

#include <functional>

// Before the home or the course list reads a course's files to pass them on (publishing it,
// packing it into a package), a save of its navigation files that was cut off is finished or
// undone, as every opening does. The repair is the editor's own, the one its openings run (it
// tells the teacher when the files cannot be made one set); the program installs it with the
// editor. Where no editor installed one, nothing is repaired.
class CourseFilesRepair
{
public:
    CourseFilesRepair() = delete;

    // Makes the course files of the project folder one set; false, the teacher told, when it
    // could not (another save holds them, or the set is not whole).
    using Repair = std::function<bool(const QString &projectPath)>;
    static void install(Repair repair);

    // Whether the course's files may be read now: repaired (or nothing to repair).
    static bool beforeReading(const QString &projectPath);
};
