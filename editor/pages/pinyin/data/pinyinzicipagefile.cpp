/*
 * Converts sub-pages between the script literal and flat records. Each sub-page's content array
 * holds up to two elements with the same five keys, and the position decides which record fields
 * they fill. The start value decides how many elements are written, so it must be set to match the
 * fields before saving.
 */
#include "pinyinzicipagefile.h"

#include "scriptdatareader.h"

QList<struPinYinZiCiInfo> PinYinZiCiPageFile::read(const DataValue &value)
{
    QList<struPinYinZiCiInfo> subPages;
    // The list sits under the item key; when that is not an array, no sub-pages are read.
    const DataValue items = ScriptDataReader::prop(value, QStringLiteral("item"));
    if (!items.isArray())
        return subPages;
    const int count = ScriptDataReader::length(items);
    for (int i = 0; i < count; ++i) {
        const DataValue element = ScriptDataReader::at(items, i);
        struPinYinZiCiInfo page;
        bool number = false;
        // The text is parsed as a decimal number, so "1" gives 1 and a missing or unreadable value
        // gives 0.
        page.start = ScriptDataReader::str(element, QStringLiteral("start")).toInt(&number, 10);
        if (!number)
            page.start = 0;
        page.biaozhi = ScriptDataReader::str(element, QStringLiteral("biaozhi"));
        const DataValue content = ScriptDataReader::prop(element, QStringLiteral("content"));
        const int parts = ScriptDataReader::length(content);
        // The first element carries the picture, the word text and its audio. Its pinyin and
        // txtmp3 keys are not read, and write leaves them empty.
        if (parts > 0) {
            const DataValue left = ScriptDataReader::at(content, 0);
            page.strTuPian = ScriptDataReader::str(left, QStringLiteral("imgOrfont"));
            page.strZuCiYinPin = ScriptDataReader::str(left, QStringLiteral("sentenceMp3"));
            page.strZuCi = ScriptDataReader::str(left, QStringLiteral("txt"));
        }
        // The second element reuses imgOrfont for the character itself and txt for the sentence. A
        // sub-page with one element leaves these fields empty.
        if (parts > 1) {
            const DataValue right = ScriptDataReader::at(content, 1);
            page.strPinYin = ScriptDataReader::str(right, QStringLiteral("pinyin"));
            page.strZi = ScriptDataReader::str(right, QStringLiteral("imgOrfont"));
            page.strDuYin = ScriptDataReader::str(right, QStringLiteral("txtmp3"));
            page.strZaoJuYinPin = ScriptDataReader::str(right, QStringLiteral("sentenceMp3"));
            page.strZaoJu = ScriptDataReader::str(right, QStringLiteral("txt"));
        }
        subPages << page;
    }
    return subPages;
}

namespace {

// Writes all five keys for either element, empty values included, so both have the same shape in
// the file.
void element(PageLiteralWriter &w, const QString &pinyin, const QString &imgOrfont, const QString &txtmp3,
             const QString &sentenceMp3, const QString &txt)
{
    w.beginObject()
        .member(QStringLiteral("pinyin"), pinyin)
        .member(QStringLiteral("imgOrfont"), imgOrfont)
        .member(QStringLiteral("txtmp3"), txtmp3)
        .member(QStringLiteral("sentenceMp3"), sentenceMp3)
        .member(QStringLiteral("txt"), txt)
        .endObject();
}

} // namespace

PageLiteralWriter PinYinZiCiPageFile::write(const QList<struPinYinZiCiInfo> &subPages)
{
    PageLiteralWriter w(QStringLiteral("pyziciJson"), QStringLiteral("="));
    w.beginObject().key(QStringLiteral("item")).beginArray(PageLiteralWriter::AfterEach);
    for (const struPinYinZiCiInfo &page : subPages) {
        // With start 0 the content gets one element, with 1 it gets two, and with another value
        // such as 2 the array stays empty.
        w.beginObject()
            .member(QStringLiteral("start"), QString::number(page.start))
            .member(QStringLiteral("biaozhi"), page.biaozhi)
            .key(QStringLiteral("content"))
            .beginArray();
        if (page.start == 0 || page.start == 1)
            element(w, QString(), page.strTuPian, QString(), page.strZuCiYinPin, page.strZuCi);
        // This element must come second because read tells the two apart by index alone. With
        // start 0 the pinyin, character, reading audio and sentence fields are not saved, even
        // when filled.
        if (page.start == 1)
            element(w, page.strPinYin, page.strZi, page.strDuYin, page.strZaoJuYinPin, page.strZaoJu);
        w.endArray().endObject();
    }
    w.endArray().endObject();
    return w;
}
