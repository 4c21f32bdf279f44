#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The pop-up mark numbers of a page as its data file holds them: the data-name of each pop-up
// button in the texts and the dataIndex of each pop-up entry. The editor writes them as plain
// decimal digits. A number in another form ("-3", "07", "+2", "x") names no pop-up the editor
// can open and save, so it gets a fresh number when the page is read: one per such text,
// shared by every button and entry that carries it, so a mark keeps its pop-up. An entry
// without a number reads 0.
//
// Read in two passes: see() every number of the page, then take() each.
class MarkNumbers
{
public:
    // Digits only, no leading zero (but "0"), within int.
    static bool isOwnForm(const QString &number);

    void see(const QString &number);
    void seeButtons(const QString &text);

    int take(const QString &number);
    // The text with the data-name of every pop-up button taken.
    QString takeButtons(const QString &text);

private:
    int freshNumber();

    int m_greatest = 0;
    QSet<int> m_used;
    QHash<QString, int> m_fresh;
};
