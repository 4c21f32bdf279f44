#include "shellglobals.h"

QString homePageUrls[2];
QString currentUserJson;
QMutex g_dayLogMutex;
const QString g_courseDiskDescriptorFileName = QStringLiteral("ActivationCourse.txt");
