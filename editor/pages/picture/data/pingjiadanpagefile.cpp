/*
 * Reads the rows of the evaluation sheet from a parsed data file and writes them back as one
 * object literal. Only the rows pass through read; write puts in the fixed title and hint itself,
 * so other texts found in a file are not kept.
 */
#include "pingjiadanpagefile.h"

#include "picturetext.h"
#include "scriptdatareader.h"

QString PingJiaDanPageFile::header()
{
    return QStringLiteral("口语交际评价单");
}

QString PingJiaDanPageFile::footer()
{
    return QStringLiteral("来给星涂色：能做到3☆，偶尔做不到2☆，做不到还需在努力1☆。");
}

QList<struPingJiaDanInfo> PingJiaDanPageFile::read(const DataValue &root)
{
    QList<struPingJiaDanInfo> rows;
    const DataValue main = ScriptDataReader::prop(root, QStringLiteral("main"));
    // A file without a main array gives an empty sheet, not an error.
    if (!main.isArray())
        return rows;
    for (int i = 0; i < main.length(); ++i) {
        const DataValue element = main.at(i);
        struPingJiaDanInfo row;
        row.left = ScriptDataReader::str(element, QStringLiteral("left"));
        const DataValue content = ScriptDataReader::prop(element, QStringLiteral("content"));
        // A row whose content is no array stays in the list without cells, so the row count
        // matches main.
        if (content.isArray()) {
            for (int j = 0; j < content.length(); ++j)
                row.content << ScriptDataReader::str(content.at(j));
        }
        rows << row;
    }
    return rows;
}

PageLiteralWriter PingJiaDanPageFile::write(const QList<struPingJiaDanInfo> &rows)
{
    PageLiteralWriter w(QStringLiteral("gridData"), QStringLiteral("="));
    w.beginObject();
    w.member(QStringLiteral("header"), header());
    w.member(QStringLiteral("footer"), footer());
    w.key(QStringLiteral("main")).beginArray(PageLiteralWriter::AfterEach);
    for (const struPingJiaDanInfo &row : rows) {
        w.beginObject();
        w.member(QStringLiteral("left"), PictureText::withoutLineFeeds(row.left));
        QStringList cells;
        for (const QString &cell : row.content) {
            const QString text = PictureText::withoutLineFeeds(cell);
            // Tested after the line feeds are gone, so a cell of line feeds alone is left out too.
            // The cells behind it move up: "A", "", "B" is written as "A", "B" and reads back as
            // two cells.
            if (!text.isEmpty())
                cells << text;
        }
        w.key(QStringLiteral("content")).strings(cells);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
