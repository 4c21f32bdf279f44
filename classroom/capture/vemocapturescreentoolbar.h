#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

// The dark tool bar under the capture's selection: the drawing tools (one checked at a time),
// save, undo, redo, cancel and finish. It only reports clicks; the view acts on them.
class VEMOCaptureScreenToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreenToolBar(QWidget *parent = nullptr);

    // By object name, e.g. "toolButton_toolPen".
    QToolButton *button(const QString &objectName) const;
    QButtonGroup *toolGroup() const { return m_toolGroup; }

signals:
    void finishButtonClicked();
    void cancelButtonClicked();
    void saveButtonClicked();
    void shareButtonClicked();
    void undoButtonClicked();
    void redoButtonClicked();
    void toolPenButtonClicked();
    void toolTriangleButtonClicked();
    void toolRectButtonClicked();
    void toolEllipseButtonClicked();
    void toolArrowButtonClicked();
    void toolTextButtonClicked();
    void toolEraserButtonClicked();

public slots:
    // Checks the button of a VEMOCaptureScreenView::Tool value; others are ignored. No signal.
    void setCurrentTool(int tool);
    void setUndoButtonEnabled(bool enabled);
    void setRedoButtonEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &objectName, const QString &text, const char *picture, bool checkable);

    QWidget *m_row;
    QButtonGroup *m_toolGroup;
};
