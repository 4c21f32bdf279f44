#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class BrowserWindow;

// The one object a page's extension talks to over the web channel.
class BrowserBridge : public QObject
{
    Q_OBJECT
public:
    explicit BrowserBridge(BrowserWindow *browser);

    // A page called an extension function; the browser checks the page before acting.
    Q_INVOKABLE void call(const QString &name, const QVariantList &arguments);

private:
    QPointer<BrowserWindow> m_browser;
};
