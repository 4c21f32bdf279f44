/*
 * Defines the shared dictionary and course lists, each empty at start.
 */
#include "coursesglobals.h"

QList<struIdName> g_nianJiList;
QList<struIdName> g_keMuList;
QList<struIdName> g_xueQiList;
QList<struIdName> g_chuBanSheList;

QList<struProjectCourse> faBuProjectCourseList;
