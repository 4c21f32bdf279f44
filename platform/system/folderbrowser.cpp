#include "folderbrowser.h"

#include "programlauncher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

const QString kFolderType = QStringLiteral("inode/directory");
// Desktop entries and mimeapps.list files are a few kilobytes; anything larger is no such file.
constexpr qint64 kMaxEntrySize = 256 * 1024;

using Group = QHash<QString, QString>;

// The keys of the groups of a desktop entry or mimeapps.list file (localised keys left out,
// the first of a key kept), read only from a regular file of a sane size.
QHash<QString, Group> readGroups(const QString &path)
{
    QHash<QString, Group> groups;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxEntrySize)
        return groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    for (const QByteArray &raw : file.read(kMaxEntrySize).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (group.isEmpty() || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(QLatin1Char('[')))
            continue;
        Group &keys = groups[group];
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// A string value with its escapes (\s \n \t \r \\) undone.
QString unescaped(const QString &value)
{
    static const QHash<QChar, QChar> escapes{{QLatin1Char('s'), QLatin1Char(' ')},
                                             {QLatin1Char('n'), QLatin1Char('\n')},
                                             {QLatin1Char('t'), QLatin1Char('\t')},
                                             {QLatin1Char('r'), QLatin1Char('\r')},
                                             {QLatin1Char('\\'), QLatin1Char('\\')}};
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size() && escapes.contains(value.at(i + 1))) {
            out += escapes.value(value.at(++i));
            continue;
        }
        out += value.at(i);
    }
    return out;
}

QStringList listValue(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(QLatin1Char(';'))) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

bool runnable(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList applicationDirs()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList entryFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// An entry's id: its path below the applications folder, "kde-dolphin.desktop" for
// "kde/dolphin.desktop".
QString entryId(const QString &dir, const QString &path)
{
    return QDir(dir).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Every desktop entry by its id; where two folders hold one id, the first folder's.
QMap<QString, QString> desktopEntries()
{
    QMap<QString, QString> entries;
    for (const QString &dir : applicationDirs()) {
        for (const QString &path : entryFiles(dir)) {
            const QString id = entryId(dir, path);
            if (!entries.contains(id))
                entries.insert(id, path);
        }
    }
    return entries;
}

// The mimeapps.list files, the one that counts most first.
QStringList mimeappsFiles()
{
    QStringList desktops;
    for (const QString &name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << name.toLower();
    QStringList files;
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs += applicationDirs();
    for (const QString &dir : qAsConst(dirs)) {
        for (const QString &desktop : qAsConst(desktops))
            files << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    }
    return files;
}

// The command of a desktop entry for folder; empty when the entry cannot show a folder here.
QStringList commandOf(const QString &entryFile, const QString &folder)
{
    const Group keys = readGroups(entryFile).value(QStringLiteral("Desktop Entry"));
    const auto isTrue = [&keys](const char *key) { return keys.value(QLatin1String(key)) == QLatin1String("true"); };
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue("Hidden") || isTrue("Terminal"))
        return {};
    const QString tryExec = unescaped(keys.value(QStringLiteral("TryExec")));
    if (!tryExec.isEmpty() && !runnable(tryExec))
        return {};
    const QString url = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    QStringList command;
    bool takesFolder = false;
    for (const QString &argument : FolderBrowser::execArguments(unescaped(keys.value(QStringLiteral("Exec"))))) {
        if (argument == QLatin1String("%f") || argument == QLatin1String("%F")) {
            command << folder;
            takesFolder = true;
            continue;
        }
        if (argument == QLatin1String("%u") || argument == QLatin1String("%U")) {
            command << url;
            takesFolder = true;
            continue;
        }
        // The icon, name and entry codes, and the deprecated ones, are left out.
        QString expanded;
        for (int i = 0; i < argument.size(); ++i) {
            if (argument.at(i) != QLatin1Char('%')) {
                expanded += argument.at(i);
            } else if (i + 1 < argument.size() && argument.at(++i) == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
            }
        }
        if (!expanded.isEmpty())
            command << expanded;
    }
    // An application that takes no file opens no given folder.
    if (!takesFolder || command.isEmpty() || !runnable(command.first()))
        return {};
    return command;
}

// What the mimeapps.list files say of folders: the defaults, the added and the removed entries.
struct Associations
{
    QStringList defaults;
    QStringList added;
    QSet<QString> removed;
};

Associations associations()
{
    Associations found;
    for (const QString &file : mimeappsFiles()) {
        const QHash<QString, Group> groups = readGroups(file);
        found.defaults += listValue(groups.value(QStringLiteral("Default Applications")).value(kFolderType));
        found.added += listValue(groups.value(QStringLiteral("Added Associations")).value(kFolderType));
        for (const QString &id : listValue(groups.value(QStringLiteral("Removed Associations")).value(kFolderType)))
            found.removed.insert(id);
    }
    return found;
}

// The installed entries that say they open folders, file managers first. A folder's
// mimeinfo.cache names them without each entry being read; a folder without one is read.
QStringList installedForFolders(const QMap<QString, QString> &entries)
{
    QStringList ids;
    for (const QString &dir : applicationDirs()) {
        const QString cache = dir + QStringLiteral("/mimeinfo.cache");
        if (QFileInfo(cache).isFile()) {
            ids += listValue(readGroups(cache).value(QStringLiteral("MIME Cache")).value(kFolderType));
            continue;
        }
        for (const QString &path : entryFiles(dir)) {
            const QString id = entryId(dir, path);
            // An entry of an earlier folder with the same id stands in its place.
            if (entries.value(id) != path)
                continue;
            const Group keys = readGroups(path).value(QStringLiteral("Desktop Entry"));
            if (listValue(keys.value(QStringLiteral("MimeType"))).contains(kFolderType))
                ids << id;
        }
    }
    QStringList managers;
    QStringList others;
    for (const QString &id : qAsConst(ids)) {
        const Group keys = readGroups(entries.value(id)).value(QStringLiteral("Desktop Entry"));
        (listValue(keys.value(QStringLiteral("Categories"))).contains(QStringLiteral("FileManager")) ? managers : others) << id;
    }
    return managers + others;
}

} // namespace

QStringList FolderBrowser::execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QStringList FolderBrowser::command(const QString &folder)
{
#ifdef Q_OS_WIN
    return {QStringLiteral("explorer.exe"), QDir::toNativeSeparators(folder)};
#else
    // The desktop's choice first; the installed entries are read only where it names none here.
    const QMap<QString, QString> entries = desktopEntries();
    const Associations named = associations();
    QSet<QString> tried = named.removed;
    auto firstUsable = [&](const QStringList &ids) {
        for (const QString &id : ids) {
            if (tried.contains(id))
                continue;
            tried.insert(id);
            const QStringList found = commandOf(entries.value(id), folder);
            if (!found.isEmpty())
                return found;
        }
        return QStringList();
    };
    QStringList found = firstUsable(named.defaults + named.added);
    if (found.isEmpty())
        found = firstUsable(installedForFolders(entries));
    return found;
#endif
}

FolderBrowser::Shown FolderBrowser::show(const QString &folder)
{
    const QStringList found = command(folder);
    if (found.isEmpty())
        return Shown::NoApplication;
    // A folder that is not there is the file manager's to tell; the program still starts.
    const QString workIn = QFileInfo(folder).isDir() ? folder : QDir::homePath();
    return ProgramLauncher::instance()->startDetached(found.first(), found.mid(1), workIn) ? Shown::Started
                                                                                          : Shown::NotStarted;
}
