// Course package downloads killed at random moments: a real child process (this program run
// with "--child") downloads and extracts a new edition over an older one and is killed after a
// random number of its page reports. Whatever moment it died at, the course folder holds one
// edition whole, a record that says finished has its course whole, and the next request
// finishes the job. The same on a file system that cannot exchange two folders in one step,
// with the child killed between the two renames that stand in for the exchange.
#include "folderswap.h"
#include "testhttpserver.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

using Tree = QMap<QString, QByteArray>;   // relative file path -> content

QByteArray noise(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        data[i] = char(seed >> 24);
    }
    return data;
}

QByteArray zipOf(const Tree &tree, const QString &path)
{
    QuaZip zip(path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()), nullptr, 0, 0, 0);
        f.write(it.value());
        f.close();
    }
    zip.close();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Tree treeOf(const QString &folder)
{
    Tree tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        tree.insert(QDir(folder).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return tree;
}

QString courseJson(const QString &url, const QString &edition)
{
    QJsonObject o;
    o.insert(QStringLiteral("Url"), url);
    o.insert(QStringLiteral("UserID"), QStringLiteral("1001"));
    o.insert(QStringLiteral("CourseNo"), QStringLiteral("c1"));
    o.insert(QStringLiteral("Edition"), edition);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The box of a download that failed, whatever its cause.
bool isDownloadFailed(const QString &script)
{
    return script.startsWith(QLatin1String("jsMessageBox('课程包没有下载"));
}

bool isLastReport(const QString &script)
{
    return script.startsWith(QLatin1String("jsSetExtractZipFinished(")) || script.contains(QLatin1String("already"))
           || isDownloadFailed(script);
}

bool ranToItsEnd(const QStringList &reports)
{
    return std::any_of(reports.cbegin(), reports.cend(), isLastReport);
}

// The child: one request as the page makes it, each page report on a line of its own. With a
// fourth argument the file system cannot exchange two folders, and the child says so before
// that rename of the swap and waits there to be killed.
int runChild(const QStringList &args)
{
    if (args.size() > 3) {
        const QString stopAt = args.at(3);
        FolderSwap::setRenameHook([stopAt](const char *step) {
            if (std::strcmp(step, "exchange") == 0)
                return EINVAL;
            if (stopAt == QLatin1String(step)) {
                std::fprintf(stdout, "at %s\n", step);
                std::fflush(stdout);
                for (;;)
                    pause();
            }
            return 0;
        });
    }
    ZipDownloadController controller(args.at(0), args.at(0) + QStringLiteral("/record.downloadrecord"));
    controller.freeDiskBytes = [] { return qint64(1) << 40; };
    QObject::connect(&controller, &ZipDownloadController::pageScript, [](const QString &script) {
        std::fprintf(stdout, "%s\n", script.toUtf8().constData());
        std::fflush(stdout);
        if (isLastReport(script))
            QCoreApplication::quit();
    });
    controller.readZipDownloadRecordFile();
    QMetaObject::invokeMethod(&controller, [&] { controller.downloadZipFile(courseJson(args.at(1), args.at(2))); },
                              Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace

class TestZipDownloadKills : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAnywhereLeavesOneEditionWhole();
    void swapCutBetweenItsRenames_data();
    void swapCutBetweenItsRenames();

private:
    // Runs the child for an edition; kills it after killAfter report lines (0: never), or
    // once it stops before the rename stopAt, on a file system without the exchange ("-":
    // without stopping). Returns the lines it printed.
    QStringList runChild(const QString &edition, int killAfter, const QString &stopAt = QString());
    QList<ZipDownloadRecord> records() const;
    void installFirstEdition();

    QTemporaryDir m_dir;
    QString m_downloadDir;
    TestHttpServer m_server;
    QString m_url;
    Tree m_first;
    Tree m_second;
    QByteArray m_firstZip;
    QByteArray m_secondZip;
};

void TestZipDownloadKills::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>();
    QVERIFY(m_server.listen());
    m_url = m_server.url(QStringLiteral("/course/c1.zip"));
    // Two editions of one course under one package name: some files change, some go, some come.
    for (int i = 0; i < 40; ++i)
        m_first.insert(QStringLiteral("c1/lesson%1/page.js").arg(i), noise(4096, quint32(i)));
    m_first.insert(QStringLiteral("c1/only-in-first.txt"), "old");
    for (int i = 0; i < 300; ++i)
        m_second.insert(QStringLiteral("c1/lesson%1/page.js").arg(i), noise(4096, quint32(1000 + i)));
    m_second.insert(QStringLiteral("c1/start.swf"), noise(512 * 1024, 7));
    m_firstZip = zipOf(m_first, m_dir.filePath(QStringLiteral("first.zip")));
    m_secondZip = zipOf(m_second, m_dir.filePath(QStringLiteral("second.zip")));
    QVERIFY(!m_firstZip.isEmpty() && !m_secondZip.isEmpty());
}

QStringList TestZipDownloadKills::runChild(const QString &edition, int killAfter, const QString &stopAt)
{
    QProcess child;
    QStringList lines;
    QByteArray pending;
    const auto takeLines = [&] {
        pending += child.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if ((killAfter > 0 && lines.size() == killAfter) || lines.last() == QStringLiteral("at ") + stopAt)
                child.kill();
        }
    };
    connect(&child, &QProcess::readyReadStandardOutput, &child, takeLines);
    QSignalSpy ended(&child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--child"), m_downloadDir, m_url, edition};
    if (!stopAt.isEmpty())
        args << stopAt;
    child.start(QCoreApplication::applicationFilePath(), args);
    // The server answers from this thread: wait with the event loop running.
    if (!ended.wait(120000))
        child.kill();
    child.waitForFinished(10000);
    takeLines();
    return lines;
}

QList<ZipDownloadRecord> TestZipDownloadKills::records() const
{
    QList<ZipDownloadRecord> list;
    readZipDownloadRecordFile(m_downloadDir + QStringLiteral("/record.downloadrecord"), list);
    return list;
}

void TestZipDownloadKills::installFirstEdition()
{
    m_server.setFile("/course/c1.zip", m_firstZip);
    ZipDownloadController c(m_downloadDir, m_downloadDir + QStringLiteral("/record.downloadrecord"));
    c.freeDiskBytes = [] { return qint64(1) << 40; };
    c.readZipDownloadRecordFile();
    QSignalSpy extracted(&c, &ZipDownloadController::extractionFinished);
    c.downloadZipFile(courseJson(m_url, QStringLiteral("1")));
    QVERIFY(extracted.wait(60000));
    QCOMPARE(treeOf(m_downloadDir + QStringLiteral("/c1")), m_first);
}

void TestZipDownloadKills::killedAnywhereLeavesOneEditionWhole()
{
    const QString course = m_dir.filePath(QStringLiteral("run/zipdownload/c1"));
    m_downloadDir = m_dir.filePath(QStringLiteral("run/zipdownload"));
    // The package comes in pieces, so that kills land in the download as well as in the extraction.
    m_server.setPace(64 * 1024, 5);

    // How many reports a whole run gives: the kills are spread over all of them.
    installFirstEdition();
    m_server.setFile("/course/c1.zip", m_secondZip);
    const int reports = runChild(QStringLiteral("2"), 0).size();
    QCOMPARE(treeOf(course), m_second);
    QVERIFY2(reports > 50, QByteArray::number(reports));

    QRandomGenerator random(20240611);
    int killedMidway = 0;
    for (int round = 0; round < 30; ++round) {
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("run"))).removeRecursively());
        installFirstEdition();
        if (QTest::currentTestFailed())
            return;
        m_server.setFile("/course/c1.zip", m_secondZip);
        const int killAfter = 1 + int(random.bounded(quint32(reports - 1)));
        const QStringList lines = runChild(QStringLiteral("2"), killAfter);
        if (!ranToItsEnd(lines))
            ++killedMidway;

        const QByteArray where = QByteArray("round ") + QByteArray::number(round) + " killed after "
                                 + QByteArray::number(killAfter) + " reports";
        const Tree now = treeOf(course);
        QVERIFY2(now == m_first || now == m_second, where + ": the course folder holds neither edition whole");
        for (const ZipDownloadRecord &r : records()) {
            if (r.courseVersion == QLatin1String("2") && r.status == ZipDownloadRecord::Finished)
                QVERIFY2(now == m_second, where + ": finished, but the course is not the new edition");
        }

        // Asked again, the new edition arrives whole.
        const QStringList again = runChild(QStringLiteral("2"), 0);
        QVERIFY2(ranToItsEnd(again), where);
        QVERIFY2(std::none_of(again.cbegin(), again.cend(), isDownloadFailed), where);
        QCOMPARE(treeOf(course), m_second);
        bool finished = false;
        for (const ZipDownloadRecord &r : records())
            finished = finished || (r.courseVersion == QLatin1String("2") && r.status == ZipDownloadRecord::Finished);
        QVERIFY2(finished, where);
        const QStringList left = QDir(m_downloadDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left == QStringList({QStringLiteral("c1"), QStringLiteral("record.downloadrecord")}),
                 where + ": " + left.join(QLatin1Char(' ')).toUtf8());
    }
    QVERIFY(killedMidway > 0);
}

void TestZipDownloadKills::swapCutBetweenItsRenames_data()
{
    QTest::addColumn<QString>("stopAt");   // the rename before which the child is killed
    QTest::addColumn<bool>("newEdition");  // in place after the next start
    QTest::newRow("killed before the old course steps aside") << "aside" << false;
    QTest::newRow("killed between the renames") << "into place" << true;
}

// Cut in the swap, the next start finds one edition whole at the course's name (before it has
// downloaded anything), and the next request brings the new edition in its place.
void TestZipDownloadKills::swapCutBetweenItsRenames()
{
    QFETCH(QString, stopAt);
    QFETCH(bool, newEdition);
    m_downloadDir = m_dir.filePath(QStringLiteral("cut/zipdownload"));
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("cut"))).removeRecursively());
    const QString course = m_downloadDir + QStringLiteral("/c1");
    m_server.setPace(0, 0);
    installFirstEdition();
    if (QTest::currentTestFailed())
        return;

    m_server.setFile("/course/c1.zip", m_secondZip);
    const QStringList lines = runChild(QStringLiteral("2"), 0, stopAt);
    QCOMPARE(lines.last(), QStringLiteral("at ") + stopAt);

    {
        // The next start.
        ZipDownloadController c(m_downloadDir, m_downloadDir + QStringLiteral("/record.downloadrecord"));
        c.readZipDownloadRecordFile();
    }
    QCOMPARE(treeOf(course), newEdition ? m_second : m_first);
    // The package stays for the next request: its record is not finished.
    QCOMPARE(QDir(m_downloadDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("c1"), QStringLiteral("c1.zip"), QStringLiteral("record.downloadrecord")}));

    const QStringList again = runChild(QStringLiteral("2"), 0, QStringLiteral("-"));
    QVERIFY(ranToItsEnd(again));
    QVERIFY(std::none_of(again.cbegin(), again.cend(), isDownloadFailed));
    QVERIFY(!again.contains(QLatin1String("jsSetExtractZipFinished('An error ocurred when extract file!')")));
    QCOMPARE(treeOf(course), m_second);
    bool finished = false;
    for (const ZipDownloadRecord &r : records())
        finished = finished || (r.courseVersion == QLatin1String("2") && r.status == ZipDownloadRecord::Finished);
    QVERIFY(finished);
    QCOMPARE(QDir(m_downloadDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("c1"), QStringLiteral("record.downloadrecord")}));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(app.arguments().mid(2));
    TestZipDownloadKills test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zipdownloadkills.moc"
