#include "zipprogressdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Answers every message box that shows up and remembers its title and text.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible()) {
                    seen << box->windowTitle() + '|' + box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        m_timer.start(20);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

class TestZipProgressDialog : public QObject
{
    Q_OBJECT
private slots:
    void compress();
    void compressMissingFolderNamesIt();
    void extract_data();
    void extract();
};

void TestZipProgressDialog::compress()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("proj/vemoyw"));
    for (const char *name : {"proj/a.txt", "proj/vemoyw/index.html"}) {
        QFile f(tmp.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ZipProgressDialog dialog;
    QCOMPARE(dialog.size(), QSize(384, 118));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    BoxCloser closer;
    g_zipSucceeded = true;
    QSignalSpy done(&dialog, &ZipProgressDialog::compressedFinishedSignal);
    dialog.startCompress(tmp.filePath("proj"), tmp.filePath("out/proj.zip"));
    QVERIFY(done.wait(20000));
    QVERIFY(g_zipSucceeded);
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(QFile::exists(tmp.filePath("out/proj.zip")));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QStringLiteral("正在压缩..."));
    auto *bar = dialog.findChild<QProgressBar *>("progressBar");
    QCOMPARE(bar->maximum(), 2);
    QCOMPARE(bar->value(), 2);
    QVERIFY(!dialog.isVisible());
}

void TestZipProgressDialog::compressMissingFolderNamesIt()
{
    QTemporaryDir tmp;
    ZipProgressDialog dialog;
    BoxCloser closer;
    g_zipSucceeded = true;
    QSignalSpy done(&dialog, &ZipProgressDialog::compressedFinishedSignal);
    const QString missing = tmp.filePath("gone");
    dialog.startCompress(missing, tmp.filePath("gone.zip"));
    QVERIFY(done.wait(20000));
    QVERIFY(!g_zipSucceeded);
    QCOMPARE(closer.seen, QStringList{QStringLiteral("Error|需要拷贝的文件不存在") + missing});
}

void TestZipProgressDialog::extract_data()
{
    QTest::addColumn<bool>("packageExists");
    QTest::newRow("package") << true;
    QTest::newRow("no package") << false;
}

void TestZipProgressDialog::extract()
{
    QFETCH(bool, packageExists);
    QTemporaryDir tmp;
    if (packageExists) {
        QDir().mkpath(tmp.filePath("proj"));
        QFile f(tmp.filePath("proj/a.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        ZipProgressDialog packer;
        QSignalSpy packed(&packer, &ZipProgressDialog::compressedFinishedSignal);
        packer.startCompress(tmp.filePath("proj"), tmp.filePath("proj.zip"));
        QVERIFY(packed.wait(20000));
    }
    ZipProgressDialog dialog;
    BoxCloser closer;
    g_zipSucceeded = true;
    QSignalSpy done(&dialog, &ZipProgressDialog::zipExtractDirFinishedSignal);
    dialog.startExtract(tmp.filePath("proj.zip"), tmp.filePath("out"));
    QVERIFY(done.wait(20000));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QStringLiteral("正在提取文件..."));
    QCOMPARE(g_zipSucceeded, packageExists);
    if (packageExists) {
        QVERIFY(closer.seen.isEmpty());
        QVERIFY(QFile::exists(tmp.filePath("out/proj/a.txt")));
    } else {
        QCOMPARE(closer.seen, QStringList{QStringLiteral("Error|An error ocurred when extract file!1")});
    }
}

QTEST_MAIN(TestZipProgressDialog)
#include "tst_zipprogressdialog.moc"
