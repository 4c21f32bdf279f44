#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The readings of characters from the platform's character dictionary (request 6000), for
// the pinyin tool's converter.
class DictionaryLookup
{
public:
    DictionaryLookup() = delete;

    // (character, reading) of every dictionary row of the characters of a look-up list
    // ("学,习,"); empty when the server gave nothing.
    static QList<QPair<QString, QString>> readings(const QString &list);
    // Makes readings() the look-up of PageTextConverter::addPinYinToFragment.
    static void install();
};
