#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The box in which a teacher picks pictures on the disk, the same wherever the editor asks for
// one: it starts where the media library's 本地资源 starts (the folder pictures were last
// picked from, else the user's Pictures folder, never the program's own), lists pictures first,
// and remembers the folder of the picture picked for the next box.
class PictureBox
{
public:
    PictureBox() = delete;

    // The file box (or a caller's own seam with its signature) asked with folder and filter.
    using Opener = std::function<QString(QWidget *parent, const QString &caption, const QString &folder,
                                         const QString &filter)>;

    // One picture; empty when the box was cancelled. Without an opener Qt's file box. A filter
    // given takes the place of the pictures filter (a box that takes fewer kinds).
    static QString getOpenFileName(QWidget *parent, const QString &caption, const Opener &opener = {},
                                   const QString &filter = QString());
    // Several pictures.
    static QStringList getOpenFileNames(QWidget *parent, const QString &caption);
};
