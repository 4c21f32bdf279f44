#pragma once

#include "datavalue.h"
#include "newcharrecords.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The recognition table's data file: "txData = {songs:[[...],[...]],fonts:[...],words:[...],
// fontLog:[...],wordLog:[...]};". Character entries and word entries are kept apart, each kind
// in table order. Arrays are read element by element, so an audio name or a line holding ","
// stays one value; media names are kept as the file holds them and used as a file only when
// they are bare names.
class RenZiTableFile
{
public:
    RenZiTableFile() = delete;

    // One row of the table as the save reads it.
    struct Row
    {
        QString ziCi;        // column 1
        QString pinYin;      // column 2
        QString audio;       // column 4
        QString jieXi;       // column 9
        QString showText;    // column 11
        QString picture;     // the picture's file name ("" for none)
        bool character = false;   // the type icon is the character's
        // A word's name and its readings as values (one per character, as read or as split
        // when typed); when set they are written as they are, not re-read from showText,
        // whose brackets a reading holding ")" would break.
        bool wordKept = false;
        QString wordName;
        QStringList readings;
    };

    static PageLiteralWriter writer(const QList<Row> &rows);
    static QString text(const QList<Row> &rows);

    // The entries of the file: the character entries, then the word entries. strTuPian holds
    // the picture's file name; a word's pinYinList its readings as the file holds them.
    static QList<struShengZiZiCi> read(const DataValue &root);
};
