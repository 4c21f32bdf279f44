/*
 * Holds what the program offers to web pages and turns it into JavaScript. The declarations
 * (functions, globals, one object, permitted origins and local pages) are written as JSON into the
 * script that scriptSource builds. Later value changes go out as short scripts calling the hook
 * named by updateHook, and isAllowed decides from the same lists whether an address may use the
 * extension. Function names lead back to their C++ handlers through handler.
 */
#include "browserpageextension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "browserlibrary.h"


namespace {

// The page script receives this name in its configuration, and the update scripts look it up on
// window, so both sides follow from this one constant.
const char updateHook[] = "__browserExtensionUpdate";

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString toJson(const QJsonValue &value)
{
    // A one-element array keeps QJsonDocument happy with plain values.
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    // Cuts off the array's brackets: [{"a":1}] has 9 characters, and the 7 from position 1 are
    // {"a":1}.
    return text.mid(1, text.size() - 2);
}

QJsonObject snapshotObject(const QVariantMap &snapshot)
{
    QJsonObject object;
    for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it) {
        // An invalid variant would become JSON null; leaving it out keeps "no value" distinct from
        // null.
        if (it.value().isValid())
            object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return object;
}

// Stored and queried paths both pass through here, so "/a/x/../b.html" and "/a/b.html" compare
// equal. Relative paths are taken from the current directory, and symbolic links are not resolved.
QString cleanLocalPath(const QString &filePath)
{
    return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
}

} // namespace

void BrowserPageExtension::addFunction(const QString &name, const std::shared_ptr<BrowserV8Handler> &handler)
{
    // Declaring a name again replaces its handler but keeps the name once, at its first position.
    if (!m_functions.contains(name))
        m_functions.append(name);
    m_handlers.insert(name, handler);
}

void BrowserPageExtension::setGlobalValue(const QString &name, const QVariant &value)
{
    m_globals.insert(name, value);
}

// There is a single page object; a later call replaces its name and its whole property list.
void BrowserPageExtension::setObject(const QString &name, const QStringList &propertyNames)
{
    m_objectName = name;
    m_properties = propertyNames;
}

void BrowserPageExtension::allowOrigin(const QUrl &url)
{
    const QString origin = originOf(url);
    // An address without a usable http or https origin is silently ignored.
    if (!origin.isEmpty() && !m_origins.contains(origin))
        m_origins.append(origin);
}

void BrowserPageExtension::allowLocalPage(const QString &filePath)
{
    const QString path = cleanLocalPath(filePath);
    if (!m_localPages.contains(path))
        m_localPages.append(path);
}

QString BrowserPageExtension::originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QString();
    QString origin = scheme + QLatin1String("://") + url.host(QUrl::FullyEncoded).toLower();
    const int port = url.port();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (port != -1 && port != defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

bool BrowserPageExtension::isAllowed(const QUrl &url) const
{
    // Local pages are permitted file by file, never by folder; web pages by whole origin, whatever
    // their path.
    if (url.isLocalFile())
        return m_localPages.contains(cleanLocalPath(url.toLocalFile()));
    // The empty origin is ruled out explicitly, so an unsupported scheme can never match.
    const QString origin = originOf(url);
    return !origin.isEmpty() && m_origins.contains(origin);
}

std::shared_ptr<BrowserV8Handler> BrowserPageExtension::handler(const QString &functionName) const
{
    // An unknown name gives an empty pointer, which the caller has to test.
    return m_handlers.value(functionName);
}

QString BrowserPageExtension::scriptSource(const QVariantMap &snapshot) const
{
    // Must come before the static texts below are first built, since tail reads a script from
    // these resources and is never read again.
    initBrowserResources();
    QJsonObject config;
    config.insert(QStringLiteral("functions"), QJsonArray::fromStringList(m_functions));
    config.insert(QStringLiteral("globals"), QJsonObject::fromVariantMap(m_globals));
    config.insert(QStringLiteral("objectName"), m_objectName);
    config.insert(QStringLiteral("properties"), QJsonArray::fromStringList(m_properties));
    config.insert(QStringLiteral("snapshot"), snapshotObject(snapshot));
    config.insert(QStringLiteral("origins"), QJsonArray::fromStringList(m_origins));
    config.insert(QStringLiteral("localPages"), QJsonArray::fromStringList(m_localPages));
    config.insert(QStringLiteral("updateHook"), QString::fromLatin1(updateHook));

    // The channel library is wrapped with the bridge so that it adds no global name to the page.
    // Both scripts are fixed while the program runs: read once (every property change of the
    // page object rebuilds this text, six times before the first page is shown).
    static const QString head = QStringLiteral("(function () {\n")
        + readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QStringLiteral("\nvar bridgeConfig = ");
    static const QString tail = QStringLiteral(";\n") + readResource(QStringLiteral(":/browser/bridge.js"))
        + QStringLiteral("\n})();\n");
    const QString configText = QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
    QString source;
    source.reserve(head.size() + configText.size() + tail.size());
    // Plain joining, not QString::arg, keeps any "%1" inside the scripts or the configuration
    // untouched. The result has the form (function () { channel library; var bridgeConfig = {...};
    // bridge script })();
    source += head;
    source += configText;
    source += tail;
    return source;
}

QString BrowserPageExtension::propertyUpdateScript(const QString &name, const QVariant &value) const
{
    QJsonObject values;
    QJsonArray removed;
    if (value.isValid())
        values.insert(name, QJsonValue::fromVariant(value));
    else
        removed.append(name);
    // The three texts go into one arg call, which replaces all places at once; in chained calls a
    // value containing "%2" would be filled in again. The typeof test makes the script harmless on
    // a page without the hook.
    return QStringLiteral("(function (f) { if (typeof f === 'function') f(%1, %2); })(window.%3);")
        .arg(toJson(values), toJson(removed), QString::fromLatin1(updateHook));
}

QString BrowserPageExtension::snapshotUpdateScript(const QVariantMap &snapshot) const
{
    // Declared properties without a valid value are listed as removed, so a page drops old values
    // too. With properties a and b and a snapshot of a = 1, the hook is called as f({"a":1},
    // ["b"]).
    QJsonArray removed;
    for (const QString &name : m_properties) {
        if (!snapshot.value(name).isValid())
            removed.append(name);
    }
    return QStringLiteral("(function (f) { if (typeof f === 'function') f(%1, %2); })(window.%3);")
        .arg(toJson(snapshotObject(snapshot)), toJson(removed), QString::fromLatin1(updateHook));
}
