#pragma once

#include <QString>

// Text the teacher typed and the page markup it goes into: what the teacher typed is
// HTML-escaped before a converter wraps it in markup (the published page shows it as text,
// never runs it), and unescaped when it is read back. A text without "<", ">" or "&" stays as
// it is, so such a file keeps its bytes.
class PictureText
{
public:
    PictureText() = delete;

    static QString escaped(const QString &typed);
    static QString unescaped(const QString &markup);
    // The text without line feeds (the formats keep every value on one line).
    static QString withoutLineFeeds(QString text);
};
