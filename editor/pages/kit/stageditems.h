#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QLayout;
class QWidget;

// The items of a long list page built in two steps: the first screen of them while the page
// is read, the others right after the list area is first painted, so that a page of hundreds
// of items shows without waiting for every one. Items are built with the area hidden and
// shown with it in one pass: each item shown on its own lays out the whole list again.
//
// Whoever needs every item (a save, a look at the list) calls placeAll() first; any press,
// key, wheel turn, drop or input method text in the program places them too, before it is
// handled.
class StagedItems : public QObject
{
    Q_OBJECT

public:
    explicit StagedItems(QObject *parent = nullptr);

    // About a screen of rows.
    static constexpr int kFirstScreen = 20;

    // A fill into area: the first firstCount items are built at once, the others wait.
    void begin(QWidget *area, int firstCount);
    void add(std::function<void()> build);
    // The area shown again with the items built so far; the others follow its first paint.
    void end();

    bool waiting() const { return !m_waiting.isEmpty(); }
    int waitingCount() const { return m_waiting.size(); }
    // Builds every waiting item now: aboutToPlace() before, placed() after, when there were
    // any. In one pass: with the area hidden meanwhile, which an input being handled must not
    // see (its widget hidden). Held, it places nothing (a look at the items in place only).
    void placeAll(bool onePass = true);
    void setHeld(bool held) { m_held = held; }
    bool held() const { return m_held; }
    // The waiting items are never built (the list is cleared).
    void drop();
    // The items of layout (a list being read again) taken off the page at once and deleted
    // after the next fill was painted: the page shows first.
    void clearLater(QLayout *layout);

signals:
    void aboutToPlace();
    void placed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideArea();
    void showArea();
    void stopWatching();
    void deleteRetired();

    QPointer<QWidget> m_area;
    QList<std::function<void()>> m_waiting;
    QList<QPointer<QWidget>> m_retired;
    int m_firstCount = 0;
    int m_built = 0;
    bool m_filling = false;
    bool m_areaHidden = false;
    bool m_watching = false;
    bool m_held = false;
};
