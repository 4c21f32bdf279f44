#pragma once

#include <QList>
#include <QString>

// One software version or update package of the update web API. The web shell fills
// version_num from the latest-version answer; the updater fills update_url (and sha256), one
// record per file of a package.
struct struSoftwareVersion
{
    int id = 0;
    QString update_url;        // absolute address of one file to download
    QString sha256;            // the file's SHA-256 in hex when the answer gives one, else ""
    int version_num = 0;
    QString version_string;
};
