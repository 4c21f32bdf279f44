#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QString>
#include <QStringList>

// The lesson text with marked characters: "szData = {title:"..",caption:"..",author:"..",
// szTxt: [paragraphs],data_arr:[]}" (the paragraph key is "content:[" for the mobile kind).
// A character marked by the marker picture right after it (or after its bracketed reading)
// becomes a link anchor numbered in document order; loading turns anchors back into the
// character followed by the marker.
class LessonTextFile
{
public:
    LessonTextFile() = delete;

    // The marker picture as a text field returns it in its HTML.
    static QString markerElement();
    static QString markerPath();

    // One field's HTML (as QTextEdit::toHtml gives it) to its paragraphs in page markup; every
    // marked character takes the next anchor number from *anchor.
    static QStringList editToPage(const QString &fieldHtml, int *anchor);
    // One piece of page markup back to the field's HTML (marked characters followed by the
    // marker picture).
    static QString pageToEdit(QString page);

    struct Content
    {
        QString title;      // page markup
        QString caption;
        QString author;
        QStringList paragraphs;
    };
    // kind: 1 writes "szTxt: [", any other "content:[".
    static PageLiteralWriter writer(const Content &content, int kind);
    static QString text(const Content &content, int kind);
    // kind 1 reads "szTxt", 2 "content", any other no paragraphs and no fields.
    static Content read(const DataValue &root, int kind, bool *known = nullptr);
};
