#pragma once

// The desktop's applications as a test sets them: while it lives, the XDG data and config
// folders are folders of its own (nothing of the machine's is seen), and install() puts a
// desktop entry there, with a program file of its own where the entry names one.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

class DesktopApplications
{
public:
    DesktopApplications()
    {
        for (const char *name : kVariables)
            m_saved.insert(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", path("home/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (path("system/data") + ':' + path("other/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path("home/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", path("system/config").toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "Test:Plain");
        for (const char *folder : {"home/data/applications", "system/data/applications", "other/data/applications",
                                   "home/config", "system/config", "bin"})
            QDir().mkpath(path(folder));
    }
    ~DesktopApplications()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    DesktopApplications(const DesktopApplications &) = delete;
    DesktopApplications &operator=(const DesktopApplications &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // A program file that may be run (it is never run: starts go to a recording launcher).
    QString program(const QString &name) const
    {
        const QString file = path("bin/" + name);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
        }
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

    // Writes a desktop entry (folder: "home/data", "system/data" or "other/data").
    void install(const QString &relative, const QByteArray &text, const QString &folder = "system/data") const
    {
        const QString file = path(folder + "/applications/" + relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    // A file manager's entry whose Exec is "<program> <arguments>".
    void installFileManager(const QString &id, const QString &arguments = "%U", const QByteArray &more = {}) const
    {
        install(id, "[Desktop Entry]\nType=Application\nName=Files\nExec=" + program(QFileInfo(id).baseName()).toUtf8()
                        + ' ' + arguments.toUtf8() + "\nMimeType=inode/directory;\nCategories=System;FileManager;\n"
                        + more);
    }
    // A mimeapps.list ("home/config", "system/config", or an applications folder).
    void setMimeapps(const QString &folder, const QByteArray &text, const QString &name = "mimeapps.list") const
    {
        QFile f(path(folder + "/" + name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }

private:
    static constexpr const char *kVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                                 "XDG_CURRENT_DESKTOP"};
    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_saved;
};
