/*
 * Asks for a file or a folder through a hook when one is set, and through Qt's own dialog
 * otherwise. The setters write and the getters read the same two process-wide hooks.
 */
#include "coursefiledialogs.h"

#include <QFileDialog>

namespace {

CourseFileDialogs::OpenFileHook &openFileHook()
{
    // Built on the first call and kept until the program ends; returned by reference, so the
    // setter replaces the very hook the getter tests.
    static CourseFileDialogs::OpenFileHook hook;
    return hook;
}

CourseFileDialogs::DirectoryHook &directoryHook()
{
    static CourseFileDialogs::DirectoryHook hook;
    return hook;
}

} // namespace

QString CourseFileDialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                           const QString &filter)
{
    if (openFileHook())
        return openFileHook()(parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString CourseFileDialogs::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    if (directoryHook())
        return directoryHook()(parent, caption, dir);
    return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
}

void CourseFileDialogs::setOpenFileHook(OpenFileHook hook)
{
    // Moving in an empty function makes the test in getOpenFileName false again.
    openFileHook() = std::move(hook);
}

void CourseFileDialogs::setDirectoryHook(DirectoryHook hook)
{
    directoryHook() = std::move(hook);
}
