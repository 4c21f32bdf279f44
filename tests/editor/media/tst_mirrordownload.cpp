// A media library fetch beside an upload the teacher stopped: the fetch runs, and the stop
// stays with the upload it was asked of.

#include "libraryfixture.h"
#include "mirrordownload.h"
#include "qftptool.h"
#include "testftpserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestMirrorDownload : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LibraryFixture::unsetFtpAccount(); }
    void fetchDoesNotUndoTheStopOfAnUpload();
};

void TestMirrorDownload::fetchDoesNotUndoTheStopOfAnUpload()
{
    TestFtpServer server;
    QVERIFY(server.start());
    LibraryFixture::setFtpServer(server.port(), server.user(), server.password());
    QVERIFY(QDir().mkpath(server.root() + "/education_res/1"));
    QVERIFY(QDir().mkpath(server.root() + "/work/user_course"));
    QFile picture(server.root() + "/education_res/1/田野.png");
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();

    // The upload: a package large enough to be still on its way when it is stopped.
    QTemporaryDir local;
    QVERIFY(QDir().mkpath(local.filePath("up/5001")));
    QFile package(local.filePath("up/5001/5001.zip"));
    QVERIFY(package.open(QIODevice::WriteOnly));
    QVERIFY(package.resize(qint64(400) << 20));
    package.close();
    QFtpTool upload(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password());
    QSignalSpy uploadEnded(&upload, &QFtpTool::batchFinished);
    MirrorDownload fetch(QStringLiteral("/education_res/1/"), local.filePath("mirror"), {QStringLiteral("田野.png")});
    QSignalSpy fetched(&fetch, &MirrorDownload::finished);
    int progressAfterStop = 0;
    connect(&upload, &QFtpTool::dataTransferProgress, this, [&] {
        if (upload.isStopped()) {
            ++progressAfterStop;
            return;
        }
        // The teacher stops the upload; then a page asks the media library for a picture.
        upload.stop();
        fetch.start();
    });
    QCOMPARE(upload.UploadDirectory(local.filePath("up/5001"), QStringLiteral("/work/user_course/")), 0);

    QVERIFY(fetched.wait(60000));
    QCOMPARE(fetched.first().first().toBool(), true);
    QFile mirrored(local.filePath("mirror/田野.png"));
    QVERIFY(mirrored.open(QIODevice::ReadOnly));
    QCOMPARE(mirrored.readAll(), QByteArray("png"));
    QVERIFY(uploadEnded.count() > 0 || uploadEnded.wait(60000));
    QCOMPARE(uploadEnded.first().first().toBool(), true);
    QCOMPARE(progressAfterStop, 0);
    QVERIFY(!QFile::exists(server.root() + "/work/user_course/5001/5001.zip"));
}

QTEST_MAIN(TestMirrorDownload)

#include "tst_mirrordownload.moc"
