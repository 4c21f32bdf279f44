#pragma once

// Program-wide values of course management that the editor's other windows read.
// GUI thread only.

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>

// Grade, subject, term and publisher dictionaries as the course dialog last loaded them.
extern QList<struIdName> g_nianJiList;
extern QList<struIdName> g_keMuList;
extern QList<struIdName> g_xueQiList;
extern QList<struIdName> g_chuBanSheList;

// The courses the teacher chose to publish.
extern QList<struProjectCourse> faBuProjectCourseList;
