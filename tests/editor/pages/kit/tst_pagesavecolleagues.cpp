// Two teachers saving one page at the same moment, again and again, each from a computer of its
// own through a client of the school's file share (each mount a connection of its own to the
// server): each save goes over the version its editor holds (the page's lock and the checked
// write), so no version is replaced unseen. A save that says ok was written over the version it
// read, never over one that another save put there meanwhile; a save refused is told as a
// colleague's save, and the editor reads the page again. A save while a colleague's client of the
// share replaces the page (its file gone for a moment) fails for nothing else either.

#include <QtTest>

#include "countingview.h"
#include "editorglobals.h"
#include "insidefolder.h"
#include "othercomputer.h"
#include "pagedatafile.h"
#include "pagefileversions.h"
#include "sha256.h"
#include "testmount.h"
#include "testshareserver.h"

#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char kPage[] = "vemoyw/html/1/2/line/js/json.js";

QByteArray pageText(const QByteArray &who, int version)
{
    return "lineData = {title:\"" + who + QByteArray::number(version) + "\",items:[\"" + QByteArray(2000, 'x') + "\"]}";
}

// The child, an editor with the page open: on "go" it saves the page saves times, each a version
// of its own over the version it holds, and says for each save "saved <version> <over>", or
// "refused <failure>" and what the teacher is told of it, or "aside <version>" for a version of
// another's that a save set aside beside the page; then "done".
int saveInChild(const QString &course, const QByteArray &who, int saves)
{
    strCurProjectPath = course;
    const QString page = course + QLatin1Char('/') + QLatin1String(kPage);
    PageFileVersions versions;
    versions.noteRead(page, PageDataFile::read(page));
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 1;
    for (int version = 1; version <= saves; ++version) {
        const QByteArray over = versions.of(page);
        const QByteArray bytes = pageText(who, version);
        QString error;
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int cause = 0;
        if (versions.write(page, bytes, &error, &failure, &cause)) {
            std::cout << "saved " << Sha256::hex(bytes).toStdString() << ' ' << over.toStdString() << std::endl;
        } else {
            const QString told = PageDataFile::notSavedText(page, failure, cause);
            std::cout << "refused " << int(failure) << ' ' << told.simplified().toStdString() << std::endl;
            if (failure != PageDataFile::Failure::Changed)
                std::cerr << "refused: " << error.toStdString() << std::endl;
            // As the editor does once she kept the colleague's save: the page is read again.
            versions.noteRead(page, PageDataFile::read(page));
        }
        for (const PageFileVersions::SetAside &aside : versions.takeSetAside())
            std::cout << "aside " << Sha256::hex(aside.bytes).toStdString() << std::endl;
    }
    std::cout << "done" << std::endl;
    return 0;
}

QByteArray nextLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(120000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

} // namespace

class TestPageSaveColleagues : public QObject
{
    Q_OBJECT

private slots:
    // A colleague's computer saves the page again and again through a client of the share that
    // replaces a file by removing it and then renaming its new one in (smbnetfs: its server
    // refuses a rename over a file): for a moment the page has no file. A save here at that moment
    // is told of the colleague's save, or goes through; its backup never fails for want of the file.
    void saveWhileAColleagueReplacesThePageBacksItUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        strCurProjectPath = dir.path();
        const QString page = dir.filePath(QLatin1String(kPage));
        QDir().mkpath(QFileInfo(page).absolutePath());
        const QByteArray start = pageText("start", 0);
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(start) == start.size());
        file.close();
        std::atomic<bool> stop{false};
        std::atomic<int> replaced{0};
        QThread *colleague = QThread::create([&] {
            const QByteArray name = QFile::encodeName(page);
            const QByteArray temp = name + ".colleague";
            for (int version = 1; !stop; ++version) {
                QFile next(QFile::decodeName(temp));
                const QByteArray bytes = pageText("colleague", version);
                if (!next.open(QIODevice::WriteOnly) || next.write(bytes) != bytes.size())
                    return;
                next.close();
                std::remove(name.constData());
                if (std::rename(temp.constData(), name.constData()) != 0)
                    return;
                ++replaced;
            }
        });
        colleague->start();
        PageFileVersions versions;
        versions.noteRead(page, PageDataFile::read(page));
        int saved = 0;
        int changed = 0;
        QStringList wrong;   // saves that failed otherwise: for want of the file, or taking it for read-only
        for (int version = 1; version <= 300; ++version) {
            QString error;
            PageDataFile::Failure failure = PageDataFile::Failure::None;
            int cause = 0;
            if (versions.write(page, pageText("mine", version), &error, &failure, &cause))
                ++saved;
            else if (failure == PageDataFile::Failure::Changed)
                ++changed;
            else
                wrong << QStringLiteral("failure %1: %2").arg(int(failure)).arg(error);
            if (failure != PageDataFile::Failure::None)
                versions.noteRead(page, PageDataFile::read(page));
        }
        stop = true;
        colleague->wait();
        delete colleague;
        strCurProjectPath.clear();
        qInfo().noquote() << QStringLiteral("300 saves while the colleague replaced the page %1 times: %2 saved, %3 told of "
                                            "the colleague's save, %4 failed otherwise")
                                 .arg(replaced.load()).arg(saved).arg(changed).arg(wrong.size());
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(replaced > 0);
    }

    void aPageHeldAtTheServerIsWaitedFor_data()
    {
        QTest::addColumn<int>("heldFor");   // opens refused before the colleague's client lets go; 0: all the wait
        QTest::newRow("let go after 3 opens") << 3;
        QTest::newRow("held all the wait") << 0;
    }
    // A colleague's save holds the page's file at the share's server for a moment (its client
    // removes or replaces it), and the server refuses every open of it meanwhile (the view stands
    // for the share's client). Her save waits for it as it waits to replace it: it goes through
    // once the colleague's let go, or, held all the wait, she is told of the colleague's save,
    // never of a backup that failed; the page then stays as it was, and no backup is made.
    void aPageHeldAtTheServerIsWaitedFor()
    {
        QFETCH(int, heldFor);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString course = dir.filePath(QStringLiteral("course"));
        const QString below = course + QLatin1Char('/') + QLatin1String(kPage);
        QDir().mkpath(QFileInfo(below).absolutePath());
        QFile file(below);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pageText("start", 0)) > 0);
        file.close();
        CountingView view;
        if (!view.mount(course))
            QSKIP(qPrintable(view.why()));
        strCurProjectPath = view.path();
        auto cleared = qScopeGuard([] {
            strCurProjectPath.clear();
            InsideFolder::setInUseForTests({});
        });
        const QString page = view.filePath(QLatin1String(kPage));
        PageFileVersions versions;
        versions.noteRead(page, PageDataFile::read(page));
        view.hold(QLatin1String(kPage));
        int refused = 0;
        InsideFolder::setInUseForTests([&] {
            if (++refused == heldFor)
                view.letGo();
        });
        QString error;
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int cause = 0;
        const bool saved = versions.write(page, pageText("mine", 1), &error, &failure, &cause);
        InsideFolder::setInUseForTests({});
        view.letGo();
        QFile onDisk(below);
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        if (heldFor > 0) {
            QVERIFY2(saved, qPrintable(error));
            QCOMPARE(refused, heldFor);
            QCOMPARE(onDisk.readAll(), pageText("mine", 1));
            QCOMPARE(PageDataFile::backups(below).size(), 1);
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(int(failure), int(PageDataFile::Failure::Busy));
        QCOMPARE(cause, EBUSY);
        const QString told = PageDataFile::notSavedText(page, failure, cause);
        QVERIFY2(told.contains(QStringLiteral("正在保存这一页")) && !told.contains(QStringLiteral("备份")), qPrintable(told));
        QCOMPARE(onDisk.readAll(), pageText("start", 0));
        QVERIFY(PageDataFile::backups(below).isEmpty());
    }

    // The school's server stops answering while she has the page open (switched off, its
    // connection lost): her save fails for want of it and she reads of the connection, what helps
    // and that her changes are still on screen, never that the page or its folder is gone. Once
    // it serves again, her next save goes through.
    void aStoppedServerIsToldAsTheConnection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("smbnetfs") << int(TestMount::Smbnetfs);
        QTest::newRow("gvfs") << int(TestMount::Gvfs);
    }
    void aStoppedServerIsToldAsTheConnection()
    {
        QFETCH(int, kind);
        TestMount share;
        if (!share.mount(TestMount::Kind(kind)))
            QSKIP(qPrintable(share.why()));
        const QString start = share.below() + QLatin1Char('/') + QLatin1String(kPage);
        QDir().mkpath(QFileInfo(start).absolutePath());
        QFile file(start);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pageText("start", 0)) > 0);
        file.close();
        strCurProjectPath = share.path();
        auto cleared = qScopeGuard([] { strCurProjectPath.clear(); });
        const QString page = share.filePath(QLatin1String(kPage));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(page).isFile(), 10000);
        PageFileVersions versions;
        versions.noteRead(page, PageDataFile::read(page));
        TestShareServer &server = TestShareServer::instance();
        auto serving = qScopeGuard([&] { server.serveAgain(); });
        QString why;
        QVERIFY2(server.stopServing(&why), qPrintable(why));
        QString error;
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int cause = 0;
        QVERIFY(!versions.write(page, pageText("mine", 1), &error, &failure, &cause));
        QCOMPARE(int(failure), int(PageDataFile::Failure::Write));
        const QString told = PageDataFile::notSavedText(page, failure, cause);
        QVERIFY2(told.contains(QStringLiteral("学校的文件服务器没有回答")) && told.contains(QStringLiteral("你的修改还在屏幕上")),
                 qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("不在了")) && !told.contains(QStringLiteral("磁盘")), qPrintable(told));

        serving.dismiss();
        QVERIFY2(server.serveAgain(&why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(page).isFile(), 60000);
        QVERIFY2(versions.write(page, pageText("mine", 2), &error, &failure, &cause), qPrintable(error));
        QFile saved(start);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), pageText("mine", 2));
    }

    void savesAtOnceReplaceNoneUnseen_data()
    {
        QTest::addColumn<int>("one");     // each teacher's client of the share
        QTest::addColumn<int>("other");
        QTest::addColumn<int>("saves");   // each
        QTest::newRow("two computers, each through smbnetfs") << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs) << 200;
        QTest::newRow("two computers, through gvfs and through smbnetfs") << int(TestMount::Gvfs) << int(TestMount::Smbnetfs) << 200;
    }
    void savesAtOnceReplaceNoneUnseen()
    {
        QFETCH(int, one);
        QFETCH(int, other);
        QFETCH(int, saves);
        OtherComputer computer;
        if (!computer.ready())
            QSKIP(qPrintable(computer.why()));
        TestMount mounts[2];
        if (!mounts[0].mount(TestMount::Kind(one)))
            QSKIP(qPrintable(mounts[0].why()));
        const QString below = mounts[0].below();
        if (!mounts[1].mount(TestMount::Kind(other), below))
            QSKIP(qPrintable(mounts[1].why()));
        const QString start = below + QLatin1Char('/') + QLatin1String(kPage);
        QDir().mkpath(QFileInfo(start).absolutePath());
        QFile page(start);
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(pageText("start", 0)) > 0);
        page.close();

        QElapsedTimer took;
        took.start();
        QProcess teachers[2];
        for (int i = 0; i < 2; ++i) {
            teachers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const QStringList arguments{QStringLiteral("--teacher"), mounts[i].path(), QStringLiteral("t%1-").arg(i),
                                        QString::number(saves)};
            if (i == 1)
                computer.start(teachers[i], QCoreApplication::applicationFilePath(), arguments);
            else
                teachers[i].start(QCoreApplication::applicationFilePath(), arguments);
            QVERIFY(teachers[i].waitForStarted());
            QCOMPARE(nextLine(teachers[i]), QByteArray("ready"));
        }
        for (QProcess &teacher : teachers)
            QVERIFY(teacher.write("go\n") == 3 && teacher.waitForBytesWritten());

        QHash<QByteArray, QByteArray> over;   // each version told saved, and the version it was written over
        QMultiHash<QByteArray, QByteArray> writtenOver;   // each version written over, by the saves over it
        QSet<QByteArray> kept;                // versions set aside beside the page
        int refused = 0;
        int busy = 0;   // of them: the other held the page all the wait
        QStringList wrong;
        for (QProcess &teacher : teachers) {
            for (QByteArray line = nextLine(teacher); line != "done"; line = nextLine(teacher)) {
                const QList<QByteArray> words = line.split(' ');
                if (words.first() == "saved" && words.size() == 3) {
                    over.insert(words.at(1), words.at(2));
                    writtenOver.insert(words.at(2), words.at(1));
                } else if (words.first() == "aside" && words.size() == 2) {
                    kept.insert(words.at(1));
                } else if (words.first() == "refused") {
                    ++refused;
                    busy += words.value(1).toInt() == int(PageDataFile::Failure::Busy) ? 1 : 0;
                    // Told as a colleague's save: another saved it since, or saves it now.
                    const QString told = QString::fromUtf8(line);
                    if (!told.contains(QStringLiteral("又被别人保存过")) && !told.contains(QStringLiteral("正在保存这一页")))
                        wrong << told;
                } else {
                    wrong << QString::fromUtf8(line.isEmpty() ? QByteArray("(no answer)") : line);
                    break;
                }
            }
            QVERIFY(teacher.waitForFinished(60000));
            QCOMPARE(teacher.exitCode(), 0);
        }
        const QByteArray last = PageDataFile::versionOnDisk(start);
        // A version told saved is the one on disk at the end, or the one a save that saw it was
        // written over, or set aside; no two saves were written over one version.
        int lost = 0;
        for (auto it = over.constBegin(); it != over.constEnd(); ++it)
            lost += it.key() != last && !writtenOver.contains(it.key()) && !kept.contains(it.key()) ? 1 : 0;
        int twice = 0;
        for (const QByteArray &version : writtenOver.uniqueKeys())
            twice += writtenOver.count(version) > 1 ? 1 : 0;
        const QString figures = QStringLiteral("%1 saves in %2 ms: %3 saved, %4 refused as a colleague's (%5 of them busy), %6 lost, "
                                               "%7 versions saved over twice")
                                    .arg(2 * saves).arg(took.elapsed()).arg(over.size()).arg(refused).arg(busy).arg(lost).arg(twice);
        qInfo().noquote() << figures;
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY2(lost == 0 && twice == 0, qPrintable(figures));
        QCOMPARE(over.size() + refused, 2 * saves);
        // The saves went on through the whole run: most went through.
        QVERIFY2(over.size() >= saves, qPrintable(figures));
        QVERIFY(PageDataFile::read(start).parsed);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--teacher")
        return saveInChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]), std::atoi(argv[4]));
    TestPageSaveColleagues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagesavecolleagues.moc"
