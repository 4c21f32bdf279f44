#include "pageondisk.h"

#include "cdianzishumaindialog.h"
#include "cmethodjiexi.h"
#include "courseplace.h"
#include "coursetoast.h"
#include "cpageeditorbase.h"
#include "ctipsdialog.h"
#include "editorglobals.h"
#include "filework.h"
#include "hoststrips.h"
#include "inputclock.h"
#include "pageconflict.h"
#include "pagecopy.h"
#include "pagedatafile.h"
#include "pagedispatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

PageOnDisk::PageOnDisk(CDianZiShuMainDialog *host)
    : QObject(host)
    , m_host(host)
{
    QPointer<CDianZiShuMainDialog> window(host);
    PageConflict::Copies copies;
    // Asked by a save's file work: the copy's folder and file are made there, on the save's
    // thread (the window waits, touching no course record meanwhile); its tile and the course
    // files are the window's.
    copies.nextTitle = [window](const QString &file) { return window ? PageCopy::nextTitle(file) : QString(); };
    copies.make = [window](const QString &file, const QByteArray &bytes, const QString &title, QString *error, int *cause) {
        PageCopy::Made made;
        if (!window || !PageCopy::make(file, bytes, title, &made, error, cause))
            return QString();
        return FileWork::onWindow([&window, &made] {
            if (!window)
                return QString();
            window->stripsForCopies()->pageCopied(made.page, made.lessonId, made.columnId, made.after);
            // The copy is a page of the course from now on: in its files at once.
            window->strCurrentPath = strCurProjectPath;
            window->saveJsonFile();
            return CoursePlace::of(made.file);
        });
    };
    PageConflict::setCopies(copies);

    // The window comes back (from another program, or a box of its own closed): looked at once
    // the event that brought it back is done.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (focused && m_host->window()->windowHandle() == focused)
            QTimer::singleShot(0, this, &PageOnDisk::windowActivated);
    });
    qApp->installEventFilter(this);
}

PageOnDisk::~PageOnDisk()
{
    PageConflict::setCopies(PageConflict::Copies());
    delete m_toast;
}

void PageOnDisk::pageLoaded(CPageEditorBase *editor)
{
    if (!editor || !editor->loadedNewerVersion())
        return;
    const QString file = editor->loadedDataFile();
    CMethodJieXi::writeSystemLog(QStringLiteral("page opened as someone else saved it meanwhile: %1").arg(file));
    CourseToast::show(m_toast, this,
                      tr("这一页在你上次打开以后，又被%1保存过，现在显示的是保存后的内容。")
                          .arg(PageConflict::whoText(PageDataFile::savedBy(file))),
                      5000, m_host);
}

void PageOnDisk::windowActivated()
{
    // Not in the middle of a save's or an opening's file work (the page is being written or not
    // there yet): once it is done.
    if (FileWork::waiting()) {
        if (!std::exchange(m_putOff, true))
            FileWork::afterWork(this, [this] {
                m_putOff = false;
                windowActivated();
            });
        return;
    }
    // Not while a box is up or another look runs (a page read again may ask nothing, but its
    // save of the page left may).
    if (m_looking || QApplication::activeModalWidget() || !m_host->isVisible())
        return;
    auto *editor = qobject_cast<CPageEditorBase *>(m_host->currentPage());
    if (!editor || editor->loadedDataFile().isEmpty() || m_host->m_strPreObjName.isEmpty())
        return;
    m_looking = true;
    // A look at the page's files, on a share a few round trips to the server.
    if (!FileWork::run([editor] { return editor->changedOnDisk(); })) {
        m_looking = false;
        return;
    }
    // Not while her click goes in: once she let the button go.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_afterRelease = true;
        m_looking = false;
        return;
    }
    PageDispatch::storeShownSubPage(editor);
    // Her edit stays on screen, and so does what she is putting in (an input method's text, a
    // paste): her next save asks. Read again, the page keeps her place: keys she typed while
    // this waited for its turn are in the page already (an edit), those still to come land where
    // she aimed.
    if (!editor->hasUnsavedEdit() && !editor->hasInputGoingIn()) {
        switch (m_host->m_dispatch->readShownPageAgain()) {
        case PageDispatch::ReadAgain::Read:
            // What she did before it was read, and comes only now, acts on what she saw then.
            m_watching = InputClock::now(&m_readAt);
            break;
        case PageDispatch::ReadAgain::Kept:
            // Her place is not in the page as saved now: it stays as she had it, and she hears why.
            tellKept(editor, tr("这一页又被%1保存过。你正在编辑的地方在保存后的内容里找不到，这一页还是你看到的样子；"
                                "保存时会问你留哪一份。"));
            break;
        case PageDispatch::ReadAgain::NotRead:
            break;
        }
    }
    m_looking = false;
}

bool PageOnDisk::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWindowType()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress
            && type != QEvent::MouseButtonRelease))
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (m_afterRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
            m_afterRelease = false;
            QTimer::singleShot(0, this, &PageOnDisk::windowActivated);
        }
        return false;
    }
    if (!m_watching)
        return false;
    auto *editor = qobject_cast<CPageEditorBase *>(m_host->currentPage());
    // Input made after the reading was at the page as read: nothing more to watch.
    if (!editor || watched != m_host->window()->windowHandle()
        || !InputClock::before(static_cast<QInputEvent *>(event)->timestamp(), m_readAt)) {
        m_watching = false;
        return false;
    }
    // Keys made before it go where her keyboard is: her place, found in the page as read.
    if (type == QEvent::KeyPress)
        return false;
    // A click made before it, at the page as it was drawn then: it goes into that page (where she
    // typed into the page as read meanwhile, that stays), and the reading comes again once it went
    // in.
    m_watching = false;
    if (editor->hasUnsavedEdit() || !m_host->m_dispatch->showAsBeforeReading())
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tellKept(editor, tr("这一页又被%1保存过。你在它重新读入之前点了这一页，所以这一页还是你看到的样子；"
                        "保存时会问你留哪一份。"));
    QTimer::singleShot(0, this, &PageOnDisk::windowActivated);
    return false;
}

void PageOnDisk::tellKept(CPageEditorBase *editor, const QString &text)
{
    CourseToast::show(m_toast, this, text.arg(PageConflict::whoText(PageDataFile::savedBy(editor->loadedDataFile()))),
                      5000, m_host);
}

QString PageOnDisk::toastText() const
{
    return CourseToast::text(m_toast);
}
