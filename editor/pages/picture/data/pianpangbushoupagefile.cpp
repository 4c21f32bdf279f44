/*
 * Reads and writes one picture name; line feeds are removed on writing, and the "=" argument gives
 * the assignment without spaces around it.
 */
#include "pianpangbushoupagefile.h"

#include "picturetext.h"
#include "scriptdatareader.h"

QString PianPangBuShouPageFile::read(const DataValue &root)
{
    return ScriptDataReader::str(root, QStringLiteral("img"));
}

PageLiteralWriter PianPangBuShouPageFile::write(const QString &img)
{
    PageLiteralWriter w(QStringLiteral("bsData"), QStringLiteral("="));
    w.beginObject().member(QStringLiteral("img"), PictureText::withoutLineFeeds(img)).endObject();
    return w;
}
