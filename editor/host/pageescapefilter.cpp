/*
 * Hooks each page as the stack makes it current and never unhooks it, so key presses are checked
 * before the page's own handlers.
 */
#include "pageescapefilter.h"

#include <QKeyEvent>
#include <QStackedLayout>
#include <QWidget>

PageEscapeFilter::PageEscapeFilter(QStackedLayout *pages, QObject *parent)
    : QObject(parent)
    , m_pages(pages)
{
    connect(pages, &QStackedLayout::currentChanged, this, &PageEscapeFilter::watchCurrent);
    // The signal tells only of later changes; a page already current is hooked here.
    watchCurrent();
}

void PageEscapeFilter::watchCurrent()
{
    // Installing again moves the filter to the front; a page never gets it twice.
    if (QWidget *page = m_pages->currentWidget())
        page->installEventFilter(this);
}

bool PageEscapeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        // A watched page that is itself a window keeps its Escape.
        auto *page = qobject_cast<QWidget *>(watched);
        if (page && !page->isWindow())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
