#pragma once

#include <QString>

#include <array>
#include <optional>

class QObject;
class QWidget;

// The 18 text tools of the editor's tool bar: which are on for each page key, and how a tool
// looks and behaves when switched on or off (an active tool has the window as its event
// filter and the pointing hand; an inactive one is grey and ignores presses).
class ToolBarState
{
public:
    ToolBarState() = delete;

    static constexpr int kFlagCount = 18;
    using Flags = std::array<bool, kFlagCount>;   // flags 1 to 18 at indexes 0 to 17

    static Flags allOff();
    // The tools of a page key; none for a key of no row (the tools stay as they were).
    static std::optional<Flags> flagsForKey(const QString &pageKey);

    // The widgets of one flag (1-based), found below the form by object name.
    static QStringList widgetNames(int flag);

    // Applies every flag: looks, event filter, cursor; combo boxes are enabled or disabled.
    static void apply(QWidget *form, QObject *filter, const Flags &flags);

    // The style sheets of a label tool.
    static QString activeStyle(int flag, const QString &objectName);
    static QString inactiveStyle(int flag, const QString &objectName);
};
