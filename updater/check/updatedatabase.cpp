/*
 * Opens the updater's database connection and keeps the handle in g_updateDatabase for the whole
 * process. While that handle is open, a further call only probes it and ignores the config passed
 * in; g_updateDatabaseConfig changes only after a fresh open succeeds.
 */
#include "updatedatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

QSqlDatabase g_updateDatabase;
struMySqlConfig g_updateDatabaseConfig;

namespace {

void configure(QSqlDatabase &db, const struMySqlConfig &config)
{
    db.setHostName(config.host);
    db.setPort(config.port);
    db.setDatabaseName(config.database);
    db.setUserName(config.user);
    db.setPassword(config.password);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
                             .arg(kUpdateDatabaseConnectTimeout));
}

} // namespace

int openMySqlDatabase(struMySqlConfig config)
{
    if (g_updateDatabase.isOpen()) {
        QSqlQuery probe(g_updateDatabase);
        // isOpen tells only the handle's own state; a link the server has dropped shows up when a
        // query runs.
        if (!probe.exec(QStringLiteral("select 1"))) {
            g_updateDatabase.close();
            g_updateDatabase.open();
        }
        return g_updateDatabase.isOpen() ? 0 : 1003;
    }
    // Adding the default connection a second time would replace the existing one, so it is reused.
    if (!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)))
        g_updateDatabase = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    else
        g_updateDatabase = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    configure(g_updateDatabase, config);
    if (g_updateDatabase.open()) {
        g_updateDatabaseConfig = config;
        return 0;
    }
    qDebug() << "temp:" << g_updateDatabase.lastError().text();
    return 1003;
}
