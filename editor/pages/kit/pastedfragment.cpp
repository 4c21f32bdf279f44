/*
 * Inserts a fragment into a throwaway local document, which forces its first read.
 */
#include "pastedfragment.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

void PastedFragment::readHere(const QTextDocumentFragment &fragment)
{
    QTextDocument here;
    QTextCursor(&here).insertFragment(fragment);
}
