/*
 * Turns a page key into a set of on/off flags for the text tools, and such a set into what the
 * tool bar shows. flagsForKey picks the set, and apply walks kTools, finds the widgets of each row
 * below the form by object name and sets their cursor, style sheet or enabled state, and event
 * filter. Flags are numbered from 1 while kTools and Flags are indexed from 0, so the lookups
 * subtract one. The order of the rows in kTools therefore gives the numbers in flagsForKey and in
 * the two style methods their meaning, and a moved row changes them all.
 */
#include "toolbarstate.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace {

// One row per flag; the widgets of a row switch together. Both icons are empty where the row has
// no picture of its own to give: flag 1 chooses its pictures in the style methods, 14 and 15 are
// text only, and 8 and 9 are combo boxes, which get no style sheet.
struct Tool
{
    QStringList widgets;
    QString activeIcon;      // per widget when several, "" for text only
    QString inactiveIcon;
};

// Flag n is kTools[n - 1].
const Tool kTools[ToolBarState::kFlagCount] = {
    {{"label_add_red", "label_delete_red"}, "", ""},
    {{"label_xiahuaxian"}, ":/mubanpic/resource/image/mubanpic/xiahuaxian_n.png",
     ":/mubanpic/resource/image/mubanpic/xiahuaxian.png"},
    {{"label_add_pinyin"}, ":/tools/resource/image/tools/pinyin.png", ":/tools/resource/image/tools/pinyin.png"},
    {{"label_add_yuandian"}, ":/tools/resource/image/tools/yuandian.png", ":/tools/resource/image/tools/yuandian.png"},
    {{"label_add_shengzi", "label_add_delete_shengzi"}, ":/tools/resource/image/tools/shengzi.png",
     ":/tools/resource/image/tools/shengzi.png"},
    {{"label_tanchuang_wenzhang"}, ":/mubanpic/resource/image/mubanpic/tankuang_n.png",
     ":/mubanpic/resource/image/mubanpic/tankuang.png"},
    {{"label_block_tupian"}, ":/mubanpic/resource/image/mubanpic/tupian_n.png",
     ":/mubanpic/resource/image/mubanpic/tupian.png"},
    {{"comboBox_tupian"}, "", ""},
    {{"comboBox_weizhi"}, "", ""},
    {{"label_import_data"}, ":/tools/resource/image/tools/import_data.png", ":/tools/resource/image/tools/import_data.png"},
    {{"label_kongge"}, ":/tools/resource/image/tools/zhanweifu.png", ":/tools/resource/image/tools/zhanweifu.png"},
    {{"label_add_shengdiao"}, ":/tools/resource/image/tools/yindiao_n.png", ":/tools/resource/image/tools/yindiao_n.png"},
    {{"label_clear_geshi"}, ":/tools/resource/image/tools/clear_wenben.png", ":/tools/resource/image/tools/clear_wenben.png"},
    {{"label_font_pinyin"}, "", ""},
    {{"label_cancel_font_pinyin"}, "", ""},
    {{"label_xiahuaxian_shuru"}, ":/main/resource/image/main/xiahuaxian.png", ":/main/resource/image/main/xiahuaxian.png"},
    {{"label_fuxuankuang"}, ":/main/resource/image/main/fuxuankuang.png", ":/main/resource/image/main/fuxuankuang.png"},
    {{"label_danxuankuang"}, ":/shuxie/resource/image/shuxie/choose_n_.png", ":/shuxie/resource/image/shuxie/choose_n_.png"},
};

// Takes 1-based flag numbers, so {3, 12} sets indexes 2 and 11. The index is not checked: a number
// outside 1 to 18 would write outside the array.
ToolBarState::Flags flagsOn(std::initializer_list<int> on)
{
    ToolBarState::Flags flags = ToolBarState::allOff();
    for (int flag : on)
        flags[size_t(flag - 1)] = true;
    return flags;
}

// The icon stands at a tool's left edge and the text follows the spaces it begins with. Where
// those spaces are narrower than the icon in the label's font, the text is moved past it.
void keepTextOffIcon(QLabel *label, const QString &icon)
{
    constexpr int kGap = 4;
    // An icon that can't be read gives an invalid size with width -1, which the test for iconWidth
    // <= 0 below turns into the default indent.
    const int iconWidth = QImageReader(icon).size().width();
    const QString text = label->text();
    if (text.trimmed().isEmpty())
        return;
    int spaces = 0;
    while (spaces < text.size() && text.at(spaces) == QLatin1Char(' '))
        ++spaces;
    // The font may come from a style sheet set a moment ago; without polishing first, the spaces
    // could be measured in the old font.
    label->ensurePolished();
    const int room = label->fontMetrics().horizontalAdvance(text.left(spaces));
    // With an icon 20 wide and spaces 12 wide, the indent is 20 + 4 - 12 = 12; from 24 on the
    // spaces are enough. The -1 is Qt's automatic indent, and setting it also takes back an indent
    // from an earlier call.
    label->setIndent(iconWidth <= 0 || room >= iconWidth + kGap ? -1 : iconWidth + kGap - room);
}

} // namespace

ToolBarState::Flags ToolBarState::allOff()
{
    // A std::array of bool declared this way starts with indeterminate values, so the fill is
    // needed.
    Flags flags;
    flags.fill(false);
    return flags;
}

// Keys are compared whole and with case, row by row from the top, and the first row that holds the
// key decides. A new page key must be added to a row here to get a set at all.
std::optional<ToolBarState::Flags> ToolBarState::flagsForKey(const QString &key)
{
    auto is = [&key](std::initializer_list<const char *> keys) {
        for (const char *k : keys) {
            if (key == QLatin1String(k))
                return true;
        }
        return false;
    };
    if (is({"wenzhang"}))
        return flagsOn({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18});
    // The set of "wenzhang" without flags 16, 17 and 18.
    if (is({"ydSpoken"}))
        return flagsOn({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13});
    if (is({"wNull1", "wNull2"}))
        return flagsOn({3, 4, 6, 11, 12, 13});
    if (is({"pinxi", "pinxi2"}))
        return flagsOn({3, 10, 12, 13, 17, 18});
    if (is({"ydPinxi", "ydShigepinxi"}))
        return flagsOn({3, 10, 11, 12, 13});
    if (is({"lianbi"}))
        return flagsOn({13, 17, 18});
    if (is({"shipin", "ydShipin"}))
        return flagsOn({11});
    if (is({"zici1", "zici2", "zici3", "ydCiyubiao", "zici4", "shizibiao", "ydShizibiao", "renzi", "tianyitian",
            "tupian1", "tupian2", "nice", "ydSpokenTwo"}))
        return flagsOn({3, 12});
    if (is({"mubiao", "mubiao2"}))
        return flagsOn({11, 13, 14, 15});
    if (is({"ydMubiao"}))
        return flagsOn({9, 11, 13, 14, 15});
    // These keys are known and have no tools, which is a real set that switches everything off,
    // unlike the nullopt of an unknown key.
    if (is({"shengzi", "ydShengzi", "shuxie", "tingxie", "ydTingxie", "ceyan", "ydRendu", "lianyilian", "lianxi",
            "tupian3", "pingjiadan", "ppbs", "yuedujihua", "dushujilu", "yinbiao", "ydYinbiao", "pinyin", "jihe",
            "ydZiMuFanDu", "ydPinYinZiCi", "ydPinyinKa"}))
        return allOff();
    return std::nullopt;
}

QStringList ToolBarState::widgetNames(int flag)
{
    if (flag < 1 || flag > kFlagCount)
        return {};
    return kTools[flag - 1].widgets;
}

// The flag must lie in 1 to 18, as the row is taken unchecked. Apart from flag 1, the rules are
// bound to the widget by its object name, which lets a separate hover rule stand beside the normal
// one.
QString ToolBarState::activeStyle(int flag, const QString &name)
{
    const Tool &tool = kTools[flag - 1];
    const QString id = QLatin1Char('#') + name;
    if (flag == 1) {
        const QString icon = name == QLatin1String("label_add_red") ? QStringLiteral(":/mubanpic/resource/image/mubanpic/miaoohong_n.png")
                                                                   : QStringLiteral(":/mubanpic/resource/image/mubanpic/miaohei_n.png");
        return QStringLiteral("image: url(%1);").arg(icon);
    }
    if (flag == 14 || flag == 15 || name == QLatin1String("label_add_delete_shengzi"))
        return id + QStringLiteral("{color: rgb(93, 93, 93);}") + id + QStringLiteral(":hover{color:#38adff;}");
    // The only tool whose picture changes under the pointer as well as its colour.
    if (flag == 18)
        return id + QStringLiteral("{image: url(%1);image-position:left;color: rgb(93, 93, 93);}").arg(tool.activeIcon) + id
               + QStringLiteral(":hover{image: url(:/shuxie/resource/image/shuxie/choose_s_.png);image-position:left;color:#38adff;}");
    return id + QStringLiteral("{image: url(%1);image-position:left;color: rgb(93, 93, 93);}").arg(tool.activeIcon) + id
           + QStringLiteral(":hover{color:#38adff;}");
}

// Takes the same branches as activeStyle, so a tool that becomes a special case there needs its
// grey form here too. There are no hover rules, so an inactive tool looks the same under the
// pointer.
QString ToolBarState::inactiveStyle(int flag, const QString &name)
{
    const Tool &tool = kTools[flag - 1];
    const QString id = QLatin1Char('#') + name;
    if (flag == 1) {
        const QString icon = name == QLatin1String("label_add_red") ? QStringLiteral(":/mubanpic/resource/image/mubanpic/miaoohong.png")
                                                                   : QStringLiteral(":/mubanpic/resource/image/mubanpic/miaohei.png");
        return QStringLiteral("image: url(%1);").arg(icon);
    }
    if (flag == 14 || flag == 15 || name == QLatin1String("label_add_delete_shengzi"))
        return id + QStringLiteral("{color: rgb(204, 204, 204);}");
    return id + QStringLiteral("{image: url(%1);image-position:left;color: rgb(204, 204, 204);}").arg(tool.inactiveIcon);
}

void ToolBarState::apply(QWidget *form, QObject *filter, const Flags &flags)
{
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        const bool on = flags[size_t(flag - 1)];
        for (const QString &name : kTools[flag - 1].widgets) {
            // The search goes through all levels below the form; a name the form doesn't have is
            // passed over.
            QWidget *widget = form->findChild<QWidget *>(name);
            if (!widget)
                continue;
            widget->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // A combo box handles its own presses, so enabling it is enough: it gets neither style
            // sheet nor event filter.
            if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                combo->setEnabled(on);
                continue;
            }
            widget->setStyleSheet(on ? activeStyle(flag, name) : inactiveStyle(flag, name));
            auto *label = qobject_cast<QLabel *>(widget);
            // Runs after setStyleSheet because the text is measured in the font that results from
            // it. Flag 1 is left out as its labels are pictures, and rows without an icon have
            // nothing to keep clear of.
            if (label && flag != 1 && !kTools[flag - 1].activeIcon.isEmpty())
                keepTextOffIcon(label, on ? kTools[flag - 1].activeIcon : kTools[flag - 1].inactiveIcon);
            // Installing twice would not deliver twice, but keep one installation all the same.
            widget->removeEventFilter(filter);
            if (on)
                widget->installEventFilter(filter);
        }
    }
}
