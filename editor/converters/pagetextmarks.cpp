/*
 * Rewrites the marks that several page converters share, working on plain strings without parsing
 * a document. A pop-up's number travels through both directions: convertPopupMarks takes it from
 * an anchor's name into a button's data-name, and buttonsToPictures takes it from there into a
 * picture's id. Both walk the text with MarkupScan::splice, whose callback decides at each mark
 * whether to replace, skip or stop.
 */
#include "pagetextmarks.h"

#include "cmethodjiexi.h"
#include "markupscan.h"
#include "tankuanglist.h"

#include <QVector>

Q_LOGGING_CATEGORY(lcMarkup, "vemo.markup", QtInfoMsg)

namespace {

using namespace PageTextMarks;

// convertPopupMarks knows a pop-up picture by this name, and the path written by popupPicture ends
// in it; keep the two alike.
const QString kPopupPicName = QStringLiteral("tankuang_n.png");
const QString kBlankStops = QStringLiteral("......");
const QString kBlankDashes = QStringLiteral("\u2014\u2014");
const QString kLetterDashes = QStringLiteral("<span class='letter_0'>\u2014\u2014</span>");

// The id goes between single quotes as given, so the caller must have escaped it.
QString popupPicture(const QString &id)
{
    return QStringLiteral("<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' id='")
           + id + QStringLiteral("' />");
}

// All three values are written as given: title has to be HTML already, and number must hold no
// single quote.
QString popupButton(const QString &number, const QString &key, const QString &title)
{
    return QStringLiteral("<span class='edit-btn' data-name='") + number
           + QStringLiteral("' data-index='") + key + QStringLiteral("'>") + title + kCloseSpan;
}

// Removes every quote, also one inside the value.
QString unquote(QString value)
{
    value.remove(QLatin1Char('\''));
    value.remove(QLatin1Char('"'));
    return value;
}

} // namespace

namespace PageTextMarks {

QString bracketsBack(QString text)
{
    text.replace(kOpenI, QStringLiteral("("));
    text.replace(kCloseI, QStringLiteral(")"));
    return text;
}

QString addBlankSpans(QString text)
{
    // The typed dots go first, because the span written for six full stops holds the same dots and
    // would be wrapped a second time. For that reason a text must also pass through here only
    // once.
    text.replace(kBlankDots, kLetterDots);
    text.replace(kBlankStops, kLetterDots);
    text.replace(kBlankDashes, kLetterDashes);
    // "letter_0" spans hold no pair of low lines except those of the blanks themselves.
    text.replace(kBlankLows, kLetterLows);
    return text;
}

QString redToMainColor(QString text)
{
    text.replace(kRedSpaced, kMainColor);
    text.replace(kRedTight, kMainColor);
    return text;
}

// end and name are set only when true is returned.
bool readButton(const QString &text, int s, int *end, QString *name)
{
    int tagEnd = -1;
    const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(text, s, &tagEnd);
    if (tagEnd < 0)
        return false;
    const int close = MarkupScan::spanClose(text, tagEnd);
    if (close < 0)
        return false;
    *end = close + kCloseSpan.size();
    *name = MarkupScan::attributeValue(attributes, QStringLiteral("data-name"));
    return true;
}

QString buttonsToPictures(const QString &text, const std::function<void(const QString &)> &onEach)
{
    return MarkupScan::splice(
        text, kEditBtn,
        [&text](int s, int) {
            int end = -1;
            QString name;
            if (!readButton(text, s, &end, &name))
                return MarkupScan::Cut::stop();
            if (name.isNull())
                return MarkupScan::Cut::skip(end); // a button without a name stays as it is
            // toHtmlEscaped leaves the apostrophe alone, which would end the single-quoted id. It
            // is replaced afterwards, so that the "&" of "&#39;" is not escaped itself.
            return MarkupScan::Cut::replace(
                s, end, popupPicture(name.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"))));
        },
        MarkupScan::Where::Anywhere, onEach);
}

// numbers may be null; otherwise it receives the number of each mark replaced, also one that no
// pop-up carries.
QString convertPopupMarks(const QString &text, const QString &key,
                          const QList<struTanKuangInfo> &popups, bool skipBareAnchor,
                          QStringList *numbers)
{
    using Cut = MarkupScan::Cut;
    static const QString anchorStart = QStringLiteral("<a name=");
    static const QString anchorEnd = QStringLiteral("</a>");
    static const QString imgStart = QStringLiteral("<img");
    static const QString imgEnd = QStringLiteral("/>");
    QString brokeAt; // the log's word for the mark that ended the conversion
    const QString out = MarkupScan::splice(
        text, anchorStart,
        [&](int a, int copied) {
            const int gt = text.indexOf(QLatin1Char('>'), a);
            if (gt < 0)
                return Cut::stop();
            // For <a name="3"> value is "3" with its quotes and number is the bare 3, which is
            // compared with the pop-ups.
            const QString value = text.mid(a + anchorStart.size(), gt - a - anchorStart.size());
            const QString number = unquote(value);
            int picStart = -1;
            int picEnd = -1;
            bool layoutA = false;
            // Layout A needs an empty anchor with the picture directly behind it; even a space
            // between them rules it out.
            if (text.midRef(gt + 1, anchorEnd.size()) == anchorEnd
                && text.midRef(gt + 1 + anchorEnd.size(), imgStart.size()) == imgStart) {
                picStart = gt + 1 + anchorEnd.size();
                const int e = text.indexOf(imgEnd, picStart);
                if (e >= 0) {
                    picEnd = e + imgEnd.size();
                    layoutA = true;
                }
            } else if (a >= 2 && text.midRef(a - 2, 2) == imgEnd) {
                // The picture is the tag that ends right at the anchor.
                const int s = text.lastIndexOf(QLatin1Char('<'), a - 1);
                // Source before copied is already dealt with. In picture, anchor, picture order
                // this matters for a second anchor right after a picture: if the first anchor took
                // that picture, it is not used again.
                if (s >= copied && text.midRef(s, imgStart.size()) == imgStart) {
                    picStart = s;
                    picEnd = a;
                }
            }
            if (picStart < 0) {
                // A bare anchor is either passed over, up to its "</a>" or just its own tag where
                // none follows, or it ends the conversion and later marks stay unconverted.
                if (skipBareAnchor) {
                    const int close = text.indexOf(anchorEnd, gt);
                    return Cut::skip(close < 0 ? gt + 1 : close + anchorEnd.size());
                }
                brokeAt = QStringLiteral("------_____break1:");
                return Cut::stop();
            }
            const QString picture = text.mid(picStart, picEnd - picStart);
            if (layoutA)
                CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml:--") + value
                                             + QLatin1Char(' ') + picture);
            else
                CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml:") + number
                                             + QLatin1Char(' ') + picture);
            // Any other picture beside an anchor ends the conversion in both modes; skipBareAnchor
            // changes only the log's wording here.
            if (!picture.contains(kPopupPicName)) {
                brokeAt = skipBareAnchor ? QStringLiteral("------_____break:")
                                         : QStringLiteral("------_____break1:");
                return Cut::stop();
            }
            // A number no pop-up carries keeps its mark as a button without title.
            // The title is the teacher's text: the page shows it, never runs it.
            const int found = TanKuangList::firstIndexOf(popups, number);
            const QString button = found < 0 ? popupButton(number, key, QString())
                                             : popupButton(number, key, popups.at(found).name.toHtmlEscaped());
            CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml)_____:") + number + button);
            if (numbers)
                numbers->append(number);
            return Cut::replace(picStart, picEnd, button);
        },
        MarkupScan::Where::Anywhere,
        [](const QString &now) { CMethodJieXi::writeSystemLog(QStringLiteral("------_____:") + now); });
    if (!brokeAt.isEmpty())
        CMethodJieXi::writeSystemLog(brokeAt + out);
    return out;
}

} // namespace PageTextMarks
