#pragma once

#include "cpageeditorbase.h"

#include <QByteArray>

class QLabel;

// Stands in for a page editor that is not built yet: it says which kind of page is open and
// keeps the page's data file as it is (a save writes back exactly what was read).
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
