/*
 * Derives the shell's web addresses from the settings: a configured home is returned as it stands,
 * otherwise the API host's root serves, and the Flash player page builds on the result.
 */
#include "webshellstartpage.h"

#include "servicesettings.h"

#include <QUrl>

namespace WebShellStartPage {

QString address()
{
    const QString configured = ServiceSettings::instance().value(QStringLiteral("platform"), QStringLiteral("webshell_home"));
    if (!configured.isEmpty())
        return configured;
    const QUrl api(ServiceSettings::instance().apiBase());
    if (!api.isValid() || api.host().isEmpty())
        return QString();
    QUrl root;
    root.setScheme(QStringLiteral("http"));
    root.setHost(api.host());
    // port() is -1 when api_base names none, and setPort(-1) leaves the port out.
    root.setPort(api.port());
    root.setPath(QStringLiteral("/"));
    return root.toString();
}

QString flashPlayerPage()
{
    QUrl url(address());
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    url.setPath(QStringLiteral("/flashplayer.aspx"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

} // namespace WebShellStartPage
