#pragma once

// Process-wide state of the editor: the open course, the place being edited and the
// answers that dialogs hand back. Everything here is used from the GUI thread.

#include "courserecords.h"

#include <QList>
#include <QString>

// The open course.
extern QString strCurProjectPath;
extern struProjectCourse projectCourse;
extern int iMuBanType;                          // 1 PC course, otherwise mobile
extern int iCurKeWenId;
extern int iCurLanMuId;
extern int iCurDanYuanNo;
extern struKeWenNeiRongInfo curKeWenNeiRongInfo;
extern QList<struKeWenNeiRong> keWenNeiRongList;
extern struKeWenLanMu curKeWenLanMu;
extern QList<struKeWenNeiRongInfo> curNeiRongList;
extern QString strBackgroundImg;                // empty means "bg.png"
extern QString g_aboutUsPicName;
extern int iWeiZhiIndex;
extern bool bNewLanMu;
extern QList<struKeWenNeiRongInfo> g_muBanNeiRongInfoList;
extern bool bOpenOrAdd;
extern int iOpenMode;
extern QList<struDanYuanInfo> danYuanInfoList;

// Replaces the course model keWenNeiRongList by a copy of the list.
void setKeWenNeiRongList(const QList<struKeWenNeiRong> &list);

// The signed-in user and course management.
extern QString strCurUserId;
extern struUserInfo g_curUser;
extern int iMuBanIndex;                         // -1 when no template course was chosen
extern struProjectCourse g_muBanCourse;
extern int g_isNewCourse;
extern int g_uploadCount;
extern QString g_courseSearchText;
extern int g_curCourseIndex;

// Answers of dialogs and page editors.
extern int g_messageBoxCode;
extern bool g_dialogDragEnabled;
extern QString g_lastOpenDir;
extern QString g_shengDiaoText;
extern struKeWenZiLiao g_importDataInfo;
extern QString g_currentUploadTag;
extern QList<struTanKuangInfo> g_tanKuangInfoList;
extern QList<struTanKuangInfo> g_wenZhangTanKuangList;
