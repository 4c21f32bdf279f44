#pragma once

#include "backupfolder.h"
#include "courseoutline.h"

#include <QDateTime>
#include <QString>

class InsideFolder;
class ScriptDataReader;

// The three navigation files of a project folder: where they lie, their dated backups, how
// they are read (as data, never run) and the editor's save functions for them. Every file is
// written whole: a write that fails keeps the old file.
class NavigationFiles
{
public:
    NavigationFiles() = delete;

    // "<project>/vemoyw/js/json.js", ".../frame/js/json.js", ".../minFrame/js/json.js".
    static QString treeFilePath(const QString &projectPath);
    static QString frameFilePath(const QString &projectPath);
    static QString minFrameFilePath(const QString &projectPath);

    // The backup made before a navigation file is read, in "<file's folder>/backup" (named
    // and kept as BackupFolder does: the newest 20), reached beneath the project folder without
    // a link. A missing file gives none, and so does a file that lacks its owner's write
    // permission, or whose folder or backup folder does (nothing is made in a course that
    // cannot be written, whoever runs the editor), and a path that is no navigation file of a
    // project or is reached through a link (both logged), and so does a file its newest backup
    // holds already. True when a copy was made.
    static bool backUp(const QString &filePath, const QDateTime &now = QDateTime::currentDateTime());
    // The backup made before a navigation file (name, beneath the course folder "vemoyw") is
    // replaced, in the same folder: a second name of the file, *made, which the caller keeps
    // once the file was replaced (BackupFolder::Pending). True when the file was backed up or
    // there is no file; false, with the reason in *error, when the backup failed (its folder
    // read-only, whoever runs the editor, or the copy cut short): the file is then not replaced.
    // known: the file as the caller just read it under the course files' lock.
    static bool backUpBeforeWrite(const InsideFolder &course, const QString &name, const QDateTime &now,
                                  BackupFolder::Pending *made, QString *error, const BackupFolder::Known *known = nullptr);
    // "<file's folder>/backup".
    static QString backupFolder(const QString &filePath);

    // Loads a navigation file into the reader. A file that cannot be opened or read as data
    // leaves the reader without a value (false): the caller reads an empty course from it.
    // Either way the file is noted as read (CourseFileSet::noteRead).
    static bool load(ScriptDataReader &reader, const QString &path);

    // The editor's save functions, over the open course's globals (projectCourse,
    // strBackgroundImg, g_aboutUsPicName, keWenNeiRongList) and the course tree's outline.
    // False when the file could not be written; the old file then stays.
    static bool saveTreeJson(const QString &path, const CourseOutline &outline);
    static bool saveFrameJson(const QString &path, const CourseOutline &outline);
    static bool saveYdFrameJson(const QString &path, const CourseOutline &outline);
    static bool saveMinFrameJson(const QString &path);

    // Writes a whole navigation file as a set of one (CourseFileSet::write, over what another
    // editor saved since); a failure, of the backup too, keeps the old file and goes to the
    // system log.
    static bool writeFile(const QString &path, const QString &text);
};
