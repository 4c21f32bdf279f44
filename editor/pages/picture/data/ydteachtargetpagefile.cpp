/*
 * Reads and writes the mobile goals page, which uses the keys and the edit form of
 * TeachTargetPageFile but fills qt alone. Goals found under other keys are not read, and write
 * puts an empty string there.
 */
#include "ydteachtargetpagefile.h"

#include "scriptdatareader.h"
#include "teachtargetpagefile.h"

QStringList YdTeachTargetPageFile::read(const DataValue &root)
{
    QStringList goals;
    const DataValue qt = ScriptDataReader::prop(root, QStringLiteral("qt"));
    QStringList parts;
    if (qt.isArray()) {
        for (int i = 0; i < qt.length(); ++i)
            parts << ScriptDataReader::str(qt.at(i));
    } else if (!qt.isUndefined() && !qt.isNull()) {
        parts << ScriptDataReader::str(qt);
    }
    for (const QString &part : qAsConst(parts)) {
        // Drops the empty string that stands for no goals. The flag true treats each part as a qt
        // goal, so its breaks stay breaks instead of line feeds.
        if (!part.isEmpty())
            goals << TeachTargetPageFile::toEditForm(part, true);
    }
    return goals;
}

PageLiteralWriter YdTeachTargetPageFile::write(const QStringList &goals)
{
    PageLiteralWriter w(QStringLiteral("frameHrefContent"));
    w.beginObject(PageLiteralWriter::AfterEach);
    for (const auto &key : TeachTargetPageFile::fileOrder()) {
        w.key(key.first, key.first == QLatin1String("zs") ? QStringLiteral(":") : QStringLiteral(": "));
        // Without goals, qt takes the same single empty string as the other keys.
        if (key.first == QLatin1String("qt") && !goals.isEmpty())
            w.strings(goals, QLatin1Char('\''));
        else
            w.strings({QString()});
    }
    w.endObject();
    return w;
}
