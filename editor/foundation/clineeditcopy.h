#pragma once

#include <QLineEdit>

// Line edit whose Return key, in the new-character word field, asks for the first character.
class CLineEditCopy : public QLineEdit
{
    Q_OBJECT

public:
    explicit CLineEditCopy(QWidget *parent = nullptr);

signals:
    void showFirstShengZi();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
