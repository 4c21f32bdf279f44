#include "stageditems.h"

#include "pagelayouttools.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>

StagedItems::StagedItems(QObject *parent)
    : QObject(parent)
{
}

void StagedItems::begin(QWidget *area, int firstCount)
{
    stopWatching();
    m_waiting.clear();
    showArea();
    m_area = area;
    m_firstCount = firstCount;
    m_built = 0;
    m_filling = true;
    hideArea();
}

void StagedItems::add(std::function<void()> build)
{
    if (m_filling && m_waiting.isEmpty() && m_built < m_firstCount) {
        ++m_built;
        build();
        return;
    }
    if (!m_filling && m_waiting.isEmpty()) {
        build();
        return;
    }
    m_waiting.append(std::move(build));
}

void StagedItems::end()
{
    m_filling = false;
    showArea();
    if (!m_area || (m_waiting.isEmpty() && m_retired.isEmpty()))
        return;
    // The area with the first screen painted: the rest follows right after, and the items of
    // the page read before go.
    m_area->installEventFilter(this);
    if (m_waiting.isEmpty())
        return;
    m_watching = true;
    // Until then, whatever the teacher does reaches a page with every item in place. Watched
    // from the next turn of the event loop: the press that opened the page is still going up
    // to the widgets above the one pressed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_watching)
                qApp->installEventFilter(this);
        },
        Qt::QueuedConnection);
}

void StagedItems::placeAll(bool onePass)
{
    if (m_waiting.isEmpty() || m_held)
        return;
    stopWatching();
    emit aboutToPlace();
    // Hiding the area would take the focus from a field in it.
    if (onePass && !(m_area && m_area->isAncestorOf(QApplication::focusWidget())))
        hideArea();
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto &build : waiting)
        build();
    showArea();
    deleteRetired();
    emit placed();
}

void StagedItems::clearLater(QLayout *layout)
{
    if (!layout)
        return;
    // Hidden with their area in one pass: each hidden on its own lays out the list again.
    QWidget *owner = layout->parentWidget();
    const bool shown = owner && !owner->isHidden();
    if (shown)
        owner->hide();
    for (QWidget *widget : PageLayoutTools::takeWidgets(layout))
        m_retired << widget;
    if (shown)
        owner->show();
}

void StagedItems::deleteRetired()
{
    // Later, as a cleared layout's: one of them may be the widget whose event is being handled.
    const QList<QPointer<QWidget>> retired = std::exchange(m_retired, {});
    for (const QPointer<QWidget> &widget : retired) {
        if (widget)
            widget->deleteLater();
    }
}

void StagedItems::drop()
{
    stopWatching();
    m_waiting.clear();
    m_filling = false;
    showArea();
}

void StagedItems::stopWatching()
{
    if (m_area)
        m_area->removeEventFilter(this);
    if (!m_watching)
        return;
    m_watching = false;
    qApp->removeEventFilter(this);
}

void StagedItems::hideArea()
{
    if (!m_area || m_areaHidden || m_area->isHidden())
        return;
    m_area->hide();
    m_areaHidden = true;
}

void StagedItems::showArea()
{
    if (!m_areaHidden)
        return;
    m_areaHidden = false;
    if (!m_area)
        return;
    m_area->show();
    // The layouts above take the area's new size on their layout requests: sent now, the
    // items are never painted squeezed into the area's old size.
    for (QWidget *w = m_area; w; w = w->parentWidget())
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
}

bool StagedItems::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == m_area) {
            m_area->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                placeAll();
                deleteRetired();
            });
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
    case QEvent::InputMethod:
        placeAll(false);
        break;
    default:
        break;
    }
    return false;
}
