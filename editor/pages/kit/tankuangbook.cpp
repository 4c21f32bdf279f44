/*
 * Answers text fields' questions about one kind of pop-up mark by routing them: kindOf turns a
 * mark's picture into a kind, and the methods that take a kind compare it with kKind before
 * passing the call to PopupEntries or the media table. Another kind gets an empty result or, in
 * setPopup, no effect. The constructor links the fields to the book, which keeps guarded pointers
 * back to them.
 */
#include "tankuangbook.h"

#include "mediatargettable.h"
#include "pagetextedit.h"

namespace {

const QString kMarkPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
const QString kKind = QStringLiteral("tankuang");

using Entries = PopupEntries<struTanKuangInfo>;

} // namespace

TanKuangBook::TanKuangBook(QList<struTanKuangInfo> *list, const QString &mediaKey,
                           const QList<PageTextEdit *> &fields)
    : m_entries(list, &struTanKuangInfo::dataIndex, Entries::Of::First,
                {Entries::member("name", &struTanKuangInfo::name), Entries::member("iconArr", &struTanKuangInfo::iconArr),
                 Entries::member("img", &struTanKuangInfo::img), Entries::member("nIndex", &struTanKuangInfo::nIndex)})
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
    // The whole resource path has to match; the same file name under another path gives no kind.
    return picture == kMarkPicture ? kKind : QString();
}

QList<const QTextEdit *> TanKuangBook::fields() const
{
    QList<const QTextEdit *> fields;
    for (const QPointer<PageTextEdit> &field : m_fields) {
        // A field destroyed since construction has turned null here and is left out.
        if (field)
            fields << field.data();
    }
    return fields;
}

QList<int> TanKuangBook::numbers(const QString &kind) const
{
    return kind == kKind ? m_entries.numbers() : QList<int>();
}

QVariantMap TanKuangBook::popup(const QString &kind, int number) const
{
    return kind == kKind ? m_entries.popup(number) : QVariantMap();
}

void TanKuangBook::setPopup(const QString &kind, int number, const QVariantMap &data)
{
    if (kind == kKind)
        m_entries.setPopup(number, data);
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
