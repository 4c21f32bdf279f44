// A page save killed at any moment (a real process) leaves the page's file whole, and what it
// wrote for a moment beside it (its temporary) outlives neither the page's next save nor its
// next opening, and never travels in a package of the course. A save that still runs keeps its
// temporary: another writer's sweep leaves it alone.

#include <QtTest>

#include "atomicfile.h"
#include "backupfolder.h"
#include "editorglobals.h"
#include "ownworkfiles.h"
#include "pagedatafile.h"
#include "zipcompressdirthread.h"

#include <quazip.h>

#include <iostream>
#include <string>

namespace {

const char kPage[] = "vemoyw/html/1/2/line/js/json.js";

QByteArray pageText(int version)
{
    return "lineData = {title:\"" + QByteArray::number(version) + "\",items:[\"" + QByteArray(2000, 'x') + "\"]}";
}

// The child: saves the page of the course. "hold": once, stopping with its temporary written and
// held until its input closes; "loop": again and again, saying so after each save.
int saveInChild(const QString &course, const QString &how)
{
    strCurProjectPath = course;
    const QString dataFile = course + QLatin1Char('/') + QLatin1String(kPage);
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
    for (int version = 1;; ++version) {
        if (!PageDataFile::writeBytes(dataFile, pageText(version)))
            return 1;
        std::cout << "saved" << std::endl;
    }
}

bool startChild(QProcess &child, const QString &course, const QString &how)
{
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save"), course, how});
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
    QStringList found;
    for (const QString &name : QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden))
        if (OwnWorkFiles::isTemporaryOf(name, file.fileName()))
            found << name;
    return found;
}

// The temporaries in the page's backup folder, and its copies that are not a whole page.
QStringList backupTemporaries(const QString &course)
{
    const QString page = course + QLatin1Char('/') + QLatin1String(kPage);
    QStringList found;
    for (const QString &name : QDir(PageDataFile::backupFolder(page)).entryList(QDir::Files | QDir::Hidden))
        if (OwnWorkFiles::isTemporaryOf(name, QStringLiteral("json.js")))
            found << name;
    return found;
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
        }
    }

    // A package of the course carries none of what a killed save left, whatever came after.
    void packageCarriesNoTemporary_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the page's") << "hold";
        QTest::newRow("its backup's") << "holdcopy";
    }
    void packageCarriesNoTemporary()
    {
        QFETCH(QString, how);
        QProcess child;
        QVERIFY(startChild(child, m_course, how));
        QCOMPARE(nextLine(child), QByteArray("held"));
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        const QStringList left = how == "hold" ? temporaries(m_course) : backupTemporaries(m_course);
        QCOMPARE(left.size(), 1);
        const QStringList entries = packed(m_course, m_dir->filePath("course.zip"));
        QVERIFY(entries.contains("course/" + QString(kPage)));
        for (const QString &entry : entries)
            QVERIFY2(!entry.endsWith(left.first()), qPrintable(entry));
    }

    // Another save of the page while one runs (another editor on the same course): the running
    // one's temporary stays until it is renamed over the page's file.
    void saveThatRunsKeepsItsTemporary()
    {
        QProcess child;
        QVERIFY(startChild(child, m_course, "hold"));
        QCOMPARE(nextLine(child), QByteArray("held"));
        QVERIFY(PageDataFile::writeBytes(dataFile(), pageText(7)));
        QVERIFY(PageDataFile::read(dataFile()).parsed);
        QCOMPARE(temporaries(m_course).size(), 1);
        child.closeWriteChannel();
        QCOMPARE(nextLine(child), QByteArray("saved"));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QFile page(dataFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(page.readAll(), QByteArray("lineData = {title:\"child\"}"));
        QVERIFY(temporaries(m_course).isEmpty());
    }

private:
    QString dataFile() const { return m_course + QLatin1Char('/') + QLatin1String(kPage); }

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
