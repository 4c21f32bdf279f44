/*
 * Drives the zip progress dialog from the outside: a test packs or unpacks a small folder in a
 * temporary place, waits for the dialog's finish signal, then checks the label, the files made and
 * the message boxes shown. The outcome travels through the global g_zipSucceeded, which outlives a
 * test, so it is set to true before a dialog starts and a failure has to turn it to false. A
 * BoxCloser stands ready before the start, since a box that waits for an answer would hold up the
 * run.
 */
#include "zipprogressdialog.h"

#include "otheruser.h"
#include "testmount.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Answers every message box that shows up and remembers its title and text.
class BoxCloser : public QObject
{
public:
    // Looks through the top-level windows on a timer instead of waiting for a signal: a modal box
    // runs an event loop of its own, and timers keep firing in it.
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible()) {
                    // Title and text are joined with a bar, so the expected strings of the tests
                    // start with "提示|".
                    seen << box->windowTitle() + '|' + box->text();
                    // With the variable set, a picture of the box is saved before it is closed.
                    // Its number is the size of seen after this box was added, so the first box of
                    // a closer gets 1.
                    const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
                    if (!shots.isEmpty())
                        box->grab().save(QStringLiteral("%1/zip-box-%2-%3.png").arg(shots, QTest::currentTestFunction()).arg(seen.size()));
                    // Precondition: a box shown in these tests has an Ok button. For a box without
                    // one, button() returns null and there is nothing to click.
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
    // Two files in two folders. The folder "out" is not made here, so the packing has to create it
    // for its package.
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
    // The spy exists before the start, so a finish signal that comes early is not missed.
    QSignalSpy done(&dialog, &ZipProgressDialog::compressedFinishedSignal);
    dialog.startCompress(tmp.filePath("proj"), tmp.filePath("out/proj.zip"));
    // wait() runs the event loop, which the dialog and the closer's timer need, and gives up with
    // false after 20 seconds.
    QVERIFY(done.wait(20000));
    QVERIFY(g_zipSucceeded);
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(QFile::exists(tmp.filePath("out/proj.zip")));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QStringLiteral("正在压缩..."));
    auto *bar = dialog.findChild<QProgressBar *>("progressBar");
    // The bar counts files, not folders: a.txt and index.html give 2, while proj and vemoyw add
    // nothing.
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
    // A path below the temporary folder that is never created. The message must hold its last
    // part, "gone", alone.
    const QString missing = tmp.filePath("gone");
    dialog.startCompress(missing, tmp.filePath("gone.zip"));
    QVERIFY(done.wait(20000));
    QVERIFY(!g_zipSucceeded);
    // The course folder by its name, what to do, never the machine's path.
    QCOMPARE(closer.seen, QStringList{QStringLiteral("提示|没能打包：课程文件夹“gone”不在了（被删除、移走或改了名）。"
                                                     "请把课程文件夹放回原处后再试。")});
}

// An unpacking that fails is told in Chinese whatever catalogue is loaded: what happened (the
// package, cut short or broken, or the folder: its disk full or read-only, or shut to the teacher,
// each as it was found), that what was there is unchanged, and what to do.
void TestZipProgressDialog::extract_data()
{
    QTest::addColumn<QString>("package");   // "whole", "none", "half", "full disk", "no rights" or "read-only disk"
    QTest::addColumn<QString>("told");      // %1: the folder unpacked into
    const QString broken = QStringLiteral("提示|课程包不完整或已损坏，没能解压。已有的文件没有改动。请重新下载课程包；下载完仍然这样，"
                                          "说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的老师重新发布这门课程。");
    // An empty text stands for success: no box, the flag still true, and the file unpacked.
    QTest::newRow("package") << "whole" << QString();
    QTest::newRow("no package") << "none" << broken;
    QTest::newRow("package cut in half") << "half" << broken;
    QTest::newRow("disk full") << "full disk"
                               << QStringLiteral("提示|课程包没能解压：磁盘已满（文件夹“%1”所在的磁盘）。已有的文件没有改动。"
                                                 "请在这个磁盘上腾出空间，然后再试。");
    QTest::newRow("folder shut to the teacher") << "no rights"
                                                << QStringLiteral("提示|课程包没能解压：你没有在文件夹“%1”里写入的权限（它是只读的，或者属于"
                                                                  "电脑上的其他用户）。已有的文件没有改动。请让电脑的管理员允许你写入这个文件夹，然后再试。");
    QTest::newRow("read-only disk") << "read-only disk"
                                    << QStringLiteral("提示|课程包没能解压：要解压到的文件夹“%1”在只读的磁盘上。已有的文件没有改动。"
                                                      "请让电脑的管理员把这个磁盘改为可以写入，或者把程序装到可以写入的位置，然后再试。");
}

void TestZipProgressDialog::extract()
{
    QFETCH(QString, package);
    QFETCH(QString, told);
    QTemporaryDir tmp;
    // Starts as a folder that does not exist yet. Three of the cases move it to a place that
    // refuses the unpacking in its own way.
    QString out = tmp.filePath("out");
    TestMount disk;
    if (package == "full disk") {
        // A machine that does not allow the mount skips the row with the reason, rather than
        // failing it.
        if (!disk.mount(TestMount::Tmpfs, {}, 1024))
            QSKIP(qPrintable(disk.why()));
        out = disk.filePath("out");
    }
    if (package == "read-only disk") {
        QVERIFY(QDir().mkpath(tmp.filePath("empty")));
        if (!disk.mount(TestMount::ReadOnlyBind, tmp.filePath("empty")))
            QSKIP(qPrintable(disk.why()));
        out = disk.filePath("out");
    }
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther;
    if (package == "no rights") {
        // A folder the teacher may look into but not write: the folders on the way are open to her.
        QVERIFY(QFile::setPermissions(tmp.path(), readOnly | QFile::WriteOwner));
        QVERIFY(QDir().mkpath(tmp.filePath("shut")));
        // Mode 0555 on the parent: "out" does not exist in it, so already the making of the
        // destination is refused.
        QVERIFY(QFile::setPermissions(tmp.filePath("shut"), readOnly));
        out = tmp.filePath("shut/out");
    }
    if (package != "none") {
        QDir().mkpath(tmp.filePath("proj"));
        QFile f(tmp.filePath("proj/a.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Bytes that do not pack smaller: the package is as large as what it holds.
        for (int i = 0; i < 600 * 1024 / 4; ++i) {
            const quint32 word = QRandomGenerator::global()->generate();
            f.write(reinterpret_cast<const char *>(&word), 4);
        }
        f.close();
        ZipProgressDialog packer;
        QSignalSpy packed(&packer, &ZipProgressDialog::compressedFinishedSignal);
        packer.startCompress(tmp.filePath("proj"), tmp.filePath("proj.zip"));
        QVERIFY(packed.wait(20000));
    }
    // A zip keeps its list of entries at the end, so the first half of the file has lost it.
    if (package == "half")
        QVERIFY(QFile::resize(tmp.filePath("proj.zip"), QFileInfo(tmp.filePath("proj.zip")).size() / 2));
    if (package == "full disk")
        QVERIFY(disk.fill(200 * 1024));
    ZipProgressDialog dialog;
    BoxCloser closer;
    g_zipSucceeded = true;
    QSignalSpy done(&dialog, &ZipProgressDialog::zipExtractDirFinishedSignal);
    {
        // The unpacking thread starts as the teacher; the package stays readable to her.
        std::unique_ptr<OtherUser> teacher;
        // The object lives until the closing brace: it covers the start of the unpacking, but not
        // the wait and the checks that follow.
        if (package == "no rights") {
            QVERIFY(QFile::setPermissions(tmp.filePath("proj.zip"), readOnly));
            teacher.reset(new OtherUser);
        }
        dialog.startExtract(tmp.filePath("proj.zip"), out);
    }
    QVERIFY(done.wait(20000));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QStringLiteral("正在提取文件..."));
    QCOMPARE(g_zipSucceeded, told.isEmpty());
    if (told.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
        QVERIFY(QFile::exists(out + "/proj/a.txt"));
    } else {
        // arg() is called just for texts with a place for the folder. On a text without %1 it
        // would change nothing and print a warning.
        QCOMPARE(closer.seen, QStringList{told.contains("%1") ? told.arg(out) : told});
        QVERIFY(!QFile::exists(out + "/proj/a.txt"));
    }
}

// QTEST_MAIN creates a QApplication when the widgets module is in use, which the dialog and the
// message boxes need.
QTEST_MAIN(TestZipProgressDialog)
#include "tst_zipprogressdialog.moc"
