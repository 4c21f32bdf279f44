/*
 * Gathers the courses found on course drives and in the local course folder, hands them to the
 * page as JSON, and starts what the page then asks to play: the external flash player, a course's
 * own program, or a video dialog inside this process. The list is read from disk again on each
 * update, and a folder watcher with a settling timer triggers further updates. A course program
 * starts only if a fresh scan finds it, while a web movie is swapped for a local copy when a
 * download record matches. Message boxes go through runModal, which keeps one box of a kind open
 * at a time.
 */
#include "vemomainwindow.h"

#include "alimediaplayer.h"
#include "aliplayerdialog.h"
#include "aliplayerframe.h"
#include "aliplayervideooutputframe.h"
#include "application.h"
#include "coursecatalogue.h"
#include "msgbox.h"
#include "programfiles.h"
#include "programlauncher.h"
#include "reachendnotifyframe.h"
#include "shellglobals.h"
#include "shellutils.h"
#include "vemocefviewa.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

// The courses the page lists and plays: the course list and its watch over the local course
// folder, the courseware player, course programs, cloud videos and the updater.

// --- course list -------------------------------------------------------------------------

void VEMOMainWindow::updateCourseList()
{
    QList<CourseInfo> list;
    QMap<QString, QString> refused;
    scanCourseDrives(list, &refused);
    scanLocalCourses(list, Application::localCourseDir());
    const QString json = courseListToJson(list);
    // The property serves a page that reads the list later; the script call below updates a page
    // that is already loaded. The JSON goes into that call unquoted, so the page receives an
    // object or array and not a string.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"), json);
    callPageFunctionIfDefined(QStringLiteral("jsSetCourseList"), json);
    qDebug().noquote() << json;
    tellRefusedDisks(refused);
}

// Reports a refused disk once for as long as it stays refused. A disk missing from the current
// scan is forgotten, so it is reported again when it comes back: two scans in a row that refuse E
// give one box, but a scan without E between them gives two.
void VEMOMainWindow::tellRefusedDisks(const QMap<QString, QString> &refused)
{
    // A copy is walked because the loop removes entries from the member set.
    const QSet<QString> told = m_refusedDisksTold;
    for (const QString &disk : told) {
        if (!refused.contains(disk))
            m_refusedDisksTold.remove(disk);
    }
    for (auto it = refused.constBegin(); it != refused.constEnd(); ++it) {
        if (m_refusedDisksTold.contains(it.key()))
            continue;
        // Marked before the box opens, so an update that arrives while the message is still
        // waiting does not queue it a second time.
        m_refusedDisksTold.insert(it.key());
        // After the list has reached the page, and outside whatever scan found it.
        const QString text = it.value();
        // The disk is part of the kind; with one shared kind, runModal would drop the message for
        // a second disk while the first was open.
        const QString kind = QStringLiteral("course disk message ") + it.key();
        QTimer::singleShot(0, this, [this, kind, text]() {
            runModal(kind,
                     [&]() { MsgBox::showMessage(this, tr("Message"), text, {tr("Yes")}); });
        });
    }
}

// The watcher and timer are made on the first call only. Later calls, which come from the timer as
// well, just bring the set of watched folders in line with what is on disk.
void VEMOMainWindow::watchLocalCourses()
{
    // Courses copied into (or removed from) the local course folder reach the page without a
    // restart; changes settle first, then the folders to watch are chosen again.
    if (!m_localCourseWatcher) {
        m_localCourseWatcher = new QFileSystemWatcher(this);
        m_courseListTimer = new QTimer(this);
        m_courseListTimer->setSingleShot(true);
        // Each change restarts the interval, so a burst gives one rescan: changes at 0, 100 and
        // 250 ms lead to a single update at about 550 ms.
        m_courseListTimer->setInterval(300);
        connect(m_localCourseWatcher, &QFileSystemWatcher::directoryChanged, m_courseListTimer,
                QOverload<>::of(&QTimer::start));
        connect(m_courseListTimer, &QTimer::timeout, this, [this]() {
            updateCourseList();
            // QFileSystemWatcher does not look into subfolders, so folders that have just appeared
            // must be added here before changes inside them can be noticed.
            watchLocalCourses();
        });
    }
    const QStringList folders = localCourseFoldersToWatch(Application::localCourseDir());
    const QStringList watched = m_localCourseWatcher->directories();
    // Only the differences are applied, which leaves the other folders watched without a gap. The
    // watcher drops deleted folders by itself, so one that is created again is missing from this
    // list and gets added below.
    for (const QString &folder : watched) {
        if (!folders.contains(folder))
            m_localCourseWatcher->removePath(folder);
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!watched.contains(folder))
            m_localCourseWatcher->addPath(folder);
    }
}

// Returns the root first, so that even an empty course folder notices its first course, followed
// by the folders chosen for each course below it.
QStringList VEMOMainWindow::localCourseFoldersToWatch(const QString &root)
{
    // A copy makes a course's folders first and its movie last, at whatever depth the package
    // keeps it: a course without its movie yet is watched in every folder; a listed one along
    // the path to its movie, so that its removal shows too. Links are not followed.
    constexpr int maxWatchedFolders = 4096;
    QStringList folders{root};
    const QFileInfoList courses = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &course : courses) {
        const QString coursePath = course.absoluteFilePath();
        QString movie;
        if (findFileRecursively(coursePath, QStringLiteral("start.swf"), movie)) {
            QStringList path;
            // Climbs from the movie's folder to the course folder, prepending as it goes: for
            // course /c/A with /c/A/x/y/start.swf the path becomes /c/A, /c/A/x, /c/A/x/y.
            for (QString dir = QFileInfo(movie).absolutePath(); dir.startsWith(coursePath); dir = QFileInfo(dir).path()) {
                path.prepend(dir);
                if (dir == coursePath)
                    break;
            }
            folders += path;
            continue;
        }
        QStringList level{coursePath};
        // Goes through the tree level by level: level holds the folders of one depth, next
        // collects those directly below them. Upper folders are therefore chosen before deeper
        // ones when a limit ends the walk.
        for (int depth = 0; depth < maxScanDepth && !level.isEmpty(); ++depth) {
            folders += level;
            QStringList next;
            for (const QString &folder : qAsConst(level)) {
                const QFileInfoList subs =
                    QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
                for (const QFileInfo &sub : subs)
                    next.append(sub.absoluteFilePath());
            }
            level = next;
            // Tested before the next level is added, so a level that would pass the limit is left
            // out whole: with 4000 folders chosen and 200 more below, the walk of this course
            // stops at 4000.
            if (folders.size() + level.size() > maxWatchedFolders)
                break;
        }
        if (folders.size() >= maxWatchedFolders) {
            qWarning() << "local course folder: watching the first" << folders.size() << "folders only";
            break;
        }
    }
    return folders;
}

void VEMOMainWindow::refreshCachedCourseList()
{
    // Only finished packages are offered to the page as cached. This sets the property and runs no
    // script, so it does not notify a page that is already loaded.
    QList<ZipDownloadRecord> finished;
    for (const ZipDownloadRecord &record : qAsConst(m_zipDownloads->m_zipDownloadRecordList)) {
        if (record.status == ZipDownloadRecord::Finished)
            finished.append(record);
    }
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), zipDownloadRecordListToJsonString(finished));
}

// --- playing courses and starting programs ------------------------------------------------

bool VEMOMainWindow::readCurrentUser(QJsonObject &user, bool reportError)
{
    // Cleared first, so a caller that goes on after a failure holds an empty object and not older
    // values.
    user = QJsonObject();
    // No user record counts as success with an empty object; playFlash then works with the id -1.
    if (currentUserJson.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(currentUserJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // playCourse passes false here and falls back to user type 0 without a message; playFlash
        // passes true and gives up after the box.
        if (reportError) {
            runModal(QStringLiteral("user data message"), [this]() {
                MsgBox::showMessage(this, tr("Error"), tr("Parse Json Error!"), {tr("Yes")});
            });
        }
        return false;
    }
    // Valid JSON that is not an object, such as an array, gives an empty object and still returns
    // true.
    user = doc.object();
    return true;
}

void VEMOMainWindow::startFlashPlayer(const QString &movie, int userType)
{
    // An argument list: the movie address from the page never becomes part of a command line.
    ProgramLauncher::instance()->startDetached(ProgramFiles::programPath(QStringLiteral("vemo_flashplayer.exe")),
                                               {QStringLiteral("-url"), movie, QStringLiteral("-user_type"),
                                                QString::number(userType)},
                                               QString());
}

void VEMOMainWindow::playFlashSimple(QString flashUrl, int userType)
{
    // Remembered before the start and whatever its outcome, since the result of the launch is not
    // looked at.
    m_curFlashUrl = flashUrl;
    startFlashPlayer(flashUrl, userType);
    qDebug() << "playFlashSimple():" << flashUrl << userType;
}

// Plays the user's downloaded copy of a movie if there is one, otherwise the address as given. A
// record matches when its package name occurs in the address: a download of math3.zip gives the
// key math3, which fits /math3/CD2/start.swf. The disc segment, here CD2, then picks the right
// movie inside the package.
void VEMOMainWindow::playFlash(QString flashUrl, int userType)
{
    QJsonObject user;
    if (!readCurrentUser(user, true))
        return;
    const QJsonValue userIdValue = user.value(QStringLiteral("UserID"));
    // Records hold the user id as text, so the number is converted for the comparison; a missing
    // or non-numeric id becomes "-1".
    const QString uid = QString::number(userIdValue.isDouble() ? userIdValue.toInt(-1) : -1);

    bool hasDownloadRecord = false;
    bool isLocalFileFound = false;
    QString courseInfoStr;
    QString uuidDirName;
    QString localMovie;
    for (const ZipDownloadRecord &record : qAsConst(m_zipDownloads->m_zipDownloadRecordList)) {
        if (record.userId != uid)
            continue;
        const QString key = fileNameWithoutSuffix(QUrl(record.downloadUrl, QUrl::TolerantMode).fileName());
        // A record without a file name in its address would match every movie; one whose
        // package is not ours points nowhere we look.
        if (key.isEmpty() || !flashUrl.contains(key) || !m_zipDownloads->isPackagePath(record.saveFilePath))
            continue;
        hasDownloadRecord = true;
        courseInfoStr = key;
        uuidDirName = fileNameWithoutSuffix(QFileInfo(record.saveFilePath).fileName());

        // The first path segment containing "cd" in either case is taken as the disc; it stays
        // empty if there is none.
        QString discSegment;
        const QStringList segments = QUrl(flashUrl, QUrl::TolerantMode).path().split(QLatin1Char('/'));
        for (const QString &segment : segments) {
            if (segment.toLower().contains(QLatin1String("cd"))) {
                discSegment = segment;
                break;
            }
        }
        // The package's folder has the name of the saved file without its suffix. If that folder
        // is absent, the list stays empty and the web address is played.
        QStringList files;
        const QDir downloadDir(m_zipDownloads->downloadDir());
        if (!uuidDirName.isEmpty() && downloadDir.exists(uuidDirName)) {
            findFilesRecursively(downloadDir.filePath(uuidDirName), QStringLiteral("start.swf"),
                                 isLocalFileFound, files);
        }
        // The disc is named inside the package, not by the folders around it.
        const QDir packageDir(downloadDir.filePath(uuidDirName));
        // Without a disc in the address the first movie found is taken.
        for (const QString &file : qAsConst(files)) {
            if (discSegment.isEmpty() || packageDir.relativeFilePath(file).contains(discSegment, Qt::CaseInsensitive)) {
                localMovie = file;
                break;
            }
        }
        // The first matching record settles the search, even if no local movie was found for it.
        break;
    }

    QString movie = flashUrl;
    int realUserType = userType;
    if (!localMovie.isEmpty()) {
        movie = localMovie;
        // A local copy is played with the Member value of the user record, which replaces the user
        // type sent by the page; a missing value gives 0.
        realUserType = user.value(QStringLiteral("Member")).toInt(0);
    }
    m_curFlashUrl = movie;
    startFlashPlayer(movie, realUserType);
    qDebug() << "urlToPlay=" << movie << "realUserType=" << realUserType << "hasDownloadRecord=" << hasDownloadRecord
             << "isLocalFileFound=" << isLocalFileFound << "courseInfoStr=" << courseInfoStr
             << "uuidDirName=" << uuidDirName;
}

bool VEMOMainWindow::playFlashLocalCourse(QString flashUrl, int userType)
{
    Q_UNUSED(flashUrl)
    Q_UNUSED(userType)
    QJsonObject user;
    return readCurrentUser(user, true);
}

// Scans the disks anew on each call, so a program whose disk has been taken out since the last
// list is no longer accepted. Only entries of course_type 0 count, the type that playCourse starts
// as programs.
bool VEMOMainWindow::isInCourseCatalogue(const QString &exeFilePath) const
{
    if (exeFilePath.isEmpty())
        return false;
    QList<CourseInfo> list;
    scanCourseDrives(list);
    scanLocalCourses(list, Application::localCourseDir());
    // Both sides are made absolute and cleaned before comparing, so that E:/a/../b.exe and
    // E:/b.exe count as the same program.
    const QString wanted = QDir::cleanPath(QFileInfo(exeFilePath).absoluteFilePath());
    for (const CourseInfo &course : qAsConst(list)) {
        if (course.course_type == 0 && !course.exe_file_path.isEmpty()
            && QDir::cleanPath(QFileInfo(course.exe_file_path).absoluteFilePath()) == wanted)
            return true;
    }
    return false;
}

void VEMOMainWindow::playCourseSimple(QString exeFilePath)
{
    // Only programs of the course disks the catalogue knows: the path comes from the page.
    if (!isInCourseCatalogue(exeFilePath)) {
        qWarning() << "playCourseSimple: not a program of the course catalogue:" << exeFilePath;
        return;
    }
    // Asked only after the catalogue check, so the user sees this box for a known course program,
    // while an unknown path leaves just a line in the log.
    if (!ProgramLauncher::canRun(exeFilePath)) {
        qWarning() << "playCourseSimple: the program cannot run on this system:" << exeFilePath;
        runModal(QStringLiteral("course program message"), [this]() {
            MsgBox::showMessage(this, tr("Message"), tr("This course program cannot run on this computer!"),
                                {tr("Yes")});
        });
        return;
    }
    // The program starts in its own folder, where it can find files it opens by relative name.
    ProgramLauncher::instance()->startDetached(exeFilePath, {}, QFileInfo(exeFilePath).absolutePath());
}

void VEMOMainWindow::playCourse(QString courseJsonStr)
{
    // Text that is not JSON gives an empty object, hence type 0 and an empty path, which the
    // catalogue check refuses. Types other than 0 and 1 do nothing.
    const QJsonObject course = QJsonDocument::fromJson(courseJsonStr.toUtf8()).object();
    const int courseType = course.value(QStringLiteral("course_type")).toInt(0);
    if (courseType == 0) {
        playCourseSimple(course.value(QStringLiteral("exe_file_path")).toString());
    } else if (courseType == 1) {
        QJsonObject user;
        const bool parsed = readCurrentUser(user, false);
        // Reduced to 0 or 1: a Member of 2 becomes 1, and an unreadable or missing record gives 0.
        // playFlash hands on the number itself.
        const int userType = parsed && user.value(QStringLiteral("Member")).toInt(0) != 0 ? 1 : 0;
        const QString movie = QDir::toNativeSeparators(course.value(QStringLiteral("swf_file_path")).toString());
        playFlashSimple(movie, userType);
    }
}

void VEMOMainWindow::playEncryptedVideo(QString videoId)
{
    qDebug() << "playEncryptedVideo()" << videoId;
    // Player and dialog are created on first use and then kept. Their signals are connected only
    // at creation, so playing several videos does not multiply the messages or page calls.
    if (!m_aliMediaPlayer) {
        m_aliMediaPlayer = new AliMediaPlayer(this);
        connect(m_aliMediaPlayer, &AliMediaPlayer::errorOccurred, this, [this](const QString &errorMsg) {
            runModal(QStringLiteral("video player message"),
                     [&]() { MsgBox::showMessage(this, tr("Message"), errorMsg, {tr("Yes")}); });
        });
        // A video whose dialog was closed while it was being prepared stays stopped.
        connect(m_aliMediaPlayer, &AliMediaPlayer::prepareDone, this, [this]() {
            if (m_aliPlayerDialog && m_aliPlayerDialog->isVisible())
                m_aliMediaPlayer->aliPlayer()->start();
        });
    }
    if (!m_aliPlayerDialog) {
        m_aliPlayerDialog = new AliPlayerDialog(this);
        m_aliPlayerDialog->setWindowFlags(m_aliPlayerDialog->windowFlags() | Qt::WindowCloseButtonHint);
        m_aliPlayerDialog->setPlayer(m_aliMediaPlayer);
        connect(m_aliPlayerDialog->reachEndNotifyFrame(), &ReachEndNotifyFrame::suiTangLianXiButtonClicked, this,
                [this]() {
                    m_aliPlayerDialog->close();
                    onAliPlayerEndReached();
                });
    }
    // The dialog is reused, so the end notice of the previous video may still be showing.
    m_aliPlayerDialog->setReachEndNotifyFrameVisible(false);
    m_aliPlayerDialog->show();
    m_aliPlayerDialog->playerFrame()->videoOutputFrame()->rebindPlayerView();
    // Sits 64 pixels inside the main window on each side: a window of 1280 by 800 gives a dialog
    // of 1152 by 672.
    m_aliPlayerDialog->setGeometry(geometry().adjusted(64, 64, -64, -64));
    m_aliPlayerDialog->playVideo(videoId);
}

void VEMOMainWindow::onAliPlayerEndReached()
{
    // Reached from the button on the end notice, after the dialog has been closed. The call has no
    // typeof test, so the page must define this function.
    qDebug() << "onAliPlayerEndReached()";
    callPageFunction(QStringLiteral("jsOnAliPlayerEndReached"));
}

// Starts the updater and quits so that it can work on its own. Both numbers sent by the page are
// ignored.
void VEMOMainWindow::upgradeApp(int, int)
{
    const QString path = ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe"));
    qDebug() << "VEMOMainWindow::upgradeApp strUpdateExePath:" << path;
    // A missing file and a failed start both end in the message below; the file test comes first,
    // so a missing updater is not launched at all.
    const bool started = QFileInfo(path).isFile()
                         && ProgramLauncher::instance()->startDetached(path, {}, QDir::currentPath());
    if (!started) {
        // Asked before quitting: a quit requested first would close this box at once.
        runModal(QStringLiteral("update message"), []() {
            QMessageBox box;
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(tr("提示"));
            box.setText(tr("更新文件丢失，请重新安装软件"));
            box.setStandardButtons(QMessageBox::Ok);
            box.button(QMessageBox::Ok)->setText(tr("确定"));
            box.exec();
        });
    }
    // Reached in both cases: the application also ends after the message about a missing updater.
    QCoreApplication::quit();
}
