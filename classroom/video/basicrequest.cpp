/*
 * Makes the network manager on first demand, as a child that is deleted with the request.
 */
#include "basicrequest.h"

#include <QNetworkAccessManager>

BasicRequest::BasicRequest(QObject *parent) : QObject(parent)
{
}

QNetworkAccessManager *BasicRequest::ensureNetworkAccessManager()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    return m_manager;
}
