#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// The placement rules of the shell's windows as pure functions, so that they can be checked
// with the numbers of any screen without showing a window.
namespace WindowGeometry {

// Scale factor of a screen from its logical DPI: 96 -> 1.0, 120 -> 1.25, 144 -> 1.5.
double scaleFactor(double logicalDpi);

struct FirstShow
{
    bool maximized = false;   // too little room: resized to size, then maximised
    QSize size;               // size before showing
    QPoint position;          // top-left when not maximised
};

// First size of the main window on a screen (its full geometry, not the work area).
FirstShow firstShow(const QRect &screen, double scaleFactor);

// Top-left that centres a window of the given size on the screen (integer division).
QPoint centeredPosition(const QRect &screen, const QSize &windowSize);

// 1440 x 960 when the screen is wider than 1440 and higher than 960, else 90 % of it.
QSize suitableSize(const QSize &screen);

// Screen size times percent, each side truncated.
QSize screenPercentSize(const QSize &screen, double percent);

// Left, right, top and bottom mask around a centred hole over the view's screen rectangle.
QVector<QRect> maskRects(const QRect &view, int holeWidth, int holeHeight);

// The editor container over the client area right of the page's (unscaled) left side.
QRect editorContainerRect(const QRect &client, double scaleFactor, int leftSideWidth);

// Top-left of the progress indicator in the bottom-right corner of the window.
QPoint progressIndicatorPosition(const QRect &window, const QSize &indicator);

// Where a title-bar drag moves the window: its top stops 40 pixels above the bottom of the
// available area; x and the upward direction are not limited.
QPoint dragTarget(const QPoint &windowPos, const QPoint &eventPos, const QPoint &pressPos, const QRect &available);

// The shadow window: a band of shadowWidth pixels just outside the owner.
QRect shadowRect(const QPoint &ownerGlobalOrigin, const QSize &ownerSize, int shadowWidth);

// Whether the shadow still lies where it was put; edges are added as the window manager
// check always did (top + bottom against the available bottom, left + right against right).
bool shadowInPlace(const QRect &shadow, const QRect &available);

// The eight pieces cut from a picture of the given size with a band of width w, in the
// order left, top, right, bottom, top-left, top-right, bottom-left, bottom-right.
QVector<QRect> shadowSourcePieces(const QSize &picture, int w);

// Where the same eight pieces are drawn on a shadow window of the given size.
QVector<QRect> shadowTargetPieces(const QSize &widget, int w);

} // namespace WindowGeometry
