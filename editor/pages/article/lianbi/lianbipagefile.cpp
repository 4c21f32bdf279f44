/*
 * Turns the writing-practice task into the lbData object with its content array and back, and
 * recodes the text box's pictures as the page's own input markup.
 */
#include "lianbipagefile.h"

#include "pagetextconverter.h"
#include "scriptdatareader.h"

PageLiteralWriter LianBiPageFile::write(const QStringList &blocks)
{
    PageLiteralWriter w(QStringLiteral("lbData"));
    w.beginObject();
    w.key(QStringLiteral("content")).beginArray(PageLiteralWriter::Manual);
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks.at(i).isEmpty())
            continue;
        // The test is on the block's index, not on what was written: blocks a, empty, b give "a",
        // then at index 2 a comma and "b".
        if (i != 0)
            w.comma();
        w.string(blocks.at(i));
    }
    w.endArray();
    w.endObject();
    return w;
}

QStringList LianBiPageFile::read(const DataValue &value)
{
    QStringList items;
    const DataValue content = value.property(u"content");
    if (content.isArray()) {
        for (int i = 0; i < content.length(); ++i)
            items << ScriptDataReader::str(content.at(i));
    } else if (!content.isUndefined() && !content.isNull()) {
        // A content that is one value and not an array still loads, as a single item; undefined or
        // null gives an empty list.
        items << ScriptDataReader::str(content);
    }
    return items;
}

QString LianBiPageFile::pageForm(const QString &selectionHtml)
{
    QString html = selectionHtml;
    html.remove(QStringLiteral("<br />"));
    // The picture tags are matched letter for letter, so a tag spelled otherwise passes through
    // unchanged.
    html.replace(QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />"), QStringLiteral("&emsp;"));
    html.replace(QStringLiteral("<img src=\":/main/resource/image/main/xiahuaxian.png\" />"),
                 QStringLiteral("<input type='text' class='xhx_w' > </input>"));
    html.replace(QStringLiteral("<img src=\":/main/resource/image/main/fuxuankuang.png\" />"),
                 QStringLiteral("<input type='checkbox' class='selectCheck' />"));
    return PageTextConverter::fragmentOf(html);
}
