#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// One task stage in the drop-down list of the stage picker: its name and a remove button.
class AccountItem : public QWidget
{
    Q_OBJECT

public:
    explicit AccountItem(QWidget *parent = nullptr);

    void setAccountInfo(int index, const QString &name);
    int getIndex() const;
    QString name() const;

signals:
    // A left press and release on the row, with the stage name.
    void signalShowAccountInfo(QString accountName);
    void signalRemoveAccount(int index);

public slots:
    void onRemoveAccount();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_bPressed = false;
    QLabel *m_nameLabel = nullptr;
    QToolButton *m_removeButton = nullptr;
    int m_iIndex = 0;
};
