/*
 * Sends the text of an edit field through the clipboard and back, and counts a field's built-in
 * pictures so a caller can compare them with what came back.
 */
#include "fieldcutandpaste.h"

#include "pagetextedit.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

bool FieldCutAndPaste::cutAndPaste(QTextEdit *field)
{
    field->setFocus();
    field->selectAll();
    field->cut();
    // A cut that leaves text behind, as in a read-only field, stops here, as a paste would prove
    // nothing.
    if (!field->document()->isEmpty())
        return false;
    field->paste();
    auto *page = qobject_cast<PageTextEdit *>(field);
    return !page || QTest::qWaitFor([page] { return !page->isPasting(); });
}

QStringList FieldCutAndPaste::everyRichField(QWidget *root)
{
    QStringList done;
    for (PageTextEdit *field : root->findChildren<PageTextEdit *>()) {
        if (!field->acceptRichText() || field->document()->isEmpty())
            continue;
        // Counted before the cut, while the field still has its original content.
        const int own = ownPictures(field);
        // One failing field discards the names gathered so far.
        if (!cutAndPaste(field))
            return {};
        done << field->objectName() + QLatin1Char(':') + QString::number(own);
    }
    return done;
}

int FieldCutAndPaste::ownPictures(const QTextEdit *field)
{
    int count = 0;
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            count += format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String(":/")) ? 1 : 0;
        }
    }
    return count;
}
