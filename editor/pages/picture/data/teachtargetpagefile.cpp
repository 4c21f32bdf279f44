/*
 * Moves teaching goals between the data file and the edit boxes. On reading, each category's array
 * is taken in file order, empty entries are skipped and the rest become edit form; on writing,
 * goals already in page form are sorted back under their keys. The category index ties names, keys
 * and fileOrder together, so the three tables have to change together.
 */
#include "teachtargetpagefile.h"

#include "pagetextconverter.h"
#include "picturemediafiles.h"
#include "picturetext.h"
#include "scriptdatareader.h"

namespace {

// Position is the category index that struTeachTarget stores, and kKeys follows the same order;
// the order in the file is a separate matter, see fileOrder.
const char *const kNames[TeachTargetPageFile::kCategories] = {
    "重点", "难点", "知识与技能", "过程与方法", "情感态度", "情感状态与价值观", "其它", "教学目标",
};
const char *const kKeys[TeachTargetPageFile::kCategories] = {"zd", "nd", "zs", "gc", "qgtd", "qgzt", "qt", "jxmb"};

const QString kBreak = QStringLiteral("<br/>&nbsp;&nbsp;");

// The elements of a category: an array element by element, a lone string as one goal.
QStringList elements(const DataValue &value)
{
    QStringList list;
    if (value.isArray()) {
        for (int i = 0; i < value.length(); ++i)
            list << ScriptDataReader::str(value.at(i));
    } else if (!value.isUndefined() && !value.isNull()) {
        // A missing or null category gives no goal at all.
        list << ScriptDataReader::str(value);
    }
    return list;
}

} // namespace

QString TeachTargetPageFile::categoryName(int index)
{
    return index >= 0 && index < kCategories ? QString::fromUtf8(kNames[index]) : QString();
}

QString TeachTargetPageFile::displayName(int index)
{
    const QString name = categoryName(index);
    // "重点" stays as it is; "知识与技能" has five characters and becomes "知识与...".
    return name.size() <= 4 ? name : name.left(3) + QStringLiteral("...");
}

QString TeachTargetPageFile::categoryKey(int index)
{
    return index >= 0 && index < kCategories ? QString::fromLatin1(kKeys[index]) : QString();
}

int TeachTargetPageFile::categoryOfText(QString text)
{
    text.remove(QStringLiteral("..."));
    for (int i = 0; i < kCategories; ++i) {
        // Undoes displayName: "知识与..." is cut to "知识与", which the name at index 2 contains. An
        // empty text is contained in every name and so gives 0.
        if (categoryName(i).contains(text))
            return i;
    }
    return 0;
}

const QList<QPair<QString, int>> &TeachTargetPageFile::fileOrder()
{
    static const QList<QPair<QString, int>> order = {
        {"zs", 2}, {"qgtd", 4}, {"zd", 0}, {"nd", 1}, {"gc", 3}, {"qgzt", 5}, {"jxmb", 7}, {"qt", 6},
    };
    return order;
}

QString TeachTargetPageFile::toPageForm(const QString &boxHtml)
{
    // Line feeds go last, so that those left by the converters are dropped too and the goal stays
    // on one line in the file.
    return PictureText::withoutLineFeeds(
        PageTextConverter::replaceZhanWeiFuValue(PageTextConverter::greyPinYinToHtml(boxHtml)));
}

QString TeachTargetPageFile::toEditForm(const QString &stored, bool qtGoal)
{
    QString text = PageTextConverter::htmlToZhanWeiFu(PageTextConverter::htmlToGreyPinYin(stored));
    // Runs after both converters, on the text they return. The two spaces after the break are
    // dropped with it, whichever form the break takes.
    if (text.contains(kBreak))
        text.replace(kBreak, qtGoal ? QStringLiteral("<br/>") : QStringLiteral("\n"));
    return text;
}

QString TeachTargetPageFile::storedPicture(const QString &fileName)
{
    return fileName.isEmpty() ? QString() : QStringLiteral("../imgData/") + fileName;
}

QString TeachTargetPageFile::pictureName(const QString &stored)
{
    // "../imgData/<name>" as the save writes it (a deeper "../../" too); never a name that climbs
    // out after the folder.
    QString rest = stored;
    // Every leading "../" is taken off, so "../../imgData/a.png" gives "a.png". In
    // "../imgData/../a.png" the part after the folder is "../a.png", which is not bare, and the
    // result is empty.
    while (rest.startsWith(QLatin1String("../")))
        rest = rest.mid(3);
    const QString prefix = QStringLiteral("imgData/");
    if (!rest.startsWith(prefix))
        return QString();
    rest = rest.mid(prefix.size());
    return PictureMediaFiles::isBareName(rest) ? rest : QString();
}

struTeachTargetPage TeachTargetPageFile::read(const DataValue &root)
{
    struTeachTargetPage page;
    for (const auto &key : fileOrder()) {
        const bool qtGoal = key.first == QLatin1String("qt");
        for (const QString &part : elements(ScriptDataReader::prop(root, key.first))) {
            // Skips the one empty string that write puts into a category without goals, so it does
            // not come back as an empty goal.
            if (part.isEmpty())
                continue;
            // The category comes from the key the goal stood under, so goals come out grouped by
            // file order and not by index.
            page.goals << struTeachTarget{toEditForm(part, qtGoal), key.second};
        }
    }
    page.img = ScriptDataReader::str(root, QStringLiteral("img"));
    return page;
}

PageLiteralWriter TeachTargetPageFile::write(const QList<struTeachTarget> &goals, const QString &picture)
{
    PageLiteralWriter w(QStringLiteral("mb_data"));
    w.beginObject();
    for (const auto &key : fileOrder()) {
        QStringList texts;
        // The whole list is gone through for each key, which keeps the row order within a
        // category. A goal whose category is not in fileOrder is not written.
        for (const struTeachTarget &goal : goals) {
            if (goal.category == key.second)
                texts << goal.html;
        }
        // The format has no space after the colon of zs, but one after the other category keys.
        w.key(key.first, key.first == QLatin1String("zs") ? QStringLiteral(":") : QStringLiteral(": "));
        // The empty string stands between double quotes, real goals between single ones.
        if (texts.isEmpty())
            w.strings({QString()});
        else
            w.strings(texts, QLatin1Char('\''));
    }
    w.member(QStringLiteral("img"), picture, QLatin1Char('\''));
    w.endObject();
    return w;
}
