#pragma once

#include <QSqlDatabase>
#include <QString>

// The updater's database connection: the default connection with the driver QMYSQL, opened
// at start and kept open until the process ends. Nothing is read or written through it.

struct struMySqlConfig
{
    QString host;
    QString database;
    QString third;     // left empty
    int port = 0;
    QString user;
    QString password;
};

// The connection handle and the settings it was opened with.
extern QSqlDatabase g_updateDatabase;
extern struMySqlConfig g_updateDatabaseConfig;

// How long an open may wait for the server, in seconds: an unreachable server must not hold
// up the update.
constexpr int kUpdateDatabaseConnectTimeout = 5;

// Opens the connection, or checks an open one with "select 1" and opens it again when that
// fails. 0 when it is open afterwards, 1003 when it is not.
int openMySqlDatabase(struMySqlConfig config);
