#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The dictionary look-ups of the pinyin and phonetic pages, through the remote-data gateway.
// A text the teacher typed reaches a request only when it is what the request looks for: a
// final is a few letters a-z or ü, a character look-up is Chinese characters and ",". Other
// texts send nothing and find nothing.
class PinYinLookups
{
public:
    PinYinLookups() = delete;

    static constexpr int kMaxFinalLength = 6;
    static constexpr int kMaxCharacterLength = 32;

    static bool isFinalText(const QString &text);
    static bool isCharacterText(const QString &text);

    // Every pinyin letter (request 6055), in reply order.
    static QList<struPinYinZiMu> letters();
    // The toned forms of one final (request 6004 with the final); nothing sent for a text
    // that is no final.
    static QList<struYinBiaoInfo> tonesOf(const QString &final);
    // Every toned form of the table (request 6004 without a filter).
    static QList<struYinBiaoInfo> allTones();
    // Dictionary rows of the characters of a text (request 6000).
    static QList<struShengZiInfo> characters(const QString &text);
    // Words that contain a character (request 6005), in reply order.
    static QStringList wordsWith(const QString &character);
};
