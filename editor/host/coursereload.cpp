#include "coursereload.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "filework.h"

#include <QTimer>

#include <utility>

namespace {
// How often the reading looks again whether she has given the text she composes.
constexpr int kComposingMs = 200;
} // namespace

CourseReload::Window::~Window() = default;

CourseReload::CourseReload(std::unique_ptr<Window> window, QObject *parent)
    : QObject(parent)
    , m_window(std::move(window))
{
}

CourseReload::~CourseReload() = default;

CourseReload::Saving::Saving(CourseReload *reload)
    : m_reload(reload)
{
    ++m_reload->m_saves;
}

CourseReload::Saving::~Saving()
{
    if (--m_reload->m_saves == 0 && m_reload->m_due)
        m_reload->schedule();
}

void CourseReload::request()
{
    m_project = strCurProjectPath;
    m_due = true;
    if (m_saves == 0)
        schedule();
}

void CourseReload::schedule(int ms)
{
    // Out of the call that asked (it may still use the course it reads from) and once.
    if (m_running || std::exchange(m_scheduled, true))
        return;
    QTimer::singleShot(ms, this, &CourseReload::run);
}

void CourseReload::run()
{
    m_scheduled = false;
    // A save that began meanwhile (its box is up now) schedules it again when it is done.
    if (!m_due || m_saves > 0 || m_running)
        return;
    // Not inside the file work of an opening (or of a save of someone else's): once it is done.
    if (FileWork::waiting()) {
        m_scheduled = true;
        FileWork::afterWork(this, [this] { run(); });
        return;
    }
    // Not once the course was left meanwhile.
    if (strCurProjectPath != m_project || !m_window->isShown()) {
        m_due = false;
        return;
    }
    // Not under a text she is still composing: once she has given it.
    if (!m_window->letInputIn()) {
        schedule(kComposingMs);
        return;
    }
    m_running = true;
    const Window::Place place = m_window->place();
    // Where she keeps an edit that could not be saved, the course is not read under it.
    if (m_window->leavePage()) {
        // What the leaving's save asked for is read now too.
        m_due = false;
        CMethodJieXi::writeSystemLog(QStringLiteral("course read again: %1").arg(m_project));
        if (m_window->readCourse())
            m_window->goBack(place);
    } else {
        m_due = false;
    }
    m_running = false;
    // Asked for again while the course was read (its page opened saved something).
    if (m_due)
        schedule();
}
