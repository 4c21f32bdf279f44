#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

// The whiteboard's tool bar: pen, eraser and select (one of them checked), shape, text and
// picture, then undo, redo, clear and save, then exit. It turns clicks into signals and shows
// the view's current tool and what can be undone.
class VEMOWhiteBoardToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardToolBar(QWidget *parent = nullptr);
    ~VEMOWhiteBoardToolBar() override;

    QToolButton *button(const char *objectName) const;

signals:
    void toolPenButtonClicked();
    void toolTextButtonClicked();
    void toolShapeButtonClicked();
    void toolEraserButtonClicked();
    void toolSelectButtonClicked();
    void undoButtonClicked();
    void redoButtonClicked();
    void eraseAllButtonClicked();
    void saveButtonClicked();
    void closeButtonClicked();
    void toolPixmapButtonClicked();

public slots:
    void setCanUndo(bool enabled);
    void setCanRedo(bool enabled);
    // 1 select, 2 eraser, 3 pen, 9 text; text has no check mark of its own.
    void setCurrentTool(int curTool);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QButtonGroup *m_toolGroup;
};
