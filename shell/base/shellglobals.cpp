/*
 * Plain definitions; a user of the strings brings its own locking.
 */
#include "shellglobals.h"

QString homePageUrls[2];
QString currentUserJson;
QMutex g_dayLogMutex;
