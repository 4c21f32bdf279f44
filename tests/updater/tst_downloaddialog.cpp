// The download dialog: its form, its progress, and the labels that choose how the run ends.
#include "downloaddialog.h"
#include "fontsubstitution.h"
#include "lockholder.h"
#include "shownname.h"
#include "updatedownloader.h"
#include "updaterglobals.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The cases build a DownloadDialog on the temporary folder of init() and reach its widgets by
// object name, so renaming a widget in the form breaks them. updatePackageList is a global that
// cleanup() does not reset; a case that calls startDownloadList() therefore clears it first.
class TestDownloadDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void endings_data();
    void endings();
    void progress_data();
    void progress();
    void emptyPackageList();
    void refusedFileIsReported();
    void wholeStatusShows_data();
    void wholeStatusShows();

private:
    // Owned here: created by init() and deleted by cleanup(), which Qt Test runs around each data
    // row, so files of one row are not seen by the next.
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestDownloadDialog::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    // The working directory belongs to the whole process. Moving it makes relative paths used
    // during a case end up in the temporary folder.
    QDir::setCurrent(m_dir->path());
}

void TestDownloadDialog::cleanup()
{
    // Leave the folder before the QTemporaryDir removes it: Windows does not delete a process's
    // current directory, and elsewhere the process would be left in a folder that is gone.
    QDir::setCurrent(m_previous);
    delete m_dir;
}

void TestDownloadDialog::form()
{
    DownloadDialog dialog(m_dir->path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.objectName(), QStringLiteral("DownloadDialog"));
    QCOMPARE(dialog.size(), QSize(510, 360));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("岚溪堂软件升级"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("系统正在升级,请稍后"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_login"))->text(), QStringLiteral("启动软件"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_tuichu"))->text(), QStringLiteral("退出"));
    // isVisible() is also false while the parent is hidden, so this says something only after
    // show(). The visible label_close on the next line proves that label_min itself is hidden.
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("label_min"))->isVisible());
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("label_close"))->isVisible());
    QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_login"))->geometry(), QRect(308, 96, 88, 32));
    QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->geometry(), QRect(20, 60, 481, 16));
    // The pictures are compiled in.
    for (const char *name : {"bg", "logo", "min", "close"})
        QVERIFY(QFile::exists(QStringLiteral(":/res/resource/images/%1.png").arg(QLatin1String(name))));
}

// label_login emits downloadExeSucceed and hides the dialog. The other three ways emit
// closeDownloadDlg and leave it visible, so closing it then is up to the receiver of the signal.
void TestDownloadDialog::endings_data()
{
    QTest::addColumn<QString>("label");   // "escape" for the Escape key
    QTest::addColumn<bool>("start");      // downloadExeSucceed, else closeDownloadDlg
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("启动软件") << "label_login" << true << false;
    QTest::newRow("退出") << "label_tuichu" << false << true;
    QTest::newRow("close mark, as 退出") << "label_close" << false << true;
    QTest::newRow("Escape, as 退出") << "escape" << false << true;
}

void TestDownloadDialog::endings()
{
    QFETCH(QString, label);
    QFETCH(bool, start);
    QFETCH(bool, staysOpen);
    DownloadDialog dialog(m_dir->path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spies have to exist before the click, as they record only what is emitted after their
    // construction.
    QSignalSpy started(&dialog, &DownloadDialog::downloadExeSucceed);
    QSignalSpy quit(&dialog, &DownloadDialog::closeDownloadDlg);
    auto choose = [&]() {
        if (label == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QLabel *>(label), Qt::LeftButton);
    };
    choose();
    QCOMPARE(started.size(), start ? 1 : 0);
    QCOMPARE(quit.size(), start ? 0 : 1);
    QCOMPARE(dialog.isVisible(), staysOpen);
    QVERIFY(dialog.endingChosen());
    // Only the first choice counts: a second click starts nothing twice.
    dialog.show();
    // The dialog was shown again because the label_login row had hidden it. The same choice is
    // repeated and then both labels are clicked, so neither a second signal of the same kind nor
    // one of the other kind may appear.
    choose();
    QTest::mouseClick(dialog.findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
    QCOMPARE(started.size() + quit.size(), 1);
}

// QProgressBar counts in int, so a total beyond that range is shown in kilobytes: 4 GB becomes 4 *
// 1024 * 1024 = 4194304 and 3 GB becomes 3145728. The status text changes as soon as read equals
// total.
void TestDownloadDialog::progress_data()
{
    QTest::addColumn<qlonglong>("read");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("filesArriving");
    QTest::newRow("half") << 50LL << 100LL << 100 << 50 << false;
    QTest::newRow("whole") << 100LL << 100LL << 100 << 100 << true;
    // 0 of 0 bytes counts as complete, so the text changes here as well.
    QTest::newRow("empty file") << 0LL << 0LL << 0 << 0 << true;
    // A total of -1 sets the maximum to 0, which QProgressBar draws as a busy bar without a
    // percentage. The -1 in the value column tells progress() to skip the value.
    QTest::newRow("length unknown") << 10LL << -1LL << 0 << -1 << false;
    QTest::newRow("past 2 GB, in kilobytes") << 3LL * 1024 * 1024 * 1024 << 4LL * 1024 * 1024 * 1024 << 4 * 1024 * 1024
                                            << 3 * 1024 * 1024 << false;
}

void TestDownloadDialog::progress()
{
    QFETCH(qlonglong, read);
    QFETCH(qlonglong, total);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, filesArriving);
    DownloadDialog dialog(m_dir->path());
    dialog.updateDataReadProgress(read, total);
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QCOMPARE(bar->maximum(), maximum);
    if (value >= 0)
        QCOMPARE(bar->value(), value);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             filesArriving ? QStringLiteral("系统正在升级文件,请稍候") : QStringLiteral("系统正在升级,请稍后"));
}

// No file to download: the dialog shows its first words and an empty bar; both labels work.
void TestDownloadDialog::emptyPackageList()
{
    // The list is global and may still hold the record of another case.
    updatePackageList.clear();
    DownloadDialog dialog(m_dir->path());
    dialog.startDownloadList();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(iDownloadSize, 0);
    // With nothing queued the downloader counts as finished at once, yet the status must not
    // change to the words for arriving files.
    QVERIFY(dialog.downloader()->allFinished());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("系统正在升级,请稍后"));
    QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 0);
    QSignalSpy started(&dialog, &DownloadDialog::downloadExeSucceed);
    QTest::mouseClick(dialog.findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QCOMPARE(started.size(), 1);
}

// An address that is refused ends at once as a failed file: the status says so and a late
// progress report does not take it back.
void TestDownloadDialog::refusedFileIsReported()
{
    updatePackageList.clear();
    struSoftwareVersion record;
    record.update_url = QStringLiteral("file:///etc/passwd");
    updatePackageList.append(record);
    DownloadDialog dialog(m_dir->path());
    dialog.startDownloadList();
    // No event loop has run since startDownloadList(), so the refusal has to be complete when that
    // call returns.
    QVERIFY(dialog.downloader()->allFinished());
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    QCOMPARE(label->text(), QStringLiteral("有文件下载失败,升级未完成,请稍后再次升级"));
    // 10 of 10 would otherwise switch the status to the words for arriving files, as the "whole"
    // row of progress() shows, and hide the failure.
    dialog.updateDataReadProgress(10, 10);
    QCOMPARE(label->text(), QStringLiteral("有文件下载失败,升级未完成,请稍后再次升级"));
    // passwd is the last part of the address and so the name a copy would be expected under.
    QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("passwd"))));
}

// Every status shows whole, the words that the installation may need a repair too, in the
// teacher's Chinese and in the English of the code: the status wraps and grows downwards, the
// bar and the labels below it move down with it, and the window still fits a 1366x768 screen.
void TestDownloadDialog::wholeStatusShows_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("repair");
    QTest::addColumn<bool>("chinese");
    // Two languages, nine statuses, with and without the repair words: 36 rows. wholeStatusShows()
    // selects its calls by these exact texts and also tests whether they contain "updater", so a
    // text changed here has to change there. "starting" matches no branch and keeps the dialog's
    // first words.
    for (const bool chinese : {true, false}) {
        const char *language = chinese ? "Chinese" : "English";
        for (const QString status : {"starting", "checking", "check failed", "other updater", "other updater, named",
                                     "waiting for another updater", "another updater that stopped", "up to date",
                                     "no files yet"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(status, language))) << status << false << chinese;
            QTest::newRow(qPrintable(QStringLiteral("%1, repair, %2").arg(status, language))) << status << true << chinese;
        }
    }
}

void TestDownloadDialog::wholeStatusShows()
{
    QFETCH(QString, status);
    QFETCH(bool, repair);
    QFETCH(bool, chinese);
    FontSubstitution::install();
    QTranslator translator;
    if (chinese) {
        // Installed before the dialog is built, because a translated text is looked up at the
        // moment it is requested.
        QVERIFY(translator.load(QStringLiteral(":/resources/translations/vemoUpdate_zh_CN.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    // Also runs when a failed QVERIFY returns early, so the Chinese texts do not carry over to the
    // next row. In the English rows nothing was installed and the removal does nothing.
    auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    DownloadDialog dialog(m_dir->path());
    if (status == "checking")
        dialog.showCheckStatus(true);
    else if (status == "check failed")
        dialog.showCheckStatus(false);
    else if (status == "other updater")
        dialog.showOtherUpdaterRuns(LockHolder());
    // Named at the longest a lock file may name it, waited for minutes.
    LockHolder holder;
    holder.known = true;
    // Wide characters at the greatest length make the longest lines, the hardest case for the
    // wrapping.
    holder.user = QString(ShownName::kMaxLength, QChar(0x6559));
    holder.host = QString(ShownName::kMaxLength, QLatin1Char('W'));
    if (status == "other updater, named")
        dialog.showOtherUpdaterRuns(holder);
    else if (status == "waiting for another updater")
        dialog.showWaitingForOtherUpdater(holder, 999 * 1000);
    // Set only after the plain waiting row has shown its text, so that row runs without these
    // values. The stopped row gets a lock unchanged for 29500 ms of the 30000 after which it is
    // stale, 500 ms short of the limit.
    holder.seenSinceMs = 0;
    holder.staleAfterMs = 30000;
    holder.unchangedMs = 29500;
    if (status == "another updater that stopped")
        dialog.showWaitingForOtherUpdater(holder, 999 * 1000);
    else if (status == "up to date" || status == "no files yet")
        dialog.showNothingToFetch(status == "no files yet");
    // Comes after the status on purpose: the repair words have to join the text already shown, and
    // the check for user and host further down covers the repair rows too.
    if (repair)
        dialog.showInstallationNeedsRepair();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    auto *start = dialog.findChild<QLabel *>(QStringLiteral("label_login"));
    auto *quit = dialog.findChild<QLabel *>(QStringLiteral("label_tuichu"));
    // geometry() is relative to a widget's own parent; mapping to the dialog makes positions
    // comparable whatever the nesting.
    const auto inDialog = [&](QWidget *w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    if (repair)
        QVERIFY(label->text().contains(chinese ? QStringLiteral("请重新安装") : QStringLiteral("install it again")));
    // All of the text: its lines at the label's width fit the label's height, and nothing lies
    // over it.
    const QRect room = label->contentsRect();
    // Measures the wrapped text at the label's real width. The height of 100000 is merely ample
    // room, so the result is what the text needs and not what it was given.
    const int needed = label->fontMetrics()
                           .boundingRect(QRect(0, 0, room.width(), 100000), int(Qt::TextWordWrap), label->text())
                           .height();
    QVERIFY2(label->wordWrap() && needed <= room.height(),
             qPrintable(QStringLiteral("%1 px of text in %2 px").arg(needed).arg(room.height())));
    // bottom() is the last pixel row inside, so a strict comparison lets two widgets touch but not
    // overlap.
    QVERIFY(inDialog(label).bottom() < inDialog(bar).top());
    QVERIFY(inDialog(bar).bottom() < inDialog(start).top());
    QCOMPARE(inDialog(start).top(), inDialog(quit).top());
    QVERIFY(dialog.rect().contains(inDialog(quit)));
    // 768 - 40 leaves 728 pixels for the window.
    QVERIFY2(dialog.height() <= 768 - 40, qPrintable(QString::number(dialog.height())));   // above a task bar
    QCOMPARE(dialog.width(), 510);
    // The size stays fixed after the dialog has grown; only the height differs from the plain
    // form.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // Leaves out the "other updater" rows, which pass a default LockHolder without user or host.
    if (status.contains(QLatin1String("updater")) && status != QLatin1String("other updater"))
        QVERIFY2(label->text().contains(holder.user) && label->text().contains(holder.host), qPrintable(label->text()));
    if (status == QLatin1String("another updater that stopped"))
        QVERIFY2(label->text().contains(QStringLiteral("秒没有动静")), qPrintable(label->text()));
    // Holds for starting, checking, check failed, up to date and no files yet. The numbers are
    // those of form() and have to change together with them.
    if (!repair && !status.contains(QLatin1String("updater"))) {
        // One line: the form as it always was.
        QCOMPARE(dialog.size(), QSize(510, 360));
        QCOMPARE(bar->geometry(), QRect(20, 60, 481, 16));
        QCOMPARE(start->geometry(), QRect(308, 96, 88, 32));
    }
    // Pictures are saved only if the variable names a folder. The folder has to exist, since
    // save() does not create it and its failure fails the row. The row "checking, repair, English"
    // becomes "checking,_repair,_English.png".
    const QString shot = QString::fromLocal8Bit(qgetenv("VEMO_DOWNLOADDIALOG_SCREENSHOT_DIR"));
    if (!shot.isEmpty())
        QVERIFY(dialog.grab().save(QDir(shot).filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".png")));
}

// Creates the application object that widgets need before the first dialog is built.
QTEST_MAIN(TestDownloadDialog)
#include "tst_downloaddialog.moc"
