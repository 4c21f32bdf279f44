/*
 * Gives the shell's shared values their single definition and the state they hold until something
 * else sets them.
 */
#include "webshellglobals.h"

struLoginInfo uLoginInfo;
QString g_strCourseNum;
QString g_strCurFtpPath;
bool g_bDownloadCancel = false;
int g_iFtpFileCount = 0;
QString g_strInternetState = QStringLiteral("0");
int g_iUserType = 1;
int g_iLocalVersion = 22;
int g_iFlashStatus = 0;
int g_iSkipVersion = 0;
QList<struSoftwareVersion> g_listSoftwareVersion;
