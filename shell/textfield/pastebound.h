#pragma once

#include "foreignselection.h"

#include <QByteArray>
#include <QInputMethodEvent>
#include <QString>
#include <QStringList>
#include <QStringView>

class QMimeData;

// The one bound of what comes into a text field, by a paste, a drop or an input method's commit,
// for both kinds of field (rich and plain): what is read of it is bounded before anything is parsed.
// The field's own format of a copy (a rich field's), the HTML or the plain text is read up to
// maxBytes of UTF-8 and no further; the text it gives is taken up to maxLines lines (the field
// lays out each line it holds at once), up to a paragraph longer than maxParagraph characters
// (a field lays out a paragraph whole, at once) and up to a run of more than maxRun characters
// with no place to break a line (a field lays out such a run in a time that grows with its
// square). What goes beyond a bound gives its beginning alone, and the field says so.
class PasteBound
{
public:
    PasteBound() = delete;

    static constexpr int maxBytes = 1 << 20;
    static constexpr int maxLines = 20000;
    static constexpr int maxParagraph = 1 << 16;
    static constexpr int maxRun = 4096;

    struct Content
    {
        QString html;         // the HTML to read, "" when the text is to be taken instead
        QString text;         // the plain text (when html is "")
        bool large = false;   // what came was beyond maxBytes: its beginning alone
        bool empty = true;    // it held nothing at all
    };
    // Where a paste is read from, found on the GUI thread from the formats alone: the program's
    // own data, or the X selection of another program's copy or drag (ForeignSelection); and
    // the formats to read, in their order: a rich field reads its own markup or the HTML, then the
    // text; a plain field the text, then the HTML.
    struct Source
    {
        const QMimeData *data = nullptr;
        QByteArray selection;
        QStringList formats;
    };
    static Source sourceOf(const QMimeData *source, bool rich);
    // What source brings a field: the first format that holds anything, bounded. The program's
    // own data is read on the GUI thread; another program's on any thread, waiting for it at
    // most maxMs.
    static Content read(const Source &source, int maxMs = ForeignSelection::maxMs);
    static Content read(const QMimeData *source, bool rich);
    // Whether source offers anything a field takes, read from its formats alone (asked at every
    // move of a drag).
    static bool offers(const QMimeData *source, bool rich);

    // The text of a paste within the bounds of lines, paragraphs and runs (no object mark
    // (U+FFFC) a picture leaves in plain text either); true when it was cut.
    static bool bound(QString &text);
    // event with its commit (the text an input method puts in at once) within maxBytes and the
    // bounds of bound(); *cut tells whether it was cut (the event is then event as it came).
    static QInputMethodEvent commitOf(const QInputMethodEvent &event, bool *cut);
    // The beginning of text that is at most bytes long in UTF-8 (never half a character).
    static QStringView within(QStringView text, int bytes);
    // Whether a field may break a line at c: white space or an ideograph. Elsewhere a run of
    // characters goes on, also where a field might break it.
    static bool breaksRun(QChar c);
};
