#pragma once

#include "courserecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Text rules of the new-character pages: characters and their bracketed readings ("山(shān)"),
// the keys the dictionary look-ups may send, and the escaping of typed text that goes into page
// markup. Every scan moves forward on every step, so an unmatched bracket ends it.
class NewCharText
{
public:
    NewCharText() = delete;

    // A character of the dictionary's range (U+4E00 to U+9FA5).
    static bool isHanZi(const QString &character);
    // The characters of a text: code points (a surrogate pair stays one character).
    static QStringList characters(const QString &text);
    // Length of the first character of text (2 for a surrogate pair, 0 for an empty text).
    static int firstLength(const QString &text);

    // What a look-up of typed text may send: the text when it holds only dictionary characters
    // and "," (and at least one character), otherwise "".
    static QString typedLookupKey(const QString &text);
    // The dictionary characters of a text joined by "," ("山水" -> "山,水"); "" when it has none.
    static QString charactersKey(const QString &text);
    // One dictionary character, as a word look-up sends it.
    static bool isOneHanZi(const QString &text);

    // Each dictionary character of text followed by "(" + its reading + ")": the reading of the
    // last record whose character is exactly that one, "" when none has it; other characters
    // stay as they are.
    static QString addReadings(const QString &text, const QList<struShengZiInfo> &records);
    // Cuts bracketed readings out of a text (the card's and the entry dialog's pinyin toggle).
    static QString removeBracketedPinYin(QString text);

    // A recognition entry as typed, split into its characters and their readings: while the text
    // holds "(" after its first character, the text from the first "(" to the first ")" after
    // it (to the end of the text when none follows) is one reading and is cut out. A text that
    // begins with "(" stays whole.
    struct Split
    {
        QString characters;
        QStringList readings;
    };
    static Split splitEntry(const QString &text);
    // A word's characters with one reading each (empty for a character without one): a
    // character followed by "(" takes the text up to the next ")" (to the end when none
    // follows) as its reading.
    static QList<QPair<QString, QString>> wordCharacters(const QString &showText);
    // The stroke count of the dictionary's stroke column: its digits when it holds a number,
    // else the number of its stroke names ("横、横、撇、捺" -> "4"); "" for an empty column.
    static QString strokeCount(const QString &strokes);
    // The analysis as the table's preview shows it: without line breaks, cut to 7 characters
    // and "..." when longer than 9.
    static QString jieXiPreview(const QString &jieXi);

    // Typed text put into page markup: "&", "<", ">" and '"' as entities; and back.
    static QString escapeMarkup(const QString &text);
    static QString unescapeMarkup(QString text);
    // The same for a look-alike row's fields, whose row is kept as "character---a,b,c": "," and
    // "-" are written as entities too, so a typed "," or "---" stays inside its field.
    static QString escapeRowField(const QString &text);
    // Such a row split: its character, and its words in words; both empty unless the row holds
    // "---" once, the words empty when nothing follows it.
    static QString splitRow(const QString &row, QStringList *words);
};
