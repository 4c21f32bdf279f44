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
        bool removed = false;      // the old one's removal as CMethodJieXi::removeFile reports it
        bool renamed = false;      // the new one took the old one's name
    };

    // When a newer updater waits: removes the updater and renames the newer one into its
    // place. When no updater is there to replace, the newer one keeps its name.
    static Swap swapInNewUpdater(const QString &folder);
};
