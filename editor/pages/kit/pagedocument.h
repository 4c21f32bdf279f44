#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QTextDocument>
#include <QUrl>

#include <functional>

// The document of a page text field: it loads every resource itself, and only pictures of the
// page (PageTextEdit::pagePicture). Style sheets and other documents named by markup load
// nothing. A picture's file is opened and its header read once, and the picture decoded once at
// the size it is shown (off the GUI thread unless its file is small and its decoding little work,
// its place kept until it comes), and the pictures of one field show no more than
// PageTextEdit::maxDocumentPixels in all; further ones show as a grey box.
//
// The layout asks for a picture at each place it stands: within one turn of the event loop a
// name is looked at once, however often the text names it.
class PageDocument : public QTextDocument
{
public:
    PageDocument(std::function<QString()> folder, QObject *parent);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    struct Picture
    {
        QString key;
        QPixmap picture;
        qint64 cost = 0;
        bool overBudget = false;   // tried again when the text changes
        bool coming = false;       // decoded off the GUI thread: its place stands in meanwhile
    };

    QVariant load(const QUrl &name);
    QPixmap keep(const QUrl &name, const Picture &picture);
    void drop(QHash<QUrl, Picture>::iterator it);
    void pictureCame(const QString &file);
    void refuse(const QString &shown, const QString &why);
    void knowNames();

    static constexpr int kOpenSide = 1 << 20;

    std::function<QString()> m_folder;
    QHash<QUrl, Picture> m_pictures;
    qint64 m_spent = 0;   // the pixels the pictures kept cost to decode
    QHash<QUrl, QSize> m_names;
    bool m_namesKnown = false;
    QSet<QString> m_refused;
    QSet<QString> m_comingFiles;
    QHash<QUrl, QVariant> m_thisTurn;   // what each name gave in this turn of the event loop
};
