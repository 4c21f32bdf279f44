#include "pinxibook.h"

#include "cpinxijiexiinfodialog.h"
#include "pagetextedit.h"
#include "pinxiconversion.h"
#include "pinxirecords.h"

namespace {

const QString kIcon = QStringLiteral("pinxiIcon");
const QString kRed = QStringLiteral("pinxiRed");
const QString kLine = QStringLiteral("pinxiLine");
const QString kIconFolder = QStringLiteral(":/pinxi/resource/image/pinxi/");
const QString kIconEnd = QStringLiteral("_icon.png");

QList<struPinXiMarkTxt> *marksOf(const QString &kind)
{
    return kind == kRed ? &g_pinXiRedList : kind == kLine ? &g_pinXiLineList : nullptr;
}

// The last entry of a number in list; -1 when there is none.
template<typename Entry, typename NumberOf>
int lastOf(const QList<Entry> &list, int number, NumberOf numberOf)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (numberOf(list.at(i)) == number)
            return i;
    }
    return -1;
}

} // namespace

PinXiBook::PinXiBook(const QList<PageTextEdit *> &fields)
{
    for (PageTextEdit *field : fields) {
        m_fields << field;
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
    if (picture.startsWith(kIconFolder) && picture.endsWith(kIconEnd) && picture.size() > kIconFolder.size() + kIconEnd.size())
        return kIcon;
    return QString();
}

QList<const QTextEdit *> PinXiBook::fields() const
{
    QList<const QTextEdit *> fields;
    for (const QPointer<PageTextEdit> &field : m_fields) {
        if (field)
            fields << field.data();
    }
    return fields;
}

QList<int> PinXiBook::numbers(const QString &kind) const
{
    QList<int> numbers;
    if (kind == kIcon) {
        for (const struPinXiIconTxt &icon : qAsConst(g_pinXiIconTxtList))
            numbers << icon.id;
    } else if (const QList<struPinXiMarkTxt> *marks = marksOf(kind)) {
        for (const struPinXiMarkTxt &mark : *marks)
            numbers << mark.index;
    }
    return numbers;
}

QVariantMap PinXiBook::popup(const QString &kind, int number) const
{
    if (kind == kIcon) {
        const int at = lastOf(g_pinXiIconTxtList, number, [](const struPinXiIconTxt &icon) { return icon.id; });
        if (at < 0)
            return QVariantMap();
        const struPinXiIconTxt &icon = g_pinXiIconTxtList.at(at);
        return {{QStringLiteral("duanLuo"), icon.duanLuo}, {QStringLiteral("name"), icon.name},
                {QStringLiteral("title"), icon.title},     {QStringLiteral("iconArr"), icon.iconArr},
                {QStringLiteral("img"), icon.img},         {QStringLiteral("key"), icon.key},
                {QStringLiteral("hideTxt"), icon.hideTxt}, {QStringLiteral("img1"), icon.img1}};
    }
    const QList<struPinXiMarkTxt> *marks = marksOf(kind);
    const int at = marks ? lastOf(*marks, number, [](const struPinXiMarkTxt &mark) { return mark.index; }) : -1;
    if (at < 0)
        return QVariantMap();
    const struPinXiMarkTxt &mark = marks->at(at);
    return {{QStringLiteral("textArr"), mark.textArr}, {QStringLiteral("markText"), mark.markText},
            {QStringLiteral("img"), mark.img},         {QStringLiteral("hideTxt"), mark.hideTxt},
            {QStringLiteral("img1"), mark.img1}};
}

void PinXiBook::setPopup(const QString &kind, int number, const QVariantMap &data)
{
    if (kind == kIcon) {
        QList<struPinXiIconTxt> &icons = g_pinXiIconTxtList;
        for (int i = icons.size() - 1; i >= 0; --i) {
            if (icons.at(i).id == number)
                icons.removeAt(i);
        }
        struPinXiIconTxt icon;
        icon.id = number;
        icon.duanLuo = data.value(QStringLiteral("duanLuo")).toInt();
        icon.name = data.value(QStringLiteral("name")).toString();
        icon.title = data.value(QStringLiteral("title")).toString();
        icon.iconArr = data.value(QStringLiteral("iconArr")).toStringList();
        icon.img = data.value(QStringLiteral("img")).toString();
        icon.key = data.value(QStringLiteral("key")).toString();
        icon.hideTxt = data.value(QStringLiteral("hideTxt")).toStringList();
        icon.img1 = data.value(QStringLiteral("img1")).toString();
        icons << icon;
        return;
    }
    QList<struPinXiMarkTxt> *marks = marksOf(kind);
    if (!marks)
        return;
    for (int i = marks->size() - 1; i >= 0; --i) {
        if (marks->at(i).index == number)
            marks->removeAt(i);
    }
    struPinXiMarkTxt mark;
    mark.index = number;
    mark.textArr = data.value(QStringLiteral("textArr")).toStringList();
    mark.markText = data.value(QStringLiteral("markText")).toString();
    mark.img = data.value(QStringLiteral("img")).toString();
    mark.hideTxt = data.value(QStringLiteral("hideTxt")).toStringList();
    mark.img1 = data.value(QStringLiteral("img1")).toString();
    *marks << mark;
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
