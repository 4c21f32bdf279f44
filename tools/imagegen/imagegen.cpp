// Draws the pictures that a .qrc lists, in a simple, friendly style for a primary-school
// platform: rounded tiles in bright colours with a white symbol chosen by the file name.
//
//   vemo_imagegen [--force] FILE.qrc...
//
// Pictures that exist are kept unless --force is given. The file name decides the picture:
// its words choose the symbol (close, min, max, add, delete, play, search, save, ...), its
// ending the state (_n normal, _s / _hover / Enter hover or selected, _d disabled). Besides
// .png it writes .ico (one 32 x 32 picture) and .gif (an animated loading ring).
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtMath>

namespace {

// Worked out from the file name by stateOf. Hover also covers selected and pressed names, and a
// name with no known mark counts as Normal.
enum class State { Normal, Hover, Disabled };

// colourOf picks an entry by a hash byte modulo the number of colours, so adding, removing or
// reordering entries gives existing names other colours at the next forced run.
const QVector<QColor> palette = {QColor("#FF7043"), QColor("#FFB300"), QColor("#66BB6A"), QColor("#29B6F6"),
                                 QColor("#AB47BC"), QColor("#EC407A"), QColor("#26A69A"), QColor("#5C6BC0")};

// MD5 serves as a hash that is the same in every run and on every machine, which qHash does not
// promise. The cast to quint8 matters where char is signed: byte 0x9C must count as 156, giving
// index 156 % 8 = 4, not as a negative index.
QColor colourOf(const QString &seed)
{
    const QByteArray hash = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    return palette.at(quint8(hash.at(0)) % palette.size());
}

State stateOf(const QString &name)
{
    const QString n = name.toLower();
    // Disabled is tested first, so a name with both marks, such as "play_disable_s", is drawn
    // disabled.
    if (n.endsWith(QLatin1String("_d")) || n.contains(QLatin1String("disable")))
        return State::Disabled;
    if (n.endsWith(QLatin1String("_s")) || n.endsWith(QLatin1String("_s_")) || n.contains(QLatin1String("hover"))
        || n.endsWith(QLatin1String("enter")) || n.endsWith(QLatin1String("_2")) || n.contains(QLatin1String("select"))
        || n.contains(QLatin1String("press")))
        return State::Hover;
    return State::Normal;
}

// The stem without its state ending, for the colour: a button keeps its colour in every state.
QString stemOf(const QString &name)
{
    // The + strips several endings in a row, so "play", "play_n" and "play_s_" all become "play".
    // The $ keeps the same letters in the middle of a name.
    static const QRegularExpression ending(QStringLiteral("(_n|_s|_d|_N|_S|_hover|Enter|_normal|_1|_2|_)+$"));
    QString stem = name;
    stem.remove(ending);
    return stem;
}

// Looks for the words anywhere in the name, not as whole words. Only the name is put in lower
// case, so a word with a capital letter would never match.
bool has(const QString &name, std::initializer_list<const char *> words)
{
    const QString n = name.toLower();
    for (const char *w : words) {
        if (n.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

// The first branch that matches wins, so the order of the tests is part of the result: "preview"
// has to be tried with the play words before "prev" is tried with the left arrow. Put a new word
// above any branch whose shorter word it contains. Positions are offsets from the centre c, with y
// growing downwards.
void drawSymbol(QPainter &p, const QString &name, const QRectF &r, const QColor &ink)
{
    const qreal w = r.width();
    // The line grows with the symbol but never gets thinner than 1.5. Round caps and joins reach
    // half a line width past the end points.
    QPen pen(ink, qMax<qreal>(1.5, w / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Shapes are hollow unless a branch sets the brush to ink itself.
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    // Half the extent of a symbol. In a 30 wide square a is 8.4, so a symbol is about 17 wide and
    // leaves a margin for the thick line.
    const qreal a = w * 0.28;
    if (has(name, {"close", "exit", "guanbi", "cancel", "quxiao", "tuichu"})) {
        p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
        p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
    } else if (has(name, {"min"})) {
        p.drawLine(c + QPointF(-a, a * 0.6), c + QPointF(a, a * 0.6));
    } else if (has(name, {"restore", "normal", "narrow", "suoxiao"})) {
        // The front window is a whole rectangle. The one behind is an open line that starts and
        // ends on the front one's edges, so its hidden corner is not drawn.
        p.drawRect(QRectF(c + QPointF(-a, -a * 0.4), QSizeF(a * 1.4, a * 1.4)));
        p.drawPolyline(QPolygonF({c + QPointF(-a * 0.4, -a * 0.4), c + QPointF(-a * 0.4, -a), c + QPointF(a, -a),
                                  c + QPointF(a, a * 0.4), c + QPointF(a * 0.4, a * 0.4)}));
    } else if (has(name, {"max", "enlarge", "fangda", "full"})) {
        p.drawRect(QRectF(c - QPointF(a, a), QSizeF(2 * a, 2 * a)));
    } else if (has(name, {"add", "jia", "xinjian", "new", "plus", "create"})) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
        p.drawLine(c + QPointF(0, -a), c + QPointF(0, a));
    } else if (has(name, {"del", "shanchu", "remove", "clear", "qingchu"})) {
        p.drawRect(QRectF(c + QPointF(-a * 0.7, -a * 0.5), QSizeF(a * 1.4, a * 1.5)));
        p.drawLine(c + QPointF(-a, -a * 0.7), c + QPointF(a, -a * 0.7));
    } else if (has(name, {"play", "bofang", "start", "yulan", "preview"})) {
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({c + QPointF(-a * 0.6, -a), c + QPointF(a, 0), c + QPointF(-a * 0.6, a)}));
    } else if (has(name, {"pause", "zanting"})) {
        p.drawLine(c + QPointF(-a * 0.4, -a), c + QPointF(-a * 0.4, a));
        p.drawLine(c + QPointF(a * 0.4, -a), c + QPointF(a * 0.4, a));
    } else if (has(name, {"stop", "tingzhi"})) {
        p.setBrush(ink);
        p.drawRect(QRectF(c - QPointF(a * 0.8, a * 0.8), QSizeF(1.6 * a, 1.6 * a)));
    } else if (has(name, {"left", "zuo", "prev", "back", "return", "fanhui", "up_arrow"})) {
        p.drawPolyline(QPolygonF({c + QPointF(a * 0.4, -a), c + QPointF(-a * 0.6, 0), c + QPointF(a * 0.4, a)}));
    } else if (has(name, {"right", "you", "next", "down_arrow"})) {
        p.drawPolyline(QPolygonF({c + QPointF(-a * 0.4, -a), c + QPointF(a * 0.6, 0), c + QPointF(-a * 0.4, a)}));
    } else if (has(name, {"search", "sousuo", "find"})) {
        // The lens has radius 0.6a, so its rim crosses the diagonal at about 0.17a from the
        // centre; the handle starts just outside it at 0.2a.
        p.drawEllipse(c + QPointF(-a * 0.25, -a * 0.25), a * 0.6, a * 0.6);
        p.drawLine(c + QPointF(a * 0.2, a * 0.2), c + QPointF(a, a));
    } else if (has(name, {"save", "baocun"})) {
        p.drawRect(QRectF(c - QPointF(a, a), QSizeF(2 * a, 2 * a)));
        p.drawRect(QRectF(c + QPointF(-a * 0.5, -a), QSizeF(a, a * 0.7)));
    } else if (has(name, {"upload", "shangchuan", "export", "daochu"})) {
        p.drawLine(c + QPointF(0, a * 0.6), c + QPointF(0, -a));
        p.drawPolyline(QPolygonF({c + QPointF(-a * 0.6, -a * 0.4), c + QPointF(0, -a), c + QPointF(a * 0.6, -a * 0.4)}));
        p.drawLine(c + QPointF(-a, a), c + QPointF(a, a));
    } else if (has(name, {"download", "xiazai", "import", "daoru"})) {
        p.drawLine(c + QPointF(0, -a), c + QPointF(0, a * 0.6));
        p.drawPolyline(QPolygonF({c + QPointF(-a * 0.6, 0), c + QPointF(0, a * 0.6), c + QPointF(a * 0.6, 0)}));
        p.drawLine(c + QPointF(-a, a), c + QPointF(a, a));
    } else if (has(name, {"ok", "queren", "choose", "check", "gou", "finish", "wancheng", "fuxuan", "confirm"})) {
        p.drawPolyline(QPolygonF({c + QPointF(-a, 0), c + QPointF(-a * 0.2, a * 0.7), c + QPointF(a, -a * 0.7)}));
    } else if (has(name, {"edit", "bianji", "pen", "shuxie", "write"})) {
        p.drawLine(c + QPointF(-a, a), c + QPointF(a * 0.8, -a * 0.8));
        p.drawLine(c + QPointF(-a, a), c + QPointF(-a * 0.4, a));
    } else if (has(name, {"set", "shezhi", "menu", "caidan"})) {
        // Three bars, at -0.7a, 0 and 0.7a from the centre.
        for (int i = -1; i <= 1; ++i)
            p.drawLine(c + QPointF(-a, i * a * 0.7), c + QPointF(a, i * a * 0.7));
    } else if (has(name, {"video", "shipin", "sjz_"})) {
        p.drawRect(QRectF(c + QPointF(-a, -a * 0.6), QSizeF(a * 1.3, a * 1.2)));
        p.drawPolygon(QPolygonF({c + QPointF(a * 0.4, 0), c + QPointF(a, -a * 0.5), c + QPointF(a, a * 0.5)}));
    } else if (has(name, {"voice", "yinpin", "audio", "sound", "yuyin", "langdu"})) {
        p.drawLine(c + QPointF(a * 0.3, a * 0.6), c + QPointF(a * 0.3, -a));
        p.drawLine(c + QPointF(a * 0.3, -a), c + QPointF(a, -a * 0.6));
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(-a * 0.1, a * 0.6), a * 0.4, a * 0.3);
    } else if (has(name, {"image", "tupian", "picture", "pic", "photo", "bg"})) {
        p.drawRect(QRectF(c - QPointF(a, a * 0.8), QSizeF(2 * a, 1.6 * a)));
        p.drawPolyline(QPolygonF({c + QPointF(-a, a * 0.6), c + QPointF(-a * 0.3, -a * 0.1), c + QPointF(a * 0.2, a * 0.4),
                                  c + QPointF(a * 0.5, a * 0.1), c + QPointF(a, a * 0.6)}));
    } else if (has(name, {"home", "shouye", "kecheng", "course", "mulu", "catalog"})) {
        p.drawPolyline(QPolygonF({c + QPointF(-a, 0), c + QPointF(0, -a), c + QPointF(a, 0)}));
        p.drawRect(QRectF(c + QPointF(-a * 0.7, 0), QSizeF(a * 1.4, a)));
    } else if (has(name, {"user", "member", "login", "creator", "chengyuan"})) {
        p.drawEllipse(c + QPointF(0, -a * 0.45), a * 0.45, a * 0.45);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock: 0 to 180
        // * 16 is the upper half of the ellipse, the shoulders under the head.
        p.drawArc(QRectF(c + QPointF(-a, a * 0.1), QSizeF(2 * a, 1.6 * a)), 0, 180 * 16);
    } else if (has(name, {"time", "timer", "clock", "shijian", "jishi"})) {
        p.drawEllipse(c, a, a);
        p.drawLine(c, c + QPointF(0, -a * 0.7));
        p.drawLine(c, c + QPointF(a * 0.5, 0));
    } else {
        // A star: the default symbol.
        QPolygonF star;
        // Ten corners, 36 degrees apart, take turns between the outer radius a and the inner
        // 0.45a. Starting at -90 degrees puts the first tip at the top, because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2) ? a * 0.45 : a;
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            star << c + QPointF(radius * qCos(angle), radius * qSin(angle));
        }
        p.setBrush(ink);
        p.drawPolygon(star);
    }
}

// The rules run from special to general and the first one wins: a width in the name beats the
// folder, and the folder beats the words.
QSize sizeOf(const QString &group, const QString &name)
{
    static const QRegularExpression widthHint(QStringLiteral("_w(\\d+)"));
    const QRegularExpressionMatch m = widthHint.match(name);
    if (m.hasMatch()) {
        // The height is three quarters of the width: "_w300" gives 300 x 225. The bounds turn
        // "_w8" into 16 x 12 and "_w2000" into 1200 x 900; a number too long for an int reads as 0
        // and so also becomes 16.
        const int w = qBound(16, m.captured(1).toInt(), 1200);
        return QSize(w, w * 3 / 4);
    }
    // The same two folder names make pictureFor choose drawTemplate, so a new template folder has
    // to be added in both places.
    if (group == QLatin1String("mubanpic") || group == QLatin1String("yidong"))
        return QSize(216, 148);
    // Tried before the button words, so "btn_bg" gets 120 x 90 and not 120 x 36.
    if (has(name, {"bg", "background", "empty", "no_cover", "nocover", "default", "dafult", "logo", "tankuang_top"}))
        return QSize(120, 90);
    if (has(name, {"popup_save", "btn_", "button"}))
        return QSize(120, 36);
    return QSize(32, 32);
}

// A page-template preview: a white card with a coloured header and a few lines or boxes.
QImage drawTemplate(const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds arbitrary pixels; without this fill the corners outside the rounded card
    // would show them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colourOf(stemOf(name));
    const State state = stateOf(name);
    // The state shows only in the border here: darkened for Hover, grey otherwise.
    p.setPen(QPen(state == State::Hover ? colour.darker(130) : QColor("#D0D7DE"), 2));
    p.setBrush(QColor("#FFFDF5"));
    p.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(8, 8, size.width() - 16, 24), 6, 6);
    p.setBrush(colour.lighter(160));
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    // Through quint8 the remainder stays within 0 to 2 whatever the sign of char: byte 200 gives
    // 2, the row of ellipses.
    const int layout = quint8(hash.at(1)) % 3;
    // The header ends at 8 + 24 = 32, and 10 more stay free below it. At a height of 148 that
    // leaves h = 148 - 42 - 10 = 96 for the layout.
    const int top = 42;
    const int h = size.height() - top - 10;
    // Four bars of alternating width. With h = 96 they start 24 apart and are 18 high, leaving
    // gaps of 6.
    if (layout == 0) {
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(12, top + i * h / 4.0, size.width() * (i % 2 ? 0.6 : 0.8), h / 4.0 - 6), 3, 3);
    } else if (layout == 1) {
        // A large box on the left and three small ones on the right. At a width of 216 both
        // columns are 90 wide, from 12 to 102 and from 114 to 204.
        p.drawRoundedRect(QRectF(12, top, size.width() / 2.0 - 18, h), 6, 6);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(size.width() / 2.0 + 6, top + i * h / 3.0, size.width() / 2.0 - 18, h / 3.0 - 6), 3, 3);
    } else {
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(16 + i * (size.width() - 32) / 3.0, top + 6, (size.width() - 48) / 3.0, h - 12));
    }
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // The square is as high as the header, so the symbol sits inside the coloured strip at its
    // left end.
    drawSymbol(p, name, QRectF(12, 8, 24, 24), Qt::white);
    return image;
}

QImage drawTile(const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Taken from the stem, so the state pictures of one button share a hue; Hover then lightens
    // it, while Disabled drops it for one grey.
    QColor colour = colourOf(stemOf(name));
    switch (stateOf(name)) {
    case State::Hover:
        colour = colour.lighter(125);
        break;
    case State::Disabled:
        colour = QColor("#BDBDBD");
        break;
    case State::Normal:
        break;
    }
    const QRectF r = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    // Measured on the shorter side, so a wide button keeps round ends: 120 x 36 shrinks to 118 x
    // 34 and gets a radius of 10.2.
    const qreal radius = qMin(r.width(), r.height()) * 0.3;
    p.setPen(Qt::NoPen);
    // The darker shape goes first and ends one pixel lower than the one painted over it, so a thin
    // dark edge remains at the bottom.
    p.setBrush(colour.darker(115));
    p.drawRoundedRect(r.adjusted(0, 1, 0, 0), radius, radius);
    p.setBrush(colour);
    p.drawRoundedRect(r.adjusted(0, 0, 0, -1), radius, radius);
    // drawSymbol scales by width alone, so it needs a square. On a 120 x 36 button this is the 34
    // wide square from x = 43 to 77; the full width would make the symbol far taller than the
    // button.
    const qreal side = qMin(r.width(), r.height());
    drawSymbol(p, name, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Qt::white);
    return image;
}

// The title-bar buttons of the player: a light symbol on the dark bar, brighter under the mouse.
QImage drawTitleButton(const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hover = stateOf(name) == State::Hover;
    // Without Hover no background is painted, so whatever lies under the button shows through.
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(has(name, {"close"}) ? QColor("#E53935") : QColor("#455A64"));
        p.drawRoundedRect(QRectF(image.rect()), 3, 3);
    }
    // The height is the shorter side of the 23 x 18 that pictureFor asks for; the 18 wide square
    // then starts at x = 2.5.
    const qreal side = size.height();
    drawSymbol(p, name, QRectF((size.width() - side) / 2.0, 0, side, side), hover ? Qt::white : QColor("#CFD8DC"));
    return image;
}

// The nine-patch picture of a window shadow: transparent middle, a soft dark band outside.
QImage drawShadow(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Keep this in step with whatever slices the picture: at size 64 the band is 16 wide on each
    // side.
    const int border = size / 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // How far x lies inside the left or right band, 0 in the middle. At size 64, x = 0
            // gives 16, x = 15 gives 1, 16 to 47 give 0 and x = 63 gives 16.
            const int dx = qMax(0, qMax(border - x, x - (size - 1 - border)));
            const int dy = qMax(0, qMax(border - y, y - (size - 1 - border)));
            // Combining both distances bends the shadow around the corners in a quarter circle.
            const qreal d = qSqrt(dx * dx + dy * dy);
            if (d <= 0 || d >= border)
                continue;
            // Fades with the square of the distance: next to the middle, d = 1 gives alpha 62, and
            // halfway out, d = 8 gives 70 * 0.25 = 17.5, rounded to 18. From d = 16 on the pixel
            // stays transparent.
            const int alpha = qRound(70 * qPow(1 - d / border, 2));
            image.setPixel(x, y, qRgba(0, 0, 0, alpha));
        }
    }
    return image;
}

// The product logo: a smiling sun over a green hill.
QImage drawLogo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Positions and sizes are fractions of s, so the 32 and 64 pixel logos share one drawing.
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#29B6F6"));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);
    p.setBrush(QColor("#FFCA28"));
    p.drawEllipse(QPointF(s * 0.5, s * 0.45), s * 0.24, s * 0.24);
    // This pen also makes the eyes: a point drawn with a round cap is a dot as wide as the line,
    // about 2.3 at size 64.
    p.setPen(QPen(QColor("#5D4037"), qMax<qreal>(1, s / 28), Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(QPointF(s * 0.42, s * 0.42));
    p.drawPoint(QPointF(s * 0.58, s * 0.42));
    p.setBrush(Qt::NoBrush);
    // Runs anticlockwise from 200 to 340 degrees, through the lowest point at 270, which makes it
    // a smile.
    p.drawArc(QRectF(s * 0.4, s * 0.4, s * 0.2, s * 0.14), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#66BB6A"));
    QPainterPath hill;
    hill.moveTo(0, s * 0.8);
    // A quadratic curve reaches only halfway to its control point, so the hilltop lies at 0.69s,
    // exactly the sun's lower edge (0.45s + 0.24s).
    hill.quadTo(s * 0.5, s * 0.58, s, s * 0.8);
    hill.lineTo(s, s * 0.78);
    hill.lineTo(s, s);
    hill.lineTo(0, s);
    p.setClipRect(QRectF(0, 0, s, s));
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);
    // Cut to the card's outline; otherwise the hill would fill the transparent rounded corners at
    // the bottom.
    p.drawPath(hill.intersected(card));
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named, since a buffer has no file name whose suffix could tell it.
    image.save(&buffer, "PNG");
    return data;
}

// An .ico holding one PNG picture.
QByteArray icoBytes(const QImage &image)
{
    const QByteArray png = pngBytes(image);
    QByteArray data;
    // The format stores numbers low byte first: 32 becomes the bytes 20 00 in hex. u32 writes its
    // low half first for the same reason.
    auto u16 = [&data](int v) { data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](quint32 v) { u16(v & 0xFFFF); u16(v >> 16); };
    // The file header: a reserved 0, type 1 for an icon, and one picture. The single directory
    // entry follows, and its fields must keep this order.
    u16(0);
    u16(1);
    u16(1);
    // The size has one byte, in which 0 stands for 256.
    data.append(char(image.width() >= 256 ? 0 : image.width()));
    data.append(char(image.height() >= 256 ? 0 : image.height()));
    data.append(char(0)).append(char(0));
    u16(1);
    u16(32);
    u32(quint32(png.size()));
    // Where the picture data starts: 6 bytes of header plus one entry of 16. Each further entry
    // would move it by 16.
    u32(22);
    return data + png;
}

// An animated GIF: a ring of dots with one bright dot going round. The picture data is written
// with 9-bit codes and a clear code often enough that the code size never grows (valid LZW
// that needs no dictionary on the writing side).
QByteArray loadingGif(int size, int frames)
{
    // Index 0 is the transparent background, 1 the bright dot and 2 the pale ones.
    QVector<QRgb> colours = {qRgb(255, 255, 255), qRgb(0xFF, 0xB3, 0x00), qRgb(0xFF, 0xE0, 0x82)};
    QByteArray out("GIF89a");
    auto u16 = [&out](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    u16(size);
    u16(size);
    out.append(char(0xF7)).append(char(0)).append(char(0));   // global table of 256 colours, index 0 transparent
    // The header announced 256 colours, so all 768 bytes must follow; after a shorter table a
    // reader would take the next blocks for colours.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    // The length is given because the block contains zero bytes, at which a plain append would
    // stop: 3 + 11 + 5 = 19.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);   // loop for ever
    for (int f = 0; f < frames; ++f) {
        QImage frame(size, size, QImage::Format_Indexed8);
        frame.setColorCount(3);
        frame.fill(0);
        // frames is also the number of dots. Each frame lights the next one clockwise from the
        // top, so the last frame leads smoothly back to the first; 8 frames of 100 ms make a turn
        // of 0.8 seconds.
        for (int d = 0; d < frames; ++d) {
            const qreal angle = 2 * M_PI * d / frames - M_PI / 2;
            const QPointF centre(size / 2.0 + size * 0.34 * qCos(angle), size / 2.0 + size * 0.34 * qSin(angle));
            // At size 32 the bright dot has radius 3.84 on a ring of radius 10.88. Together 14.72,
            // they stay inside the half width of 16.
            const qreal r = size * (d == f ? 0.12 : 0.08);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() <= r)
                        frame.setPixel(x, y, d == f ? 1 : 2);
        }
        // Clearing after each frame is needed because transparent pixels do not erase: the bright
        // dots of earlier frames would otherwise stay visible.
        out.append("\x21\xF9\x04\x09\x0A\x00\x00\x00", 8);   // 100 ms, restore to background, transparent 0
        out.append(char(0x2C));
        u16(0);
        u16(0);
        u16(size);
        u16(size);
        out.append(char(0));
        out.append(char(8));   // minimum code size
        QByteArray bits;
        quint32 acc = 0;
        int nbits = 0;
        // Packs codes lowest bit first and passes on whole bytes; at most 7 bits wait between
        // calls. The codes 256 and 1 give the bytes 00 and 03, with 2 bits left over.
        auto code = [&](int c) {
            acc |= quint32(c) << nbits;
            nbits += 9;
            while (nbits >= 8) {
                bits.append(char(acc & 0xFF));
                acc >>= 8;
                nbits -= 8;
            }
        };
        int run = 0;
        code(256);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A reader adds a table entry for each code after the first one following a clear,
                // starting at 258. After 250 codes it has reached 506, still below 512, where it
                // would switch to 10-bit codes and misread the rest.
                if (run == 250) {
                    code(256);
                    run = 0;
                }
                code(frame.pixelIndex(x, y));
                ++run;
            }
        }
        code(257);
        // The end code seldom finishes on a whole byte; without this its last bits would be lost.
        if (nbits > 0)
            bits.append(char(acc & 0xFF));
        // A block's length is a single byte, hence at most 255 bytes each. A 32 x 32 frame takes
        // 1030 codes, which is 1159 bytes or five blocks; the zero length after them ends the
        // picture.
        for (int i = 0; i < bits.size(); i += 255) {
            const QByteArray block = bits.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// Chooses the drawing by suffix, then name, then folder, and the first match returns. The path is
// only read as text, so the file need not exist.
QByteArray pictureFor(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.completeBaseName();
    const QString suffix = info.suffix().toLower();
    const QString group = info.dir().dirName();
    // Every .gif becomes the loading ring, whatever its name says.
    if (suffix == QLatin1String("gif"))
        return loadingGif(32, 8);
    if (name == QLatin1String("wnd_shadow"))
        return pngBytes(drawShadow(64));
    if (has(name, {"logo", "tarqo"})) {
        const QImage logo = drawLogo(suffix == QLatin1String("ico") ? 32 : 64);
        return suffix == QLatin1String("ico") ? icoBytes(logo) : pngBytes(logo);
    }
    // The name alone is not enough: a "btn_" picture in a folder not called "resources" becomes an
    // ordinary tile.
    if (name.startsWith(QLatin1String("btn_")) && (group == QLatin1String("resources")))
        return pngBytes(drawTitleButton(name, QSize(23, 18)));
    const QSize size = sizeOf(group, name);
    const QImage image = (group == QLatin1String("mubanpic") || group == QLatin1String("yidong"))
                             ? drawTemplate(name, size)
                             : drawTile(name, size);
    return suffix == QLatin1String("ico") ? icoBytes(image) : pngBytes(image);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll also reports how many it took out, so the switch may stand anywhere among the
    // files and is never taken for one.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: vemo_imagegen [--force] FILE.qrc...\n";
        return 2;
    }
    int written = 0;
    for (const QString &qrcPath : qAsConst(args)) {
        QFile qrc(qrcPath);
        if (!qrc.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "cannot read " << qrcPath << "\n";
            return 1;
        }
        // Entries are relative to the .qrc's own folder, not to the folder the tool is started in.
        const QDir base = QFileInfo(qrcPath).absoluteDir();
        QXmlStreamReader reader(&qrc);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("file"))
                continue;
            const QString entry = reader.readElementText().trimmed();
            // An entry that names a file of another folder shares a picture drawn there.
            if (entry.startsWith(QLatin1String("../")))
                continue;
            const QString file = base.filePath(entry);
            const QString suffix = QFileInfo(file).suffix().toLower();
            if (suffix != QLatin1String("png") && suffix != QLatin1String("ico") && suffix != QLatin1String("gif"))
                continue;
            // This also skips a picture that an earlier entry or .qrc of the same run has just
            // written.
            if (QFileInfo::exists(file) && !force)
                continue;
            // Opening a file for writing does not create its folders.
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile out(file);
            // Opening empties an existing file before the new picture is drawn. On a failure the
            // run stops, and pictures written earlier stay.
            if (!out.open(QIODevice::WriteOnly) || out.write(pictureFor(file)) < 0) {
                QTextStream(stderr) << "cannot write " << file << "\n";
                return 1;
            }
            ++written;
        }
        // Bad XML also ends the loop above, so only this check tells it from the end of the file.
        // Pictures listed before the error are already written.
        if (reader.hasError()) {
            QTextStream(stderr) << qrcPath << ": " << reader.errorString() << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << written << " pictures written\n";
    return 0;
}
