/*
 * Escapes text Qt would take for markup; other text passes unchanged.
 */
#include "tooltiptext.h"

#include <QTextDocument>

QString ToolTipText::plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
