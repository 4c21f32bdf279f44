#pragma once

#include "gatewayrecords.h"
#include "rownames.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>

namespace Ui {
class CCiKuXuanCiDialog;
}
class QGridLayout;
class QLabel;

// "词库选词": words of the lexicon chosen for a lesson. The grade selector lists the
// platform's grades, the course selector the lessons of the grade; the grid shows the
// lexicon's words that stand in the lesson's text, each a tile the teacher presses to choose
// it; the save button closes the dialog with the chosen words, which the owning page adds.
class CCiKuXuanCiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCiKuXuanCiDialog(QWidget *parent = nullptr);
    ~CCiKuXuanCiDialog() override;

    // Before each opening: nothing chosen yet; the grades are asked for when the selector is
    // still empty.
    void prepare();
    // The words chosen when the save button closed the dialog, in grid order ("" for none).
    QStringList chosenWords() const { return m_chosen; }
    // The words the grid shows, in order.
    QStringList shownWords() const;
    // The tile of a word shown (null when it is not shown).
    QLabel *tile(const QString &word) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void gradeChanged(int index);
    void lessonChanged(int index);

private:
    void loadGrades();
    void showWords(const QStringList &words);
    void setChosenLook(QLabel *tile, bool chosen);
    const QList<struShengCi> &lexicon();

    Ui::CCiKuXuanCiDialog *ui;
    QGridLayout *m_tiles = nullptr;
    QList<QLabel *> m_tileLabels;
    QList<struShengCi> m_lexicon;
    bool m_lexiconRead = false;
    QStringList m_chosen;
    RowNames m_names;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
