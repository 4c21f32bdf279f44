#include "workingword.h"

#include "coursetoast.h"
#include "ctipsdialog.h"
#include "filework.h"

#include <QWidget>

namespace {
// A save that ends within this is not told (a local disk's takes a few tens of milliseconds).
constexpr int kMomentMs = 300;
// Up as long as the work lasts: taken down when it ends.
constexpr int kUpForMs = 24 * 3600 * 1000;
} // namespace

WorkingWord::WorkingWord(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_moment.setSingleShot(true);
    connect(&m_moment, &QTimer::timeout, this, &WorkingWord::look);
}

WorkingWord::~WorkingWord()
{
    CourseToast::hide(m_toast);
}

WorkingWord::During::During(WorkingWord *word, What what)
    : m_word(word)
{
    if (!word || word->m_running++ > 0)
        return;
    word->m_what = what;
    word->m_moment.start(kMomentMs);
}

WorkingWord::During::~During()
{
    if (!m_word || --m_word->m_running > 0)
        return;
    m_word->m_moment.stop();
    CourseToast::hide(m_word->m_toast);
}

QString WorkingWord::text() const
{
    return CourseToast::text(m_toast);
}

void WorkingWord::look()
{
    if (m_running == 0)
        return;
    // Said while the window waits for the work, not over a box of hers.
    if (!FileWork::busy()) {
        m_moment.start(kMomentMs / 3);
        return;
    }
    const QString text = m_what == What::Saving ? tr("正在保存……") : tr("正在打开课程……");
    if (CourseToast::text(m_toast) != text)
        CourseToast::show(m_toast, this, text, kUpForMs, m_window->isVisible() ? m_window : nullptr);
}
