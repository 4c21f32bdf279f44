/*
 * Keeps one process-wide repair function and lets a read go ahead when none is installed or when
 * it returns true.
 */
#include "coursefilesrepair.h"

namespace {
CourseFilesRepair::Repair &installed()
{
    static CourseFilesRepair::Repair repair;
    return repair;
}
} // namespace

void CourseFilesRepair::install(Repair repair)
{
    installed() = std::move(repair);
}

bool CourseFilesRepair::beforeReading(const QString &projectPath)
{
    return !installed() || installed()(projectPath);
}
