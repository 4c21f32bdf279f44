#pragma once

#include <QObject>

class QStackedLayout;

// The pages stacked in the editor window (page editors, the no-content and about-us pages) are
// QDialogs used as pages: Escape that reaches one would call its reject() and hide it, leaving
// the window blank. This filter takes Escape off every page the stack shows; a menu or a
// pop-up open over the page still gets its Escape, being a window of its own.
class PageEscapeFilter : public QObject
{
    Q_OBJECT

public:
    explicit PageEscapeFilter(QStackedLayout *pages, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchCurrent();

    QStackedLayout *m_pages;
};
