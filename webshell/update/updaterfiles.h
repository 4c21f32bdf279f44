#pragma once

#include <QString>

// The updater's program files in a folder: the updater itself ("vemoUpdate.exe") and a newer
// one that an update left beside it ("vemoUpdateNew.exe"), which cannot replace the updater
// while it runs. Names are the Windows names; on other systems the programs built from them.
class UpdaterFiles
{
public:
    UpdaterFiles() = delete;

    static QString updaterPath(const QString &folder);
    static QString newUpdaterPath(const QString &folder);

    struct Swap
    {
        QString newPath;
        QString oldPath;
        bool newExists = false;    // a newer updater waits
        bool oldExisted = false;
        bool renamed = false;      // the new one took the old one's name
        QString error;             // why the rename failed
    };

    // When a newer updater waits and an updater is there: the newer one takes the updater's
    // permissions and then its name in one rename, so that the folder always holds an updater.
    // When no updater is there to replace, the newer one keeps its name.
    static Swap swapInNewUpdater(const QString &folder);
};
