#pragma once

#include <QString>
#include <QStringList>

// The player's command line: "-url" followed by the movie and "-user_type" followed by the
// user's type number. Every argument (the program's path too) is compared with the option names,
// also one that is the value of the option before it; an option with a following argument takes
// it as its value, a later occurrence replaces an earlier one, an option that is the last
// argument and every other argument are ignored.
class PlayerCommandLine
{
public:
    static PlayerCommandLine parse(const QStringList &arguments);
    // The process arguments, read in the local 8-bit code page.
    static PlayerCommandLine parse(int argc, char **argv);

    QString movie;
    int userType = 0;
};
