#pragma once

#include <QString>

// Where the shell keeps its user data (settings with the user record, download records,
// packages, logs): "userdata" beside the program when the program's folder belongs to this
// user alone, otherwise the user's own data folder (an installation for all users, or a
// program folder that others may write). Everything it makes is for its owner only.
class UserDataLocation
{
public:
    // The user data folder for a program in programDir, appDataDir standing for the user's
    // data folder. Nothing is created or changed.
    static QString choose(const QString &programDir, const QString &appDataDir);

    // The same for this process: the program's folder (the current folder without an
    // application object) and QStandardPaths::AppDataLocation. Nothing is created.
    static QString path();

    // True when path is a real folder (no link) of this user that no one else may write.
    static bool isPrivateFolder(const QString &path);

    // Makes the folder (and missing parents) for the owner only; an existing folder of this
    // user loses the rights of everyone else. False when it is not a folder of this user then.
    static bool makePrivateFolder(const QString &path);

    // Makes the sub-folder name of parent for the owner only (one level). Its path, or
    // parent when it can neither be made nor entered.
    static QString privateSubFolder(const QString &parent, const QString &name);

    // Takes the rights of everyone else off a file of this user.
    static bool restrictToOwner(const QString &filePath);
};
