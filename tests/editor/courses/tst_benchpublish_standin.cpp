// The publishing benchmark against the local platform stand-in: a publication that ends in a
// box (a failure) ends the run with the box's word and a failing status, never a wait.

#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>


class TestBenchPublishStandin : public QObject
{
    Q_OBJECT

private slots:
    void endsWithItsResult_data();
    void endsWithItsResult();
};

// The refusal text is expected twice, in the result field on standard output and after "publish
// failed: " on standard error. The exit status goes with it: 0 for a publication, 1 for either
// failure.
void TestBenchPublishStandin::endsWithItsResult_data()
{
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<QByteArray>("ftpPassword");   // empty: the stand-in's own
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("word");             // on stderr, "" for none
    QTest::addColumn<QString>("result");
    QTest::newRow("published") << true << QByteArray() << 0 << QString() << QStringLiteral("上架成功");
    const QString refused = QStringLiteral("没能连上平台的课程服务器，看不到平台上这门课程的版本，所以没有发布，平台上的版本"
                                           "保留不变。请检查网络后再上传；一直这样，请联系管理员。");
    QTest::newRow("FTP refuses the account") << true << QByteArray("not-the-password") << 1
                                             << "publish failed: " + refused << refused;
    QTest::newRow("no such folder") << false << QByteArray() << 1
                                    << QStringLiteral("publish failed: 发布的文件夹不存在.")
                                    << QStringLiteral("发布的文件夹不存在.");
}

void TestBenchPublishStandin::endsWithItsResult()
{
    QFETCH(bool, folderThere);
    QFETCH(QByteArray, ftpPassword);
    QFETCH(int, status);
    QFETCH(QString, word);
    QFETCH(QString, result);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString project = root.filePath(QStringLiteral("基准课程"));
    // In the "no such folder" row nothing is created, but the path is still passed on, so the
    // benchmark itself has to notice that it is missing.
    if (folderThere) {
        QVERIFY(QDir().mkpath(project + "/vemoyw"));
        QFile page(project + "/vemoyw/index.html");
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write("<p>page</p>") > 0);
    }

    QProcess bench;
    // The child starts from this process's environment, so the settings the test was run with
    // reach the benchmark. The password is replaced just in the row that brings one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!ftpPassword.isEmpty())
        env.insert("VEMO_FTP_PASSWORD", QString::fromLatin1(ftpPassword));
    bench.setProcessEnvironment(env);
    bench.setWorkingDirectory(root.path());
    bench.start(QStringLiteral(BENCH_PUBLISH), {project, QStringLiteral("78340")});
    QVERIFY(bench.waitForStarted());
    // A run that waits for an answer nobody gives never ends: that is the failure.
    const bool ended = bench.waitForFinished(120000);
    // The child is killed and waited for before the check below, because a failing QVERIFY2
    // returns at once and would leave the process running.
    if (!ended) {
        bench.kill();
        bench.waitForFinished();
    }
    QVERIFY2(ended, "the benchmark still waits");
    const QString out = QString::fromUtf8(bench.readAllStandardOutput());
    const QString err = QString::fromUtf8(bench.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bench.exitCode(), status);
    // The spaces on both sides make the match cover the whole field, so a longer message that
    // merely begins with the expected words does not pass.
    QVERIFY2(out.contains(" result=" + result + " "), qPrintable(out));
    // A successful run must not mention a failure on standard error, while other output there is
    // allowed.
    if (word.isEmpty())
        QVERIFY2(!err.contains("publish failed"), qPrintable(err));
    else
        QVERIFY2(err.contains(word), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestBenchPublishStandin)
#include "tst_benchpublish_standin.moc"
