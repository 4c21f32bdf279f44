/*
 * Blocks each request whose scheme is not the window's own, data: or blob:, after logging its
 * address without user info and query; a request that passes goes on to its scheme's handler
 * unchanged.
 */
#include "flashrequestinterceptor.h"

#include "flashcontrol.h"

#include <QDebug>

FlashRequestInterceptor::FlashRequestInterceptor(QObject *parent) : QWebEngineUrlRequestInterceptor(parent)
{
}

bool FlashRequestInterceptor::isAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == FlashControl::urlScheme() || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void FlashRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (isAllowed(info.requestUrl()))
        return;
    qDebug() << "FlashWindow: refused" << info.requestUrl().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    info.block(true);
}
