#pragma once

#include "datavalue.h"

#include <QString>
#include <QStringList>

// What a page's data value shows a teacher, for telling whether a page shows a file and which
// parts of it a page would drop.
class PageDataTexts
{
public:
    PageDataTexts() = delete;

    // A value's text as the page shows it: markup left out, entities read as the characters
    // they stand for, blanks left out (an editor may break or join lines). Read without a
    // document: stored markup must load nothing.
    static QString shown(const QString &value);
    // The shown texts of a value's non-empty strings, at most limit of them (a large page needs
    // only a few to show that the page took it).
    static void collect(const DataValue &value, QStringList &texts, int limit);
    // Whether a value holds anything but empty strings, empty containers and nulls.
    static bool holdsSomething(const DataValue &value);
};
