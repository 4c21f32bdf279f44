#pragma once

#include <QVariant>

#include "browserprocessmessage.h"
#include "browserv8handler.h"

// Turns a page's call of a bridge function into the page-call message for the program side.
class VEMOCefV8Handler : public BrowserV8Handler
{
public:
    bool execute(const QString &name, const QVariantList &arguments, BrowserFrame &frame) override;

    // One entry per argument: a text stays a text, a whole number in 32-bit range becomes an
    // int, a boolean a bool, another number a double; anything else an empty (invalid) entry.
    static BrowserProcessMessage pageCallMessage(const QString &name, const QVariantList &arguments);
    static QVariant messageEntry(const QVariant &value);
};
