#include "stageditems.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

StagedItems::StagedItems(QObject *parent)
    : QObject(parent)
{
}

void StagedItems::begin(QWidget *area, int firstCount)
{
    drop();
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
    if (m_waiting.isEmpty() || !m_area)
        return;
    // The area with the first screen painted: the rest follows right after.
    m_area->installEventFilter(this);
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
    if (m_waiting.isEmpty())
        return;
    stopWatching();
    if (onePass)
        hideArea();
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto &build : waiting)
        build();
    showArea();
    emit placed();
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
    if (!m_watching)
        return;
    m_watching = false;
    qApp->removeEventFilter(this);
    if (m_area)
        m_area->removeEventFilter(this);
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
            QTimer::singleShot(0, this, [this] { placeAll(); });
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::ShortcutOverride:
        placeAll(false);
        break;
    default:
        break;
    }
    return false;
}
