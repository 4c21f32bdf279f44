// Where the shell keeps the user's data, and that it is the user's alone: folders and files
// that nobody else may read, beside the program only when the program's folder is the user's own.
#include "application.h"
#include "userdatalocation.h"
#include "xmlsettings.h"
#include "zipdownloadrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const uint nobody = 65534;

// The permission bits of path as the file system has them (no user-relative flags).
int mode(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool setMode(const QString &path, int bits)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(bits)) == 0;
}

bool setOwner(const QString &path, uint uid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid_t(uid), gid_t(-1)) == 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestUserDataLocation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choose_data();
    void choose();
    void filesAndFoldersAreTheOwners();
    void sharedProgramFolderUsesTheUsersDataFolder();

private:
    QTemporaryDir m_xdg;
};

void TestUserDataLocation::initTestCase()
{
    QVERIFY(m_xdg.isValid());
    // Folders and files made here would be readable by all under the usual mask.
    ::umask(022);
}

void TestUserDataLocation::choose_data()
{
    QTest::addColumn<int>("programMode");
    QTest::addColumn<bool>("programOurs");
    QTest::addColumn<QString>("userdata");   // "", "ours", "others", "link"
    QTest::addColumn<bool>("beside");

    QTest::newRow("own folder") << 0755 << true << "" << true;
    QTest::newRow("own folder, own userdata") << 0700 << true << "ours" << true;
    QTest::newRow("own folder, read-only") << 0555 << true << "" << false;
    QTest::newRow("group may write") << 0775 << true << "" << false;
    QTest::newRow("everyone may write") << 0777 << true << "ours" << false;
    QTest::newRow("sticky and shared like /tmp") << 01777 << true << "" << false;
    QTest::newRow("installed for all users") << 0755 << false << "" << false;
    QTest::newRow("userdata of another user") << 0755 << true << "others" << false;
    QTest::newRow("userdata is a link") << 0755 << true << "link" << false;
}

void TestUserDataLocation::choose()
{
    QFETCH(int, programMode);
    QFETCH(bool, programOurs);
    QFETCH(QString, userdata);
    QFETCH(bool, beside);
    if ((!programOurs || userdata == QLatin1String("others")) && ::geteuid() != 0)
        QSKIP("needs root to give a folder to another user");

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString data = QDir(program).filePath(QStringLiteral("userdata"));
    QVERIFY(QDir().mkpath(program));
    if (userdata == QLatin1String("ours") || userdata == QLatin1String("others"))
        QVERIFY(QDir().mkpath(data));
    if (userdata == QLatin1String("others"))
        QVERIFY(setOwner(data, nobody));
    if (userdata == QLatin1String("link"))
        QVERIFY(QFile::link(dir.path(), data));
    if (!programOurs)
        QVERIFY(setOwner(program, nobody));
    QVERIFY(setMode(program, programMode));

    const QString appData = m_xdg.filePath(QStringLiteral("vemo"));
    const QString chosen = UserDataLocation::choose(program, appData);
    QVERIFY(setMode(program, 0755));
    QVERIFY(setOwner(program, ::geteuid()));
    QCOMPARE(chosen, beside ? data : appData);
}

void TestUserDataLocation::filesAndFoldersAreTheOwners()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    const QString userData = Application::userDataDir();
    QCOMPARE(userData, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("userdata")));

    // Left by an older version: readable by all.
    QVERIFY(setMode(userData, 0755));
    QVERIFY(writeFile(app->m_settings->m_filePath, "<Settings/>"));
    QVERIFY(setMode(app->m_settings->m_filePath, 0644));

    app->m_settings->m_userJsonStr = QStringLiteral("{\"UserID\":1001,\"Token\":\"secret\"}");
    QVERIFY(app->m_settings->save());
    QVERIFY(writeZipDownloadRecordFile(Application::downloadRecordFilePath(), {ZipDownloadRecord()}));
    const QString logFile = QDir(app->m_logDirPath).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                             + QStringLiteral(".txt"));
    QFile::remove(logFile);
    Application::writeLogLine(app->m_logDirPath, QStringLiteral("a line"), 1);

    QCOMPARE(mode(Application::userDataDir()), 0700);
    QCOMPARE(mode(Application::zipDownloadDir()), 0700);
    QCOMPARE(mode(QFileInfo(app->m_settings->m_filePath).absolutePath()), 0700);
    QCOMPARE(mode(app->m_logDirPath), 0700);
    QCOMPARE(mode(app->m_settings->m_filePath), 0600);
    QCOMPARE(mode(Application::downloadRecordFilePath()), 0600);
    QCOMPARE(mode(logFile), 0600);

    // A second line keeps the file as it is.
    Application::writeLogLine(app->m_logDirPath, QStringLiteral("another line"), 1);
    QCOMPARE(mode(logFile), 0600);
}

// An installation for all users: the program's folder belongs to another user, so the user's
// data goes to the user's own data folder (XDG_DATA_HOME), not beside the program.
void TestUserDataLocation::sharedProgramFolderUsesTheUsersDataFolder()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give the program's folder to another user");
    const QString program = QCoreApplication::applicationDirPath();
    QVERIFY(setOwner(program, nobody));
    const QString userData = Application::userDataDir();
    const QString records = Application::downloadRecordFilePath();
    const QString recordsOfRenderSide = zipDownloadRecordFilePathOfProgram();
    QVERIFY(setOwner(program, ::geteuid()));

    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(expected.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    QCOMPARE(userData, expected);
    QCOMPARE(mode(userData), 0700);
    QCOMPARE(records, QDir(expected).filePath(QStringLiteral("zipdownload/record.downloadrecord")));
    QCOMPARE(recordsOfRenderSide, records);
}

int main(int argc, char *argv[])
{
    // The user's data folder of this run, before anything asks for it.
    QTemporaryDir xdgHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdgHome.path()));
    Application app(argc, argv);
    TestUserDataLocation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_userdatalocation.moc"
