/*
 * Tells the kinds of mark on the text appreciation page apart and gives access to the entries
 * behind them. A picture's path is turned into a kind string by kindOf, and that string then
 * selects one of three entry tables, or none, in the other calls. The tables are built on the
 * addresses of the global lists, not on lists of the book's own. The text boxes are not owned here
 * and may be deleted before the book.
 */
#include "pinxibook.h"

#include "cpinxijiexiinfodialog.h"
#include "pagetextedit.h"
#include "pinxiconversion.h"
#include "pinxirecords.h"

namespace {

const QString kIcon = QStringLiteral("pinxiIcon");
const QString kRed = QStringLiteral("pinxiRed");
const QString kLine = QStringLiteral("pinxiLine");
// PinXiConversion::iconPicture builds its paths from the same folder and ending, so a change to
// either must be made in both places.
const QString kIconFolder = QStringLiteral(":/pinxi/resource/image/pinxi/");
const QString kIconEnd = QStringLiteral("_icon.png");

using Icons = PopupEntries<struPinXiIconTxt>;
using Marks = PopupEntries<struPinXiMarkTxt>;

// Of several entries of a number, the last is the one the annotation pop-up shows and edits.
Marks marksIn(QList<struPinXiMarkTxt> *list)
{
    // The quoted names are the keys of a mark's data; "img" and "img1" must stay the same as in
    // pictureMembers.
    return Marks(list, &struPinXiMarkTxt::index, Marks::Of::Last,
                 {Marks::member("textArr", &struPinXiMarkTxt::textArr), Marks::member("markText", &struPinXiMarkTxt::markText),
                  Marks::member("img", &struPinXiMarkTxt::img), Marks::member("hideTxt", &struPinXiMarkTxt::hideTxt),
                  Marks::member("img1", &struPinXiMarkTxt::img1)});
}

} // namespace

PinXiBook::PinXiBook(const QList<PageTextEdit *> &fields)
    : m_icons(&g_pinXiIconTxtList, &struPinXiIconTxt::id, Icons::Of::Last,
              {Icons::member("duanLuo", &struPinXiIconTxt::duanLuo), Icons::member("name", &struPinXiIconTxt::name),
               Icons::member("title", &struPinXiIconTxt::title), Icons::member("iconArr", &struPinXiIconTxt::iconArr),
               Icons::member("img", &struPinXiIconTxt::img), Icons::member("key", &struPinXiIconTxt::key),
               Icons::member("hideTxt", &struPinXiIconTxt::hideTxt), Icons::member("img1", &struPinXiIconTxt::img1)})
    , m_red(marksIn(&g_pinXiRedList))
    , m_line(marksIn(&g_pinXiLineList))
{
    for (PageTextEdit *field : fields) {
        m_fields << field;
        // The field is handed this book's address, so the book must stay alive for as long as a
        // field uses it.
        field->setPopupBook(this);
    }
}

const QString &PinXiBook::iconKind()
{
    return kIcon;
}

const QString &PinXiBook::redKind()
{
    return kRed;
}

const QString &PinXiBook::lineKind()
{
    return kLine;
}

QString PinXiBook::kindOf(const QString &picture) const
{
    if (picture == PinXiConversion::redMarker())
        return kRed;
    if (picture == PinXiConversion::lineMarker())
        return kLine;
    // The size test demands at least one character between folder and ending: they take 29 and 9
    // characters, so a path of 38 has no key and is refused, while 39 passes.
    if (picture.startsWith(kIconFolder) && picture.endsWith(kIconEnd) && picture.size() > kIconFolder.size() + kIconEnd.size())
        return kIcon;
    return QString();
}

QList<const QTextEdit *> PinXiBook::fields() const
{
    QList<const QTextEdit *> fields;
    for (const QPointer<PageTextEdit> &field : m_fields) {
        // The QPointer of a deleted box is null, so that box is left out.
        if (field)
            fields << field.data();
    }
    return fields;
}

const PopupEntries<struPinXiMarkTxt> *PinXiBook::marksOf(const QString &kind) const
{
    // The icon kind gives nullptr too, as its records are of another type; callers handle it
    // first.
    return kind == kRed ? &m_red : kind == kLine ? &m_line : nullptr;
}

QList<int> PinXiBook::numbers(const QString &kind) const
{
    if (kind == kIcon)
        return m_icons.numbers();
    const Marks *marks = marksOf(kind);
    return marks ? marks->numbers() : QList<int>();
}

QVariantMap PinXiBook::popup(const QString &kind, int number) const
{
    if (kind == kIcon)
        return m_icons.popup(number);
    const Marks *marks = marksOf(kind);
    return marks ? marks->popup(number) : QVariantMap();
}

void PinXiBook::setPopup(const QString &kind, int number, const QVariantMap &data)
{
    // A kind that is none of the three changes nothing.
    if (kind == kIcon)
        m_icons.setPopup(number, data);
    else if (kind == kRed)
        m_red.setPopup(number, data);
    else if (kind == kLine)
        m_line.setPopup(number, data);
}

QString PinXiBook::pictureFolder(const QString &kind) const
{
    return kind == kIcon || kind == kRed || kind == kLine ? CPinXiJieXiInfoDialog::pictureFolder() : QString();
}

QStringList PinXiBook::pictureMembers(const QString &kind) const
{
    if (kind == kIcon || kind == kRed || kind == kLine)
        return {QStringLiteral("img"), QStringLiteral("img1")};
    return QStringList();
}
