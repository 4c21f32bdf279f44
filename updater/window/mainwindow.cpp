#include "mainwindow.h"

#include "cmethodjiexi.h"
#include "configini.h"
#include "downloaddialog.h"
#include "filelock.h"
#include "processfunctions.h"
#include "programlauncher.h"
#include "programswap.h"
#include "servicesettings.h"
#include "updatecheck.h"
#include "updatedatabase.h"
#include "updatedownloader.h"
#include "updaterglobals.h"
#include "versioncheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <QtDebug>

namespace {
// How long the window is drawn between two looks at another updater's lock.
const int kWaitRoundMs = 40;
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_folder(QDir::currentPath())
{
    setWindowFlags(Qt::FramelessWindowHint);
    close();
    // An ending chosen before the start-up is over reaches whoever listens once it is.
    m_startingUp = true;
    const auto startedUp = qScopeGuard([this] {
        m_startingUp = false;
        if (m_endedWhileStartingUp)
            QTimer::singleShot(0, this, [this] { emit runEnded(*m_endedWhileStartingUp); });
    });

    // The window comes first and says what the updater waits for: the database and the update
    // web API may take their whole deadlines.
    m_downloadDialog = new DownloadDialog(m_folder);
    connect(m_downloadDialog, &DownloadDialog::downloadExeSucceed, this, &MainWindow::loadSucceedSlot);
    connect(m_downloadDialog, &DownloadDialog::closeDownloadDlg, this, &MainWindow::tuiChuProcessUpdate);
    m_downloadDialog->showCheckStatus(true);
    m_downloadDialog->setModal(true);
    m_downloadDialog->show();
    // Drawn before the first wait: the database connection blocks until its own deadline.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Two updaters placing files in one folder would mix two versions: the second changes nothing.
    m_lock = UpdatePlacing::lockFolder(m_folder);
    const bool busy = !m_lock->isLocked() && m_lock->error() == FileLock::BusyError && !outwaitStoppedUpdater();
    if (m_downloadDialog->endingChosen()) {
        // She ended the run while it waited: nothing of the update is begun.
        CMethodJieXi::writeSystemLog(QStringLiteral("the run was ended while it waited for another updater in %1").arg(m_folder));
        return;
    }
    if (busy) {
        CMethodJieXi::writeSystemLog(QStringLiteral("another updater runs in %1: %2").arg(m_folder, m_lock->errorString()));
        m_downloadDialog->showOtherUpdaterRuns(m_lock->holder());
        return;
    }

    // The main program of this folder goes before its file is replaced; only the first found.
    ProcessFunctions::ProcessId pid = 0;
    if (ProcessFunctions::findProcessByNameIn(m_folder, "vemo.exe", &pid)) {
        const bool killed = ProcessFunctions::killProcess(pid);
        CMethodJieXi::writeSystemLog(QStringLiteral("killProcess tamberlin %1 %2").arg(pid).arg(int(killed)));
    }
    // Before anything is asked: also a start that finds nothing new mends the folder.
    recoverPlacing();

    connectMySql();
    checkNewVersion();
    if (!m_checkAnswered) {
        CMethodJieXi::writeSystemLog(QStringLiteral("no answer of the update web API"));
        m_downloadDialog->showCheckStatus(false);
    } else if (updatePackageList.isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("nothing to fetch from version %1 (latest %2)")
                                         .arg(m_installedVersion).arg(m_latestVersion));
        m_downloadDialog->showNothingToFetch(m_latestVersion > m_installedVersion);
    }
    m_downloadDialog->startDownloadList();
}

MainWindow::~MainWindow()
{
    // Unfinished downloads leave no staged file behind; the lock goes after them.
    delete m_downloadDialog;
}

bool MainWindow::outwaitStoppedUpdater()
{
    // Another computer's updater is judged by its lock file alone: one that goes on keeps it
    // fresh and is seen to within a third of the lock's age; one that stopped (its computer is
    // off) is waited for until its file stayed so for that age. The window says whom it waits
    // for and how long, and answers meanwhile: an ending she chooses ends the wait at once (a
    // click held back until after it would land wherever the status has moved the labels).
    return m_lock->tryLock(0, [this](const FileLock::Holder &holder, qint64 waitedMs) {
        if (m_downloadDialog->endingChosen())
            return false;
        m_downloadDialog->showWaitingForOtherUpdater(holder, waitedMs);
        QEventLoop round;
        QTimer::singleShot(kWaitRoundMs, &round, &QEventLoop::quit);
        connect(m_downloadDialog, &DownloadDialog::closeDownloadDlg, &round, &QEventLoop::quit);
        connect(m_downloadDialog, &DownloadDialog::downloadExeSucceed, &round, &QEventLoop::quit);
        round.exec();
        return !m_downloadDialog->endingChosen();
    });
}

void MainWindow::endRun(int exitCode)
{
    if (m_startingUp)
        m_endedWhileStartingUp = exitCode;
    else
        emit runEnded(exitCode);
}

bool MainWindow::holdsLock() const
{
    return m_lock && m_lock->isLocked();
}

void MainWindow::recoverPlacing()
{
    UpdatePlacing placing(m_folder);
    QString error;
    QList<UpdatePlacing::Entry> placed;
    switch (placing.recover(&error, &placed)) {
    case UpdatePlacing::Outcome::Nothing:
        return;
    case UpdatePlacing::Outcome::Finished:
        CMethodJieXi::writeSystemLog(QStringLiteral("an update cut off earlier is now in place"));
        for (const UpdatePlacing::Entry &entry : qAsConst(placed)) {
            if (entry.name == ProgramSwap::newProgramFileName())
                m_recoveredProgram = entry;
        }
        return;
    case UpdatePlacing::Outcome::Undone:
        CMethodJieXi::writeSystemLog(QStringLiteral("an update cut off earlier is taken back: %1").arg(error));
        return;
    case UpdatePlacing::Outcome::SetAside:
        CMethodJieXi::writeSystemLog(QStringLiteral("an update cut off earlier left a journal that cannot be trusted, "
                                                    "set aside with its files: %1").arg(error));
        m_downloadDialog->showInstallationNeedsRepair();
        return;
    case UpdatePlacing::Outcome::Failed:
        CMethodJieXi::writeSystemLog(QStringLiteral("an update cut off earlier is neither in place nor taken back: %1").arg(error));
        return;
    }
}

int MainWindow::connectMySql()
{
    const ServiceAccount account = ServiceSettings::instance().updateDb();
    if (account.host.isEmpty()) {
        qDebug() << "MainWindow::connectMySql: no database host set";
        return 1003;
    }
    struMySqlConfig config;
    config.host = account.host;
    config.database = account.database;
    config.port = account.port;
    config.user = account.user;
    // Only a password the settings hold: the updater carries none of its own.
    config.password = account.password;
    return openMySqlDatabase(config);
}

bool MainWindow::checkNewVersion()
{
    const int installed = UpdateCheck::installedVersion();
    // The latest version is asked before the files: a version published in between has its
    // files placed again at the next start, rather than recorded without them.
    int latest = 0;
    bool timedOut = false;
    if (!VersionCheck::fetchLatestVersion(&latest, nullptr, &timedOut))
        latest = 0;
    QList<struSoftwareVersion> list;
    // A server that let an answer run out of time is not waited for twice.
    m_checkAnswered = !timedOut && UpdateCheck::fetchPackageList(installed, &list);
    updatePackageList = list;
    m_installedVersion = installed;
    m_latestVersion = latest;
    return installed < latest;
}

void MainWindow::recordInstalledVersion()
{
    // Only an update of this run that is whole and whose new program, if any, took its place.
    const UpdateDownloader *downloader = m_downloadDialog->downloader();
    if (m_latestVersion <= m_installedVersion || downloader->downloadSize() == 0 || !downloader->allComplete())
        return;
    QString error;
    if (ConfigIni::writeNumberInPlace(QStringLiteral("p2"), m_latestVersion, &error))
        CMethodJieXi::writeSystemLog(QStringLiteral("installed version recorded: %1").arg(m_latestVersion));
    else
        CMethodJieXi::writeSystemLog(QStringLiteral("installed version not recorded: %1").arg(error));
}

bool MainWindow::swapInNewProgram()
{
    // Only the program of a whole update, this run's or the one an earlier run left half placed
    // and this start finished: a new main program beside the old companion files is no version.
    const UpdatePlacing::Entry ours = m_downloadDialog->downloader()->placedFile(ProgramSwap::newProgramFileName());
    const UpdatePlacing::Entry placed = ours.name.isEmpty() ? m_recoveredProgram : ours;
    const ProgramSwap::Result swap = ProgramSwap::swapInNewProgram(m_folder, placed);
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateFilePath:%1").arg(swap.newPath));
    if (!swap.newExists)
        return ours.name.isEmpty();
    if (!swap.newComplete) {
        CMethodJieXi::writeSystemLog(QStringLiteral("not put in place whole by an update, kept aside: %1").arg(swap.newPath));
        return ours.name.isEmpty();
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateOldFilePathRES:%1").arg(swap.oldPath));
    if (!swap.oldExisted) {
        CMethodJieXi::writeSystemLog(QStringLiteral("no program to replace: %1").arg(swap.oldPath));
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("rename strUpdateOldFilePathRES:%1").arg(int(swap.replaced)));
    if (!swap.replaced)
        CMethodJieXi::writeSystemLog(QStringLiteral("rename failed: %1").arg(swap.error));
    return swap.replaced || ours.name.isEmpty();
}

void MainWindow::loadSucceedSlot()
{
    ProcessFunctions::ProcessId pid = 0;
    const bool running = ProcessFunctions::findProcessByNameIn(m_folder, "vemo.exe", &pid);
    CMethodJieXi::writeSystemLog(QStringLiteral("findProcess tamberlin %1").arg(int(running)));
    if (swapInNewProgram())
        recordInstalledVersion();
    const QString program = ProgramSwap::programPath(m_folder);
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateOldFilePath:%1").arg(program));
    ProgramLauncher::instance()->startDetached(program, QStringList(), m_folder);
    endRun(0);
}

void MainWindow::tuiChuProcessUpdate()
{
    if (swapInNewProgram())
        recordInstalledVersion();
    endRun(0);
}
