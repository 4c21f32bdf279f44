/*
 * Defines the updater's shared values, empty and zero at start.
 */
#include "updaterglobals.h"

QList<struSoftwareVersion> updatePackageList;
int iDownloadSize = 0;
