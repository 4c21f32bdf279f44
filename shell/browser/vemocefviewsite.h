#pragma once

#include <QString>
#include <QStringList>

class BrowserWindow;
class QObject;

// What the client handler needs of the view that hosts its browser. The handler outlives the
// view (the browser layer keeps it until its last callback), so it reaches the view only while
// viewObject() is alive.
class VEMOCefViewSite
{
public:
    virtual ~VEMOCefViewSite() = default;

    // The object whose life is the view's.
    virtual QObject *viewObject() = 0;

    virtual BrowserWindow *cefWindowHandle() const = 0;
    virtual void setCefWindowHandle(BrowserWindow *handle) = 0;

    // A call of the page, on the view's thread, never inside the page channel's delivery.
    virtual void deliverPageCall(const QString &name, const QStringList &arguments) = 0;
};
