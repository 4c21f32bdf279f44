#pragma once

#include <QString>

// "config.ini" in the current folder: the few settings that vemo_web and vemoUpdate share,
// all in the group "parm": p2 the installed version number, p3 the Flash status, p4 the
// LoginID of the last sign-in, p5 the version the teacher chose to skip. Values are text.
//
// The file is opened and closed around every read and write; nothing is cached. Since it holds
// the last sign-in, write() leaves it readable by its owner only.
class ConfigIni
{
public:
    ConfigIni() = delete;

    static QString filePath();

    // The key of the group "parm" as text: "" when the file, the group or the key is missing.
    static QString read(const QString &key);
    // read() as a decimal number: an empty text is "0"; a text that is no number gives 0.
    static int readNumber(const QString &key);

    // Writes one key of "parm" in the file's own way: the group is written as an array group
    // whose end adds "size=0" beside the keys. Other keys stay. False when the file cannot be
    // written.
    static bool write(const QString &key, const QString &value);

    // Writes a number under one key of "parm" by changing that key's own line and nothing else:
    // comments, other groups and keys, line ends and texts in any encoding stay byte for byte.
    // A key found more than once in the group is changed everywhere; a missing key goes first
    // into the group, a missing group at the file's end. The new file takes the old one's place
    // in one rename, synced, with the old one's mode, and its owner and group where the writer may
    // give them; on failure the old file stays and error says why.
    static bool writeNumberInPlace(const QString &key, int value, QString *error = nullptr);
};
