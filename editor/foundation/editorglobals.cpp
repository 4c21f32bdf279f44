/*
 * Holds the single instance of each shared global, with its value at program start. There is no
 * lock and no change signal, so code that keeps a copy must read the global again to see a later
 * change.
 */
#include "editorglobals.h"

QString strCurProjectPath;
struProjectCourse projectCourse;
int iMuBanType = 0;
int iCurKeWenId = 0;
int iCurLanMuId = 0;
int iCurDanYuanNo = 0;
struKeWenNeiRongInfo curKeWenNeiRongInfo;
QList<struKeWenNeiRong> keWenNeiRongList;
struKeWenLanMu curKeWenLanMu;
QList<struKeWenNeiRongInfo> curNeiRongList;
QString strBackgroundImg;
QString g_aboutUsPicName;
int iWeiZhiIndex = 0;
bool bNewLanMu = true;
QList<struKeWenNeiRongInfo> g_muBanNeiRongInfoList;
bool bOpenOrAdd = false;
int iOpenMode = 0;
QList<struDanYuanInfo> danYuanInfoList;

QString strCurUserId;
struUserInfo g_curUser;
int iMuBanIndex = -1;
struProjectCourse g_muBanCourse;
int g_isNewCourse = 0;
int g_uploadCount = 0;
QString g_courseSearchText;
int g_curCourseIndex = -1;

int g_messageBoxCode = 0;
bool g_dialogDragEnabled = true;
QString g_lastOpenDir;
QString g_shengDiaoText;
struKeWenZiLiao g_importDataInfo;
QString g_currentUploadTag;
QList<struTanKuangInfo> g_tanKuangInfoList;
QList<struTanKuangInfo> g_wenZhangTanKuangList;

void setKeWenNeiRongList(const QList<struKeWenNeiRong> &list)
{
    // Only the tree changes: curKeWenLanMu, curNeiRongList and the selected ids keep their old
    // values until the caller renews them.
    keWenNeiRongList = list;
}
