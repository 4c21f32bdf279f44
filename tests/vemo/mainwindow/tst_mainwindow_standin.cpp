// The main window's single file transfers against the local platform stand-in.
#include "application.h"
#include "folderchoice.h"
#include "servicesettings.h"
#include "vemomainwindow.h"
#include "volumes.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A file that cannot be opened reads as an empty array, the same as a file of size 0, so a test
// that must tell the two apart asks QFile::exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, since opening a file for writing does not create them. True only
// if all the bytes were taken; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray randomBytes(int size)
{
    // The buffer starts unset because the loop below writes every position, with values from 0 to
    // 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// The text argument of a recorded page call, as the page would receive it.
QString pageArgument(const QString &script)
{
    // Runs the recorded script against two stub functions, so the script engine itself undoes the
    // quoting and escaping. A script that calls neither stub leaves got undefined, which comes
    // back as the text "undefined" and fails a comparison with the expected message.
    QJSEngine engine;
    engine.evaluate(QStringLiteral("var got; function jsMessageBox(v) { got = v; } "
                                   "function jsSetUploadedProfilePhotoUrl(v) { got = v; }"));
    engine.evaluate(script);
    return engine.globalObject().property(QStringLiteral("got")).toString();
}

} // namespace

// Replaces the window's three outward hooks: page scripts are recorded instead of run, and both
// file dialogs answer at once with a preset path. A test can therefore drive a whole transfer
// without a loaded page or a user.
class StandinMainWindow : public VEMOMainWindow
{
public:
    // In call order. The tests clear it right before the call they examine, so that only this
    // call's scripts are counted.
    QStringList scripts;
    // Counts save and open dialogs together; 0 proves that the user was asked nothing.
    int fileDialogs = 0;
    QString saveTarget;
    QString openFile;
    QString offeredFilter;
    QString offeredName;
    QString offeredFolder;
    QString offeredOpenFilter;

    // Anchored at the start and closed by the opening parenthesis, so a function whose name merely
    // begins with the given one does not match.
    QStringList scriptsOf(const QString &function) const
    {
        return scripts.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(function) + "\\("));
    }

protected:
    void executePageScript(const QString &script) override { scripts.append(script); }
    QString chooseSaveFileName(const QString &filter, const QString &fileName) override
    {
        ++fileDialogs;
        offeredFilter = filter;
        offeredName = fileName;
        return saveTarget;
    }
    QString chooseOpenFileName(const QString &folder, const QString &filter) override
    {
        ++fileDialogs;
        offeredFolder = folder;
        offeredOpenFilter = filter;
        return openFile;
    }
};

// Qt Test runs the slots in the order declared here, with initTestCase first and cleanupTestCase
// last. A slot ending in _data supplies the rows for the test it is named after.
class TestMainWindowStandin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void downloadFile_data();
    void downloadFile();
    void uploadProfilePhoto();
    void otherHostGetsNoLogin_data();
    void otherHostGetsNoLogin();

private:
    QByteArray get(const QString &pathAndQuery);

    QTemporaryDir m_dir;
    QString m_base;       // http://host:port of the stand-in
    QString m_ftpFolder;  // our own folder on the FTP server (local path)
    QString m_ftpPath;    // the same as the server names it
    QNetworkAccessManager m_nam;
};

// Turns the asynchronous request into a blocking one by running a local event loop until the reply
// has finished. Only the body is returned, so callers judge the answer by its content.
QByteArray TestMainWindowStandin::get(const QString &pathAndQuery)
{
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(m_base + pathAndQuery)));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

void TestMainWindowStandin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An empty volume list takes the place of the machine's own drives, so the results do not
    // depend on what is plugged in.
    Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); });
    ServiceSettings::instance().reload();
    const QString files = ServiceSettings::instance().filesBase();
    QVERIFY2(files.endsWith(QLatin1String("/files")), qPrintable(files));
    m_base = files.left(files.size() - 6);
    QVERIFY(!ServiceSettings::instance().courseFtp().host.isEmpty());
    // A fresh folder name for each run keeps leftovers and other runs on the same server apart
    // from this one.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_ftpPath = QStringLiteral("/k-tests/") + uuid;
    m_ftpFolder = qEnvironmentVariable("VEMO_STANDIN_DIR") + QStringLiteral("/ftp") + m_ftpPath;
    QVERIFY(QDir().mkpath(m_ftpFolder));
}

void TestMainWindowStandin::cleanupTestCase()
{
    QDir(m_ftpFolder).removeRecursively();
    Volumes::setVolumeListOverride({});
}

// An empty filter marks the row whose name must be refused before any dialog opens; downloadFile()
// branches on it. A size of 0 still puts a file on the server, while -1 puts none.
void TestMainWindowStandin::downloadFile_data()
{
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<int>("size");         // -1: no such file on the server
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("decoy");    // another file on the server
    QTest::newRow("GBK name") << QStringLiteral("第三课 课件资料.doc") << 300000 << "doc File(*.doc)"
                              << "Download file finished!" << QString();
    QTest::newRow("empty file without suffix") << QStringLiteral("说明") << 0 << " File(*.)" << "Download file finished!"
                                               << QString();
    QTest::newRow("missing file") << QStringLiteral("没有的文件.ppt") << -1 << "ppt File(*.ppt)"
                                  << "An error ocurred when download file!" << QString();
    // Sent as "?" the name would fetch the decoy and call it done.
    QTest::newRow("name GBK cannot carry") << QStringLiteral("课件\U0001F600.doc") << -1 << QString()
                                           << "An error ocurred when download file!" << QStringLiteral("课件?.doc");
}

void TestMainWindowStandin::downloadFile()
{
    QFETCH(QString, remoteName);
    QFETCH(int, size);
    QFETCH(QString, filter);
    QFETCH(QString, message);
    QFETCH(QString, decoy);

    if (!decoy.isEmpty())
        QVERIFY(writeFile(m_ftpFolder + QLatin1Char('/') + decoy, randomBytes(100)));
    // Random content makes the later comparison prove that these very bytes arrived, not those of
    // another row.
    const QByteArray content = size >= 0 ? randomBytes(size) : QByteArray();
    if (size >= 0)
        QVERIFY(writeFile(m_ftpFolder + QLatin1Char('/') + remoteName, content));
    StandinMainWindow window;
    // A new target name per row, so a file saved by an earlier row cannot be mistaken for this
    // one's.
    window.saveTarget = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    window.scripts.clear();
    // All three values are filled in by one arg() call, so a percent sign within one of them would
    // not be taken for a place marker. m_ftpPath brings its own leading slash.
    const QString url = QStringLiteral("ftp://%1%2/%3")
                            .arg(ServiceSettings::instance().courseFtp().host, m_ftpPath, remoteName);
    // Set up before the call, so that even a signal sent during the call is counted.
    QSignalSpy ended(&window, &VEMOMainWindow::fileDownloadEnded);
    window.onCefViewCallFunction(QStringLiteral("cppDownloadFile"), {url});
    // A name that cannot be sent is refused before asking where to save it.
    QCOMPARE(window.fileDialogs, filter.isEmpty() ? 0 : 1);
    if (!filter.isEmpty()) {
        QCOMPARE(window.offeredFilter, filter);
        QCOMPARE(window.offeredName, remoteName);
    }

    QTRY_COMPARE_WITH_TIMEOUT(window.scriptsOf(QStringLiteral("jsMessageBox")).size(), 1, 20000);
    // And only once: a started transfer is over once its connection has closed.
    if (!filter.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    // Read again after the transfer has ended, since a second message could have come between the
    // first one and the end.
    const QStringList messages = window.scriptsOf(QStringLiteral("jsMessageBox"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(pageArgument(messages.first()), message);
    if (size >= 0)
        QCOMPARE(readAll(window.saveTarget), content);
    if (filter.isEmpty())
        QVERIFY(!QFile::exists(window.saveTarget));
}

void TestMainWindowStandin::uploadProfilePhoto()
{
    // The 8 bytes of the PNG signature and 40000 random ones. The length is given explicitly, so
    // the array does not depend on a terminator.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + randomBytes(40000);
    // The suffix is in capitals on purpose: the address checked below must end in .PNG, unchanged.
    const QString local = m_dir.filePath(QStringLiteral("photo.PNG"));
    QVERIFY(writeFile(local, picture));
    FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("choices/course_folder.ini")));
    // The guard resets the store file on every way out, also when a failing check returns from the
    // middle of the test.
    auto restore = qScopeGuard([] { FolderChoice::setStoreFile(QString()); });
    StandinMainWindow window;
    window.openFile = local;
    window.scripts.clear();
    const QString folder = ServiceSettings::instance().filesBase() + QStringLiteral("/photos");
    window.onCefViewCallFunction(QStringLiteral("cppUploadProfilePhoto"), {folder});
    // The editor's picture box: pictures first, never the program's own folder.
    QCOMPARE(window.offeredOpenFilter, FolderChoice::pictureFilter());
    QVERIFY(!window.offeredFolder.isEmpty() && window.offeredFolder != QDir::currentPath());

    QTRY_COMPARE_WITH_TIMEOUT(window.scriptsOf(QStringLiteral("jsSetUploadedProfilePhotoUrl")).size(), 1, 20000);
    const QString address = pageArgument(window.scriptsOf(QStringLiteral("jsSetUploadedProfilePhotoUrl")).first());
    // Expects the folder, a lower case UUID and the suffix, so the local name "photo" must not
    // show up. The folder is escaped because its dots would otherwise match any character.
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(folder)
                                  + QStringLiteral("/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.PNG$"));
    QVERIFY2(form.match(address).hasMatch(), qPrintable(address));
    // Cutting m_base off leaves a path such as /files/photos/<uuid>.PNG, to which get() puts the
    // base back. Fetching the picture shows that the reported address really serves the uploaded
    // bytes.
    QCOMPARE(get(address.mid(m_base.size())), picture);
    QVERIFY(window.scriptsOf(QStringLiteral("jsMessageBox")).isEmpty());
}

void TestMainWindowStandin::otherHostGetsNoLogin_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("address");   // %1 = a folder name of our own
    const QString port = QString::number(QUrl(m_base).port());
    QTest::newRow("photo to another name of the host") << "cppUploadProfilePhoto"
                                                       << "http://localhost:" + port + "/files/photos/%1";
    // Begins with the text of the host, so a check by prefix would let it pass.
    QTest::newRow("photo to a longer host name") << "cppUploadProfilePhoto"
                                                 << "http://127.0.0.1.example.com:" + port + "/files/photos/%1";
    // What stands before the @ is a user name; the host of this address is localhost.
    QTest::newRow("photo with the host as user name") << "cppUploadProfilePhoto"
                                                      << "http://127.0.0.1@localhost:" + port + "/files/photos/%1";
    QTest::newRow("file from another host") << "cppDownloadFile" << "ftp://localhost/%1/a.doc";
    QTest::newRow("file without host") << "cppDownloadFile" << "/%1/a.doc";
}

void TestMainWindowStandin::otherHostGetsNoLogin()
{
    QFETCH(QString, call);
    QFETCH(QString, address);
    // Unique per row, so that finding it in the server's log can only mean a request made by this
    // row.
    const QString marker = QStringLiteral("k-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    StandinMainWindow window;
    window.openFile = m_dir.filePath(QStringLiteral("photo.PNG"));
    // The picture really exists, so a refusal cannot be put down to a missing local file.
    QVERIFY(writeFile(window.openFile, "png"));
    window.saveTarget = m_dir.filePath(marker);
    window.scripts.clear();
    window.onCefViewCallFunction(call, {address.arg(marker)});
    // Refused at once: what the call set going has run once the event loop is through it.
    bool drained = false;
    // The timer fires from the event loop and then queues one more call, so drained turns true
    // only after work queued before it has had its turn.
    QTimer::singleShot(0, &window, [&drained]() {
        QMetaObject::invokeMethod(qApp, [&drained]() { drained = true; }, Qt::QueuedConnection);
    });
    QTRY_VERIFY_WITH_TIMEOUT(drained, 60000);

    QCOMPARE(window.fileDialogs, 0);
    // One script in all: the refusal, and no uploaded address beside it.
    QCOMPARE(window.scripts.size(), 1);
    QCOMPARE(pageArgument(window.scripts.first()), QStringLiteral("The address is not on the course server!"));
    QVERIFY(!QFile::exists(window.saveTarget));
    // The log request itself does not carry the marker, so it cannot trip the search.
    const QJsonArray log = QJsonDocument::fromJson(get(QStringLiteral("/_log"))).array();
    for (const QJsonValue &entry : log)
        QVERIFY(!entry.toObject().value(QStringLiteral("path")).toString().contains(marker));
}

int main(int argc, char *argv[])
{
    // Has to be set before the application object exists; Qt WebEngine needs the shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    TestMainWindowStandin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow_standin.moc"
