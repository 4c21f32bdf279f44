#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>
#include <QString>

// The dictionary look-ups of the new-character pages, through the gateway. Each sends only what
// its request can carry: characters (and ",") for the characters, one character for the words,
// a stroke count for the radicals; anything else is not sent and reads as no rows, as does a
// request that gets no answer in the gateway's time limit.
class NewCharDictionary
{
public:
    NewCharDictionary() = delete;

    // Request 6000 with key, a text of dictionary characters separated by "," (as
    // NewCharText::typedLookupKey or charactersKey give it).
    static QList<struShengZiInfo> characters(const QString &key);
    // Request 6005: the words that contain one character, rows with a sentence first.
    static QList<struShengCi> words(const QString &character);
    // Request 6001: the radicals of a stroke count (1 to 12).
    static QList<struBuShouInfo> radicals(int strokes);
};
