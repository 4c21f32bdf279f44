// The update check: the installed version from "config.ini", the package answer read as data,
// and the two requests against the stand-in.
#include "standin.h"
#include "updatecheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void packageAnswer_data();
    void packageAnswer();
    void installedVersion_data();
    void installedVersion();
    void packageListFromServer_data();
    void packageListFromServer();
    void failedRequestGivesNoFiles_data();
    void failedRequestGivesNoFiles();

private:
    // Owned by the running row: created in init(), deleted in cleanup().
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestUpdateCheck::initTestCase()
{
    ServiceSettings::instance().reload();
    // A failure here makes Qt Test skip the test functions, so none of them asks a server beyond
    // this machine.
    QVERIFY2(StandIn::base().startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(StandIn::base()));
}

void TestUpdateCheck::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TestUpdateCheck::cleanup()
{
    // Step out before the folder is deleted: some systems refuse to remove a current folder, and
    // later relative paths would lead nowhere.
    QDir::setCurrent(m_previous);
    delete m_dir;
    // cleanup() also runs after a failed check, so a fault set by one row cannot leak into the
    // next.
    StandIn::resetUpdateSwitches();
}

void TestUpdateCheck::packageAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("shas");

    // 64 hex digits is the length of a SHA-256; a letter is used because digits alone would not
    // show the change of case.
    const QString sha(64, QLatin1Char('a'));
    // "b" stands before "a", so a list sorted by address would fail. A record without a hash gives
    // an empty string.
    QTest::newRow("two files, in the answer's order")
        << QByteArray("{\"Code\":0,\"Info\":[{\"update_url\":\"http://h/b/vemoNew\"},{\"update_url\":\"http://h/a/x.txt\"}]}")
        << QStringList{"http://h/b/vemoNew", "http://h/a/x.txt"} << QStringList{"", ""};
    QTest::newRow("with SHA-256, upper case taken as lower")
        << QByteArray("{\"Info\":[{\"update_url\":\"http://h/f\",\"sha256\":\"") + sha.toUpper().toLatin1() + "\"}]}"
        << QStringList{"http://h/f"} << QStringList{sha};
    QTest::newRow("empty list") << QByteArray("{\"Code\":0,\"Info\":[]}") << QStringList() << QStringList();
    QTest::newRow("Info no array") << QByteArray("{\"Code\":0,\"Info\":23}") << QStringList() << QStringList();
    QTest::newRow("Info an object") << QByteArray("{\"Info\":{\"0\":{\"update_url\":\"http://h/f\"}}}") << QStringList()
                                    << QStringList();
    QTest::newRow("no Info") << QByteArray("{\"Code\":1}") << QStringList() << QStringList();
    // The element still counts as a record: its missing address becomes the text "undefined", and
    // the list has one entry, not none.
    QTest::newRow("element without address") << QByteArray("{\"Info\":[{\"name\":\"x\"}]}")
                                             << QStringList{"undefined"} << QStringList{""};
    QTest::newRow("not data") << QByteArray("<html>502 Bad Gateway</html>") << QStringList() << QStringList();
    QTest::newRow("a script is not run") << QByteArray("{\"Info\":[{\"update_url\":(function(){return 'x'})()}]}")
                                         << QStringList() << QStringList();
    QTest::newRow("truncated") << QByteArray("{\"Info\":[{\"update_url\":\"http://h/f\"") << QStringList() << QStringList();
}

void TestUpdateCheck::packageAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, shas);
    const QList<struSoftwareVersion> list = UpdateCheck::packageListOfAnswer(body);
    QStringList gotUrls;
    QStringList gotShas;
    // Two parallel lists, so that a mismatch is reported with its index and field.
    for (const struSoftwareVersion &record : list) {
        gotUrls << record.update_url;
        gotShas << record.sha256;
    }
    QCOMPARE(gotUrls, urls);
    QCOMPARE(gotShas, shas);
}

void TestUpdateCheck::installedVersion_data()
{
    QTest::addColumn<QByteArray>("config");   // "-" for no file
    QTest::addColumn<int>("version");
    QTest::newRow("no config.ini") << QByteArray("-") << 0;
    QTest::newRow("no p2") << QByteArray("[parm]\np3=1\n") << 0;
    QTest::newRow("p2") << QByteArray("[parm]\np2=21\nsize=0\n") << 21;
    QTest::newRow("p2 no number") << QByteArray("[parm]\np2=abc\n") << 0;
}

void TestUpdateCheck::installedVersion()
{
    QFETCH(QByteArray, config);
    QFETCH(int, version);
    if (config != "-") {
        // The relative name lands in the row's temporary folder. The file closes at the end of
        // this block, which flushes the bytes before installedVersion() reads them.
        QFile file(QStringLiteral("config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
    }
    QCOMPARE(UpdateCheck::installedVersion(), version);
    // The same number must survive the trip into the address: 21 from p2 is sent as version_num
    // "21".
    QCOMPARE(QUrlQuery(UpdateCheck::packageUrl(version)).queryItemValue(QStringLiteral("version_num")),
             QString::number(version));
}

void TestUpdateCheck::packageListFromServer_data()
{
    QTest::addColumn<int>("installed");
    QTest::addColumn<QStringList>("names");   // file names of the addresses, in order
    QTest::newRow("version 0: both files of 23") << 0 << QStringList{"vemoNew", "更新说明.txt"};
    QTest::newRow("version 22: both files of 23") << 22 << QStringList{"vemoNew", "更新说明.txt"};
    QTest::newRow("version 23: nothing newer") << 23 << QStringList();
}

void TestUpdateCheck::packageListFromServer()
{
    QFETCH(int, installed);
    QFETCH(QStringList, names);
    // Taken before the request, so that only what this row asks is counted below.
    const int seq = StandIn::lastSeq();
    QList<struSoftwareVersion> list;
    QVERIFY(UpdateCheck::fetchPackageList(installed, &list));
    QStringList got;
    for (const struSoftwareVersion &record : list) {
        const QUrl url(record.update_url);
        // The address may carry the Chinese name percent-encoded; decoded, it matches both the
        // expected name and the file on disk.
        got << url.fileName(QUrl::FullyDecoded);
        // The stand-in gives the SHA-256 of each file.
        QFile file(StandIn::filePath(QStringLiteral("update/23/") + url.fileName(QUrl::FullyDecoded)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(record.sha256, QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
    }
    QCOMPARE(got, names);
    const QList<QJsonObject> asked = StandIn::requestsSince(seq, QStringLiteral("/api/PlatformApi/Package"));
    // Exactly one request, also for version 23, where the list is empty and the loop above checks
    // nothing.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().value(QStringLiteral("query")).toString(), QStringLiteral("version_num=%1").arg(installed));
}

void TestUpdateCheck::failedRequestGivesNoFiles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("server error") << "http500";
    // A proxy's or a broken server's 200 is no package list: never "nothing newer".
    QTest::newRow("an empty answer") << "empty";
}

// No package list came: false, and no file.
void TestUpdateCheck::failedRequestGivesNoFiles()
{
    QFETCH(QString, fault);
    QVERIFY(StandIn::control(QStringLiteral("path=/api/PlatformApi/Package&fault=") + fault));
    // Starts with one record, so the empty list below proves that a failed fetch clears what the
    // caller passed in.
    QList<struSoftwareVersion> list{struSoftwareVersion()};
    QVERIFY(!UpdateCheck::fetchPackageList(0, &list));
    QVERIFY(list.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
