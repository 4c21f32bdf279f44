#include "coursefileswait.h"

#include "coursefileaccess.h"
#include "endingwait.h"
#include "filework.h"
#include "frmmessageboxdialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

// How long the window is left to answer in each round of the wait: the lock is looked at
// between them (a look takes a few milliseconds, on a slow share more).
const int kRoundMs = 40;

// The box is sized at once for a wait of three-digit seconds.
const qint64 kLongWaitMs = 999 * 1000;

// Whole seconds, rounded up: "0 秒" is never said of a time still to come.
qint64 seconds(qint64 ms)
{
    return (ms + 999) / 1000;
}

} // namespace

CourseFilesWait::CourseFilesWait(const QString &project)
    : m_course(CourseFileAccess::courseName(QDir::cleanPath(project)))
{
}

CourseFilesWait::~CourseFilesWait()
{
    delete m_box.data();
}

FileLock::Told CourseFilesWait::told()
{
    // Asked by the repair's file work: the box and its rounds are the window's.
    return [this](const FileLock::Holder &holder, qint64 waitedMs) {
        return FileWork::onWindow([&] { return round(holder, waitedMs); });
    };
}

bool CourseFilesWait::round(const FileLock::Holder &holder, qint64 waitedMs)
{
    if (EndingWait::ending())
        return false;
    const QString text = waitingText(holder, m_course, waitedMs);
    if (!m_box) {
        m_box = new FrmMessageBoxDialog();
        m_box->setObjectName(QStringLiteral("courseFilesWait"));
        // Sized at once for the longer words it may come to say (that the save stopped).
        FileLock::Holder stopped = holder;
        stopped.seenSinceMs = 0;
        stopped.staleAfterMs = std::max<qint64>(holder.staleAfterMs, FileLock::kSaveStaleAgeMs);
        stopped.unchangedMs = stopped.staleAfterMs - 1;
        m_box->setMessage(waitingText(stopped, m_course, kLongWaitMs), 1);
        m_box->setMessage(text, 1);
        m_box->setButtonText(QCoreApplication::translate("CourseFilesWait", "不等了"));
        // Nothing else of the program is used while she waits: the course opens under her hand.
        m_box->setWindowModality(Qt::ApplicationModal);
        QObject::connect(m_box.data(), &QDialog::finished, [this] { m_endedByHer = true; });
        // In the middle of the window she opened the course from (of the screen where there is
        // none), placed here: the box keeps its place when its words grow.
        const QWidget *over = QApplication::activeWindow();
        const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
        const QPoint centre = over ? over->frameGeometry().center() : screen ? screen->availableGeometry().center() : QPoint();
        m_box->move(centre - m_box->rect().center());
        m_box->show();
    } else if (m_box->message() != text) {
        // A box grown for longer words stays where she saw it.
        const QPoint centre = m_box->geometry().center();
        m_box->setMessage(text, 1);
        m_box->move(centre - m_box->rect().center());
    }
    QEventLoop loop;
    QTimer::singleShot(kRoundMs, &loop, &QEventLoop::quit);
    QObject::connect(m_box.data(), &QDialog::finished, &loop, &QEventLoop::quit);
    const bool left = !EndingWait::run(loop);
    return !left && !m_endedByHer;
}

QString CourseFilesWait::waitingText(const FileLock::Holder &holder, const QString &course, qint64 waitedMs)
{
    // How long by this computer's clock alone: the time the holder's computer wrote may be
    // hours off ours.
    const QString waited = waitedMs < 1000
        ? QCoreApplication::translate("CourseFilesWait", "刚开始等")
        : QCoreApplication::translate("CourseFilesWait", "已经等了 %1 秒").arg(waitedMs / 1000);
    if (!holder.known)
        return QCoreApplication::translate("CourseFilesWait", "课程“%1”的课程文件正由另一个程序保存（%2），保存完课程就会打开。")
            .arg(course, waited);
    if (holder.stoppedFreshening())
        return QCoreApplication::translate("CourseFilesWait",
                                           "课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用（%5），但它已经 %6 秒没有动静"
                                           "（那台电脑可能关机了，或者程序已经退出）。课程会在 %7 秒内自己打开，请稍候。")
            .arg(course, holder.user, holder.host, holder.program, waited)
            .arg(holder.unchangedMs / 1000)
            .arg(seconds(holder.staleInMs()));
    return QCoreApplication::translate("CourseFilesWait",
                                       "正在等用户 %2 在电脑 %3 上的 %4 保存完课程“%1”的课程文件（%5），保存完课程就会打开。")
        .arg(course, holder.user, holder.host, holder.program, waited);
}
