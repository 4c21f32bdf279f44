#pragma once

#include "pinxirecords.h"
#include "popupbook.h"
#include "popupentries.h"

#include <QList>
#include <QPointer>

class PageTextEdit;

// The pop-ups of the text appreciation page: the annotation icons of eighteen kinds (one
// numbering, g_pinXiIconTxtList), the red words' markers (g_pinXiRedList) and the underlined
// sentences' markers (g_pinXiLineList), each numbering its own; their pictures in the page's
// folder of "pinxiJiexi". Of several entries of a number, the last is the one the annotation
// pop-up shows and edits.
class PinXiBook : public PopupBook
{
public:
    // Gives each of fields this book.
    explicit PinXiBook(const QList<PageTextEdit *> &fields);

    // The kinds of mark: annotation icons, red words, underlined sentences.
    static const QString &iconKind();
    static const QString &redKind();
    static const QString &lineKind();

    QString kindOf(const QString &picture) const override;
    QList<const QTextEdit *> fields() const override;
    QList<int> numbers(const QString &kind) const override;
    QVariantMap popup(const QString &kind, int number) const override;
    void setPopup(const QString &kind, int number, const QVariantMap &data) override;
    QString pictureFolder(const QString &kind) const override;
    QStringList pictureMembers(const QString &kind) const override;

private:
    const PopupEntries<struPinXiMarkTxt> *marksOf(const QString &kind) const;

    PopupEntries<struPinXiIconTxt> m_icons;
    PopupEntries<struPinXiMarkTxt> m_red;
    PopupEntries<struPinXiMarkTxt> m_line;
    QList<QPointer<PageTextEdit>> m_fields;
};
