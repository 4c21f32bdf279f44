#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the course pages, replaceable so that tests can answer them.
class CourseFileDialogs
{
public:
    using OpenFileHook = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                               const QString &filter)>;
    using DirectoryHook = std::function<QString(QWidget *parent, const QString &caption, const QString &dir)>;

    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir);

    // An empty hook brings the real dialogs back.
    static void setOpenFileHook(OpenFileHook hook);
    static void setDirectoryHook(DirectoryHook hook);
};
