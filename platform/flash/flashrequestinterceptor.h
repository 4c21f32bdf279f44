#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets a Flash window's page reach only its own scheme (and data: and blob: addresses). What a
// movie may read beyond that is fetched by the window itself, which checks each address.
class FlashRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit FlashRequestInterceptor(QObject *parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    static bool isAllowed(const QUrl &url);
};
