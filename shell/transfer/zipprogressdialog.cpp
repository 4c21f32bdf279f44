/*
 * Packs or unpacks on a worker thread while a modal progress dialog is shown. A start method only
 * wires up and starts the thread, then returns. The thread's started signal opens the modal loop,
 * its progress signal moves the bar and its finished signal runs the matching finish slot. That
 * slot reads the result from the thread object, tells a failure, closes the dialog, schedules the
 * thread's deletion and then emits the dialog's own finished signal.
 */
#include "zipprogressdialog.h"
#include "ui_zipprogressdialog.h"

#include "zipcompressdirthread.h"
#include "zipextractdirthread.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// The finish slots only ever set this false. A false left from an earlier run therefore outlives a
// later success unless the caller resets it.
bool g_zipSucceeded = true;

ZipProgressDialog::ZipProgressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ZipProgressDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

ZipProgressDialog::~ZipProgressDialog()
{
    delete ui;
}

void ZipProgressDialog::startCompress(const QString &srcDirPath, const QString &zipFilePath, const QByteArray &comment)
{
    qDebug() << "compressed4:";
    ui->label->setText(tr("正在压缩..."));
    // Has no parent; the finish slot frees it with deleteLater.
    auto *thread = new ZipCompressDirThread(srcDirPath, zipFilePath);
    // Set before start(), while no worker runs that could read it.
    thread->m_comment = comment;
    connect(thread, &ZipCompressDirThread::compressProgress, this, &ZipProgressDialog::updateProgressBar);
    // started comes from the worker thread: queued, so the dialog turns modal on the GUI thread.
    connect(thread, &QThread::started, this, &QDialog::exec);
    // Queued like started and emitted after it, so the modal loop is already running when this
    // slot closes the dialog.
    connect(thread, &QThread::finished, this, &ZipProgressDialog::onZipCompressDirThreadFinished);
    thread->start(QThread::InheritPriority);
}

void ZipProgressDialog::startExtract(const QString &zipFilePath, const QString &destDirPath)
{
    ui->label->setText(tr("正在提取文件..."));
    auto *thread = new ZipExtractDirThread(zipFilePath, destDirPath);
    connect(thread, &ZipExtractDirThread::extractProgress, this, &ZipProgressDialog::updateProgressBar);
    connect(thread, &QThread::started, this, &QDialog::exec);
    connect(thread, &QThread::finished, this, &ZipProgressDialog::onZipExtractDirThreadFinished);
    // Comes last: a signal emitted before its connection exists would be lost.
    thread->start(QThread::InheritPriority);
}

// Lists the first entries with their reasons, then closes with one of two pieces of advice: copy
// the course elsewhere if every entry is Unlistable, otherwise remove or replace the entries.
QString ZipProgressDialog::skippedText(const QList<ZipCompressDirThread::Skipped> &skipped, const PlaceNamer &namer)
{
    const int shown = 10;
    QStringList lines;
    // One other reason turns this false for good. It stays true for an empty list, so the test
    // below also asks for entries.
    bool unlisted = true;
    for (const ZipCompressDirThread::Skipped &one : skipped)
        unlisted = unlisted && one.reason == ZipCompressDirThread::Unlistable;
    for (int i = 0; i < skipped.size() && i < shown; ++i) {
        QString why;
        switch (skipped.at(i).reason) {
        case ZipCompressDirThread::LinkOutside: why = tr("链接指向课件之外"); break;
        case ZipCompressDirThread::LinkLoop: why = tr("链接指向其上级文件夹"); break;
        case ZipCompressDirThread::Unreadable: why = tr("无法读取"); break;
        case ZipCompressDirThread::NotAFile: why = tr("不是普通文件"); break;
        case ZipCompressDirThread::BackslashInName: why = tr("名称含有反斜杠"); break;
        case ZipCompressDirThread::Unlistable: why = tr("列不出里面的内容"); break;
        }
        // The path begins with the folder's own name (it is the whole of it for the folder itself).
        const QString path = skipped.at(i).path;
        const int slash = path.indexOf(QLatin1Char('/'));
        // "course/a/b.html" gives "a/b.html" for the namer; "course" alone has no slash, gives an
        // empty name and is shown as it is.
        const QString name = slash < 0 ? QString() : path.mid(slash + 1);
        // Both values go into one arg() call, so a "%2" inside a file name is not taken for the
        // place of the reason.
        lines << tr("%1（%2）").arg(namer && !name.isEmpty() ? namer(name) : path, why);
    }
    // The number is the total, not the rest: 12 entries give ten lines and then a line saying 12.
    if (skipped.size() > shown)
        lines << tr("等%1项").arg(skipped.size());
    // A client that lists no folder (a WebDAV drive mounted by davfs2): nothing in the course is
    // wrong, the place is.
    if (unlisted && !skipped.isEmpty())
        return tr("以下文件夹列不出里面的内容，课件包未生成：\n%1\n课程所在的磁盘或网络位置不能完整列出文件夹的内容"
                  "（例如用 davfs2 挂载的网盘）。请把课程复制到本机磁盘或学校的文件服务器上，然后再打包。")
            .arg(lines.join(QLatin1Char('\n')));
    return tr("以下内容无法打包，课件包未生成：\n%1\n请删除这些链接或文件，或换成真正的文件夹和文件"
              "（它们在课程文件夹里的位置写在当天的日志里），然后再试。")
        .arg(lines.join(QLatin1Char('\n')));
}

// Blocks in an event loop of its own until answered, so a finish slot closes the dialog and emits
// its signal only afterwards.
void ZipProgressDialog::tell(const QString &text)
{
    // Its words are Chinese whatever catalogue is loaded, its button too.
    QMessageBox box(QMessageBox::Critical, tr("提示"), text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(tr("确定"));
    box.exec();
}

void ZipProgressDialog::updateProgressBar(int finished, int total)
{
    // The maximum goes first because QProgressBar ignores a value outside its range.
    ui->progressBar->setMaximum(total);
    ui->progressBar->setValue(finished);
}

void ZipProgressDialog::onZipCompressDirThreadFinished()
{
    auto *thread = qobject_cast<ZipCompressDirThread *>(sender());
    // A sender of another type counts as failure 3. The branches for 1 and 4 below use the thread
    // unchecked and rely on this.
    const int result = thread ? thread->m_result : 3;
    if (result != 0) {
        const QString text =
            result == 1 ? tr("没能打包：课程文件夹“%1”不在了（被删除、移走或改了名）。请把课程文件夹放回原处后再试。")
                              .arg(QFileInfo(QDir::cleanPath(thread->m_srcDirPath)).fileName())
            : result == 4 ? skippedText(thread->m_skipped, m_placeNamer)
                          : tr("没能打包：课程的文件读不出来，或者课程包写不进磁盘（磁盘可能已满）。请检查磁盘空间后再试。");
        tell(text);
        g_zipSucceeded = false;
    }
    close();
    // Deferred because the thread is the sender of the signal being handled.
    if (thread)
        thread->deleteLater();
    emit compressedFinishedSignal();
}

void ZipProgressDialog::onZipExtractDirThreadFinished()
{
    auto *thread = qobject_cast<ZipExtractDirThread *>(sender());
    const int result = thread ? thread->m_result : 3;
    // Stored before the finished signal goes out, so that a slot on it can already read
    // extractCause().
    m_extractCause = thread ? thread->m_cause : 0;
    if (result != 0) {
        qDebug() << "error:" << result << m_extractCause;
        // With the box turned off, the flag and the finished signal still report the end of the
        // run.
        if (m_tellsExtractFailure)
            tell(ZipExtractDirThread::failureText(m_extractCause, thread ? thread->m_destDirPath : QString()));
        g_zipSucceeded = false;
    }
    close();
    if (thread)
        thread->deleteLater();
    emit zipExtractDirFinishedSignal();
}
