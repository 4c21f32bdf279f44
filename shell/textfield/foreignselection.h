#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// What another program offers on the X clipboard or in a drag, read up to a bound. Qt reads a
// format whole on the GUI thread (through the X server, as slowly as the other program sends
// it) and gives up after five seconds with nothing; a paste or a drop of tens of megabytes so
// holds the window and then brings nothing. This reader asks the other program itself over a
// connection of its own, takes no more than the bound, stops there, and waits no longer than
// maxMs for it (a field that waits on another thread waits longer).
class ForeignSelection
{
public:
    ForeignSelection() = delete;

    static constexpr int maxMs = 900;
    // How many times the wait it is given a read waits: 1. A test that meets another program on a
    // machine far busier than a classroom's sets more, so that it sees what the read brings.
    static void setPatience(int times);

    // Whether source is another program's, reached through the X server (a copy or a drag).
    static bool isForeign(const QMimeData *source);
    // Keeps the time of each drop the program is given, by which the drag's data is asked for
    // (a program answers only for its drop); once, from the GUI thread, before a drop.
    static void watchDrops();

    // The X selection source stands for (the clipboard, the selected text, else the drag);
    // asked on the GUI thread.
    static QByteArray selectionOf(const QMimeData *source);
    static constexpr const char *dragSelection = "XdndSelection";

    struct Read
    {
        QByteArray bytes;
        bool cut = false;      // it held more than asked for, or did not end in time
        bool failed = false;   // nothing could be read (the format was not given)
        QByteArray target;     // the X name it was read by
    };
    // The format mimeType (as Qt names it: "text/html", "text/plain", ...) of the selection, at
    // most maxBytes of it, waiting for it at most maxMs; on any thread.
    static Read read(const QByteArray &selection, const QString &mimeType, int maxBytes, int maxMs);
    // The text of what was read: HTML in UTF-8 or UTF-16, plain text in UTF-8 (Latin-1 where the
    // other program gave only that); a character cut in two at the bound is left out.
    static QString text(const Read &read);
};
