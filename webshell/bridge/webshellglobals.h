#pragma once

// Process-wide values of the web shell. Everything here is used from the GUI thread.

#include "softwareversion.h"

#include <QList>
#include <QString>

// The sign-in the page reported last.
struct struLoginInfo
{
    QString strUserID;
    QString strUserName;
    QString strLoginID;
};
extern struLoginInfo uLoginInfo;

// Course download and playing.
extern QString g_strCourseNum;       // course number of the course played last
extern QString g_strCurFtpPath;      // remote folder of the download in hand; "" when none
extern bool g_bDownloadCancel;
extern int g_iFtpFileCount;          // files counted by the scan of a download

// Connectivity and the user type movies are given.
extern QString g_strInternetState;   // "1" when the last look-up succeeded, else "0"
extern int g_iUserType;

// Mirrors of config.ini and the last version answer.
extern int g_iLocalVersion;
extern int g_iFlashStatus;           // 1: disk courses play with their launcher programs
extern int g_iSkipVersion;
extern QList<struSoftwareVersion> g_listSoftwareVersion;
