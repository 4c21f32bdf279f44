#pragma once

#include "cpageeditorbase.h"

#include <QByteArray>

class QLabel;

// Stands in for the editor of a kind of page that has none (or none built in): it tells the
// teacher that this kind of page cannot be edited here and is shown as made, and keeps the
// page's data file as it is (a save writes back exactly what was read).
class CPlaceholderPageEditor : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CPlaceholderPageEditor(QWidget *parent = nullptr);

    QString shownText() const;
    TextTools textTools() const override { return {}; }

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    QByteArray m_bytes;
    bool m_hasFile = false;
};
