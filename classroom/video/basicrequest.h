#pragma once

#include <QObject>

class QNetworkAccessManager;

// Base of the small asynchronous HTTP requests: it owns the network access (made at the first
// send, reused by later ones) and records how the last send ended.
class BasicRequest : public QObject
{
    Q_OBJECT
public:
    enum ErrorState { NoError = 0, NotJson = 1, NetworkError = 2 };

    explicit BasicRequest(QObject *parent = nullptr);

    int errorState() const { return m_errorState; }
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

signals:
    // Once per send, after the reply was handled, whatever the outcome.
    void requestFinished();

protected:
    QNetworkAccessManager *ensureNetworkAccessManager();

    int m_errorState = NoError;

private:
    QNetworkAccessManager *m_manager = nullptr;
};
