#pragma once

#include <QString>
#include <QVariantList>

// A message between the program side and the page side of the browser layer.
// An invalid QVariant in arguments stands for an empty (null) entry.
struct BrowserProcessMessage
{
    QString name;
    QVariantList arguments;
};
