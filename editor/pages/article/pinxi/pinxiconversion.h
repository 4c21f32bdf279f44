#pragma once

#include "pinxirecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The two forms of a text appreciation paragraph: the rich text of a text box (marks as
// pictures after their anchors, pinyin in brackets) and the stored page form (marks as
// attributes, pinyin spans, icons as page images). Plain string work, no widgets.
class PinXiConversion
{
public:
    PinXiConversion() = delete;

    // What one text box's export gives: its paragraphs in page form and the marks still in it.
    struct Collected
    {
        QList<struPinXiTxt> paragraphs;
        QList<struPinXiMarkTxt> reds;
        QList<struPinXiMarkTxt> lines;
    };

    // One box's exported HTML (check boxes already in page form) to paragraphs. heading is
    // "h1", "h2", "h3" for the heading boxes (paragraph number duanLuo as it is) and "" for
    // the body, whose paragraphs take duanLuo + 1, + 2, ... (duanLuo is left at the last).
    // The mark records come from the three lists; a mark keeps its record when its marker is
    // still in the paragraph.
    static Collected paragraphsOf(const QString &exportedHtml, const QString &heading, int &duanLuo,
                                  const QList<struPinXiIconTxt> &icons, const QList<struPinXiMarkTxt> &lines,
                                  const QList<struPinXiMarkTxt> &reds);

    // One exported paragraph line (without its paragraph tag) to page form; the ids of the
    // red words, underlines and icons found in it.
    struct Marks
    {
        QStringList red;
        QStringList line;
        QStringList icon;
    };
    static QString paragraphToPage(QString paragraph, int duanLuo, const QList<struPinXiIconTxt> &icons,
                                   Marks *marks);

    // The pinyin of the page form: a character followed by a bracketed pinyin becomes a
    // font_py span; a single marked character keeps its mark around the pinyin span.
    static QString pinYinSpans(QString text);

    // A stored paragraph back to what a text box takes (pinyin in brackets, spans styled).
    static QString pageToEdit(QString content);
    // Marks and icons of one paragraph back to their pictures.
    static QString pinXiHtmlToText(QString content);

    // The pictures of the marks and icons in a text box.
    static QString iconPicture(const QString &key);
    static QString imageHtml(const QString &resource, int number);
    static const QString &redMarker();
    static const QString &lineMarker();
};
