#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QString>
#include <QStringList>

// The data file of a writing-practice page (lbData): the task's paragraphs in page form.
class LianBiPageFile
{
public:
    LianBiPageFile() = delete;

    // One item per block with text; an empty block writes nothing, and every block after the
    // first is led by a comma (so an empty first block leaves a hole at the array's start).
    static PageLiteralWriter write(const QStringList &blocks);
    // The items one by one, a hole as an empty paragraph: a comma inside an item stays in it.
    static QStringList read(const DataValue &value);

    // A block's exported HTML (the selection of its text) in page form: the placeholder,
    // underline-blank and check-box pictures as the page's codes, the fragment only.
    static QString pageForm(const QString &selectionHtml);
};
