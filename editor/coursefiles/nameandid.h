#pragma once

#include <QString>

// The "name/id" texts of the course files: a lesson of the tree file, a column of the frame
// file. Names are refused a "/" where they are typed, but a file written elsewhere may hold
// one, so the id is what follows the last "/".
class NameAndId
{
public:
    NameAndId() = delete;

    static QString join(const QString &name, int id);
    // False when the text has no "/" or what follows the last one is not an id as the
    // editor writes it (a positive decimal number without sign or leading zero): such an
    // entry cannot be read, and would not be written back the same.
    static bool split(const QString &text, QString *name, int *id);
};
