/*
 * Checks that the curl wrapper and its two users report an ordinary failure when the library file
 * does not exist. initTestCase points an environment variable at a name inside an empty temporary
 * folder, and the slots after it rely on that setting. The wrapper's functions are called directly
 * first, then a download and an FTP session run through it, and each error text is compared with
 * CurlLibrary::errorString().
 */
#include "curllibrary.h"
#include "filedownloadera.h"
#include "ftpclient.h"
#include "testftpserver.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// libcurl is opened on first use; here it cannot be found, as on a machine without it. Each
// user must fail like any failed transfer, saying why, and never crash.
class TstCurlLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void callsAnswerAsFailedCalls();
    void downloadFailsSayingWhy();
    void ftpSessionFailsSayingWhy();

private:
    QTemporaryDir m_dir;
};

void TstCurlLibrary::initTestCase()
{
    // Before any call: the library is looked for once.
    qputenv("VEMO_CURL_LIBRARY", QFile::encodeName(m_dir.filePath(QStringLiteral("libcurl.so.4"))));
}

void TstCurlLibrary::callsAnswerAsFailedCalls()
{
    QVERIFY(!CurlLibrary::load());
    // Only the beginning is fixed, so what follows it in the message may differ between machines.
    QVERIFY2(CurlLibrary::errorString().startsWith(QLatin1String("libcurl could not be loaded")),
             qPrintable(CurlLibrary::errorString()));
    QCOMPARE(CurlLibrary::globalInit(CURL_GLOBAL_DEFAULT), CURLE_FAILED_INIT);
    CURL *curl = CurlLibrary::easyInit();
    QVERIFY(!curl);
    // The null handle is passed on purpose from here on: reset, setopt, getinfo and cleanup must
    // take it without crashing.
    CurlLibrary::easyReset(curl);
    QCOMPARE(CurlLibrary::easySetopt(curl, CURLOPT_URL, "http://127.0.0.1/"), CURLE_FAILED_INIT);
    // Starts at 7 so that the later comparison shows the failed call left the output untouched.
    long code = 7;
    QCOMPARE(CurlLibrary::easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code), CURLE_FAILED_INIT);
    QCOMPARE(code, 7L);
    CURLM *multi = CurlLibrary::multiInit();
    QVERIFY(!multi);
    int running = 1;
    QCOMPARE(CurlLibrary::multiPerform(multi, &running), CURLM_BAD_HANDLE);
    int queued = 0;
    QVERIFY(!CurlLibrary::multiInfoRead(multi, &queued));
    QCOMPARE(CurlLibrary::slistAppend(nullptr, "Range: bytes=0-1"), static_cast<curl_slist *>(nullptr));
    CurlLibrary::slistFreeAll(nullptr);
    CurlLibrary::easyCleanup(curl);
    // Even the codes for success must give the load error, so a caller that prints the text of
    // whatever code it holds still says why.
    QCOMPARE(QString::fromUtf8(CurlLibrary::easyStrerror(CURLE_OK)), CurlLibrary::errorString());
    QCOMPARE(QString::fromUtf8(CurlLibrary::multiStrerror(CURLM_OK)), CurlLibrary::errorString());
}

void TstCurlLibrary::downloadFailsSayingWhy()
{
    QTcpServer server;   // never reached: the transfer cannot begin
    QVERIFY(server.listen(QHostAddress::LocalHost));
    FileDownloaderA d;
    d.m_downloadUrl = QStringLiteral("http://127.0.0.1:%1/pkg.zip").arg(server.serverPort());
    d.m_saveFilePath = m_dir.filePath(QStringLiteral("pkg.zip"));
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.download();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), CurlLibrary::errorString());
    QCOMPARE(d.m_status, int(FileDownloaderA::NetworkError));
}

void TstCurlLibrary::ftpSessionFailsSayingWhy()
{
    TestFtpServer ftp;
    QVERIFY(ftp.start());
    FtpClient c;
    QStringList errors;
    // The text is read while each command finishes, because done carries just a flag.
    connect(&c, &FtpClient::commandFinished, this, [&](int, bool error) {
        if (error)
            errors << c.errorString();
    });
    QSignalSpy done(&c, &FtpClient::done);
    c.connectToHost(QStringLiteral("127.0.0.1"), ftp.port());
    c.login(ftp.user(), ftp.password());
    c.mkdir(QStringLiteral("/never"));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QVERIFY(!errors.isEmpty());
    // The texts are joined because the test does not fix which of the three commands reports the
    // reason.
    QVERIFY2(errors.join('|').contains(CurlLibrary::errorString()), qPrintable(errors.join('|')));
}

QTEST_GUILESS_MAIN(TstCurlLibrary)
#include "tst_curllibrary.moc"
