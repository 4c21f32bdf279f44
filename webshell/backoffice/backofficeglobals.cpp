/*
 * Defines the shared local project list and its current index.
 */
#include "backofficeglobals.h"

QList<struProjectPath> g_listLocalProject;
int g_iCurLocalProject = -1;
