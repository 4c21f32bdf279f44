/*
 * Turns the blocks of a fill-in text page into the "spokeData" literal, and a parsed file back
 * into blocks and pop-ups. The two directions differ in shape: write nests the pop-ups under their
 * block, while read gathers them in one flat list. read first collects the texts and the mark
 * numbers of the whole file, then renumbers marks and pop-ups together, so that a mark still finds
 * its pop-up.
 */
#include "fillinpagefile.h"

#include "marknumbers.h"
#include "mediafilecopy.h"
#include "scriptdatareader.h"

PageLiteralWriter FillInPageFile::write(const QList<struWenZhangInfo> &blocks)
{
    // Every block, every pop-up and the members of the page object end with a comma.
    PageLiteralWriter w(QStringLiteral("spokeData"));
    w.beginObject(PageLiteralWriter::AfterEach);
    w.key(QStringLiteral("spokeTxt")).beginArray(PageLiteralWriter::AfterEach);
    for (const struWenZhangInfo &block : blocks) {
        w.beginObject();
        // Written empty whatever block.img holds; only the pop-ups carry a picture name into the
        // file.
        w.member(QStringLiteral("img"), QString());
        w.member(QStringLiteral("content"), block.content);
        w.key(QStringLiteral("iconTxt")).beginArray(PageLiteralWriter::AfterEach);
        for (const struTanKuangInfo &popup : block.iconTxt) {
            w.beginObject();
            w.member(QStringLiteral("name"), popup.name);
            w.member(QStringLiteral("dataIndex"), QString::number(popup.dataIndex));
            w.key(QStringLiteral("iconArr")).strings(popup.iconArr);
            w.member(QStringLiteral("img"), popup.img);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.member(QStringLiteral("bg"), QString());
    w.endObject();
    return w;
}

struTanKuangInfo FillInPageFile::readPopup(const DataValue &entry, bool *refusedPicture)
{
    struTanKuangInfo popup;
    popup.name = ScriptDataReader::str(entry, QStringLiteral("name"));
    bool ok = false;
    // The whole text must be a number: "12" gives 12, while "12a" or an empty text leaves ok false
    // and gives 0.
    const int number = ScriptDataReader::str(entry, QStringLiteral("dataIndex")).toInt(&ok);
    popup.dataIndex = ok ? number : 0;
    const DataValue lines = entry.property(u"iconArr");
    if (lines.isArray()) {
        for (int i = 0; i < lines.length(); ++i)
            popup.iconArr << ScriptDataReader::str(lines.at(i));
    }
    const QString img = ScriptDataReader::str(entry, QStringLiteral("img"));
    const bool plain = img.isEmpty() || MediaFileCopy::isBareFileName(img);
    popup.img = plain ? img : QString();
    // Set on both outcomes, so a caller need not clear it; an empty name is no refusal.
    if (refusedPicture)
        *refusedPicture = !plain;
    return popup;
}

FillInPageFile::Loaded FillInPageFile::read(const DataValue &value)
{
    Loaded loaded;
    QStringList numbers;   // the pop-ups' numbers as the file has them
    const DataValue blocks = value.property(u"spokeTxt");
    loaded.hasBlocks = blocks.isArray();
    for (int i = 0; i < blocks.length(); ++i) {
        const DataValue element = blocks.at(i);
        struWenZhangInfo block;
        block.img = ScriptDataReader::str(element, QStringLiteral("img"));
        block.content = ScriptDataReader::str(element, QStringLiteral("content"));
        const DataValue popups = element.property(u"iconTxt");
        for (int k = 0; k < popups.length(); ++k) {
            bool refused = false;
            loaded.popups << readPopup(popups.at(k), &refused);
            // Entry n here belongs to entry n of loaded.popups, which the last loop relies on. The
            // text is kept because readPopup turns both "a3" and "b7" into 0, and the two could no
            // longer be told apart.
            numbers << ScriptDataReader::str(popups.at(k), QStringLiteral("dataIndex"));
            if (refused)
                ++loaded.refusedPictures;
        }
        loaded.blocks << block;
    }
    // Mark numbers in another form than the editor's get fresh ones, marks and pop-ups alike.
    MarkNumbers marks;
    // The numbers of all pop-ups and blocks are seen before the first one is taken, so a
    // replacement is chosen with the whole file known.
    for (const QString &number : numbers)
        marks.see(number);
    for (const struWenZhangInfo &block : loaded.blocks)
        marks.seeButtons(block.content);
    for (struWenZhangInfo &block : loaded.blocks)
        block.content = marks.takeButtons(block.content);
    // Replaces the number readPopup parsed, asking with the file's own text through the same
    // object that renumbered the marks.
    for (int i = 0; i < loaded.popups.size(); ++i)
        loaded.popups[i].dataIndex = marks.take(numbers.at(i));
    return loaded;
}
