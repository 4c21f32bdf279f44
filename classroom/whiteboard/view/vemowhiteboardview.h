#pragma once

#include <QFont>
#include <QGraphicsView>
#include <QStringList>

class VEMOWhiteBoardScene;
class VEMOWhiteBoardShapeToolBar;
class VEMOWhiteBoardToolBar;
class VEMOWhiteBoard_FontAndColorToolBar;
class VEMOWhiteBoard_PenWidthAndColorToolBar;
class VEMOWhiteBoard_PlainTextEditFrame;

// The whiteboard's window: a full-screen view of a whiteboard scene, the blackboard or a still
// of the screen. It keeps the current tool, hands the left button's presses, moves and
// releases to the scene's handlers of that tool, runs the text tool in place and owns the
// floating bars.
//
// Tool codes: 1 select, 2 eraser, 3 pen (kept tools); 4 rectangle, 5 ellipse, 9 text,
// 10 picture, 11 line, 12 isosceles triangle, 13 right-angle triangle, 16 wavy line (one-shot
// tools, which fall back to the last kept tool when they are done).
class VEMOWhiteBoardView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardView(QWidget *parent = nullptr);
    ~VEMOWhiteBoardView() override;

    // scene must not be null.
    void setWhiteBoardScene(VEMOWhiteBoardScene *scene);
    VEMOWhiteBoardScene *whiteBoardScene() const { return m_scene; }
    void setTextToolFont(QFont font);
    void setTextToolTextColor(QColor color);

    int currentTool() const { return m_currentTool; }
    int returnTool() const { return m_returnTool; }
    // An open text ends first, so that the next press on the board is the chosen tool's.
    void selectTool(int tool);

    VEMOWhiteBoardToolBar *toolBar() const { return m_toolBar; }
    VEMOWhiteBoardShapeToolBar *shapeToolBar() const { return m_shapeToolBar; }
    VEMOWhiteBoard_PlainTextEditFrame *textFrame() const { return m_textFrame; }
    VEMOWhiteBoard_PenWidthAndColorToolBar *penToolBar() const { return m_penToolBar; }
    VEMOWhiteBoard_FontAndColorToolBar *fontToolBar() const { return m_fontToolBar; }
    // Where the board's own bars are, in the view: the tool bar and the band above it where the
    // pen, font and shape bars open. Whatever floats over the board keeps out of it.
    QRect barsArea() const;

    // The name the save dialog proposes at that moment: "vemo_" and fourteen digits.
    static QString proposedSaveName(const QDateTime &now);

signals:
    void currentToolChanged(int curTool);

public slots:
    void insertPicture();
    void saveAsPicture();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The modal file dialogs, replaceable in tests: the chosen file, "" when cancelled.
    virtual QString choosePictureFile();
    virtual QString chooseSaveFile();
    // Tells the user the picture was not written.
    virtual void reportSaveFailure(const QString &file);
    // Tells the user why the picked picture is not placed.
    virtual void reportPictureRefused(const QString &text);

private:
    static bool isKeptTool(int tool);
    void fallBack();
    void placeToolBar();
    void placePropertyBar(QWidget *bar);
    void hidePropertyBars();
    void commitText();
    void onToolPen();
    void onToolText();
    void onToolShape();
    void onColor(const QColor &color);
    void onPenWidth(int width);
    void tellPictureRefused(const QString &text);
    void chosenPictureRefused(const QString &text);
    void tellWaitingRefusals();

    int m_currentTool = 3;
    int m_returnTool = 3;
    bool m_pressed = false;
    bool m_textOpen = false;
    QPoint m_pressPos;
    QStringList m_refusalsWaiting;   // told once the button is up
    VEMOWhiteBoardScene *m_scene = nullptr;
    VEMOWhiteBoardToolBar *m_toolBar;
    VEMOWhiteBoardShapeToolBar *m_shapeToolBar;
    VEMOWhiteBoard_PlainTextEditFrame *m_textFrame;
    VEMOWhiteBoard_PenWidthAndColorToolBar *m_penToolBar;
    VEMOWhiteBoard_FontAndColorToolBar *m_fontToolBar;
};
