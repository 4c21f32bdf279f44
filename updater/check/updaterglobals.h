#pragma once

// Process-wide values of the updater. Everything here is used from the GUI thread.

#include "softwareversion.h"

#include <QList>

// The files of the update: one record per file, update_url (and sha256 when the answer gave
// one) set. Replaced as a whole by the update check, read when the downloads start.
extern QList<struSoftwareVersion> updatePackageList;

// The number of addresses whose downloads were started.
extern int iDownloadSize;
