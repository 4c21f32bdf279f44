#pragma once

#include "courserecords.h"
#include "popupbook.h"
#include "popupentries.h"

#include <QList>
#include <QPointer>
#include <QString>

class PageTextEdit;

// The pop-ups of the article and fill-in pages (struTanKuangInfo): the marks "tankuang_n.png" of
// the page's fields, their pop-ups in the page's list (g_wenZhangTanKuangList,
// g_tanKuangInfoList), their pictures in the open page's folder of a media key. Both families
// write a pop-up the same way, so a mark of one is a mark of the other. Of several entries of a
// number the first is the one the page writes.
class TanKuangBook : public PopupBook
{
public:
    // Gives each of fields this book.
    TanKuangBook(QList<struTanKuangInfo> *list, const QString &mediaKey, const QList<PageTextEdit *> &fields);

    // The one kind of mark of these pages.
    static const QString &kind();

    QString kindOf(const QString &picture) const override;
    QList<const QTextEdit *> fields() const override;
    QList<int> numbers(const QString &kind) const override;
    QVariantMap popup(const QString &kind, int number) const override;
    void setPopup(const QString &kind, int number, const QVariantMap &data) override;
    QString pictureFolder(const QString &kind) const override;
    QStringList pictureMembers(const QString &kind) const override;

private:
    PopupEntries<struTanKuangInfo> m_entries;
    QString m_mediaKey;
    QList<QPointer<PageTextEdit>> m_fields;
};
