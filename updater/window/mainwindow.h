#pragma once

#include "updateplacing.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class DownloadDialog;
class FileLock;

// The owner of the updater's run; never shown. Its constructor runs the start-up: the download
// dialog, shown at once with what the updater waits for, the folder's updater lock (a second
// updater of the folder changes nothing and says whose it is; one of another computer that
// stopped keeping its lock fresh is outwaited, the dialog answering: an ending she chooses then
// ends the wait and begins nothing), the end of a running main program of the
// folder, the finishing or taking back of an update a killed run left half placed, the database
// connection, the update check (each answer within its deadline) and the downloads. The
// dialog's two labels lead to the two endings (each puts a whole update's new program in place
// and records its version in "config.ini"), after which runEnded asks for the end of the
// process (the updater ends itself, never another updater).
//
// Everything is named relative to the current folder, which the callers leave at the program
// folder: "config.ini", the downloaded files, the main program and the system log.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The database connection with the account of the settings ([update_mysql]; the password
    // only as set there); 0 when open, 1003 when not (also when no host is set: nothing is
    // tried then). Nothing is read or written through it, and the run goes on either way.
    int connectMySql();
    // Fills updatePackageList; true when the platform's latest version (asked first) is greater
    // than the installed one. checkAnswered() tells whether the package list came.
    bool checkNewVersion();
    bool checkAnswered() const { return m_checkAnswered; }
    // Whether this run holds the folder's updater lock.
    bool holdsLock() const;

    DownloadDialog *downloadDialog() const { return m_downloadDialog; }
    QString folder() const { return m_folder; }

signals:
    // An ending has run: the process should end with this code. One chosen while the
    // constructor's start-up still ran is sent once the event loop runs after it.
    void runEnded(int exitCode);

public slots:
    // Puts a whole new main program in place, starts the main program and ends the run.
    void loadSucceedSlot();
    // Puts a whole new main program in place and ends the run.
    void tuiChuProcessUpdate();

private:
    // Waits, the window naming it and answering, for another computer's updater whose lock is
    // judged by its file alone while that file stays as it was (that updater stopped); true once
    // this run holds the lock, false also where she chose an ending meanwhile.
    bool outwaitStoppedUpdater();
    void endRun(int exitCode);
    void recoverPlacing();
    // Puts the new main program of the update in place; false when this run's update brought
    // one that did not take the main program's name.
    bool swapInNewProgram();
    // Writes the latest version as the installed one ("parm/p2") once this run's update is whole
    // and in place, so that the next start asks from it; an update cut off before is asked again.
    void recordInstalledVersion();

    QString m_folder;
    std::unique_ptr<FileLock> m_lock;
    UpdatePlacing::Entry m_recoveredProgram;   // a new main program an earlier run's placing left
    DownloadDialog *m_downloadDialog = nullptr;
    bool m_checkAnswered = false;
    bool m_startingUp = false;
    std::optional<int> m_endedWhileStartingUp;
    int m_installedVersion = 0;
    int m_latestVersion = 0;
};
