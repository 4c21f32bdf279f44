/*
 * Default bodies for the cards-only calls: they do nothing or return null, so a words editor can
 * leave them out.
 */
#include "subpagestripeditor.h"

SubPageStripEditor::~SubPageStripEditor() = default;

void SubPageStripEditor::addEmptyRows()
{
}

void SubPageStripEditor::setChangeLabel(bool change)
{
    Q_UNUSED(change);
}

QLineEdit *SubPageStripEditor::readingLineEdit() const
{
    return nullptr;
}

void SubPageStripEditor::setMediaPath(bool fontSource)
{
    Q_UNUSED(fontSource);
}
