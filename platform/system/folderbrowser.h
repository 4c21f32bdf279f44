#pragma once

#include <QString>
#include <QStringList>

// Shows a folder in the desktop's file manager, as opening a folder does on Windows. On Linux
// the file manager is the application the desktop names for folders ("inode/directory"): the
// default of the mimeapps.list files, else an installed application that says it opens
// folders (a file manager first). Its desktop entry's command is started directly through
// ProgramLauncher, so no helper program (xdg-open) has to be installed, and where no
// application opens folders the caller learns it at once instead of nothing happening.
class FolderBrowser
{
public:
    FolderBrowser() = delete;

    enum class Shown { Started, NoApplication, NotStarted };

    // The program and arguments that show folder; empty when nothing here opens folders.
    static QStringList command(const QString &folder);
    // Starts that command in the folder.
    static Shown show(const QString &folder);

    // The arguments of a desktop entry's Exec value (its quoting undone; field codes kept).
    static QStringList execArguments(const QString &exec);
};
