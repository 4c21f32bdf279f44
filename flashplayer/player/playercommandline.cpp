/*
 * Scans the arguments for a movie and a user type; the argc/argv form decodes them and calls the
 * list form.
 */
#include "playercommandline.h"

PlayerCommandLine PlayerCommandLine::parse(const QStringList &arguments)
{
    PlayerCommandLine result;
    // Values are not skipped: "-url -user_type 3" gives the movie "-user_type" and the type 3.
    for (int i = 0; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (arguments.at(i) == QLatin1String("-url") && hasValue)
            result.movie = arguments.at(i + 1);
        if (arguments.at(i) == QLatin1String("-user_type") && hasValue) {
            bool ok = false;
            const int value = arguments.at(i + 1).toInt(&ok, 10);
            // A value that is no number resets an earlier type to 0.
            result.userType = ok ? value : 0;
        }
    }
    return result;
}

PlayerCommandLine PlayerCommandLine::parse(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return parse(arguments);
}
