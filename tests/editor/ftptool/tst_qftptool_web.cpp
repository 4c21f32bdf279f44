/*
 * Runs QFtpTool against an in-process FTP server seeded with three small files and checks what a
 * scan, a download and a cancelled download leave behind. Each test starts a batch, waits for
 * batchFinished, then reads the results from its own string list, the disk and the globals defined
 * here. init() resets those globals before every test and data row. A temporary folder is the
 * current directory from initTestCase() to cleanupTestCase().
 */
#include "cmethodjiexi.h"
#include "qftptool.h"
#include "testftpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The web shell's process-wide download state, normally defined by the program.
QString g_strCurFtpPath;
bool g_bDownloadCancel = false;
int g_iFtpFileCount = 0;

namespace {

// The spy is made after the batch was started, so this works only because batchFinished comes
// later, from the event loop that wait() runs. False means 30 seconds passed without it.
bool waitBatch(QFtpTool *t)
{
    QSignalSpy spy(t, &QFtpTool::batchFinished);
    return spy.wait(30000);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TstQFtpToolWeb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void scanOnlyCountsFiles();
    void downloadWritesPairsToSystemLog();
    void cancelRemovesCourseFolder_data();
    void cancelRemovesCourseFolder();

private:
    TestFtpServer m_server;
    QTemporaryDir m_work;
    QString m_oldCurrent;
};

void TstQFtpToolWeb::initTestCase()
{
    QVERIFY(m_server.start());
    // Two files lie directly in the course folder and one in a subfolder; the count of 2 and the
    // single pending folder expected below rest on this.
    writeFile(m_server.root() + QStringLiteral("/课程/一.txt"), "1");
    writeFile(m_server.root() + QStringLiteral("/课程/two.txt"), "2");
    writeFile(m_server.root() + QStringLiteral("/课程/子/three.txt"), "3");
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_work.path()));
    CMethodJieXi::setSystemLogReportsFailure(false);
}

void TstQFtpToolWeb::init()
{
    g_strCurFtpPath.clear();
    g_bDownloadCancel = false;
    g_iFtpFileCount = 0;
}

void TstQFtpToolWeb::cleanupTestCase()
{
    // Leave the work folder before m_work deletes it: Windows does not remove a directory that is
    // a process's current one.
    QDir::setCurrent(m_oldCurrent);
}

void TstQFtpToolWeb::scanOnlyCountsFiles()
{
    QStringList dirs;
    QFtpTool t(QStringLiteral("127.0.0.1"), m_server.port(), m_server.user(), m_server.password());
    QCOMPARE(t.RemoveDirectoryFiles(QStringLiteral("/课程/"), QString(), &dirs), 0);
    QVERIFY(waitBatch(&t));
    QCOMPARE(g_iFtpFileCount, 2);
    // The scan does not go down into the subfolder: three.txt stays uncounted and its folder is
    // handed back instead.
    QCOMPARE(dirs, QStringList{QStringLiteral("/课程/子/")});
    QVERIFY(QFile::exists(m_server.root() + QStringLiteral("/课程/two.txt")));
}

void TstQFtpToolWeb::downloadWritesPairsToSystemLog()
{
    const QString local = m_work.path() + QStringLiteral("/Course");
    QVERIFY(QDir().mkpath(local));
    QStringList pending;
    QFtpTool t(QStringLiteral("127.0.0.1"), m_server.port(), m_server.user(), m_server.password());
    QCOMPARE(t.DownloadFiles(QStringLiteral("/课程/"), local, &pending), 0);
    QVERIFY(waitBatch(&t));
    // Pending entries come as a flat pair: the FTP subfolder, then the local folder it belongs in.
    QCOMPARE(pending, (QStringList{QStringLiteral("/课程/子/"), local + QStringLiteral("/课程")}));
    QVERIFY(QFile::exists(local + QStringLiteral("/课程/一.txt")));

    QFile log(CMethodJieXi::systemLogFileName(QDate::currentDate()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    QVERIFY(text.contains(QStringLiteral("scanFtpFinished: getFtpFile(/课程/一.txt), getLocalFile(%1/课程/一.txt)").arg(local)));
    QVERIFY(text.contains(QStringLiteral("scanFtpFinished: useFtpPath(/课程/子/), useLocalPath(%1/课程)").arg(local)));
}

void TstQFtpToolWeb::cancelRemovesCourseFolder_data()
{
    QTest::addColumn<QString>("ftpPath");
    QTest::addColumn<bool>("removed");
    QTest::newRow("course folder") << QStringLiteral("/Course/课程") << true;
    QTest::newRow("path leading outside") << QStringLiteral("/../OUTSIDE") << false;
}

void TstQFtpToolWeb::cancelRemovesCourseFolder()
{
    QFETCH(QString, ftpPath);
    QFETCH(bool, removed);
    // A name of our own beside the work folder, so nothing else can be hit.
    ftpPath.replace(QLatin1String("OUTSIDE"), QFileInfo(m_work.path()).fileName() + QStringLiteral("-outside"));
    // With a work folder /tmp/x, the second row's "/../x-outside" resolves to /tmp/x-outside, a
    // sibling that must survive the cancel.
    const QString folder = QDir::cleanPath(m_work.path() + ftpPath);
    writeFile(folder + QStringLiteral("/partial.txt"), "p");
    const QString local = m_work.path() + QStringLiteral("/Course2");
    QVERIFY(QDir().mkpath(local));

    g_strCurFtpPath = ftpPath;
    g_bDownloadCancel = true;
    QStringList pending;
    QFtpTool t(QStringLiteral("127.0.0.1"), m_server.port(), m_server.user(), m_server.password());
    QCOMPARE(t.DownloadFiles(QStringLiteral("/课程/"), local, &pending), 0);
    QVERIFY(waitBatch(&t));
    QCOMPARE(pending, QStringList());
    QVERIFY(!QFile::exists(local + QStringLiteral("/课程/一.txt")));
    QCOMPARE(QDir(folder).exists(), !removed);
    // The folder that held the course stays, though the course was all it held.
    if (removed)
        QVERIFY(QFileInfo(QFileInfo(folder).path()).isDir());
    // The sibling lies outside m_work, whose clean-up would not reach it.
    if (!removed)
        CMethodJieXi::deleteDir(folder);
}

QTEST_GUILESS_MAIN(TstQFtpToolWeb)
#include "tst_qftptool_web.moc"
