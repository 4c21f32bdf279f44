#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QObject;
class QTextEdit;

// The supplement pop-up of word pages one to three: a few lines of text and one picture.
class SupplementBlock
{
public:
    SupplementBlock(QObject *filter, QTextEdit *text, QLabel *picture, QLabel *deleteLabel, const QString &key);

    // The lines and picture of the page's file; emptyLook when there is no picture.
    void show(const QStringList &lines, const QString &pictureName, const QString &emptyLook);
    void clear(const QString &emptyLook);
    // The non-empty lines of the text, in order.
    QStringList lines() const;
    QString pictureName() const;
    void placed(const QString &path, const QString &name);
    // Removes the picture and its file.
    void removePicture(const QString &emptyLook);

private:
    QObject *m_filter;
    QPointer<QTextEdit> m_text;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_delete;
    QString m_key;
};
