#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

// Addresses and accounts of the outside services (platform web API, file servers,
// databases). Read once from "services.ini" beside the program (or the file named by
// VEMO_SERVICES_INI); every key can be overridden by the environment variable
// VEMO_<GROUP>_<KEY> in upper case, e.g. VEMO_FTP_HOST. Secrets are never logged.
struct ServiceAccount
{
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
    QString database;     // databases only
};

class ServiceSettings
{
public:
    static ServiceSettings &instance();

    // Re-reads the file and the environment (tests change them between cases).
    void reload();
    QString filePath() const;

    // Raw access: group and key as in the ini file ("platform", "api_base").
    QString value(const QString &group, const QString &key, const QString &defaultValue = QString()) const;
    // A count or time above zero ("platform", "request_timeout_ms"); the default when the key
    // is unset, empty, not a whole number or not above zero.
    int positiveInt(const QString &group, const QString &key, int defaultValue) const;

    QString apiBase() const;        // platform/api_base: web API base address, no trailing "/"
    QString homePage() const;       // platform/home_page: online home page of the shell
    QString filesBase() const;      // platform/files_base: HTTP file server of packages and updates
    QString updateApi() const;      // platform/update_api: base address of the update web API
    QString probeHost() const;      // platform/probe_host: host looked up by the network-state probe
    QString courseWeb() const;      // platform/course_web: web server of published courses, else api_base
    // platform/bridge_origins: the origins ("scheme://host[:port]", separated by blanks or
    // commas) whose pages get the program's bridge; by default the home page's origin.
    QStringList bridgeOrigins() const;

    ServiceAccount courseFtp() const;     // [ftp]: the course file server account
    ServiceAccount webShellFtp() const;   // [webshell_ftp]: the older shell's course download account
    ServiceAccount webShellDb() const;    // [mysql]: back-office database of the older shell (no default account)
    ServiceAccount updateDb() const;      // [update_mysql]: the updater's "tarqo_pt" database

private:
    ServiceSettings();
    ServiceAccount account(const QString &group, const ServiceAccount &defaults) const;

    QString m_filePath;
    QHash<QString, QString> m_values;   // "group/key" -> value from the file
    QHash<QString, QString> m_env;      // VEMO_* variables as read by reload()
    mutable QReadWriteLock m_lock;      // worker threads read while a test may reload
};
