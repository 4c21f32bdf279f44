#include "coursedownload.h"

#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "coursepackagepaths.h"
#include "failureadvice.h"
#include "projectunpacker.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "shellutils.h"
#include "zipprogressdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CourseDownload::CourseDownload(QObject *parent) : QObject(parent) {}

CourseDownload::~CourseDownload()
{
    delete m_tool;
    if (m_running)
        CMethodJieXi::removeFile(m_zipPath);   // a package cut off on its way
}

void CourseDownload::start(const struProjectCourse &course, const QString &folder,
                           const std::optional<struProjectCourse> &fromTemplate)
{
    m_running = true;
    m_course = course;
    m_template = fromTemplate.has_value();
    m_topName = m_template ? fromTemplate->name : course.name;
    m_packageId = m_template ? fromTemplate->project_id : course.project_id;
    m_folder = folder;
    m_projectDir.clear();
    const QString remote = CoursePackagePaths::remotePackage(m_packageId);
    const QString localZip = CoursePackagePaths::downloadZipPath(folder, m_packageId);
    qDebug() << (m_template ? "strLocalPath:11" : "strLocalPath:12") << remote << localZip;
    if (CoursePackagePaths::parentPart(folder).isEmpty()) {
        fail(QStringLiteral("no project folder"), noFolderText());
        return;
    }
    QDir().mkpath(CoursePackagePaths::parentPart(folder));
    m_zipPath = localZip;
    // Which version comes is known when the server holds the same package before and after.
    m_version.reset();
    m_platformBefore = PlatformPackage::Look();
    if (!m_template) {
        m_platformBefore = PlatformPackage::look(m_packageId);
        // A server that does not answer that gives no package either; one that holds none has
        // nothing to fetch.
        if (m_platformBefore.answer == PlatformPackage::Answer::None) {
            fail(QStringLiteral("the course file server did not answer"),
                 tr("平台的课程服务器没有回应，没能下载课程包。请检查网络，再点一次“课程设计”；如果一直这样，"
                    "请联系平台的管理员。"));
            return;
        }
        if (m_platformBefore.answer == PlatformPackage::Answer::NoPackage) {
            fail(QStringLiteral("the course file server holds no package"), noPackageText());
            return;
        }
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    startFtp(account.host, account.port, account.user, account.password, remote, localZip);
}

int CourseDownload::startFtp(const QString &host, quint16 port, const QString &user, const QString &password,
                             const QString &remoteFile, const QString &localFile)
{
    auto *tool = new QFtpTool(host, port, user, password);
    CMethodJieXi::removeFile(localFile);
    connect(tool, &QFtpTool::dataTransferProgress, this, [this](qlonglong value, qlonglong total) {
        emit progress(CoursePackagePaths::downloadPercent(value, total));
    });
    connect(tool, &QFtpTool::batchFinished, this, &CourseDownload::downloaded);
    m_serverSilent = false;
    connect(tool, &QFtpTool::serverSilent, this, [this] { m_serverSilent = true; });
    delete m_tool;
    m_tool = tool;
    return tool->DownloadFile(remoteFile, localFile);
}

void CourseDownload::downloaded(bool failed, const QString &message)
{
    // The package is complete and closed only once the batch has ended well.
    if (m_tool) {
        m_tool->deleteLater();
        m_tool = nullptr;
    }
    if (failed) {
        fail(QStringLiteral("download failed: ") + message, whyNotFetched());
        return;
    }
    emit progress(100);
    if (!m_template && m_platformBefore.answer == PlatformPackage::Answer::Package) {
        const PlatformPackage::Look after = PlatformPackage::look(m_course.project_id);
        if (after == m_platformBefore && after.version.size() == QFileInfo(m_zipPath).size())
            m_version = after.version;
    }

    QString base = m_course.project_path;
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // A template course's package becomes the new course's folder.
    m_projectDir = m_template ? QDir::cleanPath(m_folder) : base + QLatin1Char('/') + m_course.name;
    qDebug() << "projectPath:" << m_zipPath << m_projectDir;
    if (base.isEmpty() && !m_template) {
        fail(QStringLiteral("no folder to hold the project"), noFolderText());
        return;
    }
    emit preparing();
    if (!ProjectUnpacker::openWithRetries(m_zipPath)) {
        fail(QStringLiteral("package does not open"), tr("下载到的课程包打不开。") + brokenPackageAdvice());
        return;
    }
    QTimer::singleShot(3000, this, &CourseDownload::unpack);
}

void CourseDownload::unpack()
{
    emit unpacking();
    // The old local copy stays until the package has come out whole.
    auto *unpacker = new ProjectUnpacker(this);
    m_unpacker = unpacker;
    connect(unpacker, &ProjectUnpacker::finished, this, &CourseDownload::unpacked);
    unpacker->start(m_zipPath, CoursePackagePaths::withoutLastPart(m_projectDir),
                    CoursePackagePaths::lastPart(m_projectDir), m_topName, m_template);
}

void CourseDownload::unpacked()
{
    QString failure;
    if (m_unpacker) {
        failure = m_unpacker->failureText(brokenPackageAdvice());
        m_unpacker->deleteLater();
        m_unpacker = nullptr;
    }
    // The package has come out whole into the course folder, or cannot.
    CMethodJieXi::removeFile(m_zipPath);
    m_running = false;
    if (!g_zipSucceeded) {
        emit failed(failure);
        return;
    }
    // The copy is the publication it was fetched as (a course made from a template: nothing of
    // it is published yet), or what it is made from is not known.
    if (m_template)
        CourseCopyRecord::remember(m_projectDir, m_course.project_id, CoursePackageVersion());
    else if (m_version)
        CourseCopyRecord::remember(m_projectDir, m_course.project_id, *m_version);
    else
        CourseCopyRecord::forget(m_projectDir);
    emit fetched();
}

void CourseDownload::fail(const QString &why, const QString &text)
{
    m_running = false;
    CMethodJieXi::removeFile(m_zipPath);
    qDebug().noquote() << "download:" << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("course download: ") + why);
    emit failed(text);
}

int CourseDownload::localCause(const QString &localFile, qint64 size)
{
    // Asked, not opened: a share refuses an open for appending (smbnetfs) or for writing in place
    // (gvfs) that it would write all the same. Asked as the user the program runs as.
    const QFileInfo info(localFile);
    struct stat st;
    if (info.exists()) {
        if (::faccessat(AT_FDCWD, QFile::encodeName(localFile).constData(), W_OK, AT_EACCESS) != 0)
            return errno;
    } else {
        const QByteArray folder = QFile::encodeName(info.absolutePath());
        if (::stat(folder.constData(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return errno;
    }
    qint64 total = 0;
    qint64 free = 0;
    const qint64 rest = size - QFileInfo(localFile).size();
    if (size > 0 && getDriveSpace(QFileInfo(localFile).absolutePath(), total, free) && free < rest)
        return ENOSPC;
    return 0;
}

QString CourseDownload::whyNotFetched()
{
    // Found now: this computer's folder or disk, then what the server holds, then how it ended.
    const int local = localCause(m_zipPath, m_platformBefore.version.size());
    if (local) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course download: %1 not written: %2")
                                         .arg(m_zipPath, QString::fromLocal8Bit(std::strerror(local))));
        return tr("没能把课程包存到这台电脑上。") + FailureAdvice::placingWords(local, m_zipPath);
    }
    const PlatformPackage::Look now = m_serverSilent ? PlatformPackage::Look() : PlatformPackage::look(m_packageId);
    if (now.answer == PlatformPackage::Answer::NoPackage)
        return noPackageText();
    if (now.answer == PlatformPackage::Answer::None)
        return tr("下载时平台的课程服务器停止了回应，课程包没有下载完。请稍后再点一次“课程设计”；如果一直这样，"
                  "请联系平台的管理员。");
    return tr("下载时和平台的连接断开了，课程包没有下载完。请检查网络，再点一次“课程设计”；如果一直这样，"
              "请联系平台的管理员。");
}

QString CourseDownload::brokenPackageAdvice() const
{
    // The package came as the server holds it (same size before and after): fetching again brings
    // the same.
    if (m_version)
        return tr("下载到的课程包和平台上的一样，是平台上的课程包本身坏了，再下载也一样。请告诉学校的平台管理员或负责这门课程的"
                  "老师，请他们重新发布这门课程。");
    return tr("请再点一次“课程设计”重新下载；下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的"
              "老师，请他们重新发布这门课程。");
}

QString CourseDownload::noPackageText() const
{
    return m_template ? tr("平台上没有这个课程模板的课程包，没有可以下载的。请告诉学校的平台管理员，请他把这个课程模板"
                           "重新放到平台上；也可以先选别的模板新建课程。")
                      : tr("平台上没有这门课程的课程包，没有可以下载的。请告诉学校的平台管理员或负责这门课程的老师，"
                           "请他们把这门课程重新发布到平台上。");
}

QString CourseDownload::noFolderText()
{
    return tr("这门课程在这台电脑上没有可以存放的文件夹。请回到课程列表重新选择存放课程的文件夹，再点一次“课程设计”。");
}
