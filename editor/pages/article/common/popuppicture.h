#pragma once

#include <QString>

class QLabel;
class QObject;

// The one picture of an article pop-up: the upload label shows it, the delete label (watched
// by the pop-up's event filter while there is a picture) takes it away. The file lies in the
// open page's folder of the pop-up's media key; the picture is kept as a bare file name.
class PopupPicture
{
public:
    // shownLook: the upload label's style for a picture, "%1" standing for its path. Both labels
    // are watched by filter from the start; the delete label starts hidden.
    PopupPicture(QLabel *upload, QLabel *remove, QObject *filter, const QString &mediaKey, const QString &shownLook);

    QString folder() const;
    QString name() const { return m_name; }

    // A new visit: no picture, the upload label as it first looks.
    void reset();
    // A stored name: shown when it is a bare name of the folder, else none is kept.
    void show(const QString &name);
    // A copied file: false (nothing changes) unless it lies right in the folder.
    bool accept(const QString &filePath);
    // The picture's file is removed from the folder and the label shows none.
    void remove();

private:
    void showEmpty();

    QLabel *m_upload;
    QLabel *m_remove;
    QObject *m_filter;
    QString m_key;
    QString m_shownLook;
    QString m_name;
};
