/*
 * Ties a page's access to the web channel to the address of the document it shows. A gate is a
 * child of its page; when the address changes or a load starts, it attaches the channel or takes
 * it away. Separately, a script injected into new documents makes its own test of the address
 * before it defines QWebChannel. The list of local pages is shared by all gates, but the script
 * carries the lists as they were when it was installed, so allowLocalPage has to come before the
 * gate is made or before a later setChannel.
 */
#include "bridgegate.h"

#include "servicesettings.h"
#include "webshellstartpage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QStringList &localPages()
{
    static QStringList pages;
    return pages;
}

QString cleanLocal(const QString &path)
{
    // Stored pages and asked addresses get the same cleaning, so "/a/../b.html" and "/b.html"
    // count as one page.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const char scriptName[] = "webshell-qwebchannel";

} // namespace

BridgeGate::BridgeGate(QWebEnginePage *page) : QObject(page), m_page(page)
{
    connect(page, &QWebEnginePage::urlChanged, this, &BridgeGate::apply);
    connect(page, &QWebEnginePage::loadStarted, this, &BridgeGate::apply);
    installScript();
}

BridgeGate *BridgeGate::of(QWebEnginePage *page)
{
    if (!page)
        return nullptr;
    // The page owns its gate as a child, so a second call finds it here and adds no second set of
    // connections.
    if (auto *gate = page->findChild<BridgeGate *>(QString(), Qt::FindDirectChildrenOnly))
        return gate;
    return new BridgeGate(page);
}

void BridgeGate::setChannel(QWebChannel *channel)
{
    m_channel = channel;
    installScript();   // documents from now on know the current origins and local pages
    apply();
}

bool BridgeGate::pageAllowed() const
{
    return m_page && isAllowed(m_page->url());
}

void BridgeGate::apply()
{
    if (!m_page)
        return;
    QWebChannel *wanted = pageAllowed() ? m_channel.data() : nullptr;
    // One navigation can lead here twice, by loadStarted and urlChanged. Stopping on an unchanged
    // channel also limits the warning below to the moment a page loses its channel.
    if (m_page->webChannel() == wanted)
        return;
    if (!wanted && m_channel)
        qWarning().noquote() << "BridgeGate: a page outside the platform gets no bridge:" << originOf(m_page->url());
    m_page->setWebChannel(wanted);
}

void BridgeGate::installScript()
{
    QWebEngineScriptCollection &scripts = m_page->scripts();
    // Without this each setChannel would leave one more copy of the script on the page, the older
    // ones with outdated lists.
    for (const QWebEngineScript &old : scripts.findScripts(QString::fromLatin1(scriptName)))
        scripts.remove(old);
    QJsonArray origins;
    for (const QString &origin : allowedOrigins())
        origins.append(origin);
    // Both lists go in by a single arg call, so a "%2" inside an origin or a path is not taken for
    // a place to fill.
    const QString check = QStringLiteral(
        "var origins = %1, pages = %2;"
        "if (location.protocol === 'file:' ? pages.indexOf(decodeURIComponent(location.pathname)) < 0"
        " : origins.indexOf(location.origin) < 0) return;")
        .arg(QString::fromUtf8(QJsonDocument(origins).toJson(QJsonDocument::Compact)),
             QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(localPages())).toJson(QJsonDocument::Compact)));
    QWebEngineScript script;
    script.setName(QString::fromLatin1(scriptName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // The function around the code makes the early return legal and keeps the library's names out
    // of the page; QWebChannel is therefore handed to window by hand.
    script.setSourceCode(QStringLiteral("(function () {") + check
                         + readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
                         + QStringLiteral("\nwindow.QWebChannel = QWebChannel;\n})();"));
    scripts.insert(script);
}

QString BridgeGate::originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QString();
    QString origin = scheme + QLatin1String("://") + url.host(QUrl::FullyEncoded).toLower();
    const int port = url.port();
    if (port != -1 && port != (scheme == QLatin1String("https") ? 443 : 80))
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

QStringList BridgeGate::allowedOrigins()
{
    QStringList origins;
    for (const QString &item : ServiceSettings::instance().bridgeOrigins()) {
        const QString origin = originOf(QUrl(item));
        if (!origin.isEmpty() && !origins.contains(origin))
            origins.append(origin);
    }
    const QString start = originOf(QUrl(WebShellStartPage::address()));
    if (!start.isEmpty() && !origins.contains(start))
        origins.append(start);
    return origins;
}

void BridgeGate::allowLocalPage(const QString &filePath)
{
    const QString path = cleanLocal(filePath);
    if (!localPages().contains(path))
        localPages().append(path);
}

bool BridgeGate::isAllowed(const QUrl &url)
{
    if (url.isLocalFile())
        return localPages().contains(cleanLocal(url.toLocalFile()));
    const QString origin = originOf(url);
    return !origin.isEmpty() && allowedOrigins().contains(origin);
}
