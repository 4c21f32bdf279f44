#pragma once

#include "gatewayrecords.h"

#include <QList>
#include <QString>

#include <functional>

class FlowLayout;
class QLabel;
class QObject;
class QWidget;

// The three letter tables (initials, finals, whole syllables) of the pinyin card and letter
// model-reading pages: one label per letter of the server's letter table, restyled to show
// the selected letter and the letters that have an item.
class PinYinLetterTables
{
public:
    PinYinLetterTables(QWidget *shengMu, QWidget *yunMu, QWidget *zhengTi);

    FlowLayout *shengMuLayout = nullptr;
    FlowLayout *yunMuLayout = nullptr;
    FlowLayout *zhengTiLayout = nullptr;

    // Takes every label out of the tables at once (they are deleted later).
    void clear();
    // One label for a row of type 1, 2 or 3 (other types make none); filter gets its presses.
    QLabel *addPinYinZiMuLabel(const struPinYinZiMu &row, QObject *filter);
    // The labels of the three tables, in table order.
    QList<QLabel *> labels() const;
    // Whether the object is a label of the tables as they are now (not one taken out).
    bool holds(const QObject *object) const;
    // Restyles every label: the one whose text is reference as selected (the last such label
    // is returned), others as plain, or as having an item when hasItem says so.
    QLabel *updateZiMuStyle(const QString &reference, const std::function<bool(const QString &)> &hasItem) const;

    static QString plainStyle();
    static QString selectedStyle();
    static QString filledStyle();

private:
    int m_labelCounter = 0;
};
