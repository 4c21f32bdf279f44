/*
 * Writes the groups and rows of the character table as the page's literal and reads them back;
 * only the word changes form on the way. The two directions are not exact mirrors: writing expects
 * plain text, while reading returns rich text for a field. A word that was read therefore has to
 * pass through its field and be taken out as plain text before it is written again. The link
 * builder stands apart and only composes a relative address.
 */
#include "shizibiaofile.h"

#include "coursefoldername.h"
#include "newchartext.h"
#include "pagetextconverter.h"
#include "scriptdatareader.h"

#include <QDebug>

QString ShiZiBiaoFile::wordToPage(const QString &plain)
{
    // Typed text is escaped before the readings get their tags, otherwise those tags would be
    // escaped as well.
    return PageTextConverter::pinYinToZcPyHtml(NewCharText::escapeMarkup(plain));
}

QString ShiZiBiaoFile::wordToEdit(const QString &page)
{
    // The field shows rich text, where entities stay text.
    return PageTextConverter::zcPyRedHtmlToPinYin(page);
}

PageLiteralWriter ShiZiBiaoFile::writer(const QList<struShiZiFenZu> &groups)
{
    PageLiteralWriter w(QStringLiteral("szData"));
    w.beginObject().key(QStringLiteral("content")).beginArray(PageLiteralWriter::AfterEach);
    for (const struShiZiFenZu &group : groups) {
        w.beginObject().member(QStringLiteral("title"), group.title);
        w.key(QStringLiteral("txt")).beginArray(PageLiteralWriter::AfterEach);
        for (const struShiZiHang &row : group.rows) {
            w.beginObject()
                .member(QStringLiteral("order"), row.order)
                .member(QStringLiteral("url"), row.url)
                .member(QStringLiteral("name"), row.name)
                .member(QStringLiteral("word"), wordToPage(row.word))
                .endObject();
        }
        w.endArray().endObject();
    }
    w.endArray().endObject();
    return w;
}

QString ShiZiBiaoFile::text(const QList<struShiZiFenZu> &groups)
{
    return writer(groups).text();
}

QList<struShiZiFenZu> ShiZiBiaoFile::read(const DataValue &root)
{
    QList<struShiZiFenZu> groups;
    const DataValue content = ScriptDataReader::prop(root, QStringLiteral("content"));
    // Content of another type runs no pass and gives an empty list. Groups without rows are kept.
    for (int i = 0; content.isArray() && i < content.length(); ++i) {
        const DataValue g = content.at(i);
        struShiZiFenZu group;
        group.title = ScriptDataReader::str(g, QStringLiteral("title"));
        const DataValue txt = ScriptDataReader::prop(g, QStringLiteral("txt"));
        for (int j = 0; txt.isArray() && j < txt.length(); ++j) {
            const DataValue r = txt.at(j);
            struShiZiHang row;
            row.order = ScriptDataReader::str(r, QStringLiteral("order"));
            row.url = ScriptDataReader::str(r, QStringLiteral("url"));
            row.name = ScriptDataReader::str(r, QStringLiteral("name"));
            row.word = wordToEdit(ScriptDataReader::str(r, QStringLiteral("word")));
            group.rows << row;
        }
        groups << group;
    }
    return groups;
}

QString ShiZiBiaoFile::linkUrl(const struKeWenNeiRongInfo &page, int muBanType)
{
    // The folder parts enter the address unchanged, so they are checked before anything is joined.
    if (page.strHtmlDir.isEmpty() || !CourseFolderName::isPlainName(page.strHtmlDir)
        || !CourseFolderName::isPlainSubPath(page.strHtmlSubDir))
        return QString();
    // Nothing is put between the two folder parts or before the file name, so strHtmlSubDir has to
    // bring its own slashes. Lesson 12, column 3, "p1" and "/x/" end in html/12/3/p1/x/index.html.
    const QString url = QStringLiteral("../../../../../") + QStringLiteral("html/") + QString::number(page.iKeWenId)
                        + QLatin1Char('/') + QString::number(page.iLanMuId) + QLatin1Char('/') + page.strHtmlDir
                        + page.strHtmlSubDir
                        + (muBanType == 1 ? QStringLiteral("dialog.html") : QStringLiteral("index.html"));
    qDebug() << "strUrl:" << url;
    return url;
}
