#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QPushButton;

namespace Ui {
class MsgBox;
}

// The shell's modal message box: frameless, dragged by its title row, one button per text.
class MsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit MsgBox(QWidget *parent = nullptr);
    ~MsgBox() override;

    void setButtons(const QStringList &texts);
    QList<QPushButton *> buttons() const { return m_buttons; }
    QString clickedText() const { return m_clickedText; }

    // Shows the box modally; the clicked button's text, or "" when it was closed otherwise.
    static QString showMessage(QWidget *parent, const QString &title, const QString &text,
                               const QStringList &buttons);
    // The same box shown window-modal without waiting; it deletes itself when closed.
    static MsgBox *openMessage(QWidget *parent, const QString &title, const QString &text,
                               const QStringList &buttons);

    QString message() const;

    // Room around the box for its shadow where one is drawn.
    static constexpr int shadowMargin = 12;
    // Where translucent windows are composed the box draws its own soft shadow (the window
    // manager gives a frameless window none); elsewhere a plain border outlines it.
    void applyShadow(bool composited);
    bool drawsShadow() const { return m_drawsShadow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::MsgBox *ui;
    QList<QPushButton *> m_buttons;
    QHBoxLayout *m_buttonLayout = nullptr;
    QString m_clickedText;
    bool m_dragging = false;
    bool m_drawsShadow = false;
    QPoint m_dragOffset;
};
