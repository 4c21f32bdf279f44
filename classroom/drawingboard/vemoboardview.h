#pragma once

#include <QGraphicsView>

class VEMOBoardViewToolBar;
class VEMOEraserSettingsBar;
class VEMOPenSettingsBar;

// The drawing board's borderless window over the screen: the board scene, a floating tool
// bar near the bottom edge and the pen and eraser settings bars that open above it.
class VEMOBoardView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit VEMOBoardView(QWidget *parent = nullptr);

    // How vemo opens the board: a still picture of the opener's screen in a view that covers
    // that screen, on top of everything. The scene belongs to the view.
    static VEMOBoardView *openOnScreenOf(QWidget *opener);

    void setBoardScene(QGraphicsScene *scene);

    VEMOBoardViewToolBar *toolBar() const { return m_toolBar; }
    VEMOPenSettingsBar *penSettingsBar() const { return m_penSettingsBar; }
    VEMOEraserSettingsBar *eraserSettingsBar() const { return m_eraserSettingsBar; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The modal save dialog, replaceable in tests; "" when cancelled.
    virtual QString chooseSaveFile();
    // Tells the user the picture was not written.
    virtual void reportSaveFailure(const QString &file);

private:
    void toggleSettingsBar(QWidget *bar);
    void hideLastSettingsBar();
    void save();

    VEMOBoardViewToolBar *m_toolBar;
    VEMOPenSettingsBar *m_penSettingsBar;
    VEMOEraserSettingsBar *m_eraserSettingsBar;
    QWidget *m_lastSettingsBar = nullptr;
};
