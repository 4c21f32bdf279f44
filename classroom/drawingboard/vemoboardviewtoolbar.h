#pragma once

#include <QWidget>

class QToolButton;

// The board's floating tool bar: pen, eraser, undo, redo, save, close. A first click on pen
// or eraser selects it; a click on the tool already selected asks for its settings bar.
class VEMOBoardViewToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOBoardViewToolBar(QWidget *parent = nullptr);

    QToolButton *penButton() const { return m_pen; }
    QToolButton *eraserButton() const { return m_eraser; }
    QToolButton *undoButton() const { return m_undo; }
    QToolButton *redoButton() const { return m_redo; }
    QToolButton *saveButton() const { return m_save; }
    QToolButton *closeButton() const { return m_close; }

signals:
    void closeButtonClicked();
    void saveButtonClicked();
    void undoButtonClicked();
    void redoButtonClicked();
    void penButtonClicked();
    void penButtonClickedOnChecked();
    void eraserButtonClicked();
    void eraserButtonClickedOnChecked();

public slots:
    void setUndoButtonEnabled(bool enabled);
    void setRedoButtonEnabled(bool enabled);
    void setPenButtonChecked();
    void setEraserButtonChecked();
    void onPenButtonClicked();
    void onEraserButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_pen;
    QToolButton *m_eraser;
    QToolButton *m_undo;
    QToolButton *m_redo;
    QToolButton *m_save;
    QToolButton *m_close;
    QToolButton *m_lastClicked = nullptr;
};
