#include "fillinpagefile.h"

#include "coursefoldername.h"
#include "exerciseliteral.h"
#include "scriptdatareader.h"

namespace {

QString q(const QString &text)
{
    return ExerciseLiteral::quoted(text);
}

} // namespace

QString FillInPageFile::write(const QList<struWenZhangInfo> &blocks)
{
    QString text = QStringLiteral("spokeData = {spokeTxt:[");
    for (const struWenZhangInfo &block : blocks) {
        text += QStringLiteral("{img:\"\",content:") + q(block.content) + QStringLiteral(",iconTxt:[");
        for (const struTanKuangInfo &popup : block.iconTxt) {
            text += QStringLiteral("{name:") + q(popup.name);
            text += QStringLiteral(",dataIndex:") + q(QString::number(popup.dataIndex));
            text += QStringLiteral(",iconArr:[");
            for (int i = 0; i < popup.iconArr.size(); ++i) {
                if (i)
                    text += QLatin1Char(',');
                text += q(popup.iconArr.at(i));
            }
            text += QStringLiteral("],img:") + q(popup.img) + QStringLiteral("},");
        }
        text += QStringLiteral("]},");
    }
    text += QStringLiteral("],bg:\"\",}");
    return text;
}

struTanKuangInfo FillInPageFile::readPopup(const DataValue &entry, bool *refusedPicture)
{
    struTanKuangInfo popup;
    popup.name = ScriptDataReader::str(entry, QStringLiteral("name"));
    bool ok = false;
    const int number = ScriptDataReader::str(entry, QStringLiteral("dataIndex")).toInt(&ok);
    popup.dataIndex = ok ? number : 0;
    const DataValue lines = entry.property(u"iconArr");
    if (lines.isArray()) {
        for (int i = 0; i < lines.length(); ++i)
            popup.iconArr << ScriptDataReader::str(lines.at(i));
    }
    const QString img = ScriptDataReader::str(entry, QStringLiteral("img"));
    const bool plain = img.isEmpty() || CourseFolderName::isPlainName(img);
    popup.img = plain ? img : QString();
    if (refusedPicture)
        *refusedPicture = !plain;
    return popup;
}

FillInPageFile::Loaded FillInPageFile::read(const DataValue &value)
{
    Loaded loaded;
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
            if (refused)
                ++loaded.refusedPictures;
        }
        loaded.blocks << block;
    }
    return loaded;
}
