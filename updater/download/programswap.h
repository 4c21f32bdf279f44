#pragma once

#include "updateplacing.h"

#include <QString>

// The main program of a folder ("vemo.exe") and the new one an update downloaded beside it
// ("vemoNew.exe"); on other systems the programs built from those names. The new program takes
// the old one's name in one rename, so the folder holds a whole main program at every moment.
class ProgramSwap
{
public:
    ProgramSwap() = delete;

    static QString programFileName();      // "vemo" (Windows: "vemo.exe")
    static QString newProgramFileName();   // "vemoNew" (Windows: "vemoNew.exe")
    static QString programPath(const QString &folder);
    static QString newProgramPath(const QString &folder);

    struct Result
    {
        QString newPath;
        QString oldPath;
        bool newExists = false;     // a new program lies in the folder
        bool newComplete = false;   // and it is the file an update put in place whole
        bool oldExisted = false;
        bool replaced = false;      // the new program now carries the old one's name
        QString error;              // why a rename that was tried failed
    };

    // Puts the new program in place of the old one when it is, by size and SHA-256, the file an
    // update put in place whole (placed; an entry without a name when none did) and an old one is
    // there to replace; it gets the old one's permissions. Otherwise nothing changes.
    static Result swapInNewProgram(const QString &folder, const UpdatePlacing::Entry &placed);
};
