#pragma once

#include <QGraphicsView>
#include <QPen>
#include <QPointer>

class VEMOCaptureScreenScene;
class VEMOCaptureScreenToolBar;
class VEMOCaptureScreen_ColorPanel;
class VEMOCaptureScreen_PenWidthPanel;
class VEMOCaptureScreen_TextPanel;
class VEMOWhiteBoard_PlainTextEditFrame;

// The full-screen window of the screen capture. First the user picks a region: the window
// under the pointer, or a rectangle dragged with the mouse. Then a tool bar under the region
// offers pen, rectangle, ellipse, arrow and text, undo and redo, and the endings: finish (the
// region to the clipboard), save (to a picture file) and cancel. Scene units are picture
// pixels: the view shows the scene without any transform.
class VEMOCaptureScreenView : public QGraphicsView
{
    Q_OBJECT
public:
    enum Tool { ToolPen = 0, ToolRect = 1, ToolText = 2, ToolArrow = 3, ToolEllipse = 4, ToolTriangle = 5,
                ToolEraser = 6 };
    Q_ENUM(Tool)

    explicit VEMOCaptureScreenView(QWidget *parent = nullptr);

    // How vemo opens the capture: a still picture of the opener's screen in a view that covers
    // that screen, on top of everything. The scene belongs to the view.
    static VEMOCaptureScreenView *openOnScreenOf(QWidget *opener);

    VEMOCaptureScreenToolBar *toolBar() const { return m_toolBar; }
    VEMOCaptureScreen_ColorPanel *colorPanel() const { return m_colorPanel; }
    VEMOCaptureScreen_PenWidthPanel *penWidthPanel() const { return m_penWidthPanel; }
    VEMOCaptureScreen_TextPanel *textPanel() const { return m_textPanel; }
    VEMOWhiteBoard_PlainTextEditFrame *textEditor() const { return m_textEditor; }
    QPen pen() const { return m_pen; }
    bool isRegionPicked() const { return m_regionPicked; }

signals:
    void currentToolChanged(VEMOCaptureScreenView::Tool curTool);

public slots:
    void setCaptureScreenScene(VEMOCaptureScreenScene *s);
    VEMOCaptureScreenScene *captureScreenScene();
    void syncToolbarStatus();
    void showToolbarUnderSceneRect(QRectF sceneRct);
    void showToolbarUnderRect(QRect rct);
    void hideToolbar();
    void setCurrentTool(VEMOCaptureScreenView::Tool t);
    VEMOCaptureScreenView::Tool currentTool();
    QRect fromSceneRect(QRectF r);
    QRectF toSceneRect(QRect r);
    void hideAllPanels();
    void showColorPanel();
    void showPenWidthPanel();
    void showPenWidthPanelAndColorPanel();
    void showTextPanelAndColorPanel();
    void setTextToolFont(QFont ft);
    void setTextToolTextColor(QColor cl);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The modal steps, replaceable in tests: the save file ("" when cancelled) and the
    // right-button menu (true when "Exit capture screen" was chosen).
    virtual QString chooseSaveFile();
    virtual bool execExitMenu(const QPoint &globalPos);
    // Tells the user the picture was not written.
    virtual void reportSaveFailure(const QString &file);

private:
    void searchWindowUnderPointer(const QPoint &globalPos);
    void finishText();
    void save();
    void finish();
    QPoint belowToolBar() const;

    VEMOCaptureScreenToolBar *m_toolBar;
    Tool m_currentTool = ToolPen;
    VEMOCaptureScreenScene *m_scene = nullptr;
    VEMOCaptureScreen_ColorPanel *m_colorPanel;
    VEMOCaptureScreen_PenWidthPanel *m_penWidthPanel;
    VEMOCaptureScreen_TextPanel *m_textPanel;
    bool m_pressed = false;
    QPoint m_pressPoint;
    bool m_regionPicked = false;
    QPen m_pen;
    quint64 m_windowUnderPointer = 0;
    QPoint m_pointerPos;
    VEMOWhiteBoard_PlainTextEditFrame *m_textEditor;
    bool m_textOpen = false;
    // The press ended a text: its release does nothing either.
    bool m_releaseEndsText = false;
    bool m_windowListLogged = false;
};
