#pragma once

#include "courserecords.h"

#include <QList>

// The local folders of the back office's projects (folder and project id), the newest first,
// and the index of the current one (-1 for none). GUI thread only.
extern QList<struProjectPath> g_listLocalProject;
extern int g_iCurLocalProject;
