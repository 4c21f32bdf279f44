#pragma once

#include <QString>

// Files of the open page that the family's editors show and remove.
class ArticleFiles
{
public:
    ArticleFiles() = delete;

    // The open page's folder of a media target key and kind ("pinxiJiexi", "nice",
    // "wenzhang", "wenzhangTanKuang"), as the window's media target table gives it, ending in
    // "/"; "" when the page has no plain folder.
    static QString mediaFolder(const QString &key, int kind = 1);

    // The picture a stored name points at: folder + name when name is a bare file name, else "".
    static QString pictureIn(const QString &folder, const QString &name);

    // Removes the file at path only when it lies beneath folder as written (never through "..")
    // and is reached beneath the open course (a link there is removed itself, a link on the way
    // refuses). True when it was removed.
    static bool removeInside(const QString &folder, const QString &path);

    // The path inside a picture label's style sheet: the text after the first "url(" up to
    // the first ")" after it, trimmed; "" when there is none.
    static QString styleUrl(const QString &styleSheet);
};
