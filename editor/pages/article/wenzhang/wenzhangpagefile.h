#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data file of an article page (spokeData): three headings, the body's blocks (text
// blocks, optionally led by a shape, and picture blocks), the pop-ups of the marks standing in
// each text, the background picture and the source line.
class WenZhangPageFile
{
public:
    WenZhangPageFile() = delete;

    struct Page
    {
        struWenZhangInfo h1, h2, h3;       // align and content (page form when written)
        QList<struWenZhangInfo> blocks;    // text blocks: img is the shape slot; picture blocks: align set
        QList<struTanKuangInfo> popups;    // written: looked up by the marks; read: every entry
        QString bg;
        QString footer;
        int refusedPictures = 0;           // read: picture names that are no bare file name
    };

    // Writes the page; each text gets the pop-ups of the marks standing in it, each once.
    static PageLiteralWriter write(const Page &page);
    // Reads the page as it stands in the file (contents in page form).
    static Page read(const DataValue &value);

    // The name a shape slot is written as ("lab1.png" for "juxing", ...), "" for no shape;
    // and the shape picture a written name gives back ("" for none).
    static QString shapeName(const QString &slot);
    static QString shapePicture(const QString &img);

    // A content of the page form back to what a text box takes (headings with their tag,
    // body blocks with ""): the converter's form with the page codes as pictures again.
    static QString contentToEdit(const QString &content, const QString &tag);
    // A block's exported HTML (a selection of its text) cleaned for the converter; body
    // blocks also turn Qt's tight red into the page's red.
    static QString cleanedBlockHtml(const QString &selectionHtml, bool body);
};
