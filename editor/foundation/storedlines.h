#pragma once

#include <QStringList>

class QTextEdit;

// The lines a rich text box was saved as (CMethodJieXi::getBlockTextList, in the box's own
// form: the editor's pictures, not their page form) put back into a box: one paragraph per
// line, an empty one too, and the spaces of a line as the box wrote them, so that opening and
// saving without a change stores the same lines.
class StoredLines
{
public:
    StoredLines() = delete;

    static void show(QTextEdit *box, const QStringList &lines);
};
