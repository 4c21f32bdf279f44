#include "tankuangbook.h"

#include "mediatargettable.h"
#include "pagetextedit.h"
#include "tankuanglist.h"

namespace {

const QString kMarkPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
const QString kKind = QStringLiteral("tankuang");

} // namespace

TanKuangBook::TanKuangBook(QList<struTanKuangInfo> *list, const QString &mediaKey,
                           const QList<PageTextEdit *> &fields)
    : m_list(list)
    , m_mediaKey(mediaKey)
{
    for (PageTextEdit *field : fields) {
        m_fields << field;
        field->setPopupBook(this);
    }
}

const QString &TanKuangBook::kind()
{
    return kKind;
}

QString TanKuangBook::kindOf(const QString &picture) const
{
    return picture == kMarkPicture ? kKind : QString();
}

QList<const QTextEdit *> TanKuangBook::fields() const
{
    QList<const QTextEdit *> fields;
    for (const QPointer<PageTextEdit> &field : m_fields) {
        if (field)
            fields << field.data();
    }
    return fields;
}

QList<int> TanKuangBook::numbers(const QString &kind) const
{
    QList<int> numbers;
    if (kind == kKind) {
        for (const struTanKuangInfo &entry : qAsConst(*m_list))
            numbers << entry.dataIndex;
    }
    return numbers;
}

QVariantMap TanKuangBook::popup(const QString &kind, int number) const
{
    const int at = kind == kKind ? TanKuangList::firstIndexOf(*m_list, number) : -1;
    if (at < 0)
        return QVariantMap();
    const struTanKuangInfo &entry = m_list->at(at);
    return {{QStringLiteral("name"), entry.name},
            {QStringLiteral("iconArr"), entry.iconArr},
            {QStringLiteral("img"), entry.img},
            {QStringLiteral("nIndex"), entry.nIndex}};
}

void TanKuangBook::setPopup(const QString &kind, int number, const QVariantMap &data)
{
    if (kind != kKind)
        return;
    for (int at = TanKuangList::firstIndexOf(*m_list, number); at >= 0; at = TanKuangList::firstIndexOf(*m_list, number))
        m_list->removeAt(at);
    struTanKuangInfo entry;
    entry.dataIndex = number;
    entry.name = data.value(QStringLiteral("name")).toString();
    entry.iconArr = data.value(QStringLiteral("iconArr")).toStringList();
    entry.img = data.value(QStringLiteral("img")).toString();
    entry.nIndex = data.value(QStringLiteral("nIndex")).toString();
    m_list->append(entry);
}

QString TanKuangBook::pictureFolder(const QString &kind) const
{
    if (kind != kKind)
        return QString();
    return MediaTargetTable::resolve(m_mediaKey, 1, MediaTargetTable::openPage()).folder;
}

QStringList TanKuangBook::pictureMembers(const QString &kind) const
{
    return kind == kKind ? QStringList{QStringLiteral("img")} : QStringList();
}
