#pragma once

// What teachers paste into page text fields, made for the tests and the paste benchmark: pastes
// of web pages and word processors, ordinary and hostile. Where it matters the first and the
// last text are marked FIRST and LAST.
#include <QHash>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

namespace Pastes {

// A row of a styled table: cells cells, each in a span.
inline QString styledRow(int row, int cells, const QString &cellStyle, const QString &rowStyle = QString())
{
    QString html = rowStyle.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr style=\"%1\">").arg(rowStyle);
    for (int cell = 0; cell < cells; ++cell)
        html += QStringLiteral("<td style=\"%1\"><span style=\"color:#333\">第%2行 cell %3</span></td>")
                    .arg(cellStyle)
                    .arg(row)
                    .arg(cell);
    return html + QStringLiteral("</tr>\n");
}

// What a teacher copies: a table of a web page of about size characters, rows of cells with
// styles, the first and the last cells marked.
inline QString webTable(int size)
{
    QString html = QStringLiteral("<meta charset='utf-8'><table style=\"border-collapse:collapse\"><tbody>"
                                  "<tr><td>FIRST</td></tr>");
    for (int row = 0; html.size() < size; ++row)
        html += styledRow(row, 6, QStringLiteral("border:1px solid #ccc;padding:4px"));
    return html + QStringLiteral("<tr><td>LAST</td></tr></tbody></table>");
}

// A table of count short cells, ten to a row.
inline QString cells(int count)
{
    QString html = QStringLiteral("<p>FIRST</p><table>");
    for (int cell = 0; cell < count; ++cell)
        html += (cell % 10 == 0 ? QStringLiteral("<tr><td>%1</td>") : QStringLiteral("<td>%1</td>")).arg(cell % 10);
    return html + QStringLiteral("</table><p>LAST</p>");
}

inline QString pictures(int count, const QString &name)
{
    QString html = QStringLiteral("<p>FIRST</p>");
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<img src=\"%1\">字").arg(name);
    return html + QStringLiteral("<p>LAST</p>");
}

inline QString nestedTables(int depth)
{
    QString html = QStringLiteral("FIRST");
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("<table><tr><td>x");
    html += QStringLiteral("LAST");
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

inline QString styles(int size)
{
    QString html = QStringLiteral("<style>");
    for (int i = 0; html.size() < size; ++i)
        html += QStringLiteral(".c%1 { color: #123456; margin: 0 0 1px 2px; }\n").arg(i);
    return html + QStringLiteral("</style><p>FIRST LAST</p>");
}

// An ordinary web page of about size characters: paragraphs with spans, bold and line breaks,
// and a small table every ten blocks.
inline QString webPage(int size)
{
    QString html = QStringLiteral("<html><body><!--StartFragment--><p>FIRST</p>");
    for (int block = 0; html.size() < size; ++block) {
        if (block % 10 == 9) {
            html += QStringLiteral("<table style=\"border:1px solid\">");
            for (int row = 0; row < 5; ++row)
                html += QStringLiteral("<tr><td style=\"padding:2px\"><span style=\"font-size:12pt\">春天</span></td>"
                                       "<td>来了</td></tr>\n");
            html += QStringLiteral("</table>\n");
        } else {
            html += QStringLiteral("<p style=\"line-height:150%\"><span style=\"color:#333\">春天来了，小草绿了。"
                                   "The quick brown fox.</span><b>加粗</b><br>第二行</p>\n");
        }
    }
    return html + QStringLiteral("<p>LAST</p><!--EndFragment--></body></html>");
}

inline QString rows(int count)
{
    QString html = QStringLiteral("<p>FIRST</p><table border=\"1\">");
    for (int row = 0; row < count; ++row)
        html += QStringLiteral("<tr><td>%1</td><td><b>名字</b></td><td style=\"color:red\">备注</td></tr>").arg(row);
    return html + QStringLiteral("</table><p>LAST</p>");
}

inline QString deep(const QString &open, const QString &close, int depth)
{
    QString html;
    for (int i = 0; i < depth; ++i)
        html += open + QStringLiteral("x ");
    for (int i = 0; i < depth; ++i)
        html += close;
    return html;
}

inline QString spans(int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<p><b>粗体</b> <span style=\"color:#ff0000\">红色</span> "
                               "<span style=\"font-size:20pt\">大字</span> <i>斜体</i></p>");
    return html;
}

// A browser's copy of a table of rows rows: every cell styled as the page showed it.
inline QString browserTable(int rows)
{
    QString html = QStringLiteral("<meta charset='utf-8'><table style=\"border-collapse: collapse; width: 100%; "
                                  "color: rgb(51, 51, 51); font-family: Arial, sans-serif; font-size: 14px;\"><tbody>"
                                  "<tr><td>FIRST</td></tr>");
    for (int row = 0; row < rows; ++row)
        html += styledRow(row, 5, QStringLiteral("border: 1px solid rgb(221, 221, 221); padding: 8px; vertical-align: top;"),
                          QStringLiteral("background-color: rgb(249, 249, 249);"));
    return html + QStringLiteral("<tr><td>LAST</td></tr></tbody></table>");
}

// A word list of rows rows as a word processor copies it: a table of a word, its reading and
// its meaning, each in a paragraph of its own class and styles.
inline QString wordList(int rows)
{
    QString html = QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><meta "
                                  "charset=\"utf-8\"><style><!-- p.MsoNormal{margin:0cm;font-size:10.5pt;} --></style>"
                                  "</head><body lang=ZH-CN><!--StartFragment--><p class=MsoNormal>FIRST</p>"
                                  "<table class=MsoTableGrid border=1 cellspacing=0 cellpadding=0 "
                                  "style='border-collapse:collapse;border:none'>");
    const QString cell = QStringLiteral("<td width=189 valign=top style='width:142.1pt;border:solid windowtext 1.0pt;"
                                        "padding:0cm 5.4pt 0cm 5.4pt'><p class=MsoNormal><span lang=EN-US "
                                        "style='font-family:\"Times New Roman\",serif'>%1</span></p></td>");
    for (int row = 0; row < rows; ++row)
        html += QStringLiteral("<tr style='mso-yfti-irow:%1'>").arg(row) + cell.arg(QStringLiteral("春天%1").arg(row))
                + cell.arg(QStringLiteral("chūn tiān")) + cell.arg(QStringLiteral("一年的第一个季节")) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table><p class=MsoNormal>LAST</p><!--EndFragment--></body></html>");
}

// Plain text of about size characters on one line: words and spaces.
inline QString plainLine(int size)
{
    return QStringLiteral("FIRST ") + QStringLiteral("春天来了 spring ").repeated(size / 14) + QStringLiteral("LAST");
}

// What a paste left in a field: the deepest nesting of tables in a frame, and the pictures.
inline int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

inline int pictureCount(const QTextDocument *document)
{
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return count;
}

// The benchmarks' cases by name: the HTML put on the clipboard (outside: a picture's path out of
// the page), or the plain text; null for a name not known.
inline QString namedHtml(const QString &name, const QString &outside)
{
    const QHash<QString, std::function<QString()>> cases = {
        {"table2mb", [] { return webTable(2 * 1024 * 1024); }},
        {"cells200k", [] { return cells(200'000); }},
        {"pictures20k", [&] { return pictures(20'000, outside); }},
        {"nested2000", [] { return nestedTables(2000); }},
        {"style1mb", [] { return styles(1024 * 1024 + 10); }},
        {"page300k", [] { return webPage(300'000); }},
        {"rows400", [] { return rows(400); }},
        {"spans", [] { return spans(200); }},
        {"table1mb", [] { return webTable(980 * 1024); }},   // a megabyte of UTF-8, within the bound
        {"cells90k", [] { return cells(90'000); }},
        {"page1mb", [] { return webPage(800 * 1024); }},   // a megabyte of UTF-8, within the bound
        {"divs100k", [] { return deep(QStringLiteral("<div>"), QStringLiteral("</div>"), 100'000); }},
        {"lists50k", [] { return deep(QStringLiteral("<ul><li>"), QStringLiteral("</li></ul>"), 50'000); }},
        {"spans100k",
         [] { return deep(QStringLiteral("<span style=\"color:red\">"), QStringLiteral("</span>"), 30'000); }},
        {"breaks200k", [] { return QStringLiteral("a<br>").repeated(200'000); }},
        {"breaks500k", [] { return QStringLiteral("<br>").repeated(500'000); }},
        {"paragraphs120k", [] { return QStringLiteral("<p>a</p>").repeated(120'000); }},
        {"paragraphs250k", [] { return QStringLiteral("<p>a</p>").repeated(250'000); }},
        {"table50mb", [] { return webTable(50 * 1024 * 1024); }},
        {"table8mb", [] { return webTable(8 * 1024 * 1024); }},
        {"browser300", [] { return browserTable(300); }},
        {"wordlist1000", [] { return wordList(1000); }},
        {"ownpictures20k",
         [] {
             return pictures(qEnvironmentVariableIsSet("COUNT") ? qEnvironmentVariableIntValue("COUNT") : 20'000,
                             QStringLiteral("own.png"));
         }},
    };
    const auto made = cases.constFind(name);
    return made == cases.constEnd() ? QString() : (*made)();
}

inline QString namedText(const QString &name)
{
    if (name == QLatin1String("plain4m"))
        return QStringLiteral("FIRST ") + QStringLiteral("spring is here ").repeated(4'000'000 / 15);
    if (name == QLatin1String("cjk4m"))
        return plainLine(4'000'000);
    return QString();
}

} // namespace Pastes
