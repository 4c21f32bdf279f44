#pragma once

// The test of one word editor: every test function gets a page of its own in a fresh course
// folder, opened as the window would, and the window's answers start over (no notices, no
// requests, the teacher's next file nextName, answered at once).

#include "wordpagefixture.h"

namespace WordPageFixture {

class EditorTest : public QObject
{
    Q_OBJECT

protected:
    // page: key and folders (its course folder is made per test function); templates: the
    // course templates in the working folder, for editors that switch template variants.
    EditorTest(const Page &page, const QString &nextName, bool templates = false)
        : m_template(page)
        , m_nextName(nextName)
        , m_templates(templates)
    {
    }

    QTemporaryDir m_dir;
    Window m_window;
    Page m_page;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (m_templates)
            QVERIFY(installTemplates(m_dir.path() + "/work"));
        m_window.install();
    }
    void cleanupTestCase() { Window::uninstall(); }
    void init()
    {
        m_page = m_template;
        m_page.project = m_dir.path() + QStringLiteral("/p%1").arg(++m_run);
        m_page.open();
        m_window.notices.clear();
        m_window.requests.clear();
        m_window.nextName = m_nextName;
        m_window.answerLater = false;
    }

private:
    const Page m_template;
    const QString m_nextName;
    const bool m_templates;
    int m_run = 0;
};

} // namespace WordPageFixture
