#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QStyle>

// Lays widgets out left to right and wraps to a new row at the right edge.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int margin = -1, int hSpacing = -1,
                        int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    // Moves the item at from to index to; a to at or past the end changes nothing. The widgets
    // are at their new places when it returns.
    void moveItem(int &from, int &to);

private:
    int layoutItems(const QRect &rect, bool measureOnly) const;
    int styleSpacing(QStyle::PixelMetric metric) const;

    QList<QWidget *> m_newOrder;
    QList<QWidget *> m_oldOrder;
    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
