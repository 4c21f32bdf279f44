#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QStringList>

// The mobile teaching goals page's data file, frameHrefContent; only qt holds goals:
//   frameHrefContent = {zs:[""],qgtd: [""],zd: [""],nd: [""],gc: [""],qgzt: [""],jxmb: [""],qt: ['A','B'],}
// qt is read element by element, so a goal holding "," stays one goal.
class YdTeachTargetPageFile
{
public:
    YdTeachTargetPageFile() = delete;

    // The goals of qt that are not empty, in the edit form.
    static QStringList read(const DataValue &root);
    // Goals already in the page form, in item order.
    static PageLiteralWriter write(const QStringList &goals);
};
