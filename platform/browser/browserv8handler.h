#pragma once

#include <QString>
#include <QVariantList>

class BrowserFrame;

// Receives the calls of the functions a page extension installs in the page.
// arguments holds the plain values of the call: a text as QString, a number as double,
// a boolean as bool; anything else (undefined, null, object, array, function) is invalid.
class BrowserV8Handler
{
public:
    virtual ~BrowserV8Handler() = default;
    // Returns whether the call was handled; the page's call yields undefined either way.
    virtual bool execute(const QString &name, const QVariantList &arguments, BrowserFrame &frame) = 0;
};
