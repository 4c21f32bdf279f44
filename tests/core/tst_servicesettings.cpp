/*
 * Checks how ServiceSettings combines built-in defaults, an ini file and environment variables,
 * with the environment ahead of the file and the file ahead of the defaults. A typical test writes
 * services.ini into a temporary directory, names it in VEMO_SERVICES_INI, sets further variables,
 * calls reload() and then reads the shared instance. That order matters, because changes show up
 * after reload() and not before. The environment and the instance are shared by the whole process,
 * so init() and cleanup() clear the variables around each run.
 */
#include "servicesettings.h"

#include <QtTest>

namespace {

// The groups as they appear in variable names: VEMO_, the group, an underscore and the key.
// clearEnvironment() goes through this list, so a new group must be added here or its variables
// could leak between tests.
const char *const kGroups[] = {"PLATFORM", "FTP", "WEBSHELL_FTP", "MYSQL", "UPDATE_MYSQL"};

// Turns a field name from the table into a value, as text, so one table can cover addresses,
// accounts and ports. A misspelt name returns a marker text instead of an empty one, which could
// otherwise match a row that expects nothing.
QString readField(const QString &name)
{
    const ServiceSettings &s = ServiceSettings::instance();
    if (name == QLatin1String("apiBase")) return s.apiBase();
    if (name == QLatin1String("homePage")) return s.homePage();
    if (name == QLatin1String("filesBase")) return s.filesBase();
    if (name == QLatin1String("updateApi")) return s.updateApi();
    if (name == QLatin1String("probeHost")) return s.probeHost();

    // "courseFtp.port" splits into the account "courseFtp" and the part "port". A name without a
    // dot that is not handled above ends at the unknown-field text.
    const QString accountName = name.section(QLatin1Char('.'), 0, 0);
    const QString part = name.section(QLatin1Char('.'), 1);
    ServiceAccount a;
    if (accountName == QLatin1String("courseFtp")) a = s.courseFtp();
    else if (accountName == QLatin1String("webShellFtp")) a = s.webShellFtp();
    else if (accountName == QLatin1String("webShellDb")) a = s.webShellDb();
    else if (accountName == QLatin1String("updateDb")) a = s.updateDb();
    else return QStringLiteral("<unknown field %1>").arg(name);
    if (part == QLatin1String("host")) return a.host;
    if (part == QLatin1String("port")) return QString::number(a.port);
    if (part == QLatin1String("user")) return a.user;
    if (part == QLatin1String("password")) return a.password;
    if (part == QLatin1String("database")) return a.database;
    return QStringLiteral("<unknown part %1>").arg(part);
}

// Global because a Qt message handler is a plain function pointer and cannot carry an object to
// collect into.
QStringList s_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_messages.append(message);
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for table tests around
// each row, so every row starts from a cleared environment.
class TestServiceSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void values_data();
    void values();
    void reloadAndRawAccess();
    void positiveInt_data();
    void positiveInt();
    void defaultFileBesideProgram();
    void secretsNotLogged();
    void bridgeOrigins_data();
    void bridgeOrigins();

private:
    void clearEnvironment();
    QString writeIni(const QByteArray &text);
    // One directory for the whole run. Each row overwrites the same services.ini in it, and the
    // directory is removed with the test object.
    QTemporaryDir m_dir;
    // The value of VEMO_SERVICES_INI from before the test; null means it was not set at all.
    QByteArray m_savedIni;
};

void TestServiceSettings::clearEnvironment()
{
    // Unsets every pairing of group and key, 5 times 11 names, including pairs that mean nothing.
    // VEMO_SERVICES_INI and VEMO_PLATFORM_WAIT_MS are not among them and are handled where they
    // are used.
    for (const char *group : kGroups) {
        for (const char *key : {"API_BASE", "HOME_PAGE", "FILES_BASE", "UPDATE_API", "PROBE_HOST", "BRIDGE_ORIGINS", "HOST",
                                "PORT", "USER", "PASSWORD", "DATABASE"})
            qunsetenv(QByteArray("VEMO_") + group + '_' + key);
    }
}

QString TestServiceSettings::writeIni(const QByteArray &text)
{
    const QString path = m_dir.filePath(QStringLiteral("services.ini"));
    QFile f(path);
    // Truncate keeps the end of a longer earlier text out of the file. An empty path is returned
    // unless every byte was accepted, and the file closes when f goes out of scope.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return QString();
    return path;
}

void TestServiceSettings::init()
{
    QVERIFY(m_dir.isValid());
    // Saved before the test changes it. The clearing then makes the rows about defaults
    // independent of the machine's own settings.
    m_savedIni = qgetenv("VEMO_SERVICES_INI");
    clearEnvironment();
}

void TestServiceSettings::cleanup()
{
    clearEnvironment();
    // Null and empty differ here: a variable that was not set must be unset again, not set to an
    // empty value.
    if (m_savedIni.isNull())
        qunsetenv("VEMO_SERVICES_INI");
    else
        qputenv("VEMO_SERVICES_INI", m_savedIni);
    // Needed after the environment is restored, since the shared instance would otherwise keep the
    // values of the last row.
    ServiceSettings::instance().reload();
}

void TestServiceSettings::values_data()
{
    QTest::addColumn<QByteArray>("ini");        // null: no file at all
    QTest::addColumn<QStringList>("env");       // "NAME=value"
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // A null array, not just an empty one. values() tests isNull() to choose between a path
    // without a file and a written file.
    const QByteArray none;
    const QStringList noEnv;
    // Built-in accounts stay the defaults when nothing is configured.
    QTest::newRow("default course ftp user") << none << noEnv << "courseFtp.user" << "tarqo";
    QTest::newRow("default course ftp password") << none << noEnv << "courseFtp.password" << "q7%t*wr3m";
    QTest::newRow("default course ftp port") << none << noEnv << "courseFtp.port" << "21";
    QTest::newRow("default course ftp host") << none << noEnv << "courseFtp.host" << "";
    QTest::newRow("default web shell ftp user") << none << noEnv << "webShellFtp.user" << "Tarqo_ftp";
    QTest::newRow("default web shell ftp password") << none << noEnv << "webShellFtp.password" << "20936457730@Kvd";
    QTest::newRow("default web shell ftp port") << none << noEnv << "webShellFtp.port" << "21";
    QTest::newRow("default web shell db") << none << noEnv << "webShellDb.database" << "resource_auto";
    QTest::newRow("no built-in web shell db user") << none << noEnv << "webShellDb.user" << "";
    QTest::newRow("no built-in web shell db password") << none << noEnv << "webShellDb.password" << "";
    QTest::newRow("default web shell db port") << none << noEnv << "webShellDb.port" << "3306";
    QTest::newRow("default update db") << none << noEnv << "updateDb.database" << "tarqo_pt";
    QTest::newRow("default update db user") << none << noEnv << "updateDb.user" << "root";
    QTest::newRow("no built-in update db password") << none << noEnv << "updateDb.password" << "";
    QTest::newRow("default update db port") << none << noEnv << "updateDb.port" << "3306";
    QTest::newRow("default api base") << none << noEnv << "apiBase" << "";
    QTest::newRow("default probe host") << none << noEnv << "probeHost" << "www.example.com";

    // Mixes forms on purpose: CR LF and LF line ends, both comment signs, blanks around "=", and
    // names in different case. Each row reads one field, but all the lines have to parse.
    const QByteArray ini =
        "; services of the test\r\n"
        "[platform]\r\n"
        "api_base = http://127.0.0.1:8080/\r\n"
        "home_page=http://127.0.0.1:8080/index.html?a=1&b=2\r\n"
        "# comment\r\n"
        "[ftp]\n"
        "host=10.0.0.5\n"
        "port = 2121\n"
        "password=a,b;c@d%e=f\n"
        "[webshell_ftp]\n"
        "user=\"  spaced  \"\n"
        "[MySQL]\n"
        "Host=db.local\n"
        "[update_mysql]\n"
        "port=\n"
        "password=\n";
    // Kept apart from the main text because each bad port logs a warning, and values() announces
    // those for this text alone.
    const QByteArray badPorts = "[webshell_ftp]\nport=70000\n[update_mysql]\nport=abc\n";
    QTest::newRow("file value, trailing slash dropped") << ini << noEnv << "apiBase" << "http://127.0.0.1:8080";
    // The value itself contains "=", "&" and "?", so the line may be split at its first "=" and
    // nowhere else.
    QTest::newRow("file value with query") << ini << noEnv << "homePage"
                                           << "http://127.0.0.1:8080/index.html?a=1&b=2";
    QTest::newRow("file host") << ini << noEnv << "courseFtp.host" << "10.0.0.5";
    QTest::newRow("file port") << ini << noEnv << "courseFtp.port" << "2121";
    QTest::newRow("password with , ; @ % =") << ini << noEnv << "courseFtp.password" << "a,b;c@d%e=f";
    QTest::newRow("unset key keeps default") << ini << noEnv << "courseFtp.user" << "tarqo";
    QTest::newRow("port out of range keeps default") << badPorts << noEnv << "webShellFtp.port" << "21";
    // Quotes keep the blanks at both ends and are themselves removed; without quotes, as in "port
    // = 2121", the blanks around the value are dropped.
    QTest::newRow("quoted value") << ini << noEnv << "webShellFtp.user" << "  spaced  ";
    QTest::newRow("group and key ignore case") << ini << noEnv << "webShellDb.host" << "db.local";
    // An empty text is no port number, so the default is used, as it is for a port that is out of
    // range or not a number.
    QTest::newRow("empty port keeps default") << ini << noEnv << "updateDb.port" << "3306";
    QTest::newRow("port not a number keeps default") << badPorts << noEnv << "updateDb.port" << "3306";
    QTest::newRow("empty value is a value") << ini << noEnv << "updateDb.password" << "";
    QTest::newRow("unset platform key") << ini << noEnv << "filesBase" << "";

    QTest::newRow("env beats file") << ini << QStringList{"VEMO_FTP_HOST=ftp.env"} << "courseFtp.host" << "ftp.env";
    QTest::newRow("env beats default") << none << QStringList{"VEMO_UPDATE_MYSQL_PASSWORD=pw"}
                                       << "updateDb.password" << "pw";
    // The group name has an underscore of its own, so the variable cannot be taken apart at its
    // first underscore after the prefix.
    QTest::newRow("env group with underscore") << none << QStringList{"VEMO_WEBSHELL_FTP_PORT=2100"}
                                               << "webShellFtp.port" << "2100";
    // Both slashes at the end go, not just one, and this holds for values from the environment as
    // well as from the file.
    QTest::newRow("env platform key") << ini << QStringList{"VEMO_PLATFORM_API_BASE=http://env//"}
                                      << "apiBase" << "http://env";
    // A variable that is set but empty still wins over the file. To fall back to the file it has
    // to be unset.
    QTest::newRow("env set empty overrides") << ini << QStringList{"VEMO_FTP_HOST="} << "courseFtp.host" << "";
    // MYSQL and UPDATE_MYSQL are separate groups although one name ends with the other, so the
    // host of the first must not reach the second.
    QTest::newRow("other group's env ignored") << ini << QStringList{"VEMO_MYSQL_HOST=x"} << "updateDb.host" << "";
}

void TestServiceSettings::values()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, env);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    // Each call covers one warning, and an announced message that does not arrive fails the test.
    // The text with the bad ports contains both, so two warnings are expected whichever field the
    // row reads.
    if (ini.contains("port=abc"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid port")));
    if (ini.contains("port=70000"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid port")));
    if (ini.isNull()) {
        // The directory exists but this file is not created, so the settings have to cope with a
        // path that leads nowhere.
        qputenv("VEMO_SERVICES_INI", m_dir.filePath(QStringLiteral("absent.ini")).toLocal8Bit());
    } else {
        const QString path = writeIni(ini);
        QVERIFY(!path.isEmpty());
        qputenv("VEMO_SERVICES_INI", path.toLocal8Bit());
    }
    // Split at the first "=" alone: the second part runs to the end of the text, so a value may
    // contain "=" itself and may also be empty.
    for (const QString &assignment : env)
        qputenv(assignment.section(QLatin1Char('='), 0, 0).toLocal8Bit(),
                assignment.section(QLatin1Char('='), 1).toUtf8());
    ServiceSettings::instance().reload();
    QCOMPARE(readField(field), expected);
}

void TestServiceSettings::positiveInt_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("env");   // VEMO_PLATFORM_WAIT_MS, unset when null
    QTest::addColumn<int>("expected");
    QTest::newRow("unset") << QByteArray("[platform]\n") << QByteArray() << 700;
    // 700 is the fallback passed in positiveInt(), so rows with another number show that the
    // setting was really used.
    QTest::newRow("file value") << QByteArray("[platform]\nwait_ms=2500\n") << QByteArray() << 2500;
    // The quotes preserve the blanks in the file value, so they have to be ignored when the number
    // is read.
    QTest::newRow("blanks around") << QByteArray("[platform]\nwait_ms=\" 42 \"\n") << QByteArray() << 42;
    QTest::newRow("env beats file") << QByteArray("[platform]\nwait_ms=2500\n") << QByteArray("90") << 90;
    QTest::newRow("empty") << QByteArray("[platform]\nwait_ms=\n") << QByteArray() << 700;
    QTest::newRow("zero") << QByteArray("[platform]\nwait_ms=0\n") << QByteArray() << 700;
    QTest::newRow("negative") << QByteArray("[platform]\nwait_ms=-5\n") << QByteArray() << 700;
    QTest::newRow("not a number") << QByteArray("[platform]\nwait_ms=10s\n") << QByteArray() << 700;
    // Too large for an int. It must give the fallback and not a wrapped number.
    QTest::newRow("past int") << QByteArray("[platform]\nwait_ms=99999999999\n") << QByteArray() << 700;
    // The environment is chosen first and checked afterwards, so an unusable variable leads to the
    // fallback 700 and not to the 2500 in the file.
    QTest::newRow("bad env hides file") << QByteArray("[platform]\nwait_ms=2500\n") << QByteArray("x") << 700;
}

void TestServiceSettings::positiveInt()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, env);
    QFETCH(int, expected);
    const QString path = writeIni(ini);
    QVERIFY(!path.isEmpty());
    qputenv("VEMO_SERVICES_INI", path.toLocal8Bit());
    if (env.isNull())
        qunsetenv("VEMO_PLATFORM_WAIT_MS");
    else
        qputenv("VEMO_PLATFORM_WAIT_MS", env);
    ServiceSettings::instance().reload();
    const int got = ServiceSettings::instance().positiveInt(QStringLiteral("platform"), QStringLiteral("wait_ms"), 700);
    // Unset before the comparison, because a failing QCOMPARE returns at once and
    // clearEnvironment() does not know this name. Left set, it would carry over into later tests.
    qunsetenv("VEMO_PLATFORM_WAIT_MS");
    QCOMPARE(got, expected);
}

void TestServiceSettings::reloadAndRawAccess()
{
    ServiceSettings &s = ServiceSettings::instance();
    const QString path = writeIni("[platform]\nupdate_api=http://a\nextra=1\n");
    qputenv("VEMO_SERVICES_INI", path.toLocal8Bit());
    s.reload();
    QCOMPARE(s.filePath(), path);
    QCOMPARE(s.updateApi(), QStringLiteral("http://a"));
    // Keys without an accessor of their own can be read by group and name, with an optional
    // default for a missing one.
    QCOMPARE(s.value(QStringLiteral("platform"), QStringLiteral("extra")), QStringLiteral("1"));
    QCOMPARE(s.value(QStringLiteral("platform"), QStringLiteral("none"), QStringLiteral("dflt")), QStringLiteral("dflt"));

    // Changes are seen only after reload().
    QVERIFY(!writeIni("[platform]\nupdate_api=http://b\n").isEmpty());
    qputenv("VEMO_PLATFORM_FILES_BASE", "http://files");
    QCOMPARE(s.updateApi(), QStringLiteral("http://a"));
    QCOMPARE(s.filesBase(), QString());
    s.reload();
    QCOMPARE(s.updateApi(), QStringLiteral("http://b"));
    QCOMPARE(s.filesBase(), QStringLiteral("http://files"));
    // The new file has no such key, so reload() has to replace the old values and not merge into
    // them.
    QCOMPARE(s.value(QStringLiteral("platform"), QStringLiteral("extra")), QString());
}

void TestServiceSettings::defaultFileBesideProgram()
{
    // With no path given, the expected file is services.ini in the program's own directory. The
    // comparison concerns the path, so the file need not exist.
    qunsetenv("VEMO_SERVICES_INI");
    ServiceSettings::instance().reload();
    QCOMPARE(ServiceSettings::instance().filePath(),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("services.ini")));
}

void TestServiceSettings::secretsNotLogged()
{
    // The bad port and the passwords all contain the word "secret", so one search through the
    // messages finds any of them. The two invalid ports are there to provoke warnings.
    const QString path = writeIni("[ftp]\nport=bad-port-secret1\npassword=secret2\n[mysql]\nport=99999\n");
    qputenv("VEMO_SERVICES_INI", path.toLocal8Bit());
    qputenv("VEMO_UPDATE_MYSQL_PASSWORD", "secret3");
    s_messages.clear();
    // Messages are collected during reload() and while the accounts are read, since either step
    // might log. The old handler is put back before the first check, because a failing check
    // returns early and would leave this one installed.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    ServiceSettings &s = ServiceSettings::instance();
    s.reload();
    const QString all = s.courseFtp().password + s.webShellFtp().password + s.webShellDb().password
                        + s.updateDb().password;
    qInstallMessageHandler(previous);
    // Shows that the password was really loaded; otherwise its absence from the log would prove
    // nothing.
    QCOMPARE(s.courseFtp().password, QStringLiteral("secret2"));
    QVERIFY(!s_messages.isEmpty());   // the bad ports are reported...
    for (const QString &message : qAsConst(s_messages)) {
        for (const QString &secret : {QStringLiteral("secret"), QStringLiteral("q7%t*wr3m"), QStringLiteral("790283"),
                                      QStringLiteral("20936457730@Kvd")})
            QVERIFY2(!message.contains(secret), qPrintable(message));   // ...without their values or passwords
    }
    QVERIFY(!all.isEmpty());
}

// The origins whose pages get the bridge: a list setting, by default the home page's origin.
void TestServiceSettings::bridgeOrigins_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("origins");
    QTest::addColumn<bool>("warns");
    // Scheme, host and port remain of the home page, while path, query and fragment are dropped.
    // The host is written with a capital letter and compared in lower case.
    QTest::newRow("default: the home page's origin")
        << QByteArray("[platform]\nhome_page=http://Platform.example:8080/home/index.html?a=1#b\n")
        << QStringList{"http://platform.example:8080"} << false;
    QTest::newRow("no home page, no origins") << QByteArray("[platform]\n") << QStringList() << false;
    // Commas, blanks and both together separate entries. The same host with another scheme or port
    // is an origin of its own and stays in the list.
    QTest::newRow("a list with commas and blanks")
        << QByteArray("[platform]\nhome_page=http://p.example/\nbridge_origins=http://p.example, https://www.p.example  https://p.example:8443\n")
        << QStringList{"http://p.example", "https://www.p.example", "https://p.example:8443"} << false;
    // Entries that are not http or https are left out, each with a warning, and the valid one
    // after them is still taken.
    QTest::newRow("no web origins are left out")
        << QByteArray("[platform]\nbridge_origins=file:///etc ftp://p.example https://p.example\n")
        << QStringList{"https://p.example"} << true;
}

void TestServiceSettings::bridgeOrigins()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, origins);
    QFETCH(bool, warns);
    const QString path = writeIni(ini);
    QVERIFY(!path.isEmpty());
    qputenv("VEMO_SERVICES_INI", path.toLocal8Bit());
    ServiceSettings::instance().reload();
    // Announced after reload() and just before bridgeOrigins(), so the warnings are expected from
    // that call. Both must appear, one for each rejected entry.
    if (warns) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no web origin: file:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no web origin: ftp:")));
    }
    QStringList got = ServiceSettings::instance().bridgeOrigins();
    // Compared as the browser compares them.
    for (QString &origin : got)
        origin = QUrl(origin).toString(QUrl::RemovePath).toLower();
    QCOMPARE(got, origins);
}

// Provides a QCoreApplication without a display, which applicationDirPath() in
// defaultFileBesideProgram() relies on.
QTEST_GUILESS_MAIN(TestServiceSettings)
#include "tst_servicesettings.moc"
