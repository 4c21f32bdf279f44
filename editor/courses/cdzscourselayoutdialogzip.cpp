/*
 * Carries a course folder to another place by zipping it, copying the zip and unpacking the copy,
 * once for export and once for import. Each run is a chain of steps driven by signals and a timer:
 * an entry method checks its input, packCourse starts the packing, then come a copy step,
 * startUnpack and a done step. The steps share paths and the course through member fields and read
 * the outcome from g_zipSucceeded. Once packCourse has raised m_zipTransferRunning, every path
 * must end in endZipTransfer, or later transfers stay refused.
 */
#include "cdzscourselayoutdialog.h"
#include "ui_cdzscourselayoutdialog.h"

#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "coursefilesrepair.h"
#include "courselocalfolder.h"
#include "courserow.h"
#include "coursepackagepaths.h"
#include "courseplace.h"
#include "coursesglobals.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "projectcourserecord.h"
#include "projectunpacker.h"
#include "zipprogressdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDebug>

using namespace CourseLocalFolder;

// With destDir "D:/out/", project_id 42 and the course name Math, the slash is cut, the zip
// becomes D:/out/42.zip, and the later steps unpack it to D:/out/Math. A call during a running
// transfer returns without emitting zipTransferFinished; that signal is left to the transfer under
// way.
void CDzsCourseLayoutDialog::exportCourse(QString sourceDir, QString destDir)
{
    if (m_zipTransferRunning) {
        qDebug() << "exportCourse: an export or import is under way";
        return;
    }
    const struProjectCourse course = projectCourse;
    const QString id = QString::number(course.project_id);
    // A lone "/" is kept, since cutting it would leave an empty path, which is refused below.
    if (destDir.endsWith(QLatin1Char('/')) && destDir.size() > 1)
        destDir.chop(1);
    if (destDir.isEmpty() || !ProjectCourseRecord::isSafeCourseName(course.name)) {
        showTips(tr("导出失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    const QString exported = destDir + QLatin1Char('/') + id + QStringLiteral(".zip");
    // QFile::copy does not overwrite, so an earlier export of the same course has to go first.
    CMethodJieXi::removeFile(exported);
    qDebug() << "strCompressDirPathTemp:" << sourceDir << id;
    m_strPackagePath = CoursePackagePaths::parentPart(sourceDir) + id + QStringLiteral(".zip");
    qDebug() << "strCompressDeatZipFilePath:" << m_strPackagePath;
    packCourse(sourceDir, course, exported, &CDzsCourseLayoutDialog::exportCopyStep);
    qDebug() << "compressed1 import:";
}

// Packs the course folder into m_strPackagePath; the next step copies it to copyTarget.
void CDzsCourseLayoutDialog::packCourse(const QString &sourceDir, const struProjectCourse &course,
                                        const QString &copyTarget, void (CDzsCourseLayoutDialog::*nextStep)())
{
    // The later steps work from this copy, because projectCourse can change while the transfer
    // runs.
    m_zipCourse = course;
    m_strCopyTarget = copyTarget;
    m_strZipTopName = course.name;
    m_zipTransferRunning = true;
    // The package holds the course's files as an opening would find them: a cut-off save is
    // repaired first, or nothing is packed (the teacher has been told why).
    if (!CourseFilesRepair::beforeReading(sourceDir)) {
        endZipTransfer(false, QString());
        return;
    }

    auto *dialog = new ZipProgressDialog();
    dialog->setPlaceNamer(
        [sourceDir](const QString &name) { return CoursePlace::logged(sourceDir, name, QStringLiteral("not packed")); });
    // The flag is global and the next step reads it, so a failure left by an earlier transfer must
    // be cleared here.
    g_zipSucceeded = true;
    // Connected before the start so that the finish cannot be missed; deleteLater lets the dialog
    // outlive its own signal.
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, this, nextStep);
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, dialog, &QObject::deleteLater);
    dialog->startCompress(sourceDir, m_strPackagePath);
}

void CDzsCourseLayoutDialog::exportCopyStep()
{
    // The zip dialog has told the user about a failed packing.
    if (!g_zipSucceeded) {
        endZipTransfer(false, QString());
        return;
    }
    qDebug() << "import copy path :" << m_strPackagePath << m_strCopyTarget;
    // Exported into the folder that holds the project, the package is already in place.
    const bool copied = QFileInfo(m_strPackagePath) == QFileInfo(m_strCopyTarget)
                        || QFile::copy(m_strPackagePath, m_strCopyTarget);
    qDebug() << "bCopyZip:" << copied;
    if (!copied) {
        endZipTransfer(false, tr("导出失败，请重试"));
        return;
    }
    m_strZipPath = m_strCopyTarget;
    m_strUnzipDir = CoursePackagePaths::withoutLastPart(m_strCopyTarget) + QLatin1Char('/') + m_zipCourse.name;
    qDebug() << "strPath1:" << m_strZipPath;
    qDebug() << "strPath2:" << m_strUnzipDir;
    showTips(tr("  正在准备解压  "));
    if (!ProjectUnpacker::openWithRetries(m_strZipPath)) {
        endZipTransfer(false, tr("课件包无法打开，请重试"));
        return;
    }
    QTimer::singleShot(3000, this, [this]() { startUnpack(&CDzsCourseLayoutDialog::exportDoneStep); });
}

// Both transfers unpack through here, so m_strZipPath, m_strUnzipDir, m_zipCourse and
// m_strZipTopName must be set before the call. The done step has to call takeUnpackFailure, which
// releases the unpacker made here, after a success too.
void CDzsCourseLayoutDialog::startUnpack(void (CDzsCourseLayoutDialog::*done)())
{
    if (m_tipsDialog)
        m_tipsDialog->hide();
    auto *unpacker = new ProjectUnpacker(this);
    m_unpacker = unpacker;
    connect(unpacker, &ProjectUnpacker::finished, this, done);
    unpacker->start(m_strZipPath, CoursePackagePaths::withoutLastPart(m_strUnzipDir), m_zipCourse.name,
                    m_strZipTopName);
}

// Reads the text before letting the unpacker go, and returns an empty string when there is no
// unpacker. It is called while the unpacker's finished signal is being handled, so the object is
// released with deleteLater instead of being deleted on the spot.
QString CDzsCourseLayoutDialog::takeUnpackFailure(const QString &again)
{
    if (!m_unpacker)
        return QString();
    const QString failure = m_unpacker->failureText(again);
    m_unpacker->deleteLater();
    m_unpacker = nullptr;
    return failure;
}

void CDzsCourseLayoutDialog::exportDoneStep()
{
    const QString failure = takeUnpackFailure(tr("请再导出一次。"));
    if (g_zipSucceeded) {
        endZipTransfer(true, tr("  导出成功  "));
        return;
    }
    if (!failure.isEmpty())
        DialogRunner::showNotice(tr("导出没有完成，课程和导出位置原有的文件都没有改动。") + QLatin1Char('\n') + failure);
    endZipTransfer(false, QString());
}

// The last part of sourceDir must equal the course name, and the course needs a local project
// folder, because importCopyStep has the package unpacked there. Both are checked before anything
// is removed or made.
void CDzsCourseLayoutDialog::importCourse(QString sourceDir, QString copyTarget)
{
    if (m_zipTransferRunning) {
        qDebug() << "importCourse: an export or import is under way";
        return;
    }
    const struProjectCourse course = projectCourse;
    const QString name = CoursePackagePaths::lastPart(sourceDir);
    qDebug() << "strImportName:" << name;
    if (name != course.name) {
        showTips(tr("导入错误，导入的文件名和当前的课件不匹配"));
        emit zipTransferFinished(false);
        return;
    }
    if (localProjectFolder(course).isEmpty()) {
        qDebug() << "importCourse: no project folder for" << course.name << course.project_path;
        showTips(tr("导入失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    CMethodJieXi::removeFile(copyTarget);
    const QString id = QString::number(course.project_id);
    // The package is made in a folder of the import's own, beside the chosen one when
    // that can be written, so that nothing the import did not make is removed.
    QTemporaryDir beside(CoursePackagePaths::parentPart(sourceDir) + id + QStringLiteral("-XXXXXX"));
    // This one is created even when the first is valid; whichever is not chosen removes itself on
    // return.
    QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/vemo-import-XXXXXX"));
    QTemporaryDir &packing = beside.isValid() ? beside : elsewhere;
    if (!packing.isValid()) {
        showTips(tr("导入失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    // The folder has to outlast this method for the later steps, so its removal passes to
    // removeImportTempDir.
    packing.setAutoRemove(false);
    m_strImportTempDir = packing.path();
    m_importTempDirOwned = true;
    qDebug() << "strCompressDirPathTemp:" << sourceDir << id;
    m_strPackagePath = m_strImportTempDir + QLatin1Char('/') + id + QStringLiteral(".zip");
    packCourse(sourceDir, course, copyTarget, &CDzsCourseLayoutDialog::importCopyStep);
    qDebug() << "compressed1 import:";
}

void CDzsCourseLayoutDialog::importCopyStep()
{
    if (!g_zipSucceeded) {
        endZipTransfer(false, QString());
        return;
    }
    qDebug() << "import copy path :" << m_strPackagePath << m_strCopyTarget;
    const bool copied = QFile::copy(m_strPackagePath, m_strCopyTarget);
    qDebug() << "bCopyZip:" << copied;
    if (!copied) {
        endZipTransfer(false, tr("导入失败，请重试"));
        return;
    }
    m_strZipPath = m_strCopyTarget;
    m_strUnzipDir = localProjectFolder(m_zipCourse);
    qDebug() << "strPath1:" << m_strZipPath;
    qDebug() << "strPath2:" << m_strUnzipDir;
    showTips(tr("  正在准备解压  "));
    if (!ProjectUnpacker::openWithRetries(m_strZipPath)) {
        endZipTransfer(false, tr("课件包无法打开，请重试"));
        return;
    }
    // With this as context, the timer is dropped if the dialog is destroyed within the three
    // seconds. The package has been copied to m_strZipPath, so the temporary folder can go.
    QTimer::singleShot(3000, this, [this]() {
        removeImportTempDir();
        // The course's folder stays as it is until the package has come out whole.
        startUnpack(&CDzsCourseLayoutDialog::zipExtractDirFinishedSlot);
    });
}

void CDzsCourseLayoutDialog::zipExtractDirFinishedSlot()
{
    const QString failure = takeUnpackFailure(tr("请确认要导入的课程文件夹完整，再导入一次。"));
    if (!g_zipSucceeded) {
        if (!failure.isEmpty())
            DialogRunner::showNotice(tr("导入没有完成，课程原来的文件没有改动。") + QLatin1Char('\n') + failure);
        endZipTransfer(false, QString());
        return;
    }
    // The course now lies in its project folder; that is the folder to record. What it was
    // made from is not known any more.
    strCurProjectPath = m_strUnzipDir;
    CourseCopyRecord::forget(m_strUnzipDir);
    // The imported course, whichever card was picked while it was unpacked.
    CourseRow::recordFolder(m_zipCourse.project_id, strCurProjectPath);
    endZipTransfer(true, tr("  导入完成，请点击课程设计打开课件  "));
}

// The ownership flag makes a second call harmless and keeps a later export from acting on the path
// left in m_strImportTempDir.
void CDzsCourseLayoutDialog::removeImportTempDir()
{
    if (m_importTempDirOwned && !m_strImportTempDir.isEmpty())
        QDir(m_strImportTempDir).removeRecursively();
    m_importTempDirOwned = false;
}

// An empty text shows no tip. The running flag falls before the signal, so a receiver may start
// the next transfer straight from its slot.
void CDzsCourseLayoutDialog::endZipTransfer(bool ok, const QString &text)
{
    m_zipTransferRunning = false;
    removeImportTempDir();
    if (!text.isEmpty())
        showTips(text);
    emit zipTransferFinished(ok);
}
