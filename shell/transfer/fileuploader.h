/*
 * Declares an uploader for one transfer at a time: its public fields are filled in before upload()
 * is called, and the outcome arrives as signals.
 */
#pragma once

#include <QFile>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Sends one local file to one address with a PUT request.
class FileUploader : public QObject
{
    Q_OBJECT
public:
    explicit FileUploader(QObject *parent = nullptr);

    QString m_localFilePath;
    QString m_remoteUrl;
    QString m_userName;
    QString m_password;

signals:
    void uploadProgress(qlonglong finished, qlonglong total);
    void uploadFinished(bool succeed, QString errorMsg);

public slots:
    void upload();

private:
    void onReplyFinished();

    QFile m_file;
    QNetworkAccessManager *m_manager = nullptr;
    // Not null while a request runs; upload() then returns at once and emits nothing.
    QNetworkReply *m_reply = nullptr;
};
