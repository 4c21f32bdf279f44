#include "mediaimport.h"

#include "cdianzishumaindialog.h"

#include "cmethodjiexi.h"
#include "courseentries.h"
#include "courseplace.h"
#include "coursefoldername.h"
#include "coursenames.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "filework.h"
#include "mediaanswer.h"
#include "mediaboxfolder.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"
#include "ownworkfiles.h"
#include "insidefolder.h"
#include "pagedatafile.h"
#include "pagefileversions.h"
#include "pagedispatch.h"
#include "pageeditortable.h"
#include "picturebox.h"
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
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <cerrno>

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

QString notPlacedText()
{
    return QCoreApplication::translate("MediaImport", "文件已经下载到页面的文件夹，但没能放进它的页面，请在页面上重新选择：%1");
}

QString changedMeanwhileText()
{
    return QCoreApplication::translate("MediaImport",
                                       "文件已经下载到页面的文件夹，但页面在下载期间改过，没有放进去，请在页面上重新选择：%1");
}

// The file beside a download's target that holds it until it is whole, a name of its own.
QString partFile(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + OwnWorkFiles::name(OwnWorkFiles::Kind::MediaPart, info.fileName());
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
    }
    return m_libraryDialog;
}

QStringList MediaImport::chooseLocalFiles(const QString &key, int mediaKind, bool several)
{
    if (m_chooser)
        return m_chooser(key, mediaKind, several);
    const QString title = QCoreApplication::translate("HostSlots", "选择文件");
    QStringList files;
    if (mediaKind == 1) {
        // Pictures in the editor's one picture box.
        if (several)
            return PictureBox::getOpenFileNames(m_host, title);
        const QString file = PictureBox::getOpenFileName(m_host, title);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    const QString start = MediaBoxFolder::start(mediaKind);
    if (several) {
        files = QFileDialog::getOpenFileNames(m_host, title, start, mediaFilter(mediaKind));
    } else {
        const QString file = QFileDialog::getOpenFileName(m_host, title, start, mediaFilter(mediaKind));
        if (!file.isEmpty())
            files << file;
    }
    MediaBoxFolder::remember(mediaKind, files.value(0));
    return files;
}

void MediaImport::uploadResourceFile(const QString &key, int mediaKind, int iType)
{
    QDialog *dialog = libraryDialog();
    if (!dialog) {
        // Until the media library is built: files of the local disk, by the same table.
        QList<struChosenResource> files;
        for (const QString &file : chooseLocalFiles(key, mediaKind, mediaKind == 1 && iType != 0))
            files << struChosenResource{QFileInfo(file).fileName(), file, mediaKind};
        uploadLocalResource(files, key, mediaKind);
        return;
    }
    auto *library = dynamic_cast<MediaLibraryDialog *>(dialog);
    library->InitDialog(key, mediaKind, iType);
    const int result = DialogRunner::exec(dialog);
    library->clearDragState();
    g_dialogDragEnabled = false;
    // The dialog's own answer: closed, or a choice refused inside it, places nothing.
    const MediaChoice choice = library->choice();
    if (result != QDialog::Accepted || choice.source == MediaChoice::Nothing)
        return;
    place(choice.files, key, mediaKind, choice.source == MediaChoice::LocalDisk);
}

void MediaImport::uploadLocalResource(const QList<struChosenResource> &files, const QString &key, int mediaKind)
{
    if (!files.isEmpty())
        place(files, key, mediaKind, true);
}

void MediaImport::failed(MediaAnswer *answer, const QString &reason, const QString &teacherText)
{
    qCWarning(lcMedia) << "media file not placed:" << reason;
    CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: %1").arg(reason));
    if (answer)
        answer->importFileFailed(reason);
    DialogRunner::showNotice(teacherText);
}

// The placing of one request's files, in steps over its state: who answers, the page asked
// for, and the names given so far.
class MediaImport::Placer
{
public:
    Placer(MediaImport &import, const QList<struChosenResource> &records, const QString &key, int mediaKind, bool local)
        : m_import(import)
        , m_host(import.m_host)
        , m_records(records)
        , m_key(key)
        , m_mediaKind(mediaKind)
        , m_local(local)
    {
    }

    void run()
    {
        m_host->m_strResourceMuBan = m_key;
        m_row = MediaTargetTable::row(m_key);
        if (!m_row) {
            qCDebug(lcMedia) << "no media target for key" << m_key;
            return;
        }
        if (!findAnswerer())
            return;
        readPage();
        for (int i = 0; i < m_records.size(); ++i)
            placeRecord(i);
        if (m_row->answer(m_mediaKind) == MediaTargetTable::AnswerBackground) {
            m_host->strCurrentPath = strCurProjectPath;
            m_host->saveFunctionContent(true);
        }
    }

private:
    // Where one chosen file goes and under which name.
    struct Destination
    {
        int kind = 0;
        MediaTargetTable::Target target;
        QString fileName;         // as chosen
        bool inCourse = false;    // the folder lies in the open course
        QString inCourseFolder;   // then the folder within it
        QString name;             // as placed
        QString path;
        bool keptExisting = false;   // the file already there is the answer
    };
    enum class Transfer { Done, Pending, Failed };

    // Who answers: the window for the picture block and the background, else the object the
    // editor named for the key. False when nobody does: nothing is placed.
    bool findAnswerer()
    {
        const MediaTargetTable::Answer firstAnswer = m_row->answer(m_mediaKind);
        if (firstAnswer == MediaTargetTable::AnswerPictureBlock) {
            if (!m_host->textTools()->editorWithKey(CPageEditorBase::PictureBlockTool, m_key)) {
                qCWarning(lcMedia) << "no editor takes picture blocks for" << m_key << "- nothing placed";
                return false;
            }
        } else if (firstAnswer != MediaTargetTable::AnswerBackground) {
            m_answererObject = m_import.m_answerers.value(m_key);
            m_answer = dynamic_cast<MediaAnswer *>(m_answererObject.data());
            if (!m_answer) {
                qCWarning(lcMedia) << "media for" << m_key << "is answered by" << m_row->askedBy
                                   << "which is not built or not made: nothing placed";
                CMethodJieXi::writeSystemLog(
                    QStringLiteral("media key %1: %2 is not built, nothing placed").arg(m_key, m_row->askedBy));
                return false;
            }
        }
        return true;
    }

    void readPage()
    {
        m_page = MediaTargetTable::openPage();
        m_shownEditor = qobject_cast<CPageEditorBase *>(m_host->currentPage());
        if (m_answer) {
            for (int kind = 1; kind <= 3; ++kind)
                m_page.ownFolders.insert(kind, m_answer->mediaFolder(kind));
        }
        m_now = m_import.m_clock ? m_import.m_clock() : QDateTime::currentDateTime();
        // Files of the course are written beneath its folder, never through a link in it.
        m_course = InsideFolder(m_page.project);
    }

    void placeRecord(int i)
    {
        const struChosenResource &record = m_records.at(i);
        Destination destination;
        if (!resolve(record, destination))
            return;
        makeFolderAndName(i, record, destination);
        qCDebug(lcMedia) << "media:" << m_key << destination.kind << i << destination.path;
        const Transfer transfer = transferOf(record, destination);
        if (transfer == Transfer::Failed)
            return;
        const Answered answered = answeredFor(i, destination);
        if (transfer == Transfer::Pending)
            m_import.download(record.path + destination.fileName, answered);
        else
            m_import.answerWith(answered);
    }

    // The record's folder and name, checked: false when it is not placed (the teacher is told,
    // or the row takes no such kind).
    bool resolve(const struChosenResource &record, Destination &d)
    {
        d.kind = m_row->kindOfRecord && !m_local ? record.mediaType : m_mediaKind;
        d.target = MediaTargetTable::resolve(m_key, d.kind, m_page);
        if (!d.target.found)
            return false;   // a kind the row does not take
        d.fileName = m_local ? QFileInfo(record.path).fileName() : record.fileName;
        if (!MediaFileCopy::isBareFileName(d.fileName)) {
            failed(QStringLiteral("refused name \"%1\"").arg(d.fileName),
                   QCoreApplication::translate("MediaImport", "文件名不能用作文件：%1").arg(d.fileName));
            return false;
        }
        if (m_local && d.kind == 1) {
            // A picture beyond what the programs show is not copied into the course: the teacher
            // is told its size.
            const PictureFile picture(record.path);
            if (picture.tooLarge()) {
                failed(QStringLiteral("picture %1 beyond the bound of pictures").arg(record.path), picture.teacherText());
                return false;
            }
        }
        if (!d.target.throughLink.isEmpty()) {
            // The link by its place in the course; where it lies goes to the log.
            failed(QStringLiteral("the folder for %1 is reached through the link %2").arg(m_key, d.target.throughLink),
                   QCoreApplication::translate("MediaImport", "“%1”没有放进页面：%2是一个指向课程以外的链接，文件会写到别的课程里去。"
                                                              "请删除这个链接（它在课程文件夹里的位置写在当天的日志里），"
                                                              "或把它换成真正的文件夹，再选一次。")
                       .arg(d.fileName, CoursePlace::of(d.target.throughLink)));
            return false;
        }
        if (d.target.folder.isEmpty()) {
            failed(QStringLiteral("no folder for %1 (%2) on this page").arg(m_key).arg(d.kind),
                   QCoreApplication::translate("MediaImport", "这个页面放不下这个文件：%1").arg(d.fileName));
            return false;
        }
        if (d.target.answer == MediaTargetTable::AnswerBackground) {
            // The background's file name is written into the course files.
            const QString problem = CourseNames::problem(d.fileName);
            if (!problem.isEmpty()) {
                DialogRunner::showNotice(problem);
                return false;
            }
        }
        return true;
    }

    // The folder made, and the name the file takes in it: a taken name gets a time-stamp name
    // where the row renames, else the file there is the answer where it is the one chosen (a
    // colleague's other picture of that name gets a time-stamp name all the same).
    void makeFolderAndName(int i, const struChosenResource &record, Destination &d)
    {
        d.inCourse = m_course.isOpen() && d.target.folder.startsWith(m_page.project + QLatin1Char('/'));
        d.inCourseFolder = d.inCourse ? d.target.folder.mid(m_page.project.size() + 1) : QString();
        if (d.inCourse)
            m_course.makePath(d.inCourseFolder);
        else if (!QFileInfo(d.target.folder).isDir())
            CMethodJieXi::createDirPath(d.target.folder);

        d.name = d.fileName;
        if (QFileInfo::exists(d.target.folder + d.name) || m_taken.contains(d.name)) {
            const bool otherFile = m_local && !m_taken.contains(d.name)
                                   && !(d.inCourse ? MediaFileCopy::holdsSame(m_course, d.inCourseFolder + d.name, record.path)
                                                   : MediaFileCopy::holdsSame(d.target.folder + d.name, record.path));
            if (d.target.renamesOnClash || otherFile)
                d.name = MediaFileCopy::freeName(d.target.folder, d.name, i, m_now, m_taken);
            else
                d.keptExisting = true;
        }
        m_taken.insert(d.name);
        d.path = d.target.folder + d.name;
    }

    bool copyFrom(const QString &source, const Destination &d, QString *error, MediaFileCopy::Failure *why)
    {
        return d.inCourse ? MediaFileCopy::copyInto(source, m_course, d.inCourseFolder + d.name, {}, error, why)
                          : MediaFileCopy::copy(source, d.path, {}, error, why);
    }

    // The file put in place now, left to a download, or failed (the teacher told).
    Transfer transferOf(const struChosenResource &record, const Destination &d)
    {
        QString error;
        MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
        if (d.keptExisting)
            return Transfer::Done;
        if (m_local) {
            const bool video = m_key == QLatin1String("shipin");
            const bool ok = video ? m_answer->copyVideoFile(record.path, d.path, d.name, &why)
                                  : copyFrom(record.path, d, &error, &why);
            if (ok)
                return Transfer::Done;
            const int cause = errno;
            if (video) {
                failed(QStringLiteral("video copy of %1 failed").arg(record.path),
                       MediaFileCopy::teacherText(why, d.fileName, QCoreApplication::translate("MediaImport", "视频上传失败"), cause,
                                                  d.path));
            } else {
                failed(error, MediaFileCopy::teacherText(why, d.fileName,
                                                         QCoreApplication::translate("MediaImport", "文件导入失败：%1").arg(d.fileName),
                                                         cause, d.path));
            }
            return Transfer::Failed;
        }
        if (d.target.transfer != MediaTargetTable::PictureTransfer)
            return Transfer::Pending;
        // A library file's folder on the server is also its mirror's below the working folder.
        const bool mirrorPlain = record.path.isEmpty() || CourseFolderName::isPlainSubPath(record.path);
        const QString copy = QDir::currentPath() + record.path + d.fileName;
        // The header tells whether the mirror holds the picture; the page decodes it when shown.
        if (mirrorPlain && PictureFile::isPicture(copy) && copyFrom(copy, d, &error, &why))
            return Transfer::Done;
        if (why == MediaFileCopy::Failure::DiskFull) {
            // No room for it: a download would find none either.
            failed(error, MediaFileCopy::teacherText(why, d.fileName,
                                                     QCoreApplication::translate("MediaImport", "文件导入失败：%1").arg(d.fileName),
                                                     ENOSPC, d.path));
            return Transfer::Failed;
        }
        qCDebug(lcMedia) << "downloadFile:" << copy;
        CMethodJieXi::writeSystemLog(QStringLiteral("downloadFile:%1").arg(copy));
        return Transfer::Pending;
    }

    // The answer: a name goes into the page only once its file is there.
    Answered answeredFor(int i, const Destination &d) const
    {
        Answered answered;
        answered.answer = d.target.answer;
        answered.key = m_key;
        answered.path = d.path;
        answered.name = d.name;
        answered.index = i;
        answered.emptyPath = m_local && m_key == QLatin1String("ydPinYinZiCi") && (d.kind == 2 || d.kind == 3);
        answered.answerer = m_answererObject;
        answered.page = m_page;
        answered.uploadTag = g_currentUploadTag;
        if (m_shownEditor) {
            answered.editor = m_shownEditor;
            answered.dataFile = m_shownEditor->loadedDataFile();
            answered.pageKey = m_shownEditor->loadedPageKey();
            answered.fileAtRequest = PageDataFile::read(answered.dataFile).bytes;
        }
        return answered;
    }

    void failed(const QString &reason, const QString &teacherText) { m_import.failed(m_answer, reason, teacherText); }

    MediaImport &m_import;
    CDianZiShuMainDialog *m_host;
    const QList<struChosenResource> m_records;   // a copy: the dialog may be run again meanwhile
    const QString m_key;
    const int m_mediaKind;
    const bool m_local;
    const MediaTargetTable::Row *m_row = nullptr;
    QPointer<QObject> m_answererObject;
    MediaAnswer *m_answer = nullptr;
    MediaTargetTable::Place m_page;
    CPageEditorBase *m_shownEditor = nullptr;
    QDateTime m_now;
    InsideFolder m_course;
    QSet<QString> m_taken;   // names given in this request (a download may not have arrived yet)
};

void MediaImport::place(const QList<struChosenResource> &chosen, const QString &key, int mediaKind, bool local)
{
    Placer(*this, chosen, key, mediaKind, local).run();
}

void MediaImport::answerWith(const Answered &a)
{
    CDianZiShuMainDialog *host = m_host;
    auto *answer = dynamic_cast<MediaAnswer *>(a.answerer.data());
    // The answer goes to the widget that asked, whatever was pressed since.
    const QString tag = std::exchange(g_currentUploadTag, a.uploadTag);
    auto restoreTag = qScopeGuard([&tag] { g_currentUploadTag = tag; });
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

bool MediaImport::windowShown() const
{
    // The program's window, also while the editor is not the page it shows.
    return m_host->window()->isVisible();
}

void MediaImport::tellNotPlaced(const Answered &answered, const QString &reason, const QString &teacherText)
{
    qCWarning(lcMedia) << "media file not placed:" << reason;
    CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: %1").arg(reason));
    if (windowShown())
        DialogRunner::showNotice(teacherText.arg(answered.name));
}

void MediaImport::takeAnswer(Late &late)
{
    const Answered &a = late.answered;
    late.taken = true;
    late.written = a.editor->writtenPage();
    late.without = a.editor->builtPage();
    // The page's files as they are now, read off the GUI thread.
    late.onDisk = FileWork::run([&late] {
        QMap<QString, QByteArray> onDisk;
        for (auto it = late.without.constBegin(); it != late.without.constEnd(); ++it)
            onDisk.insert(it.key(), PageDataFile::read(it.key()).bytes);
        return onDisk;
    });
    answerWith(a);
    late.with = a.editor->builtPage();
}

bool MediaImport::heldBy(const Answered &a, const CPageEditorBase *editor)
{
    // The background belongs to the course and a picture block to the text on screen: only
    // answers of a page's own are taken into a page that is not on screen.
    return editor && a.editor == editor && !a.dataFile.isEmpty() && editor->loadedDataFile() == a.dataFile
           && a.answer != MediaTargetTable::AnswerBackground && a.answer != MediaTargetTable::AnswerPictureBlock;
}

void MediaImport::editorLoading(CPageEditorBase *editor)
{
    const QList<std::shared_ptr<Late>> waiting = m_late;
    for (const std::shared_ptr<Late> &late : waiting) {
        if (!late->taken && heldBy(late->answered, editor))
            takeAnswer(*late);
    }
}

void MediaImport::writeLate(const Late &late)
{
    const Answered &a = late.answered;
    // The page may be on screen again: then it must still be as it was left.
    CPageEditorBase *editor = a.editor.data();
    const bool onScreen =
        editor && stillOpen(a) && m_host->currentPage() == editor && editor->loadedDataFile() == a.dataFile;
    const QMap<QString, QByteArray> shown = onScreen ? editor->builtPage() : QMap<QString, QByteArray>();
    bool changed = false;
    for (auto it = late.with.constBegin(); it != late.with.constEnd(); ++it) {
        const QByteArray without = late.without.value(it.key());
        if (it.value() == without)
            continue;
        changed = true;
        // Only what the answer changed is written, and only over the page as it was left: all
        // of it written (nothing of the teacher's waits unwritten), its file untouched since,
        // and on screen again as it was.
        const QByteArray onDisk = late.onDisk.value(it.key());
        const bool fileKept = onDisk == late.written.value(it.key())
                              || (it.key() == a.dataFile && onDisk == a.fileAtRequest);
        const QString path = it.key();
        const bool asLeft = late.written.value(it.key()) == without && fileKept
                            && FileWork::run([&path] { return PageDataFile::read(path).bytes; }) == onDisk
                            && (!onScreen || shown.value(it.key()) == without);
        if (!asLeft) {
            tellNotPlaced(a, QStringLiteral("%1 changed since its page was left: %2 not named").arg(it.key(), a.path),
                          changedMeanwhileText());
            return;
        }
        // The write makes the page's backup first, and fails without it; it replaces only the
        // file as looked at here (someone may save the page right now).
        PageFileVersions versions;
        versions.noteWritten(it.key(), onDisk);
        QString error;
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        const QByteArray bytes = it.value();
        if (!FileWork::run([&] { return versions.write(path, bytes, &error, &failure); })) {
            if (failure == PageDataFile::Failure::Changed)
                tellNotPlaced(a, QStringLiteral("%1 changed since its page was left: %2 not named").arg(it.key(), a.path),
                              changedMeanwhileText());
            else
                tellNotPlaced(a, QStringLiteral("%1 not written: %2").arg(it.key(), error), notPlacedText());
            return;
        }
        // Her own write: the editor holds it as the page's version.
        if (editor)
            editor->pageVersions().noteWritten(it.key(), it.value());
    }
    if (!changed) {
        tellNotPlaced(a, QStringLiteral("the answer changed nothing of its page: %1").arg(a.path), notPlacedText());
        return;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("download named in its page after the page was left: %1").arg(a.path));
    // Read again under her: she keeps her place in it.
    if (onScreen)
        m_host->m_dispatch->readShownPageAgain(PageDispatch::Reading::Hers);
}

void MediaImport::download(const QString &remote, const Answered &answered)
{
    auto late = std::make_shared<Late>();
    late->answered = answered;
    m_late << late;
    auto done = [this, late](bool ok, const QString &error) {
        m_late.removeAll(late);
        const Answered &answered = late->answered;
        if (late->abandoned) {
            // The course was left without it and the teacher told: nothing of it stays.
            if (ok)
                CourseEntries::removeFile(answered.path);
            CMethodJieXi::writeSystemLog(QStringLiteral("download ended after its course was left: %1").arg(answered.path));
            return;
        }
        const bool open = stillOpen(answered);
        if (!ok) {
            const QString reason = QStringLiteral("download of %1 failed: %2").arg(answered.path, error);
            if (!windowShown()) {
                // Nobody is there to read a box: the log keeps it.
                qCWarning(lcMedia) << "media file not placed:" << reason;
                CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: %1").arg(reason));
                return;
            }
            failed(open && !late->taken ? dynamic_cast<MediaAnswer *>(answered.answerer.data()) : nullptr, reason,
                   QCoreApplication::translate("MediaImport", "文件下载失败：%1").arg(answered.name));
            return;
        }
        // The page is still on screen and was never left: its editor takes the file.
        if (!late->taken && open) {
            answerWith(answered);
            if (answered.answer == MediaTargetTable::AnswerBackground) {
                m_host->strCurrentPath = strCurProjectPath;
                m_host->saveFunctionContent(true);
            }
            return;
        }
        // The page was left: its editor answers while it still holds the page, and what the
        // answer changed goes into the page's file.
        if (!late->taken && heldBy(answered, answered.editor.data()))
            takeAnswer(*late);
        if (late->taken) {
            writeLate(*late);
            return;
        }
        tellNotPlaced(answered, QStringLiteral("download arrived after its page was left: %1").arg(answered.path),
                      notPlacedText());
    };
    if (m_downloader) {
        m_downloader(remote, answered.path, answered.key, done);
        return;
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    QFtpTool *tool = startDownload(account.host, account.port ? account.port : 21, account.user, account.password,
                                   remote, answered.path, answered.key, done);
    QPointer<QFtpTool> running(tool);
    late->stop = [running] {
        if (running)
            running->stop();
    };
    QObject::connect(tool, &QFtpTool::dataTransferProgress, m_host, [late](qlonglong value, qlonglong total) {
        late->received = value;
        late->total = total;
    });
}

QList<std::shared_ptr<MediaImport::Late>> MediaImport::pending() const
{
    QList<std::shared_ptr<Late>> course;
    for (const std::shared_ptr<Late> &late : m_late) {
        if (!late->abandoned && late->answered.page.project == strCurProjectPath)
            course << late;
    }
    return course;
}

int MediaImport::pendingDownloads() const
{
    return pending().size();
}

void MediaImport::waitForDownloads()
{
    const int count = pending().size();
    if (count == 0)
        return;
    CMethodJieXi::writeSystemLog(QStringLiteral("leaving the course: waiting for %1 downloads").arg(count));
    QDialog dialog(m_host);
    dialog.setObjectName(QStringLiteral("PendingDownloadsDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("MediaImport", "文件还在下载"));
    auto *text = new QLabel(&dialog);
    text->setObjectName(QStringLiteral("label_pending"));
    auto *bar = new QProgressBar(&dialog);
    bar->setRange(0, count * 1000);
    auto *leave = new QPushButton(QCoreApplication::translate("MediaImport", "不等了，离开"), &dialog);
    leave->setObjectName(QStringLiteral("pushButton_leave"));
    QObject::connect(leave, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(bar);
    layout->addWidget(leave, 0, Qt::AlignRight);

    // Shown as the downloads go; the box closes itself when the last one arrived.
    auto show = [this, &dialog, text, bar, count] {
        const QList<std::shared_ptr<Late>> left = pending();
        if (left.isEmpty()) {
            dialog.accept();
            return;
        }
        int value = (count - left.size()) * 1000;
        QStringList lines;
        for (const std::shared_ptr<Late> &late : left) {
            if (late->total > 0)
                value += int(qBound<qint64>(0, late->received * 1000 / late->total, 1000));
            lines << late->answered.name;
        }
        bar->setValue(qMin(value, bar->maximum()));
        text->setText(QCoreApplication::translate("MediaImport", "还有 %1 个文件在下载，下载完就放进它们的页面：\n%2")
                          .arg(left.size())
                          .arg(lines.join(QLatin1Char('\n'))));
    };
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &dialog, show);
    show();
    timer.start();
    DialogRunner::exec(&dialog);
    timer.stop();

    // Left without them: stopped, and not put into their pages later.
    const QList<std::shared_ptr<Late>> left = pending();
    if (left.isEmpty())
        return;
    QStringList files;
    for (const std::shared_ptr<Late> &late : left) {
        late->abandoned = true;
        files << PageDataFile::nameInCourse(late->answered.path);
        CMethodJieXi::writeSystemLog(QStringLiteral("media file not placed: the course was left before %1 arrived")
                                         .arg(late->answered.path));
        if (late->stop)
            late->stop();
    }
    DialogRunner::showNotice(QCoreApplication::translate("MediaImport", "没有等下载完成，这些文件没有放进页面，请以后在页面上重新选择：\n%1")
                                 .arg(files.join(QLatin1Char('\n'))));
}

QFtpTool *MediaImport::startDownload(const QString &host, int port, const QString &user, const QString &password,
                                     const QString &remoteFile, const QString &localFile, const QString &key,
                                     const std::function<void(bool, const QString &)> &done)
{
    m_host->m_strResourceMuBan = key;
    const QString part = partFile(localFile);
    auto *tool = new QFtpTool(host, quint16(port), user, password);
    qCDebug(lcMedia) << "ssss:" << remoteFile << localFile;
    QObject::connect(tool, &QFtpTool::dataTransferProgress, m_host,
                     [this, key](qlonglong value, qlonglong total) { downloadProgress(key, value, total); });
    QObject::connect(tool, &QFtpTool::batchFinished, m_host, [tool, part, localFile, done](bool failed, const QString &msg) {
        tool->deleteLater();
        bool ok = !failed && QFileInfo(part).isFile();
        QString error = failed ? msg : QString();
        if (ok && !CourseEntries::rename(part, localFile)) {
            ok = false;
            error = QStringLiteral("cannot put the file in place");
        }
        if (!ok) {
            CourseEntries::removeFile(part);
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
    return tool;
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
