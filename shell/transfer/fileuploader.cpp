/*
 * Streams one local file to an http or https address as the body of a PUT request. upload() checks
 * the address, opens the file and starts the request; onReplyFinished() turns the reply into one
 * uploadFinished signal and closes the file. The reply pointer doubles as the busy mark between
 * the two.
 */
#include "fileuploader.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

FileUploader::FileUploader(QObject *parent)
    : QObject(parent)
{
}

void FileUploader::upload()
{
    if (m_reply)
        return;
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QUrl url(m_remoteUrl, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A "file:" address would let the caller overwrite local files.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        emit uploadFinished(false, tr("Unsupported address"));
        return;
    }
    m_file.setFileName(m_localFilePath);
    if (!m_file.open(QIODevice::ReadOnly)) {
        emit uploadFinished(false, m_file.errorString());
        return;
    }
    if (!m_userName.isEmpty())
        url.setUserName(m_userName);
    if (!m_password.isEmpty())
        url.setPassword(m_password);
    QNetworkRequest request(url);
    // The request reads from the open file while it runs, so m_file stays open until
    // onReplyFinished() closes it.
    m_reply = m_manager->put(request, &m_file);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &FileUploader::uploadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &FileUploader::onReplyFinished);
}

void FileUploader::onReplyFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Without an HTTP status, as when no connection was made, toInt() gives 0, which the range
    // check below counts as a failure.
    const int httpCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug() << "FileUploader finished, HttpStatusCode =" << httpCode;
    // A redirect or other answer outside 2xx stored nothing either.
    if (reply->error() != QNetworkReply::NoError || httpCode < 200 || httpCode >= 300) {
        qDebug() << reply->errorString();
        emit uploadFinished(false, tr("Network Error"));
    } else {
        emit uploadFinished(true, QStringLiteral("No Error"));
    }
    reply->deleteLater();
    m_file.close();
}
