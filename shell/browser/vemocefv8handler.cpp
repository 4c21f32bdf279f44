/*
 * Carries a page's function call to the program side as a process message. execute builds the
 * message with pageCallMessage, which runs every argument through messageEntry, and sends it
 * through the calling frame. Nothing is kept between calls.
 */
#include "vemocefv8handler.h"

#include <climits>
#include <cmath>

#include "browserframe.h"

QVariant VEMOCefV8Handler::messageEntry(const QVariant &value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // All number types meet as double: 300.0 leaves as int 300, while 2.5 and 3000000000 stay
        // double. Negative zero stays double too, as an int would lose its sign.
        const double number = value.toDouble();
        // The script engine keeps whole numbers in 32-bit range as integers (300.0 too).
        if (std::isfinite(number) && std::trunc(number) == number && number >= INT_MIN && number <= INT_MAX
            && !(number == 0 && std::signbit(number)))
            return static_cast<int>(number);
        return number;
    }
    default:
        // The empty entry still takes a place, so later arguments keep their positions.
        return QVariant();
    }
}

BrowserProcessMessage VEMOCefV8Handler::pageCallMessage(const QString &name, const QVariantList &arguments)
{
    BrowserProcessMessage message;
    message.name = name;
    for (const QVariant &argument : arguments)
        message.arguments.append(messageEntry(argument));
    return message;
}

bool VEMOCefV8Handler::execute(const QString &name, const QVariantList &arguments, BrowserFrame &frame)
{
    frame.sendProcessMessage(pageCallMessage(name, arguments));
    // Not handled: the page's call yields undefined; answers come through the js* functions.
    return false;
}
