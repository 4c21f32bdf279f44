// An update is placed whole or not at all: a real updater process (this test program started
// again as a child) is killed at each step of its placing, in an order drawn from a fixed seed,
// and a second start mends the folder: every file old, or every file new, and nothing of the
// placing left. Two updaters of one folder never work at the same time.
#include "filelock.h"
#include "filereplace.h"
#include "lockfilecases.h"
#include "programfiles.h"
#include "testhttpserver.h"
#include "updatedownloader.h"
#include "updateplacing.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The update of the tests: two files replace older ones, one is new.
const QList<QPair<QString, QByteArray>> oldFiles{{QStringLiteral("a.dll"), "old a"},
                                                 {QStringLiteral("b.dat"), "old b"}};
QList<QPair<QString, QByteArray>> newFiles()
{
    return {{QStringLiteral("a.dll"), QByteArray(3000, 'A')},
            {QStringLiteral("b.dat"), QByteArray(5000, 'B')},
            {QStringLiteral("c.txt"), QByteArray("新版本的说明\n")}};
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every entry below folder with its content (links with where they lead), never followed.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        entries << QDir(folder).relativeFilePath(info.filePath()) + " "
                       + (info.isSymLink() ? "-> " + info.symLinkTarget()
                                           : info.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "");
    }
    entries.sort();
    return entries;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The update's files on the server, and the list that names them.
QList<struSoftwareVersion> serveUpdate(TestHttpServer &server)
{
    QList<struSoftwareVersion> list;
    for (const auto &file : newFiles()) {
        const QByteArray address = "/update/24/" + QUrl::toPercentEncoding(file.first);
        server.setFile(address, file.second);
        struSoftwareVersion record;
        record.update_url = server.url(QString::fromLatin1(address));
        list << record;
    }
    return list;
}

// The installed file read ahead, once its last change lies in an earlier tick of the clock;
// false where the file system's times cannot tell a later change.
bool readAhead(const UpdatePlacing &placing, UpdatePlacing::Entry *entry)
{
    return QTest::qWaitFor([&] { return placing.readInstalled(entry); }, 2000);
}

// The child: "--child update FOLDER STOP OBSTACLE URL..." downloads and places the update,
// "--child recover FOLDER" is the next start's mending. At step STOP of the placing it says
// "paused" and waits to be killed; OBSTACLE (or "-") is a file of the update whose place a folder
// takes once the journal is written, so that its rename fails.
int childMain(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(2);
    const QString folder = args.value(3);
    const std::unique_ptr<FileLock> lock = UpdatePlacing::lockFolder(folder);
    if (!lock->isLocked()) {
        std::printf("locked out\n");
        return 3;
    }
    if (mode == QLatin1String("recover")) {
        QString error;
        const UpdatePlacing::Outcome outcome = UpdatePlacing(folder).recover(&error);
        std::printf("outcome %d %s\n", int(outcome), qPrintable(error));
        return outcome == UpdatePlacing::Outcome::Failed ? 2 : 0;
    }
    const int stop = args.value(4).toInt();
    const QString obstacle = args.value(5);
    int steps = 0;
    UpdatePlacing::setStepHook([&](const QString &step) {
        if (step == QLatin1String("journal") && obstacle != QLatin1String("-"))
            QDir(folder).mkpath(obstacle + QStringLiteral("/inside"));
        std::printf("step %d %s\n", steps, qPrintable(step));
        if (steps == stop) {
            std::printf("paused\n");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        std::fflush(stdout);
        ++steps;
    });
    UpdateDownloader downloader(folder);
    QObject::connect(&downloader, &UpdateDownloader::allDownloadsFinished, &app,
                     [&] { app.exit(downloader.allComplete() ? 0 : 1); }, Qt::QueuedConnection);
    QList<struSoftwareVersion> list;
    for (const QString &url : args.mid(6)) {
        struSoftwareVersion record;
        record.update_url = url;
        list.append(record);
    }
    downloader.startDownloadList(list);
    const int result = app.exec();
    std::printf("steps %d\n", steps);
    return result;
}

// A child of this program, its output gathered as it comes.
struct Child
{
    QProcess process;
    QByteArray output;

    explicit Child(const QStringList &args)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { output += process.readAllStandardOutput(); });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool finished() const { return process.state() == QProcess::NotRunning; }
};

} // namespace

class TestUpdatePlacing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void killedPlacingIsMended_data();
    void killedPlacingIsMended();
    void recover_data();
    void recover();
    void placeRefusesWhatItCannotTakeBack_data();
    void placeRefusesWhatItCannotTakeBack();
    void lockNobodyHoldsIsTakenOver_data() { LockFileCases::addRows(); }
    void lockNobodyHoldsIsTakenOver();
    void folderIsSyncedBeforeTheJournalGoes();
    void stagingFolderAsALinkIsNeverFollowed_data();
    void stagingFolderAsALinkIsNeverFollowed();
    void installedFileChangedSinceItWasReadIsReadAgain_data();
    void installedFileChangedSinceItWasReadIsReadAgain();
    void readInstalledTakesOnlyAFileOfTheFolder_data();
    void readInstalledTakesOnlyAFileOfTheFolder();
    void updateOfThousandsOfFilesPlacesUnderALowLimitOfOpenFiles();

private:
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    void writeOldVersion();
    // The folder holds the old version or the new one, whole, and nothing of a placing.
    void verifyWhole(bool expectNew, const QString &obstacle = QString());
    // A file staged as a finished download leaves it.
    UpdatePlacing::Entry stage(UpdatePlacing &placing, int number, const QString &name, const QByteArray &bytes);
    QList<UpdatePlacing::Entry> stageUpdate(UpdatePlacing &placing);

    QScopedPointer<QTemporaryDir> m_dir;
    QTemporaryDir m_logs;   // the current folder, where the system log goes
    QString m_previous;
};

void TestUpdatePlacing::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The system log goes below the current folder: not into the folder of the update.
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_logs.path()));
}

void TestUpdatePlacing::cleanup()
{
    QDir::setCurrent(m_previous);
    UpdatePlacing::setStepHook(nullptr);
}

void TestUpdatePlacing::writeOldVersion()
{
    for (const auto &file : oldFiles)
        QVERIFY(write(path(file.first), file.second));
}

void TestUpdatePlacing::verifyWhole(bool expectNew, const QString &obstacle)
{
    QStringList expected;
    if (expectNew) {
        for (const auto &file : newFiles()) {
            QCOMPARE(read(path(file.first)), file.second);
            expected << file.first;
        }
    } else {
        for (const auto &file : oldFiles) {
            QCOMPARE(read(path(file.first)), file.second);
            expected << file.first;
        }
    }
    if (!obstacle.isEmpty())
        expected << obstacle;   // a folder of someone else's, left alone
    expected.sort();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             expected);
}

UpdatePlacing::Entry TestUpdatePlacing::stage(UpdatePlacing &placing, int number, const QString &name,
                                             const QByteArray &bytes)
{
    UpdatePlacing::Entry entry{name, QStringLiteral("%1.part").arg(number), bytes.size(),
                               QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())};
    if (!placing.makeStagingFolder() || !write(placing.stagedPath(entry.staged), bytes))
        entry.name.clear();
    return entry;
}

QList<UpdatePlacing::Entry> TestUpdatePlacing::stageUpdate(UpdatePlacing &placing)
{
    QList<UpdatePlacing::Entry> entries;
    int number = 0;
    for (const auto &file : newFiles())
        entries << stage(placing, ++number, file.first, file.second);
    return entries;
}

void TestUpdatePlacing::killedPlacingIsMended_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("the placing goes through") << QString();
    QTest::newRow("a later rename fails") << QStringLiteral("c.txt");
}

void TestUpdatePlacing::killedPlacingIsMended()
{
    QFETCH(QString, obstacle);
    TestHttpServer server;
    QVERIFY(server.listen());
    QStringList urls;
    for (const auto &file : newFiles()) {
        const QByteArray address = "/update/24/" + QUrl::toPercentEncoding(file.first);
        server.setFile(address, file.second);
        urls << server.url(QString::fromLatin1(address));
    }
    const QString obstacleArg = obstacle.isEmpty() ? QStringLiteral("-") : obstacle;

    // A run that nobody stops counts the steps of its placing.
    writeOldVersion();
    int steps = 0;
    {
        Child run(QStringList{QStringLiteral("update"), m_dir->path(), QStringLiteral("-1"), obstacleArg} + urls);
        QTRY_VERIFY_WITH_TIMEOUT(run.finished(), 60000);
        QCOMPARE(run.process.exitCode(), obstacle.isEmpty() ? 0 : 1);
        const QList<QByteArray> lines = run.output.split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("steps "))
                steps = line.mid(6).toInt();
        }
        verifyWhole(obstacle.isEmpty(), obstacle);
    }
    QVERIFY2(steps >= 9, qPrintable(QString::number(steps)));

    // Every step, in an order drawn from a fixed seed.
    QList<int> stops;
    for (int i = 0; i < steps; ++i)
        stops << i;
    QRandomGenerator random(56);
    std::shuffle(stops.begin(), stops.end(), random);
    for (const int stop : qAsConst(stops)) {
        m_dir.reset(new QTemporaryDir);
        writeOldVersion();
        Child first(QStringList{QStringLiteral("update"), m_dir->path(), QString::number(stop), obstacleArg} + urls);
        QTRY_VERIFY2_WITH_TIMEOUT(first.output.contains("paused") || first.finished(), qPrintable(first.output), 60000);
        QVERIFY2(first.output.contains("paused"), qPrintable(first.output));

        // A second updater of the folder meanwhile changes nothing.
        {
            Child second(QStringList{QStringLiteral("update"), m_dir->path(), QStringLiteral("-1"), QStringLiteral("-")}
                         + urls);
            QTRY_VERIFY_WITH_TIMEOUT(second.finished(), 30000);
            QCOMPARE(second.process.exitCode(), 3);
        }

        first.process.kill();
        QVERIFY(first.process.waitForFinished(30000));
        // At every moment each installed file's name holds a whole file, the old or the new one.
        for (const auto &file : oldFiles) {
            const QByteArray now = read(path(file.first));
            QVERIFY2(now == file.second || newFiles().contains({file.first, now}),
                     qPrintable(QStringLiteral("stop %1: %2 holds %3 bytes").arg(stop).arg(file.first).arg(now.size())));
        }

        Child mend(QStringList{QStringLiteral("recover"), m_dir->path()});
        QTRY_VERIFY_WITH_TIMEOUT(mend.finished(), 30000);
        QVERIFY2(mend.process.exitCode() == 0,
                 qPrintable(QStringLiteral("stop %1: %2").arg(stop).arg(QString::fromLocal8Bit(mend.output))));
        // The journal is the turning point: killed before it, the old version; after it, the new
        // one, unless a rename failed.
        const bool journalWritten = first.output.contains(" journal\n");
        verifyWhole(journalWritten && obstacle.isEmpty(), journalWritten ? obstacle : QString());
        if (QTest::currentTestFailed()) {
            qWarning("killed at step %d:\n%s", stop, first.output.constData());
            return;
        }
    }
}

void TestUpdatePlacing::recover_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("expectNew");

    QTest::newRow("journal written, nothing placed: finished") << "" << int(UpdatePlacing::Outcome::Finished) << true;
    QTest::newRow("a staged file cut: taken back") << "cut" << int(UpdatePlacing::Outcome::Undone) << false;
    QTest::newRow("a staged file changed: taken back") << "changed" << int(UpdatePlacing::Outcome::Undone) << false;
    QTest::newRow("a staged file gone: taken back") << "gone" << int(UpdatePlacing::Outcome::Undone) << false;
    QTest::newRow("no journal, staged files left: they go") << "no journal" << int(UpdatePlacing::Outcome::Nothing)
                                                          << false;
    // A journal that cannot be trusted changes no file: it goes aside with the staged files,
    // and the next update places its own.
    QTest::newRow("journal no data") << "not data" << int(UpdatePlacing::Outcome::SetAside) << false;
    QTest::newRow("journal emptied") << "emptied" << int(UpdatePlacing::Outcome::SetAside) << false;
    QTest::newRow("journal cut") << "journal cut" << int(UpdatePlacing::Outcome::SetAside) << false;
    QTest::newRow("journal names a file outside") << "outside" << int(UpdatePlacing::Outcome::SetAside) << false;
    // A hand-made journal of a file new with the update, naming an installed one: never removed.
    QTest::newRow("undo of an installed file as new") << "installed as new" << int(UpdatePlacing::Outcome::Undone)
                                                      << false;
    // Hand-made journals naming what no placing makes: an installed program as a staged file,
    // or as a file new with the update (its own bytes given as the new ones): set aside, nothing
    // installed removed.
    QTest::newRow("an installed program as staged") << "program as staged" << int(UpdatePlacing::Outcome::SetAside)
                                                    << false;
    QTest::newRow("an installed program as new") << "program as new" << int(UpdatePlacing::Outcome::SetAside)
                                                 << false;
    // The version before renamed each old file aside before the new one took its name.
    QTest::newRow("the version before's journal, finished") << "renamed aside" << int(UpdatePlacing::Outcome::Finished)
                                                           << true;
    QTest::newRow("the version before's journal, taken back") << "renamed aside, undo"
                                                             << int(UpdatePlacing::Outcome::Undone) << false;
}

void TestUpdatePlacing::recover()
{
    QFETCH(QString, damage);
    QFETCH(int, outcome);
    QFETCH(bool, expectNew);
    writeOldVersion();
    UpdatePlacing placing(m_dir->path());
    const QList<UpdatePlacing::Entry> entries = stageUpdate(placing);
    if (damage != QLatin1String("no journal"))
        QVERIFY(placing.begin(entries));
    const QString firstStaged = placing.stagedPath(entries.first().staged);
    if (damage == QLatin1String("cut"))
        QVERIFY(QFile::resize(firstStaged, 10));
    else if (damage == QLatin1String("changed"))
        QVERIFY(write(firstStaged, QByteArray(3000, 'X')));
    else if (damage == QLatin1String("gone"))
        QVERIFY(QFile::remove(firstStaged));
    else if (damage == QLatin1String("not data"))
        QVERIFY(write(placing.journalPath(), "{state: place, files: ["));
    else if (damage == QLatin1String("emptied"))
        QVERIFY(write(placing.journalPath(), ""));
    else if (damage == QLatin1String("journal cut"))
        QVERIFY(QFile::resize(placing.journalPath(), QFileInfo(placing.journalPath()).size() / 2));
    else if (damage == QLatin1String("installed as new"))
        QVERIFY(write(placing.journalPath(),
                      "{\"state\":\"undo\",\"files\":[{\"name\":\"a.dll\",\"staged\":\".vemoUpdate.staging/9.part\","
                      "\"aside\":\".vemoUpdate.staging/9.part.old\",\"size\":3000,\"sha256\":\""
                      + QCryptographicHash::hash(QByteArray(3000, 'A'), QCryptographicHash::Sha256).toHex()
                      + "\",\"hadOld\":false}]}"));
    const QString program = path(ProgramFiles::executableName(
        damage == QLatin1String("program as staged") ? QStringLiteral("vemoUpdate.exe") : QStringLiteral("vemo.exe")));
    const QByteArray programBytes = "the installed program";
    if (damage.startsWith(QLatin1String("program as"))) {
        QVERIFY(write(program, programBytes));
        const QByteArray name = QFileInfo(program).fileName().toUtf8();
        QVERIFY(write(placing.journalPath(),
                      damage == QLatin1String("program as staged")
                          ? "{\"state\":\"undo\",\"files\":[{\"name\":\"c.txt\",\"staged\":\"" + name
                                + "\",\"aside\":\".vemoUpdate.staging/9.part.old\",\"size\":"
                                + QByteArray::number(programBytes.size()) + ",\"sha256\":\"" + sha256(programBytes)
                                + "\",\"hadOld\":false}]}"
                          : "{\"state\":\"undo\",\"files\":[{\"name\":\"" + name
                                + "\",\"staged\":\".vemoUpdate.staging/9.part\",\"aside\":\".vemoUpdate.staging/9.part.old\","
                                  "\"size\":"
                                + QByteArray::number(programBytes.size()) + ",\"sha256\":\"" + sha256(programBytes)
                                + "\",\"hadOld\":false}]}"));
    }
    if (damage.startsWith(QLatin1String("renamed aside"))) {
        QVERIFY(QFile::rename(path(QStringLiteral("a.dll")), placing.stagedPath(entries.first().staged + ".old")));
        if (damage.endsWith(QLatin1String("undo"))) {
            QVERIFY(QFile::rename(firstStaged, path(QStringLiteral("a.dll"))));
            QByteArray journal = read(placing.journalPath());
            journal.replace("\"place\"", "\"undo\"");
            QVERIFY(write(placing.journalPath(), journal));
        }
    }
    if (damage == QLatin1String("outside"))
        QVERIFY(write(placing.journalPath(), "{\"state\":\"place\",\"files\":[{\"name\":\"../escape\",\"staged\":\"1.part\","
                                             "\"size\":3000,\"sha256\":\"\",\"hadOld\":false}]}"));

    QString error;
    QList<UpdatePlacing::Entry> placed;
    QCOMPARE(int(placing.recover(&error, &placed)), outcome);
    QCOMPARE(placed.size(), expectNew ? entries.size() : 0);
    if (outcome == int(UpdatePlacing::Outcome::Failed)) {
        // Left as it was for a look, and no new placing starts over it.
        QVERIFY(!error.isEmpty());
        for (const auto &file : oldFiles)
            QCOMPARE(read(path(file.first)), file.second);
        QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("../escape"))));
        QVERIFY(!placing.place(entries, &error));
        QVERIFY(error.contains(QLatin1String("earlier update")));
        return;
    }
    if (outcome == int(UpdatePlacing::Outcome::SetAside)) {
        // Nothing changed, nothing removed: the journal and the staged files wait aside.
        QVERIFY(!error.isEmpty());
        for (const auto &file : oldFiles)
            QCOMPARE(read(path(file.first)), file.second);
        QVERIFY(!QFile::exists(placing.journalPath()));
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral(".vemoUpdate.*.unreadable-*")},
                                                                QDir::AllEntries | QDir::Hidden);
        QCOMPARE(aside.size(), 2);
        // The next update places its files with a journal of its own.
        const QList<UpdatePlacing::Entry> next = stageUpdate(placing);
        QVERIFY2(placing.place(next, &error), qPrintable(error));
        for (const auto &file : newFiles())
            QCOMPARE(read(path(file.first)), file.second);
        if (damage.startsWith(QLatin1String("program as")))
            QCOMPARE(read(program), programBytes);
        return;
    }
    verifyWhole(expectNew);
}

void TestUpdatePlacing::placeRefusesWhatItCannotTakeBack_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("twice");
    QTest::newRow("a folder in a file's place") << QStringLiteral("b.dat") << false;
    QTest::newRow("one name twice") << QString() << true;
}

// Refused before the journal: nothing in the folder changes.
void TestUpdatePlacing::placeRefusesWhatItCannotTakeBack()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, twice);
    writeOldVersion();
    if (!obstacle.isEmpty()) {
        QVERIFY(QFile::remove(path(obstacle)));
        QVERIFY(QDir().mkpath(path(obstacle) + QStringLiteral("/inside")));
    }
    UpdatePlacing placing(m_dir->path());
    QList<UpdatePlacing::Entry> entries = stageUpdate(placing);
    if (twice)
        entries << stage(placing, 9, QStringLiteral("A.DLL"), "again");
    QStringList steps;
    UpdatePlacing::setStepHook([&](const QString &step) { steps << step; });
    QString error;
    QVERIFY(!placing.place(entries, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(steps, QStringList{QStringLiteral("staged")});
    QVERIFY(!QFile::exists(placing.journalPath()));
    QCOMPARE(read(path(QStringLiteral("a.dll"))), QByteArray("old a"));
    QVERIFY(!QFile::exists(path(QStringLiteral("c.txt"))));
}

// The placed files outlive a power cut before the journal that could still take them back goes.
void TestUpdatePlacing::folderIsSyncedBeforeTheJournalGoes()
{
    writeOldVersion();
    UpdatePlacing placing(m_dir->path());
    const QList<UpdatePlacing::Entry> entries = stageUpdate(placing);
    bool syncedWhole = false;
    int folderSyncs = 0;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        folderSyncs += QDir::cleanPath(folder) == QDir::cleanPath(m_dir->path()) ? 1 : 100;
        if (folder != m_dir->path() || !QFile::exists(placing.journalPath()))
            return;
        bool whole = true;
        for (const auto &file : newFiles())
            whole = whole && read(path(file.first)) == file.second;
        syncedWhole = syncedWhole || whole;
    });
    // The downloads only started their files' writes: the placing syncs them with its journal,
    // and the folder once for the journal and once after the last rename.
    QStringList syncs;
    FileReplace::setFileSyncHook([&](const QString &file) { syncs << "file " + QFileInfo(file).fileName(); });
    QString error;
    const bool placed = placing.place(entries, &error);
    FileReplace::setFolderSyncHook({});
    FileReplace::setFileSyncHook({});
    QVERIFY2(placed, qPrintable(error));
    QVERIFY(syncedWhole);
    QCOMPARE(syncs, (QStringList{"file 1.part", "file 2.part", "file 3.part", "file .vemoUpdate.placing"}));
    QCOMPARE(folderSyncs, 2);
    verifyWhole(true);
}

void TestUpdatePlacing::stagingFolderAsALinkIsNeverFollowed_data()
{
    QTest::addColumn<QString>("run");
    QTest::newRow("a start, nothing cut off") << "start";
    QTest::newRow("a start after a journal naming files there") << "journal";
    QTest::newRow("an update downloaded and placed") << "download";
}

// The staging folder's name holds a link to a folder elsewhere: neither vemo's start nor the
// updater empties, reads or writes that folder; the link goes as a link.
void TestUpdatePlacing::stagingFolderAsALinkIsNeverFollowed()
{
    QFETCH(QString, run);
    writeOldVersion();
    QTemporaryDir elsewhere;
    QVERIFY(write(elsewhere.filePath("doc.txt"), "the teacher's own"));
    QVERIFY(QDir().mkpath(elsewhere.filePath("photos")));
    QVERIFY(write(elsewhere.filePath("photos/1.jpg"), "jpeg"));
    // Files there as a placing's staged files would lie.
    const QByteArray newA = QByteArray(3000, 'A');
    QVERIFY(write(elsewhere.filePath("1.part"), newA));
    QVERIFY(write(elsewhere.filePath("1.part.old"), "old a"));
    QVERIFY(QFile::link(elsewhere.path(), path(QStringLiteral(".vemoUpdate.staging"))));
    const QStringList before = snapshot(elsewhere.path());
    UpdatePlacing placing(m_dir->path());
    QString error;
    if (run == QLatin1String("start")) {
        QCOMPARE(placing.recover(&error), UpdatePlacing::Outcome::Nothing);
        verifyWhole(false);
    } else if (run == QLatin1String("journal")) {
        QVERIFY(write(placing.journalPath(),
                      "{\"state\":\"place\",\"files\":[{\"name\":\"a.dll\",\"staged\":\".vemoUpdate.staging/1.part\","
                      "\"aside\":\".vemoUpdate.staging/1.part.old\",\"size\":3000,\"sha256\":\""
                          + sha256(newA) + "\",\"hadOld\":true,\"oldSize\":5,\"oldSha256\":\"" + sha256("old a")
                          + "\"}]}"));
        QCOMPARE(placing.recover(&error), UpdatePlacing::Outcome::SetAside);
        for (const auto &file : oldFiles)
            QCOMPARE(read(path(file.first)), file.second);
        // The link itself waits aside with the journal.
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral(".vemoUpdate.staging.unreadable-*")},
                                                                QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(path(aside.first())).isSymLink());
    } else {
        TestHttpServer server;
        QVERIFY(server.listen());
        const QList<struSoftwareVersion> list = serveUpdate(server);
        UpdateDownloader downloader(m_dir->path());
        QSignalSpy finished(&downloader, &UpdateDownloader::allDownloadsFinished);
        downloader.startDownloadList(list);
        QVERIFY(finished.wait(30000));
        QVERIFY(downloader.allComplete());
        verifyWhole(true);
    }
    QCOMPARE(snapshot(elsewhere.path()), before);
}

void TestUpdatePlacing::installedFileChangedSinceItWasReadIsReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << "none";
    QTest::newRow("rewritten in place at its size") << "rewrite";
    QTest::newRow("replaced by another file of its size") << "replace";
    QTest::newRow("rewritten while the download runs") << "download";
}

// The installed files are read while the download runs; one changed after that read is read
// again at the placing, so that the journal names the old file as it is set aside (a recovery
// would otherwise refuse to put it back).
void TestUpdatePlacing::installedFileChangedSinceItWasReadIsReadAgain()
{
    QFETCH(QString, change);
    writeOldVersion();
    UpdatePlacing placing(m_dir->path());
    const QByteArray changed = "OLD A";
    QCOMPARE(changed.size(), oldFiles.first().second.size());
    auto makeChange = [&] {
        if (change == QLatin1String("replace")) {
            QVERIFY(write(path(QStringLiteral("a.new")), changed));
            QCOMPARE(::rename(QFile::encodeName(path(QStringLiteral("a.new"))).constData(),
                              QFile::encodeName(path(QStringLiteral("a.dll"))).constData()),
                     0);
        } else if (change != QLatin1String("none")) {
            QFile file(path(QStringLiteral("a.dll")));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(changed), changed.size());
        }
    };
    // Read ahead only once the file's last change lies in an earlier tick of the clock.
    UpdatePlacing::Entry probe;
    probe.name = QStringLiteral("a.dll");
    if (!readAhead(placing, &probe))
        QSKIP("this file system's times cannot tell a later change: every file is read at the placing");
    QCOMPARE(probe.oldSha256.toLatin1(), sha256("old a"));

    QByteArray journal;
    UpdatePlacing::setStepHook([&](const QString &step) {
        if (step == QLatin1String("journal"))
            journal = read(placing.journalPath());
    });
    if (change == QLatin1String("download")) {
        TestHttpServer server;
        QVERIFY(server.listen());
        server.setPace(500, 20);
        const QList<struSoftwareVersion> list = serveUpdate(server);
        UpdateDownloader downloader(m_dir->path());
        QSignalSpy finished(&downloader, &UpdateDownloader::allDownloadsFinished);
        bool rewritten = false;
        connect(&downloader, &UpdateDownloader::dataReadProgress, this, [&] {
            if (!rewritten)
                makeChange();
            rewritten = true;
        });
        downloader.startDownloadList(list);
        QVERIFY(finished.wait(30000));
        QVERIFY(rewritten);
        QVERIFY(downloader.allComplete());
    } else {
        QList<UpdatePlacing::Entry> entries = stageUpdate(placing);
        for (UpdatePlacing::Entry &entry : entries)
            QVERIFY(entry.name == QLatin1String("c.txt") || readAhead(placing, &entry));
        makeChange();
        QString error;
        QVERIFY2(placing.place(entries, &error), qPrintable(error));
    }
    verifyWhole(true);
    const QByteArray wasThere = change == QLatin1String("none") ? QByteArray("old a") : changed;
    QVERIFY2(journal.contains(sha256(wasThere)), journal.constData());
    QCOMPARE(journal.contains(sha256("old a")), change == QLatin1String("none"));
}

void TestUpdatePlacing::readInstalledTakesOnlyAFileOfTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("nothing there") << "a.dll" << "none";
    QTest::newRow("a link to a file elsewhere") << "a.dll" << "link";
    QTest::newRow("a folder") << "a.dll" << "folder";
    QTest::newRow("a pipe") << "a.dll" << "pipe";
    QTest::newRow("the updater's own program") << "vemoUpdate" << "file";
    QTest::newRow("a name outside the folder") << "../a.dll" << "file";
}

// What the read ahead takes for the installed file is a regular file of the folder or nothing:
// a pipe is never waited on, a link never followed.
void TestUpdatePlacing::readInstalledTakesOnlyAFileOfTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    // The updater's folder lies in root, beside a file of the same name.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("update"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(write(root.filePath("a.dll"), "old a"));
    const QString at = QDir(folder).filePath(name);
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(root.filePath("a.dll"), at));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(at + QStringLiteral("/inside")));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
    else if (kind == QLatin1String("file") && QFileInfo(at).dir() == QDir(folder))
        QVERIFY(write(at, "old a"));
    // A file written after all of them is read: no refusal below is a matter of time.
    QVERIFY(write(QDir(folder).filePath("b.dat"), "old b"));
    UpdatePlacing placing(folder);
    UpdatePlacing::Entry control;
    control.name = QStringLiteral("b.dat");
    if (!readAhead(placing, &control))
        QSKIP("this file system's times cannot tell a later change: nothing is read ahead");

    UpdatePlacing::Entry entry;
    entry.name = name;
    QVERIFY(!placing.readInstalled(&entry));
    QCOMPARE(entry.oldSize, -1);
    QVERIFY(entry.oldSha256.isEmpty());
    QVERIFY(entry.oldIdentity.isNull());
}

// An update of 2,000 files, downloaded and placed while this process may hold only 256 open
// files: the downloads and the placing's syncs hold a bounded number of them at a time, and
// every file takes its name (each staged file and the journal synced before the first rename).
void TestUpdatePlacing::updateOfThousandsOfFilesPlacesUnderALowLimitOfOpenFiles()
{
    const int count = 2000;
    TestHttpServer server;
    QVERIFY(server.listen());
    QList<struSoftwareVersion> list;
    auto nameOf = [](int i) { return QStringLiteral("f%1.dat").arg(i, 4, 10, QLatin1Char('0')); };
    for (int i = 0; i < count; ++i) {
        const QString name = nameOf(i);
        if (i % 2 == 0)
            QVERIFY(write(path(name), "old " + name.toLatin1()));
        const QByteArray address = "/update/24/" + name.toLatin1();
        server.setFile(address, "new " + name.toLatin1());
        struSoftwareVersion record;
        record.update_url = server.url(QString::fromLatin1(address));
        list << record;
    }
    QStringList syncs;
    FileReplace::setFileSyncHook([&](const QString &file) { syncs << QFileInfo(file).fileName(); });
    struct rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit low = before;
    low.rlim_cur = 256;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    UpdateDownloader downloader(m_dir->path());
    QSignalSpy ended(&downloader, &UpdateDownloader::allDownloadsFinished);
    downloader.startDownloadList(list);
    const bool finished = ended.count() > 0 || ended.wait(240000);
    ::setrlimit(RLIMIT_NOFILE, &before);
    FileReplace::setFileSyncHook({});
    QVERIFY(finished);
    QVERIFY(downloader.allComplete());
    for (int i = 0; i < count; ++i)
        QCOMPARE(read(path(nameOf(i))), "new " + nameOf(i).toLatin1());
    // Every staged file is synced, and the journal after the last of them.
    QCOMPARE(syncs.size(), count + 1);
    QCOMPARE(syncs.constLast(), QStringLiteral(".vemoUpdate.placing"));
    QVERIFY(!QFile::exists(UpdatePlacing(m_dir->path()).journalPath()));
    QVERIFY(!QFile::exists(path(QStringLiteral(".vemoUpdate.staging"))));
}

// Whatever lock file a killed updater, another computer or another user left, the next updater
// of the folder takes it over.
void TestUpdatePlacing::lockNobodyHoldsIsTakenOver()
{
    QFETCH(QString, kind);
    const bool otherUser = LockFileCases::needsOtherUser(kind);
    if (otherUser && !LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    const QString folder = m_dir->path();
    const QString lockPath = path(QStringLiteral(".vemoUpdate.lock"));
    QVERIFY(LockFileCases::make(lockPath, kind));
    if (otherUser)
        QVERIFY(LockFileCases::giveToOtherUser(folder, {lockPath}));
    QCOMPARE(LockFileCases::runAs(otherUser, [&folder] { return UpdatePlacing::lockFolder(folder)->isLocked() ? 0 : 1; }), 0);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpdatePlacing test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updateplacing.moc"
