#include "mediaimport.h"

#include "cdianzishumaindialog.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "coursenames.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "mediaanswer.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"
#include "pageeditortable.h"
#include "picturefile.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "texttools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMedia, "vemo.editor.media", QtInfoMsg)

namespace {

QString mediaFilter(int kind)
{
    switch (kind) {
    case 1: return QCoreApplication::translate("HostSlots", "图片 (*.png *.jpg *.jpeg *.bmp *.gif)");
    case 2: return QCoreApplication::translate("HostSlots", "视频 (*.mp4 *.webm *.flv *.avi)");
    case 3: return QCoreApplication::translate("HostSlots", "音频 (*.mp3 *.wav *.ogg)");
    default: return QString();
    }
}

// The file beside a download's target that holds it until it is whole.
QString partFile(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

} // namespace

MediaImport::MediaImport(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

MediaImport::~MediaImport()
{
    delete m_libraryDialog;
}

void MediaImport::addTargets(CPageEditorBase *editor)
{
    for (const MediaTarget &target : editor->mediaTargets()) {
        QObject *answerer = target.answerer.data();
        if (!answerer || !dynamic_cast<MediaAnswer *>(answerer)) {
            qCWarning(lcMedia) << editor->objectName() << "names no media answer for" << target.key;
            continue;
        }
        m_answerers.insert(target.key, target.answerer);
        // A pop-up asks for its files itself.
        if (answerer != editor && answerer->metaObject()->indexOfSignal("uploadResourceFileSignal(QString,int,int)") >= 0)
            QObject::connect(answerer, SIGNAL(uploadResourceFileSignal(QString, int, int)), m_host,
                             SLOT(uploadResourceFileSlot(QString, int, int)), Qt::UniqueConnection);
    }
}

QObject *MediaImport::answerer(const QString &key) const
{
    return m_answerers.value(key).data();
}

QDialog *MediaImport::libraryDialog()
{
    if (!m_libraryLooked) {
        m_libraryLooked = true;
        m_libraryDialog = PageEditorTable::createDialog(QStringLiteral("CImportResourceDialog"));
        if (m_libraryDialog && !dynamic_cast<MediaLibraryDialog *>(m_libraryDialog)) {
            qCWarning(lcMedia) << "the media library dialog is no MediaLibraryDialog; local files are offered";
            delete m_libraryDialog;
            m_libraryDialog = nullptr;
        }
        if (m_libraryDialog
            && !QObject::connect(m_libraryDialog, SIGNAL(uploadLocalResourceSignal(QString, int, int)), m_host,
                                 SLOT(uploadLocalResourceSlot(QString, int, int))))
            qCWarning(lcMedia) << "the media library dialog has no uploadLocalResourceSignal";
    }
    return m_libraryDialog;
}

QStringList MediaImport::chooseLocalFiles(const QString &key, int mediaKind, bool several)
{
    if (m_chooser)
        return m_chooser(key, mediaKind, several);
    const QString title = QCoreApplication::translate("HostSlots", "选择文件");
    QStringList files;
    if (several) {
        files = QFileDialog::getOpenFileNames(m_host, title, CMethodJieXi::getLastOpenDir(), mediaFilter(mediaKind));
    } else {
        const QString file = QFileDialog::getOpenFileName(m_host, title, CMethodJieXi::getLastOpenDir(),
                                                          mediaFilter(mediaKind));
        if (!file.isEmpty())
            files << file;
    }
    if (!files.isEmpty())
        CMethodJieXi::setLastOpenDir(files.first());
    return files;
}

void MediaImport::uploadResourceFile(const QString &key, int mediaKind, int iType)
{
    QDialog *dialog = libraryDialog();
    if (!dialog) {
        // Until the media library is built: files of the local disk, by the same table.
        const QStringList files = chooseLocalFiles(key, mediaKind, mediaKind == 1 && iType != 0);
        if (files.isEmpty())
            return;
        g_chosenResourceList.clear();
        for (const QString &file : files)
            g_chosenResourceList << struChosenResource{QFileInfo(file).fileName(), file, mediaKind};
        uploadLocalResource(key, mediaKind, iType);
        return;
    }
    auto *library = dynamic_cast<MediaLibraryDialog *>(dialog);
    g_dialogConfirmed = false;
    library->InitDialog(key, mediaKind, iType);
    const int result = DialogRunner::exec(dialog);
    if (result != QDialog::Rejected)
        return;
    library->clearDragState();
    g_dialogDragEnabled = false;
    // Closed without a choice, or a local pick that was handled inside the run.
    if (!g_dialogConfirmed)
        return;
    qCDebug(lcMedia) << "uploadResourceFileSlot strTempPath:" << QDir::currentPath() + g_resourceDownloadDir;
    place(g_chosenResourceList, key, mediaKind, false);
}

void MediaImport::uploadLocalResource(const QString &key, int mediaKind, int iType)
{
    Q_UNUSED(iType);
    place(g_chosenResourceList, key, mediaKind, true);
}

void MediaImport::failed(MediaAnswer *answer, const QString &reason, const QString &teacherText)
{
    qCWarning(lcMedia) << "media file not placed:" << reason;
    CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: %1").arg(reason));
    if (answer)
        answer->importFileFailed(reason);
    DialogRunner::showNotice(teacherText);
}

void MediaImport::place(const QList<struChosenResource> &chosen, const QString &key, int mediaKind, bool local)
{
    const QList<struChosenResource> records = chosen;   // the dialog may be run again meanwhile
    CDianZiShuMainDialog *host = m_host;
    host->m_strResourceMuBan = key;
    const MediaTargetTable::Row *row = MediaTargetTable::row(key);
    if (!row) {
        qCDebug(lcMedia) << "no media target for key" << key;
        return;
    }

    // Who answers: the window for the picture block and the background, else the object the
    // editor named for the key.
    const MediaTargetTable::Answer firstAnswer = row->answer(mediaKind);
    QPointer<QObject> answererObject;
    MediaAnswer *answer = nullptr;
    if (firstAnswer == MediaTargetTable::AnswerPictureBlock) {
        if (!host->textTools()->editorWithKey(CPageEditorBase::PictureBlockTool, key)) {
            qCWarning(lcMedia) << "no editor takes picture blocks for" << key << "- nothing placed";
            return;
        }
    } else if (firstAnswer != MediaTargetTable::AnswerBackground) {
        answererObject = m_answerers.value(key);
        answer = dynamic_cast<MediaAnswer *>(answererObject.data());
        if (!answer) {
            qCWarning(lcMedia) << "media for" << key << "is answered by" << row->askedBy
                               << "which is not built or not made: nothing placed";
            CMethodJieXi::writeSystemLog(QStringLiteral("media key %1: %2 is not built, nothing placed").arg(key, row->askedBy));
            return;
        }
    }

    MediaTargetTable::Place page = MediaTargetTable::openPage();
    if (answer) {
        for (int kind = 1; kind <= 3; ++kind)
            page.ownFolders.insert(kind, answer->mediaFolder(kind));
    }
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString mirror = QDir::currentPath() + g_resourceDownloadDir;
    const bool mirrorPlain = g_resourceDownloadDir.isEmpty() || CourseFolderName::isPlainSubPath(g_resourceDownloadDir);
    QSet<QString> taken;   // names given in this request (a download may not have arrived yet)

    for (int i = 0; i < records.size(); ++i) {
        const struChosenResource &record = records.at(i);
        const int kind = row->kindOfRecord && !local ? record.mediaType : mediaKind;
        const MediaTargetTable::Target target = MediaTargetTable::resolve(key, kind, page);
        if (!target.found)
            continue;   // a kind the row does not take
        const QString fileName = local ? QFileInfo(record.path).fileName() : record.fileName;
        if (!MediaFileCopy::isBareFileName(fileName)) {
            failed(answer, QStringLiteral("refused name \"%1\"").arg(fileName), QCoreApplication::translate("MediaImport", "文件名不能用作文件：%1").arg(fileName));
            continue;
        }
        if (target.folder.isEmpty()) {
            failed(answer, QStringLiteral("no folder for %1 (%2) on this page").arg(key).arg(kind),
                   QCoreApplication::translate("MediaImport", "这个页面放不下这个文件：%1").arg(fileName));
            continue;
        }
        if (target.answer == MediaTargetTable::AnswerBackground) {
            // The background's file name is written into the course files.
            const QString problem = CourseNames::problem(fileName);
            if (!problem.isEmpty()) {
                DialogRunner::showNotice(problem);
                continue;
            }
        }
        if (!QFileInfo(target.folder).isDir())
            CMethodJieXi::createDirPath(target.folder);

        QString name = fileName;
        bool keptExisting = false;
        if (QFileInfo::exists(target.folder + name) || taken.contains(name)) {
            if (target.renamesOnClash)
                name = MediaFileCopy::freeName(target.folder, name, i, now, taken);
            else
                keptExisting = true;   // the file already there is the answer
        }
        taken.insert(name);
        const QString path = target.folder + name;
        qCDebug(lcMedia) << "media:" << key << kind << i << path;

        // The transfer.
        bool pending = false;
        QString error;
        if (keptExisting) {
        } else if (local) {
            const bool video = key == QLatin1String("shipin");
            const bool ok = video ? answer->copyVideoFile(record.path, path, name)
                                  : MediaFileCopy::copy(record.path, path, {}, &error);
            if (!ok) {
                if (video) {
                    QFile::remove(path);
                    failed(answer, QStringLiteral("video copy of %1 failed").arg(record.path), QCoreApplication::translate("MediaImport", "视频上传失败"));
                } else {
                    failed(answer, error, QCoreApplication::translate("MediaImport", "文件导入失败：%1").arg(fileName));
                }
                continue;
            }
        } else if (target.transfer == MediaTargetTable::PictureTransfer) {
            const QString copy = mirror + fileName;
            // The header tells whether the mirror holds the picture; the page decodes it when shown.
            if (mirrorPlain && PictureFile::isPicture(copy) && MediaFileCopy::copy(copy, path, {}, &error)) {
            } else {
                qCDebug(lcMedia) << "downloadFile:" << copy;
                CMethodJieXi::writeSystemLog(QStringLiteral("downloadFile:%1").arg(copy));
                pending = true;
            }
        } else {
            pending = true;
        }

        // The answer: a name goes into the page only once its file is there.
        Answered answered;
        answered.answer = target.answer;
        answered.key = key;
        answered.path = path;
        answered.name = name;
        answered.index = i;
        answered.emptyPath = local && key == QLatin1String("ydPinYinZiCi") && (kind == 2 || kind == 3);
        answered.answerer = answererObject;
        answered.page = page;
        if (pending)
            download(record.path + fileName, answered);
        else
            answerWith(answered);
    }

    if (row->answer(mediaKind) == MediaTargetTable::AnswerBackground) {
        host->strCurrentPath = strCurProjectPath;
        host->saveFunctionContent(true);
    }
}

void MediaImport::answerWith(const Answered &a)
{
    CDianZiShuMainDialog *host = m_host;
    auto *answer = dynamic_cast<MediaAnswer *>(a.answerer.data());
    switch (a.answer) {
    case MediaTargetTable::AnswerPathAndName:
        if (answer)
            answer->importFileSucceed(a.emptyPath ? QString() : a.path, a.name);
        break;
    case MediaTargetTable::AnswerPath:
        if (answer)
            answer->importFileSucceed(a.path);
        break;
    case MediaTargetTable::AnswerName:
        if (answer)
            answer->importFileSucceed(a.name);
        break;
    case MediaTargetTable::AnswerTuPianRows:
        if (!answer)
            break;
        if (a.index == 0)
            answer->importFileSucceed(a.path, a.name);
        else
            answer->addTuPianWidget(MediaAnswer::TuPian{QString(), a.name, QString()});
        break;
    case MediaTargetTable::AnswerTuPianPath:
        if (answer)
            answer->addTuPianWidget(a.path);
        break;
    case MediaTargetTable::AnswerPictureBlock:
        host->m_strImportFilePath = a.path;
        host->addBlockTuPianToEdit(a.key);
        break;
    case MediaTargetTable::AnswerBackground:
        host->m_strImportFilePath = a.path;
        strBackgroundImg = a.name;
        host->setBackgroundLabel();
        break;
    }
}

bool MediaImport::stillOpen(const Answered &a) const
{
    // The window is shown and holds the page the file was asked for (the background: the course).
    if (!m_host->isVisible())
        return false;
    const MediaTargetTable::Place now = MediaTargetTable::openPage();
    if (now.project != a.page.project)
        return false;
    if (a.answer == MediaTargetTable::AnswerBackground)
        return true;
    return now.keWenId == a.page.keWenId && now.lanMuId == a.page.lanMuId && now.p1 == a.page.p1 && now.p2 == a.page.p2
        && (a.answer == MediaTargetTable::AnswerPictureBlock || !a.answerer.isNull());
}

void MediaImport::download(const QString &remote, const Answered &answered)
{
    auto done = [this, answered](bool ok, const QString &error) {
        const bool open = stillOpen(answered);
        if (ok) {
            if (!open) {
                // The page it was asked for was left meanwhile: it was saved without the name.
                qCWarning(lcMedia) << "download arrived after its page was left, not named:" << answered.path;
                CMethodJieXi::writeSystemLog(QStringLiteral("download arrived after its page was left: %1").arg(answered.path));
                return;
            }
            answerWith(answered);
            if (answered.answer == MediaTargetTable::AnswerBackground) {
                m_host->strCurrentPath = strCurProjectPath;
                m_host->saveFunctionContent(true);
            }
            return;
        }
        const QString reason = QStringLiteral("download of %1 failed: %2").arg(answered.path, error);
        if (!m_host->isVisible()) {
            // Nobody is there to read a box: the log keeps it.
            qCWarning(lcMedia) << "media file not placed:" << reason;
            CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: %1").arg(reason));
            return;
        }
        failed(open ? dynamic_cast<MediaAnswer *>(answered.answerer.data()) : nullptr, reason,
               QCoreApplication::translate("MediaImport", "文件下载失败：%1").arg(answered.name));
    };
    if (m_downloader) {
        m_downloader(remote, answered.path, answered.key, done);
        return;
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    startDownload(account.host, account.port ? account.port : 21, account.user, account.password, remote, answered.path,
                  answered.key, done);
}

void MediaImport::startDownload(const QString &host, int port, const QString &user, const QString &password,
                                const QString &remoteFile, const QString &localFile, const QString &key,
                                const std::function<void(bool, const QString &)> &done)
{
    m_host->m_strResourceMuBan = key;
    const QString part = partFile(localFile);
    QFile::remove(part);
    auto *tool = new QFtpTool(host, quint16(port), user, password);
    qCDebug(lcMedia) << "ssss:" << remoteFile << localFile;
    QObject::connect(tool, &QFtpTool::dataTransferProgress, m_host,
                     [this, key](qlonglong value, qlonglong total) { downloadProgress(key, value, total); });
    QObject::connect(tool, &QFtpTool::batchFinished, m_host, [tool, part, localFile, done](bool failed, const QString &msg) {
        tool->deleteLater();
        bool ok = !failed && QFileInfo(part).isFile();
        QString error = failed ? msg : QString();
        if (ok && (QFileInfo::exists(localFile) || !QFile::rename(part, localFile))) {
            ok = false;
            error = QStringLiteral("cannot put the file in place");
        }
        if (!ok) {
            QFile::remove(part);
            if (error.isEmpty())
                error = QStringLiteral("nothing arrived");
        } else {
            QFile::setPermissions(localFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther);
        }
        if (done)
            done(ok, error);
    });
    tool->DownloadFile(remoteFile, part);
}

void MediaImport::downloadProgress(const QString &key, qlonglong value, qlonglong total)
{
    qCDebug(lcMedia) << "m_strResourceMuBan:" << key;
    qCDebug(lcMedia) << QStringLiteral("dataTransferProgress: value(%1), total(%2)").arg(value).arg(total);
    if (key != QLatin1String("shipin") || total <= 0)
        return;
    if (auto *video = dynamic_cast<MediaAnswer *>(answerer(key)))
        video->videoProgress(MediaFileCopy::percent(value, total));
}
