#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class CYuLanPictureDialog;
}

// The large picture of a page template, shown from the template chooser; the window is
// frameless and moves with the mouse.
class CYuLanPictureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CYuLanPictureDialog(QWidget *parent = nullptr);
    ~CYuLanPictureDialog() override;

    void setPicture(const QString &path);
    QString picture() const { return m_picture; }

public slots:
    void on_pushButton_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::CYuLanPictureDialog *ui;
    QString m_picture;
    QPoint m_pressOffset;
    bool m_pressed = false;
};
