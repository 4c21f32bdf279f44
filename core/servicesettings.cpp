/*
 * Answers settings by group and key from two snapshots, the environment's and the INI file's, with
 * the caller's default behind them. reload() builds both and swaps them in under the write lock;
 * value() looks them up under the read lock, environment first. The getters build on value(): they
 * tidy addresses, check numbers or put an account together field by field. The first instance()
 * call loads the settings, and later changes to the file or the environment show only after
 * another reload().
 */
#include "servicesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>
#include <QReadLocker>
#include <QTextStream>
#include <QWriteLocker>
#include <QtDebug>

namespace {

const char kFileName[] = "services.ini";

QString envName(const QString &group, const QString &key)
{
    // Group "webshell_ftp" with key "port" gives VEMO_WEBSHELL_FTP_PORT. A variable spelled in
    // lower case is not found where names are case-sensitive.
    return QStringLiteral("VEMO_") + group.toUpper() + QLatin1Char('_') + key.toUpper();
}

QString lookupKey(const QString &group, const QString &key)
{
    // Both readIni() and value() go through this form, so "[ FTP ]" with "Host = x" is stored as
    // "ftp/host" and found whatever case or outer spaces the caller uses.
    return group.trimmed().toLower() + QLatin1Char('/') + key.trimmed().toLower();
}

// A deliberately plain INI reader: QSettings would turn a value with a comma into a list
// and treat a leading "@" specially, both of which can occur in passwords.
QHash<QString, QString> readIni(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    // An unreadable or absent file gives an empty table, so lookups fall through to the defaults.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    const QString text = QString::fromUtf8(file.readAll());
    QString group;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first "=" divides the line, so a value may hold more of them: "password=a=b" gives
        // "a=b". A line without "=", with nothing before it, or ahead of the first section is
        // dropped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // One pair of quotes is taken off after trimming, which lets a value keep its outer
        // spaces. The size check stops a lone quote from counting as both ends. A ";" or "#" after
        // the "=" stays part of the value.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A key given twice in the same group keeps its later value.
        values.insert(lookupKey(group, line.left(eq)), value);
    }
    return values;
}

bool validPort(const QString &text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    // Port 0 passes and 65536 does not; empty text fails the conversion, which account() relies on
    // to fall back to its default.
    return ok && port <= 65535;
}

// Built-in accounts of the programs, kept as defaults so that an installation without a
// settings file behaves as before. Hosts are installation-specific and have no default.
ServiceAccount makeAccount(quint16 port, const char *user, const char *password, const char *database = "")
{
    ServiceAccount a;
    a.port = port;
    a.user = QString::fromUtf8(user);
    a.password = QString::fromUtf8(password);
    a.database = QString::fromUtf8(database);
    return a;
}

} // namespace

ServiceSettings &ServiceSettings::instance()
{
    // The first call constructs the object and so reads the settings; C++ runs that once even when
    // threads arrive together.
    static ServiceSettings settings;
    return settings;
}

ServiceSettings::ServiceSettings()
{
    reload();
}

void ServiceSettings::reload()
{
    QString path = qEnvironmentVariable("VEMO_SERVICES_INI");
    if (path.isEmpty()) {
        // applicationDirPath() needs an application object. A load before there is one looks in
        // the current directory, and that choice stays until the next reload().
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath();
        path = QDir(dir).filePath(QLatin1String(kFileName));
    }
    const QHash<QString, QString> fileValues = readIni(path);

    QHash<QString, QString> env;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    const QStringList names = system.keys();
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("VEMO_")))
            env.insert(name, system.value(name));
    }

    // Said once here rather than on every read; the value itself may be a mistyped secret.
    for (auto it = fileValues.constBegin(); it != fileValues.constEnd(); ++it) {
        if (it.key().endsWith(QLatin1String("/port")) && !it.value().trimmed().isEmpty() && !validPort(it.value()))
            qWarning().noquote() << "ServiceSettings: ignoring invalid port in group" << it.key().section(QLatin1Char('/'), 0, 0);
    }
    for (auto it = env.constBegin(); it != env.constEnd(); ++it) {
        if (it.key().endsWith(QLatin1String("_PORT")) && !it.value().trimmed().isEmpty() && !validPort(it.value()))
            qWarning().noquote() << "ServiceSettings: ignoring invalid port in" << it.key();
    }

    // The file and the environment are read before the lock is taken, so readers wait only for
    // these three assignments and never see one changed without the others.
    QWriteLocker locker(&m_lock);
    m_filePath = path;
    m_values = fileValues;
    m_env = env;
}

QString ServiceSettings::filePath() const
{
    QReadLocker locker(&m_lock);
    return m_filePath;
}

QString ServiceSettings::value(const QString &group, const QString &key, const QString &defaultValue) const
{
    QReadLocker locker(&m_lock);
    const auto e = m_env.constFind(envName(group, key));
    // Being set decides, not having content: an empty variable hides both the file's value and the
    // default, as an empty entry in the file hides the default.
    if (e != m_env.constEnd())
        return e.value();
    const auto f = m_values.constFind(lookupKey(group, key));
    if (f != m_values.constEnd())
        return f.value();
    return defaultValue;
}

int ServiceSettings::positiveInt(const QString &group, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int number = value(group, key).trimmed().toInt(&ok);
    // "0", "-3", "12x" and a number too large for int all give the default; " 25 " gives 25.
    return ok && number > 0 ? number : defaultValue;
}

QString ServiceSettings::apiBase() const
{
    QString base = value(QStringLiteral("platform"), QStringLiteral("api_base"));
    // Several trailing slashes all go, so that a path can be appended with one of its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ServiceSettings::homePage() const
{
    return value(QStringLiteral("platform"), QStringLiteral("home_page"));
}

QString ServiceSettings::filesBase() const
{
    return value(QStringLiteral("platform"), QStringLiteral("files_base"));
}

QString ServiceSettings::updateApi() const
{
    return value(QStringLiteral("platform"), QStringLiteral("update_api"));
}

QString ServiceSettings::probeHost() const
{
    // Any public host name serves; without one the probe would always report offline.
    return value(QStringLiteral("platform"), QStringLiteral("probe_host"), QStringLiteral("www.example.com"));
}

QString ServiceSettings::courseWeb() const
{
    QString base = value(QStringLiteral("platform"), QStringLiteral("course_web"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Tested after the slashes are cut, so a value of only "/" also falls back to the API base.
    return base.isEmpty() ? apiBase() : base;
}

QStringList ServiceSettings::bridgeOrigins() const
{
    QStringList origins;
    const QString list = value(QStringLiteral("platform"), QStringLiteral("bridge_origins"));
    // A run of spaces, line breaks and commas counts as one separator: "a, b" gives two items and
    // no empty one between them.
    const QStringList items = list.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QUrl url(item, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            qWarning().noquote() << "ServiceSettings: ignoring a bridge origin that is no web origin:" << item;
            continue;
        }
        // Kept as written: a path in the item is not cut off, unlike with the home page below.
        origins.append(item);
    }
    // This asks whether the list was empty, not whether any item passed. A list whose items were
    // all refused therefore yields no origins instead of quietly admitting the home page.
    if (list.trimmed().isEmpty()) {
        const QUrl home(homePage(), QUrl::StrictMode);
        // What remains is the scheme, the host and a port if one is given.
        if (home.isValid() && !home.host().isEmpty())
            origins.append(home.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
    }
    return origins;
}

ServiceAccount ServiceSettings::courseFtp() const
{
    return account(QStringLiteral("ftp"), makeAccount(21, "tarqo", "q7%t*wr3m"));
}

ServiceAccount ServiceSettings::webShellFtp() const
{
    return account(QStringLiteral("webshell_ftp"), makeAccount(21, "Tarqo_ftp", "20936457730@Kvd"));
}

ServiceAccount ServiceSettings::webShellDb() const
{
    // No built-in account: the back office connects only with the account the settings give.
    return account(QStringLiteral("mysql"), makeAccount(3306, "", "", "resource_auto"));
}

ServiceAccount ServiceSettings::updateDb() const
{
    // The password only as the settings give it: none is built in.
    return account(QStringLiteral("update_mysql"), makeAccount(3306, "root", "", "tarqo_pt"));
}

ServiceAccount ServiceSettings::account(const QString &group, const ServiceAccount &defaults) const
{
    // Fields fall back one by one: settings that give only a host keep the default user, password,
    // database and port.
    ServiceAccount a;
    a.host = value(group, QStringLiteral("host"), defaults.host);
    a.user = value(group, QStringLiteral("user"), defaults.user);
    a.password = value(group, QStringLiteral("password"), defaults.password);
    a.database = value(group, QStringLiteral("database"), defaults.database);
    const QString portText = value(group, QStringLiteral("port"));
    // The port is looked up without a default, so an absent one and an invalid one end alike.
    // validPort() has already bounded the number, so the cast to 16 bits loses nothing.
    a.port = validPort(portText) ? quint16(portText.trimmed().toUInt()) : defaults.port;
    return a;
}
