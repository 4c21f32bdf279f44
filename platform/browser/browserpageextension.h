#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "browserv8handler.h"

// What the program puts into the script context of its pages: functions on the window
// object, plain global values and one object of read-only properties. The properties read
// synchronously from a snapshot held in the page, which the program refreshes.
// Only pages of an allowed origin or allowed local file get any of it.
class BrowserPageExtension
{
public:
    void addFunction(const QString &name, const std::shared_ptr<BrowserV8Handler> &handler);
    void setGlobalValue(const QString &name, const QVariant &value);
    void setObject(const QString &name, const QStringList &propertyNames);

    // The origin (scheme, host, port) of url is allowed.
    void allowOrigin(const QUrl &url);
    // Exactly this local file is allowed (query and fragment do not matter).
    void allowLocalPage(const QString &filePath);
    bool isAllowed(const QUrl &url) const;

    QStringList functionNames() const { return m_functions; }
    std::shared_ptr<BrowserV8Handler> handler(const QString &functionName) const;
    QString objectName() const { return m_objectName; }
    QStringList propertyNames() const { return m_properties; }

    // Script run at the creation of every document, with the snapshot's values as they are now.
    QString scriptSource(const QVariantMap &snapshot) const;
    // Script that refreshes one property in a page that has the extension (an invalid value
    // makes the property read undefined).
    QString propertyUpdateScript(const QString &name, const QVariant &value) const;
    QString snapshotUpdateScript(const QVariantMap &snapshot) const;

    // "scheme://host[:port]" as pages report their own origin.
    static QString originOf(const QUrl &url);

private:
    QStringList m_functions;
    QHash<QString, std::shared_ptr<BrowserV8Handler>> m_handlers;
    QVariantMap m_globals;
    QString m_objectName;
    QStringList m_properties;
    QStringList m_origins;
    QStringList m_localPages;
};
