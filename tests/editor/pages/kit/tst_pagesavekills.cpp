// A page save killed at any moment (a real process) leaves the page's file whole, and what it
// wrote for a moment beside it (its temporary) outlives neither the page's next save nor its
// next opening, and never travels in a package of the course. A save that still runs keeps its
// temporary: another writer's sweep leaves it alone, also through another view of the folder and
// from another computer. A save whose temporary is taken away all the same says so.

#include <QElapsedTimer>
#include <QtTest>

#include "atomicfile.h"
#include "backupfolder.h"
#include "editorglobals.h"
#include "lockholder.h"
#include "othercomputer.h"
#include "ownworkfiles.h"
#include "pagedatafile.h"
#include "testmount.h"
#include "workfilewriter.h"
#include "zipcompressdirthread.h"

#include <quazip.h>

#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const char kPage[] = "vemoyw/html/1/2/line/js/json.js";

QByteArray pageText(int version)
{
    return "lineData = {title:\"" + QByteArray::number(version) + "\",items:[\"" + QByteArray(2000, 'x') + "\"]}";
}

// The number of saves each of two editors makes at once.
const int kSavesEach = 200;

// The child: saves the page of the course. "hold": once, stopping with its temporary written and
// held until its input closes ("holdcopy": its backup's temporary; "holdlock": a checked save
// holding the page's lock); "loop": again and again,
// saying so after each save; "count": kSavesEach times, saying so after each save, then how many
// failed.
int saveInChild(const QString &course, const QString &how)
{
    strCurProjectPath = course;
    const QString dataFile = course + QLatin1Char('/') + QLatin1String(kPage);
    if (how == QLatin1String("holdlock")) {
        // A checked save, stopped with the page's lock held right before its rename.
        AtomicFile::setCheckedStepForTests([](AtomicFile::CheckedStep) {
            std::cout << "held" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        });
        AtomicFile::Check check;
        check.over = PageDataFile::versionOnDisk(dataFile);
        const bool saved = PageDataFile::writeBytes(dataFile, "lineData = {title:\"child\"}", nullptr, nullptr, nullptr, &check);
        std::cout << (saved ? "saved" : "failed") << std::endl;
        return saved ? 0 : 1;
    }
    if (how == QLatin1String("hold") || how == QLatin1String("holdcopy")) {
        const auto hold = [] {
            std::cout << "held" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        };
        if (how == QLatin1String("hold"))
            AtomicFile::setBeforeRenameForTests(hold);
        else
            BackupFolder::setBeforeNamingForTests(hold);
        const bool saved = PageDataFile::writeBytes(dataFile, "lineData = {title:\"child\"}");
        std::cout << (saved ? "saved" : "failed") << std::endl;
        return saved ? 0 : 1;
    }
    if (how == QLatin1String("count")) {
        int failed = 0;
        for (int version = 1; version <= kSavesEach; ++version) {
            QString error;
            if (!PageDataFile::writeBytes(dataFile, pageText(version), &error)) {
                ++failed;
                std::cerr << "save failed: " << error.toStdString() << std::endl;
            }
            std::cout << "saved" << std::endl;
        }
        std::cout << "failed " << failed << std::endl;
        return 0;
    }
    for (int version = 1;; ++version) {
        if (!PageDataFile::writeBytes(dataFile, pageText(version)))
            return 1;
        std::cout << "saved" << std::endl;
    }
}

// The child saves on this computer, or on another one (elsewhere: ready()).
bool startChild(QProcess &child, const QString &course, const QString &how, const OtherComputer *elsewhere = nullptr)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments{QStringLiteral("--save"), course, how};
    if (elsewhere)
        elsewhere->start(child, QCoreApplication::applicationFilePath(), arguments);
    else
        child.start(QCoreApplication::applicationFilePath(), arguments);
    return child.waitForStarted();
}

// Waits for the child's next line; "" when it ended first.
QByteArray nextLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

// The temporaries beside the page's file.
QStringList temporaries(const QString &course)
{
    const QFileInfo file(course + QLatin1Char('/') + QLatin1String(kPage));
    const OwnWorkFiles::Matcher temporary(OwnWorkFiles::Kind::Temporary, file.fileName());
    QStringList found;
    for (const QString &name : QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden))
        if (temporary.matches(name))
            found << name;
    return found;
}

// The temporaries in the page's backup folder, and its copies that are not a whole page.
QStringList backupTemporaries(const QString &course)
{
    const QString page = course + QLatin1Char('/') + QLatin1String(kPage);
    const OwnWorkFiles::Matcher temporary(OwnWorkFiles::Kind::Temporary, QStringLiteral("json.js"));
    QStringList found;
    for (const QString &name : QDir(PageDataFile::backupFolder(page)).entryList(QDir::Files | QDir::Hidden))
        if (temporary.matches(name))
            found << name;
    return found;
}

// The page's lock, where a save left it.
QStringList locks(const QString &course)
{
    const QFileInfo file(course + QLatin1Char('/') + QLatin1String(kPage));
    const QString lock = AtomicFile::lockName(file.fileName());
    return QFileInfo::exists(file.absolutePath() + QLatin1Char('/') + lock) ? QStringList{lock} : QStringList();
}

QStringList halfBackups(const QString &course)
{
    const QString page = course + QLatin1Char('/') + QLatin1String(kPage);
    const QDir folder(PageDataFile::backupFolder(page));
    QStringList found;
    for (const QString &name : folder.entryList({QStringLiteral("*.js")}, QDir::Files))
        if (!PageDataFile::read(folder.filePath(name)).parsed)
            found << name;
    return found;
}

// The entries of a package of the course folder.
QStringList packed(const QString &course, const QString &zip)
{
    ZipCompressDirThread pack(course, zip);
    pack.start();
    if (!pack.wait(60000) || pack.m_result != 0)
        return {QStringLiteral("(not packed)")};
    QuaZip package(zip);
    if (!package.open(QuaZip::mdUnzip))
        return {QStringLiteral("(not readable)")};
    return package.getFileNameList();
}

} // namespace

class TestPageSaveKills : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_course = m_dir->filePath("course");
        QDir().mkpath(QFileInfo(dataFile()).absolutePath());
        QFile page(dataFile());
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(pageText(0)) > 0);
        strCurProjectPath = m_course;
    }

    void killedSaveLeavesNoTemporary_data()
    {
        QTest::addColumn<QString>("how");     // "hold": killed with its temporary there; "loop": at random
        QTest::addColumn<QString>("next");    // what comes after the kill: "save" or "opening"
        QTest::addColumn<int>("kills");
        QTest::newRow("killed holding its temporary, then a save") << "hold" << "save" << 3;
        QTest::newRow("killed holding its temporary, then an opening") << "hold" << "opening" << 3;
        QTest::newRow("killed holding its backup's temporary, then a save") << "holdcopy" << "save" << 3;
        QTest::newRow("killed holding its backup's temporary, then an opening") << "holdcopy" << "opening" << 3;
        QTest::newRow("killed holding the page's lock, then a save") << "holdlock" << "save" << 3;
        QTest::newRow("killed holding the page's lock, then an opening") << "holdlock" << "opening" << 3;
        QTest::newRow("killed at random moments, then a save") << "loop" << "save" << 30;
        QTest::newRow("killed at random moments, then an opening") << "loop" << "opening" << 30;
    }
    void killedSaveLeavesNoTemporary()
    {
        QFETCH(QString, how);
        QFETCH(QString, next);
        QFETCH(int, kills);
        for (int kill = 0; kill < kills; ++kill) {
            const QString round = QStringLiteral("kill %1").arg(kill);
            QProcess child;
            QVERIFY(startChild(child, m_course, how));
            // At random moments: after one to five of its saves, during the next one.
            const int lines = how != "loop" ? 1 : 1 + int(QRandomGenerator::global()->bounded(5));
            for (int i = 0; i < lines; ++i)
                QVERIFY2(!nextLine(child).isEmpty(), qPrintable(round));
            child.kill();
            QVERIFY(child.waitForFinished(60000));
            if (how == "hold")
                QCOMPARE(temporaries(m_course).size(), 1);
            if (how == "holdcopy")
                QCOMPARE(backupTemporaries(m_course).size(), 1);
            if (how == "holdlock")
                QCOMPARE(locks(m_course).size(), 1);
            // No backup is half a page, whenever the kill came.
            QVERIFY2(halfBackups(m_course).isEmpty(), qPrintable(round + ": " + halfBackups(m_course).join(", ")));
            // The page's file is whole: the one before or one of the child's.
            const PageDataFile::Content content = PageDataFile::read(dataFile());
            QVERIFY2(content.parsed, qPrintable(round + ": " + content.error));
            if (next == "save")
                QVERIFY(PageDataFile::writeBytes(dataFile(), pageText(1000 + kill)));
            else
                QVERIFY(PageDataFile::read(dataFile()).parsed);
            QVERIFY2(temporaries(m_course).isEmpty(), qPrintable(round + ": " + temporaries(m_course).join(", ")));
            QVERIFY2(backupTemporaries(m_course).isEmpty(),
                     qPrintable(round + ": " + backupTemporaries(m_course).join(", ")));
            // Its lock goes with it, whatever came next: a gone save holds nothing.
            QVERIFY2(locks(m_course).isEmpty(), qPrintable(round + ": " + locks(m_course).join(", ")));
        }
    }

    // A colleague's save on another computer was killed holding the page's lock, even hours ago:
    // nobody here can tell it is gone, so the lock is watched from the page's opening on. A save
    // right away is told another program is saving; once the lock has stayed as it is for a
    // while (7 s), she is told that save stopped and when to save again; past 10 s her save goes
    // through at once and the lock goes (a page save holds its lock for a moment: a page waits far
    // less than the course files' 30 s).
    void aColleaguesKilledSaveIsToldStoppedThenTaken()
    {
        OtherComputer computer;
        if (!computer.ready())
            QSKIP(qPrintable(computer.why()));
        QProcess holding;
        QVERIFY(startChild(holding, m_course, "holdlock", &computer));
        QCOMPARE(nextLine(holding), QByteArray("held"));
        holding.kill();
        QVERIFY(holding.waitForFinished(60000));
        QCOMPARE(locks(m_course).size(), 1);
        QVERIFY(PageDataFile::read(dataFile()).parsed);   // the page opened
        QCOMPARE(locks(m_course).size(), 1);              // another computer's: looked at, kept
        const auto save = [this](int version, PageDataFile::Failure *failure) {
            AtomicFile::Check check;
            check.over = PageDataFile::versionOnDisk(dataFile());
            int cause = 0;
            return PageDataFile::writeBytes(dataFile(), pageText(version), nullptr, failure, &cause, &check);
        };
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        QVERIFY(!save(1, &failure));
        QCOMPARE(failure, PageDataFile::Failure::Busy);
        QString told = PageDataFile::notSavedText(dataFile(), failure, EBUSY);
        QVERIFY2(told.contains(QStringLiteral("正在保存这一页")) && told.contains(computer.hostName()), qPrintable(told));
        LockHolder::passTimeForTests(7000);
        QVERIFY(!save(2, &failure));
        told = PageDataFile::notSavedText(dataFile(), failure, EBUSY);
        QVERIFY2(told.contains(QStringLiteral("没有动静")) && told.contains(computer.hostName()) && !told.contains(QStringLiteral("正在保存")),
                 qPrintable(told));
        LockHolder::passTimeForTests(4000);
        QElapsedTimer took;
        took.start();
        QVERIFY(save(3, &failure));
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(PageDataFile::read(dataFile()).bytes, pageText(3));
        QVERIFY(locks(m_course).isEmpty());
    }

    // A package of the course carries none of what a killed save left, whatever came after.
    void packageCarriesNoTemporary_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the page's") << "hold";
        QTest::newRow("its backup's") << "holdcopy";
        QTest::newRow("the page's lock") << "holdlock";
    }
    void packageCarriesNoTemporary()
    {
        QFETCH(QString, how);
        QProcess child;
        QVERIFY(startChild(child, m_course, how));
        QCOMPARE(nextLine(child), QByteArray("held"));
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        const QStringList left = how == "holdcopy" ? backupTemporaries(m_course)
                                 : how == "hold"   ? temporaries(m_course)
                                                   : temporaries(m_course) + locks(m_course);
        QCOMPARE(left.size(), how == "holdlock" ? 2 : 1);
        const QStringList entries = packed(m_course, m_dir->filePath("course.zip"));
        QVERIFY(entries.contains("course/" + QString(kPage)));
        for (const QString &entry : entries) {
            for (const QString &name : left)
                QVERIFY2(!entry.endsWith(name), qPrintable(entry));
        }
    }

    // Another save of the page while one runs, on this computer or on another one that reaches
    // the folder (this computer serves it from its disk): the running one's temporary (the
    // page's, or its backup's) stays until it has its name, and both saves go through.
    void saveThatRunsKeepsItsTemporary_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("views");
        QTest::addColumn<bool>("elsewhere");   // the running save is another computer's
        for (const bool elsewhere : {false, true}) {
            for (const QString &how : {QStringLiteral("hold"), QStringLiteral("holdcopy")}) {
                for (int view = 0; view < viewNames().size(); ++view)
                    QTest::newRow(qPrintable((elsewhere ? "another computer's, " : "") + QString(how == "hold" ? "the page's, " : "its backup's, ")
                                             + viewNames().at(view)))
                        << how << view << elsewhere;
            }
        }
    }
    void saveThatRunsKeepsItsTemporary()
    {
        QFETCH(QString, how);
        OtherComputer computer;
        TwoEditors editors;
        QString why;
        if (!placeRow(&computer, &editors, &why))
            QSKIP(qPrintable(why));
        const QString &child = editors.child;
        const QString &other = editors.other;
        const auto held = [&] { return how == "hold" ? temporaries(child) : backupTemporaries(child); };
        QProcess running;
        QVERIFY(startChild(running, child, how, editors.elsewhere));
        QCOMPARE(nextLine(running), QByteArray("held"));
        QCOMPARE(held().size(), 1);
        strCurProjectPath = other;
        QVERIFY(PageDataFile::writeBytes(pageOf(other), pageText(7)));
        QVERIFY(PageDataFile::read(pageOf(other)).parsed);
        QCOMPARE(held().size(), 1);
        running.closeWriteChannel();
        QCOMPARE(nextLine(running), QByteArray("saved"));
        QVERIFY(running.waitForFinished(60000));
        QCOMPARE(running.exitCode(), 0);
        QFile page(pageOf(other));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(page.readAll(), QByteArray("lineData = {title:\"child\"}"));
        QVERIFY(temporaries(other).isEmpty());
        QVERIFY(backupTemporaries(other).isEmpty());
    }

    // Two editors saving one page again and again at once, on one computer or two: every save
    // goes through, and nothing is left beside the page or its backups.
    void savesAtOnceAllGoThrough_data()
    {
        viewRows();
    }
    void savesAtOnceAllGoThrough()
    {
        OtherComputer computer;
        TwoEditors editors;
        QString why;
        if (!placeRow(&computer, &editors, &why))
            QSKIP(qPrintable(why));
        const QString &child = editors.child;
        const QString &other = editors.other;
        QProcess saving;
        QVERIFY(startChild(saving, child, "count", editors.elsewhere));
        QCOMPARE(nextLine(saving), QByteArray("saved"));
        strCurProjectPath = other;
        int failed = 0;
        for (int version = 1; version <= kSavesEach; ++version) {
            QString error;
            if (!PageDataFile::writeBytes(pageOf(other), pageText(5000 + version), &error)) {
                ++failed;
                qWarning().noquote() << "save failed:" << error;
            }
        }
        QByteArray line;
        do
            line = nextLine(saving);
        while (line == "saved");
        QVERIFY(saving.waitForFinished(60000));
        QCOMPARE(line, QByteArray("failed 0"));
        QCOMPARE(failed, 0);
        QVERIFY(PageDataFile::read(pageOf(other)).parsed);
        QVERIFY(halfBackups(other).isEmpty());
        QVERIFY(temporaries(other).isEmpty());
        QVERIFY(backupTemporaries(other).isEmpty());
    }

    // Another save of the page holds its lock, on this computer or another, in this view of the
    // folder or another: a save of hers waits a moment, then stops with nothing replaced and no
    // backup of its own left, and she is told who is saving the page. Let go, the other goes through.
    void aSaveHeldElsewhereIsToldBusy_data()
    {
        viewRows();
    }
    void aSaveHeldElsewhereIsToldBusy()
    {
        OtherComputer computer;
        TwoEditors editors;
        QString why;
        if (!placeRow(&computer, &editors, &why))
            QSKIP(qPrintable(why));
        QProcess holding;
        QVERIFY(startChild(holding, editors.child, "holdlock", editors.elsewhere));
        QCOMPARE(nextLine(holding), QByteArray("held"));
        strCurProjectPath = editors.other;
        const QString page = pageOf(editors.other);
        const QStringList backups = PageDataFile::backups(page);
        AtomicFile::Check check;
        check.over = PageDataFile::versionOnDisk(page);
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int cause = 0;
        QVERIFY(!PageDataFile::writeBytes(page, pageText(8), nullptr, &failure, &cause, &check));
        QCOMPARE(failure, PageDataFile::Failure::Busy);
        QCOMPARE(cause, EBUSY);
        QVERIFY(!check.changed);
        QCOMPARE(PageDataFile::read(page).bytes, pageText(0));
        QCOMPARE(PageDataFile::backups(page), backups);
        const QString told = PageDataFile::notSavedText(page, failure, cause);
        QVERIFY2(told.contains(QStringLiteral("正在保存这一页")) && told.contains(QStringLiteral("你的修改还在屏幕上")), qPrintable(told));
        if (!editors.elsewhere)
            QVERIFY2(told.contains(QStringLiteral("（进程 %1）").arg(holding.processId())), qPrintable(told));
        else
            QVERIFY2(told.contains(computer.hostName()), qPrintable(told));
        holding.closeWriteChannel();
        QCOMPARE(nextLine(holding), QByteArray("saved"));
        QVERIFY(holding.waitForFinished(60000));
        QCOMPARE(PageDataFile::read(page).bytes, QByteArray("lineData = {title:\"child\"}"));
        QTRY_VERIFY(locks(editors.other).isEmpty() && temporaries(editors.other).isEmpty());
    }

    // What a killed save of the version before left beside the page's file and its backups
    // ("json.js.<6 hex digits>", naming no writer) goes at the page's next opening once no save
    // can still be writing it; a teacher's file of a name alike elsewhere stays.
    void theVersionBeforesTemporariesGoAtAnOpening_data()
    {
        QTest::addColumn<QString>("name");   // beneath the page's folder
        QTest::addColumn<bool>("old");       // last written long ago
        QTest::addColumn<bool>("swept");
        for (const char *name : {"js/json.js.86cfec", "js/backUp/json.js.86cfec"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << true << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, just written").arg(QLatin1String(name)))) << QString::fromLatin1(name)
                                                                                                    << false << false;
        }
        for (const char *name : {"images/json.js.86cfec", "json.js.86cfec", "js/json.js.86CFEC", "js/notes.js.86cfec"})
            QTest::newRow(qPrintable(QStringLiteral("a teacher's %1").arg(QLatin1String(name)))) << QString::fromLatin1(name)
                                                                                                << true << false;
    }
    void theVersionBeforesTemporariesGoAtAnOpening()
    {
        QFETCH(QString, name);
        QFETCH(bool, old);
        QFETCH(bool, swept);
        const QString page = QFileInfo(QFileInfo(dataFile()).absolutePath()).absolutePath();
        const QString path = page + QLatin1Char('/') + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly) && left.write(pageText(0)) > 0);
        left.close();
        const time_t when = time(nullptr) - (old ? WorkFileWriter::kUntoldAgeSecs + 600 : 5);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
        QVERIFY(PageDataFile::read(dataFile()).parsed);
        QCOMPARE(!QFileInfo::exists(path), swept);
    }

    // Someone else takes the save's temporary (the page's, or its backup's) before it has its
    // name: once, the save writes it again and goes through; every time, the save fails, keeps
    // the page as it was and says what happened and what to do, not that the course is gone.
    void aTemporaryTakenAwayIsWrittenAgainOrTold_data()
    {
        QTest::addColumn<QString>("whose");
        QTest::addColumn<bool>("everyTime");
        for (const QString &whose : {QStringLiteral("the page's"), QStringLiteral("its backup's")}) {
            QTest::newRow(qPrintable(whose + ", once")) << whose << false;
            QTest::newRow(qPrintable(whose + ", every time")) << whose << true;
        }
    }
    void aTemporaryTakenAwayIsWrittenAgainOrTold()
    {
        QFETCH(QString, whose);
        QFETCH(bool, everyTime);
        const bool page = whose == QLatin1String("the page's");
        const QString folder = page ? QFileInfo(dataFile()).absolutePath() : PageDataFile::backupFolder(dataFile());
        int taken = 0;
        const auto takeAway = [&] {
            if (taken > 0 && !everyTime)
                return;
            for (const QString &name : page ? temporaries(m_course) : backupTemporaries(m_course))
                taken += QFile::remove(folder + QLatin1Char('/') + name) ? 1 : 0;
        };
        const auto noHooks = qScopeGuard([] {
            AtomicFile::setBeforeRenameForTests(nullptr);
            BackupFolder::setBeforeNamingForTests(nullptr);
        });
        if (page)
            AtomicFile::setBeforeRenameForTests(takeAway);
        else
            BackupFolder::setBeforeNamingForTests(takeAway);
        QString error;
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int cause = 0;
        const bool saved = PageDataFile::writeBytes(dataFile(), pageText(9), &error, &failure, &cause);
        QVERIFY(taken > 0);
        QCOMPARE(saved, !everyTime);
        QFile file(dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pageText(saved ? 9 : 0));
        QVERIFY(temporaries(m_course).isEmpty());
        QVERIFY(backupTemporaries(m_course).isEmpty());
        if (saved)
            return;
        const QString told = PageDataFile::notSavedText(dataFile(), failure, cause);
        QVERIFY2(told.contains(QStringLiteral("没有保存成功，原来的内容保留不变")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("被别的程序或别的电脑删掉了")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("同一个共享文件夹")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("再保存一次")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("不在了")) && !told.contains(QStringLiteral("重新下载")), qPrintable(told));
    }

private:
    QString dataFile() const { return m_course + QLatin1Char('/') + QLatin1String(kPage); }
    static QString pageOf(const QString &course) { return course + QLatin1Char('/') + QLatin1String(kPage); }

    // Two editors of one course, also through two views of its folder (a bindfs mount and the
    // folder below, where a lock taken in one view is not seen in the other).
    static QStringList viewNames()
    {
        return {QStringLiteral("one folder"), QStringLiteral("the running save through a bindfs mount, the other below"),
                QStringLiteral("the running save below, the other through a bindfs mount")};
    }

    // A row for each way the two editors reach the course, the child on this computer or another.
    static void viewRows()
    {
        QTest::addColumn<int>("views");
        QTest::addColumn<bool>("elsewhere");   // the child saves on another computer
        for (const bool elsewhere : {false, true}) {
            for (int view = 0; view < viewNames().size(); ++view)
                QTest::newRow(qPrintable((elsewhere ? "another computer, " : "") + viewNames().at(view))) << view << elsewhere;
        }
    }

    // Where each of two editors reaches the course: the child (the running save) and the other.
    struct TwoEditors
    {
        TestMount mount;
        QString child;
        QString other;
        const OtherComputer *elsewhere = nullptr;   // the computer the child saves on, if another
    };
    // The editors of a row (its views and elsewhere); false with why where this machine cannot
    // place them.
    bool placeRow(OtherComputer *computer, TwoEditors *editors, QString *why)
    {
        QFETCH(int, views);
        QFETCH(bool, elsewhere);
        editors->elsewhere = elsewhere ? computer : nullptr;
        if (elsewhere && !computer->ready()) {
            *why = computer->why();
            return false;
        }
        if (placeCourse(views, editors))
            return true;
        *why = editors->mount.why();
        return false;
    }
    // The course of init() for both editors (views 0), or one in a folder below a bindfs mount,
    // reached by the child through the mount and by the other editor below (views 1), or the
    // other way (views 2). False where no FUSE mount can be made here (mount.why()).
    bool placeCourse(int views, TwoEditors *editors)
    {
        if (views == 0) {
            editors->child = editors->other = m_course;
            return true;
        }
        if (!editors->mount.mount(TestMount::Bindfs))
            return false;
        const QString below = editors->mount.below() + QStringLiteral("/course");
        const QString through = editors->mount.filePath(QStringLiteral("course"));
        QDir().mkpath(QFileInfo(pageOf(below)).absolutePath());
        QFile page(pageOf(below));
        if (!page.open(QIODevice::WriteOnly) || page.write(pageText(0)) <= 0)
            return false;
        editors->child = views == 1 ? through : below;
        editors->other = views == 1 ? below : through;
        return true;
    }

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_course;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--save")
        return saveInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestPageSaveKills test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagesavekills.moc"
