#pragma once

#include <QMutex>
#include <QString>

// Program-wide state of the shell.

// Home page addresses indexed by the online flag: [0] the offline page (set by the main
// window), [1] the platform's online home page (set when the application is built).
extern QString homePageUrls[2];

// The current user's JSON text as the page last gave it.
extern QString currentUserJson;

// Serialises the writes of the day log file.
extern QMutex g_dayLogMutex;
