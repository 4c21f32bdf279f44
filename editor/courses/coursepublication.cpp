#include "coursepublication.h"

#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "coursefilesrepair.h"
#include "coursepackagepaths.h"
#include "courseplace.h"
#include "courserow.h"
#include "packagepublication.h"
#include "platformfileapi.h"
#include "projectcourserecord.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "zipprogressdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

CoursePublication::CoursePublication(QObject *parent) : QObject(parent) {}

CoursePublication::~CoursePublication()
{
    qDeleteAll(m_ftpTools);
}

void CoursePublication::start(const struProjectCourse &course, const QString &folder)
{
    if (m_pending) {
        qDebug() << "publishing: a publication is under way";
        return;
    }
    // A trailing "/" would put the package inside the folder it packs.
    const QString source = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    const int id = course.project_id;
    const QString base = CoursePackagePaths::parentPart(source);
    qDebug() << "strCompressDirPathTemp:" << base << id;
    if (base.isEmpty() || !QFileInfo(source).isDir()) {
        qDebug() << "error upload file " << source;
        CMethodJieXi::writeSystemLog(QStringLiteral("上传的本地文件不存在%1").arg(source));
        emit refused(tr("发布的文件夹不存在."));
        return;
    }
    // A copy kept aside is opened to be looked at: packed, it would lie under another name than
    // the course's on the platform.
    if (CourseVersionCheck::isKeptCopyOf(source, course.name)) {
        emit refused(CourseVersionCheck::keptCopyText(source));
        return;
    }
    // A colleague's newer publication is not replaced without the teacher's word. What the
    // platform holds is looked up as part of the publication: its wait is the publication's.
    m_pending = true;
    emit looking(CourseVersionCheck::When::Before);
    const PlatformPackage::Look platform = PlatformPackage::look(id);
    emit lookEnded();
    m_pending = false;
    if (platform.answer == PlatformPackage::Answer::None) {
        versionUnseen(source);
        return;
    }
    if (!CourseVersionCheck::mayReplace(course, source, platform)) {
        emit kept(keptPlatformText());
        return;
    }
    // Published from its card the course is not opened: a cut-off save is repaired here, as
    // an opening repairs it, or nothing is sent.
    if (!CourseFilesRepair::beforeReading(source))
        return;
    m_course = course;
    m_source = source;
    m_platformBefore = platform;
    m_packageSize = -1;
    // The package names its publication: no other shares its version.
    m_publicationId = PackagePublication::make();
    // What killed or failed runs left there goes before the new package is made.
    CoursePackagePaths::removePublishPackages(source);

    auto *dialog = new ZipProgressDialog();
    dialog->setPlaceNamer([source](const QString &name) { return CoursePlace::logged(source, name, QStringLiteral("not packed")); });
    g_zipSucceeded = true;
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, this, &CoursePublication::packed);
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, dialog, &QObject::deleteLater);
    dialog->startCompress(source, CoursePackagePaths::publishZipPath(source, id), PackagePublication::comment(m_publicationId));
}

void CoursePublication::packed()
{
    // The zip dialog has told the user about a failed packing.
    if (!g_zipSucceeded) {
        CoursePackagePaths::removePublishPackages(m_source);
        return;
    }
    // What went up is known by its size when the server is asked what it holds after.
    m_packageSize = QFileInfo(CoursePackagePaths::publishZipPath(m_source, m_course.project_id)).size();
    emit sending();

    m_ftpTools.clear();
    const int id = m_course.project_id;
    const QString local = CoursePackagePaths::publishUploadDir(m_source, id);
    const QString remote = CoursePackagePaths::remoteUploadDir();
    qDebug() << "shangChuanKeChengSlot:" << id << remote << m_source;
    qDebug() << "shangChuanKeChengSlot:" << local;
    CMethodJieXi::writeSystemLog(QStringLiteral("strCompressDeatZipFilePath:%1").arg(local));
    m_pending = true;
    m_uploadFailed = false;
    m_targetChanged = false;
    uploadCourseDir(local, remote);
}

void CoursePublication::uploadCourseDir(const QString &localDir, const QString &remoteDir)
{
    if (!QFileInfo(localDir).isDir()) {
        qDebug() << "error upload file " << localDir;
        CMethodJieXi::writeSystemLog(QStringLiteral("上传的本地文件不存在%1").arg(localDir));
        publishFailed(QStringLiteral("no local folder"));
        return;
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    connect(this, &CoursePublication::uploadDirFinished, this, &CoursePublication::uploadFinished,
            Qt::UniqueConnection);
    const int result = startUpload(account.host, account.port, account.user, account.password, localDir, remoteDir);
    qDebug() << QStringLiteral("完成任务下发uploadSignalFile-%1").arg(result);
    m_uploadPurpose = 3;
    if (result != 0) {
        // Nothing was started, so no end of a batch will come.
        publishFailed(QStringLiteral("upload not started (%1)").arg(result));
    }
}

int CoursePublication::startUpload(const QString &host, quint16 port, const QString &user, const QString &password,
                                   const QString &localDir, const QString &remoteDir)
{
    if (host.isEmpty() || user.isEmpty() || password.isEmpty() || localDir.isEmpty() || remoteDir.isEmpty()
        || port == 0)
        return 1;
    auto *tool = new QFtpTool(host, port, user, password);
    m_ftpTools.append(tool);
    // The package takes the platform's name only over the version the copy was judged by: one
    // published while it was packed and sent is asked about (publishedMeanwhile).
    tool->setPlaceOnlyOver(CoursePackagePaths::remotePackage(m_course.project_id), m_platformBefore.file);
    connect(tool, &QFtpTool::targetChanged, this, [this]() { m_targetChanged = true; });
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool failed, QString message) {
        // true means that the batch failed.
        if (failed) {
            m_uploadFailed = true;
            qDebug().noquote() << "publish upload failed:" << message;
            CMethodJieXi::writeSystemLog(QStringLiteral("上传失败%1").arg(message));
        }
        m_ftpTools.removeAll(tool);
        tool->deleteLater();
        emit uploadDirFinished();
    });
    connect(tool, &QFtpTool::dataTransferProgress, this, [this](qlonglong value, qlonglong total) {
        const int percent = CoursePackagePaths::uploadPercent(value, total) * 9 / 10;
        CMethodJieXi::writeSystemLog(QStringLiteral("m_iProgress:%1 %2").arg(percent).arg(0));
        qDebug() << "m_iTotalCount2:" << value << total << percent;
        emit progress(percent);
    });
    const int result = tool->UploadDirectory(localDir, remoteDir);
    if (result != 0) {
        m_ftpTools.removeAll(tool);
        tool->deleteLater();
    }
    return result;
}

void CoursePublication::uploadFinished()
{
    if (m_pending && m_targetChanged) {
        publishedMeanwhile();
        return;
    }
    // The server has the package now, or will not get it from this one.
    CoursePackagePaths::removePublishPackages(m_source);
    if (m_pending)
        recordPublishedVersion();
    if (m_uploadFailed) {
        // What reached the server is not unpacked, and the published course stays as it was.
        if (m_pending)
            publishFailed(QStringLiteral("upload failed"));
        return;
    }
    emit uploaded();
    if (m_uploadPurpose != 0)
        QTimer::singleShot(2000, this, &CoursePublication::requestServerUnzip);
}

void CoursePublication::publishedMeanwhile()
{
    // Someone published while hers was packed and sent: hers did not take the name, and its
    // upload is gone. She is asked as at the start, the look again part of the publication.
    m_targetChanged = false;
    m_uploadFailed = false;
    const int id = m_course.project_id;
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: the platform's package changed while it was packed "
                                                "and sent; not replaced")
                                     .arg(m_source));
    emit looking(CourseVersionCheck::When::Meanwhile);
    const PlatformPackage::Look platform = PlatformPackage::look(id);
    emit lookEnded();
    const bool seen = platform.answer != PlatformPackage::Answer::None;
    if (!seen || !CourseVersionCheck::mayReplace(m_course, m_source, platform, CourseVersionCheck::When::Meanwhile)) {
        CoursePackagePaths::removePublishPackages(m_source);
        m_pending = false;
        m_uploadPurpose = 0;
        if (seen)
            emit kept(keptPlatformText());
        else
            versionUnseen(m_source);
        return;
    }
    // Hers, as she chose: sent again, to take the name only over the version she was shown.
    m_platformBefore = platform;
    emit sending();
    uploadCourseDir(CoursePackagePaths::publishUploadDir(m_source, id), CoursePackagePaths::remoteUploadDir());
}

QString CoursePublication::keptPlatformText()
{
    return tr("没有发布，平台上的版本保留不变。");
}

void CoursePublication::versionUnseen(const QString &source)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: the course file server did not answer").arg(source));
    emit failed(tr("没能连上平台的课程服务器，看不到平台上这门课程的版本，所以没有发布，平台上的版本"
                   "保留不变。请检查网络后再上传；一直这样，请联系管理员。"));
}

void CoursePublication::recordPublishedVersion()
{
    // The platform's version is this copy's once its package lies there, whether or not the
    // platform puts the course in place after: a download fetches that package. The server is
    // asked what it holds now: a package carrying another publication's id is someone else's
    // (where the server does not let its end be read, one of another size).
    const int id = m_course.project_id;
    const PlatformPackage::Look now = PlatformPackage::look(id);
    if (now == m_platformBefore && now.answer != PlatformPackage::Answer::None) {
        qDebug() << "publishing: the package on the server is the one before";
        return;
    }
    const bool ours = now.version.publication() == m_publicationId
        || (now.file.tail().isEmpty() && now.version.size() == m_packageSize);
    if (now.answer == PlatformPackage::Answer::Package && ours) {
        CourseCopyRecord::remember(m_source, id, now.version);
        return;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: what the server holds now is not known (%2)")
                                     .arg(m_source, now.version.text()));
    CourseCopyRecord::forget(m_source);
}

void CoursePublication::publishFailed(const QString &why)
{
    qDebug().noquote() << "publishing failed:" << why;
    CoursePackagePaths::removePublishPackages(m_source);
    m_pending = false;
    m_uploadPurpose = 0;
    tellFailed(tr("上架失败，请重试"));
}

void CoursePublication::tellFailed(const QString &text)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing failed: ") + text);
    emit failed(text);
}

void CoursePublication::deleteServerCourseFolder()
{
    const struProjectCourse course = m_course;
    // The name becomes a server path: one that is no single folder name deletes nothing.
    if (!ProjectCourseRecord::isSafeCourseName(course.name)) {
        qDebug() << "deleteServerCourseFolder: not a folder name:" << course.name;
        return;
    }
    const PlatformFileApi::Reply reply =
        PlatformFileApi::deleteH5File(CoursePackagePaths::publishedFolder(course.project_id, course.name), 1);
    qDebug() << "strInfo:::" << reply.body;
    qDebug() << "strCode:21" << reply.code;
}

bool CoursePublication::unpackOnServer()
{
    const int id = m_course.project_id;
    // A failed unpack may have left part of the folder: the next try starts from none again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        deleteServerCourseFolder();
        const PlatformFileApi::Reply reply =
            PlatformFileApi::unZip(CoursePackagePaths::serverPackage(id), CoursePackagePaths::serverFolder(id));
        qDebug() << "strInfo:::" << reply.body;
        qDebug() << "strCode:1" << reply.code;
        if (reply.ok && reply.code == QLatin1String("0"))
            return true;
        CMethodJieXi::writeSystemLog(QStringLiteral("publishing: unpack %1 of course %2 failed: %3")
                                         .arg(attempt)
                                         .arg(id)
                                         .arg(reply.ok ? QString::fromUtf8(reply.body) : QStringLiteral("no answer")));
    }
    return false;
}

void CoursePublication::requestServerUnzip()
{
    if (!m_pending)
        return;
    if (m_uploadPurpose == 3)
        m_uploadPurpose = 0;
    m_pending = false;
    if (m_uploadFailed) {
        publishFailed(QStringLiteral("upload failed"));
        return;
    }

    const struProjectCourse course = m_course;
    // The published folder is taken away and unpacked anew below: until it is whole again the
    // course must not be listed as published, whether the unpack fails or the program is
    // killed on the way. Unless the platform takes that, the published copy stays as it is.
    if (!CourseRow::markPublished(course, false)) {
        qDebug() << "publishing: the course row could not be marked unpublished; nothing was replaced";
        tellFailed(tr("上架失败，请重试"));
        return;
    }
    const bool unpacked = unpackOnServer();
    if (unpacked && CourseRow::markPublished(course, true)) {
        // Done only now: the platform has answered that the course is in place.
        emit published();
        return;
    }
    if (unpacked)
        qDebug() << "publishing: the course row was not marked published";
    emit unpublished();
    tellFailed(unpacked ? tr("上架失败：未能将课程标记为已上架，课程现为未上架状态，请重新上架。")
                        : tr("上架失败：平台未能解压课件，课程现为未上架状态，请重新上架。"));
}
