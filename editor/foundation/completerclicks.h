#pragma once

#include <QObject>

class QCompleter;

// A press outside a completer's open list closes the list and still acts where it lands: under
// X the list took the press for itself, so a click on a button beside the field (the card's
// 查询) did nothing until it was clicked again.
class CompleterClicks : public QObject
{
    Q_OBJECT

public:
    // Watches the completer's list for as long as the completer lives.
    static void passThrough(QCompleter *completer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CompleterClicks(QCompleter *completer);

    QCompleter *m_completer;
};
