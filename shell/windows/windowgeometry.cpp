/*
 * Computes window sizes, positions and shadow pieces from plain rectangles, keeping nothing
 * between calls. The larger rules build on the smaller ones: firstShow centres through
 * centeredPosition, and both shadow functions share one cut. Fractional sizes are truncated by
 * int(), and QRect's right() and bottom() are the last pixel inside, one less than left plus width
 * or top plus height.
 */
#include "windowgeometry.h"

#include <QtGlobal>

namespace WindowGeometry {

double scaleFactor(double logicalDpi)
{
    // Equals logicalDpi / 96, so 192 gives 2.0.
    return 1.0 + 0.25 * (logicalDpi - 96.0) / 24.0;
}

FirstShow firstShow(const QRect &screen, double scaleFactor)
{
    FirstShow result;
    const QSize target(int(1440 * scaleFactor), int(960 * scaleFactor));
    // Both sides must be strictly smaller. On 1920 x 1080 at factor 1.25 the target is 1800 x
    // 1200, too high, so the window is maximised with size 1728 x 972.
    if (target.width() < screen.width() && target.height() < screen.height()) {
        result.size = target;
        result.position = centeredPosition(screen, target);
    } else {
        result.maximized = true;
        result.size = QSize(int(screen.width() * 0.9), int(screen.height() * 0.9));
        result.position = screen.topLeft();
    }
    return result;
}

QPoint centeredPosition(const QRect &screen, const QSize &windowSize)
{
    // Adding left and top matters on a second screen: 1440 x 960 on a 1920 x 1080 screen starting
    // at x 1920 lands at (2160, 60).
    return QPoint((screen.width() - windowSize.width()) / 2 + screen.left(),
                  (screen.height() - windowSize.height()) / 2 + screen.top());
}

QSize suitableSize(const QSize &screen)
{
    if (screen.width() > 1440 && screen.height() > 960)
        return QSize(1440, 960);
    return screenPercentSize(screen, 0.9);
}

QSize screenPercentSize(const QSize &screen, double percent)
{
    return QSize(int(screen.width() * percent), int(screen.height() * percent));
}

QVector<QRect> maskRects(const QRect &view, int holeWidth, int holeHeight)
{
    // The hole comes from the page: no larger than the view and never negative, so the
    // masks stay on the view and no sum below can overflow.
    holeWidth = qBound(0, holeWidth, qMax(0, view.width()));
    holeHeight = qBound(0, holeHeight, qMax(0, view.height()));
    // A 100 x 80 view at the origin with a 60 x 40 hole gives c = 20 and s = 20: side masks at x 0
    // and 80, bottom mask at y 60.
    const int c = (view.height() - holeHeight) / 2;
    const int s = (view.width() - holeWidth) / 2;
    return {QRect(view.x(), view.y() + c, s, holeHeight),
            QRect(view.x() + s + holeWidth, view.y() + c, s, holeHeight),
            QRect(view.x(), view.y(), view.width(), c),
            QRect(view.x(), view.y() + c + holeHeight, view.width(), c)};
}

QRect editorContainerRect(const QRect &client, double scaleFactor, int leftSideWidth)
{
    // The left side comes from the page: the container stays within the client area.
    const double scaled = scaleFactor * double(leftSideWidth);
    // The limit is applied as double, before int(), because converting an out-of-range double is
    // undefined. Zero, negative and NaN values all fail the test and give 0.
    const int c = scaled > 0 ? int(qMin(scaled, double(qMax(0, client.width())))) : 0;
    return QRect(client.x() + c, client.y(), client.width() - c, client.height());
}

QPoint progressIndicatorPosition(const QRect &window, const QSize &indicator)
{
    return QPoint(window.right() - indicator.width(), window.bottom() - indicator.height());
}

QPoint dragTarget(const QPoint &windowPos, const QPoint &eventPos, const QPoint &pressPos, const QRect &available)
{
    QPoint target = windowPos + eventPos - pressPos;
    if (target.y() > available.bottom() - 40)
        target.setY(available.bottom() - 40);
    return target;
}

QRect shadowRect(const QPoint &ownerGlobalOrigin, const QSize &ownerSize, int shadowWidth)
{
    return QRect(ownerGlobalOrigin.x() - shadowWidth, ownerGlobalOrigin.y() - shadowWidth,
                 ownerSize.width() + 2 * shadowWidth, ownerSize.height() + 2 * shadowWidth);
}

bool shadowInPlace(const QRect &shadow, const QRect &available)
{
    return shadow.x() > 0 && shadow.y() > 0 && shadow.top() + shadow.bottom() < available.bottom()
        && shadow.left() + shadow.right() < available.right();
}

QVector<QRect> shadowSourcePieces(const QSize &picture, int w)
{
    const int W = picture.width();
    const int H = picture.height();
    // Callers pick pieces by index, so the order is fixed. A 100 x 60 picture with w = 16 has a
    // left edge of 16 x 28; edges become empty once a side is no longer than 2 * w.
    return {QRect(0, w, w, H - 2 * w), QRect(w, 0, W - 2 * w, w), QRect(W - w, w, w, H - 2 * w),
            QRect(w, H - w, W - 2 * w, w), QRect(0, 0, w, w), QRect(W - w, 0, w, w), QRect(0, H - w, w, w),
            QRect(W - w, H - w, w, w)};
}

QVector<QRect> shadowTargetPieces(const QSize &widget, int w)
{
    return shadowSourcePieces(widget, w);
}

} // namespace WindowGeometry
