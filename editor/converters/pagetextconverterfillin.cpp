#include "pagetextconverter.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "markupscan.h"
#include "pagetextmarks.h"

using namespace PageTextMarks;

namespace {

const QString kAnswerPic = QStringLiteral("<img src=':/mubanpic/resource/image/mubanpic/tkDaAn.png' />");

} // namespace

// ---- Fill-in pages ----------------------------------------------------------------------

QPair<QStringList, QString> PageTextConverter::tianKongTwoTextToHtml(QString html, QString key)
{
    const QList<struTanKuangInfo> popups = g_tanKuangInfoList; // a copy: dialogs may change it
    return tianKongTwoTextToHtml(html, key, popups);
}

QPair<QStringList, QString> PageTextConverter::tianKongTwoTextToHtml(
    QString html, QString key, const QList<struTanKuangInfo> &popups)
{
    static const QString dotPinYin = QStringLiteral("<span class='font_py spot'>");
    QString text = MarkupScan::wrapBrackets(html, QStringLiteral("[.]("), dotPinYin, kCloseSpan,
                                            true);
    text = MarkupScan::wrapDotAfterPinYin(text, dotPinYin);
    if (text.indexOf(QLatin1Char('(')) != 0) {
        text = MarkupScan::wrapBrackets(text, QStringLiteral("("),
                                        QStringLiteral("<span class='font_py'>"), kCloseSpan, true,
                                        [](const QString &c) { return !hasHanZiDigitOrSpace(c); });
    }
    text = MarkupScan::wrapDotAlone(text, QStringLiteral("<span class='spot'>"));
    qCDebug(lcMarkup) << "tianKongTwoTextToHtml marks:" << text;

    // An anchor with no picture (typed words behind a mark take its anchor along) is skipped, as
    // on the article page: the marks after it keep their pop-ups.
    QStringList numbers;
    text = convertPopupMarks(text, key, popups, true, &numbers);
    text = MarkupScan::removeRuns(text, QStringLiteral("<a name"), QStringLiteral("</a>"));

    // Answers: a blue run right before the answer picture.
    static const QString blue = QStringLiteral("color:#0000ff;'>");
    const QString answerTail = kCloseSpan + kAnswerPic;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int from = 0;
    int floor = 0;
    for (;;) {
        const int q = text.indexOf(answerTail, std::max(from, floor));
        if (q < 0)
            break;
        const int o = text.lastIndexOf(blue, q);
        if (o < std::max(from, floor)) {
            floor = q + answerTail.size();
            continue;
        }
        out += text.midRef(from, o - from);
        out += QStringLiteral("r_line'><i class='l_c'>");
        out += text.midRef(o + blue.size(), q - o - blue.size());
        out += QStringLiteral("</i></span>");
        from = floor = q + kCloseSpan.size();
    }
    out += text.midRef(from);
    out.remove(kAnswerPic);
    // Red as Qt exports it ("color:#ff0000;") gets the page's red class like the spaced form.
    out = redToMainColor(out);

    CMethodJieXi::writeSystemLog(QStringLiteral("strTextValue::::") + out);
    return qMakePair(numbers, out);
}

QString PageTextConverter::tianKongTwoHtmlToText(QString text)
{
    // The buttons go first, titles and all: the words the steps below look for may stand in a
    // title, which is the pop-up's and never the text's.
    text = buttonsToPictures(text, {});
    text = MarkupScan::dotsBack(text, QStringLiteral("spot"));
    text.remove(QStringLiteral("font_py"));

    // Brackets: "<i>" elements holding text that cannot be pinyin lose their tags.
    text = MarkupScan::replaceRuns(text, kOpenI, kCloseI, [](const QString &inner) -> QString {
        return hasHanZiDigitOrSpace(inner) ? inner
                                           : QString(QLatin1Char('(') + inner + QLatin1Char(')'));
    });

    text.replace(QStringLiteral("underline"), QStringLiteral("text-decoration: underline"));

    // Answers get their picture back after the run.
    QString out = MarkupScan::replaceRuns(
        text, QStringLiteral("r_line"), kCloseSpan, [](const QString &content) -> QString {
            return QStringLiteral("color:#0000ff;") + content + kCloseSpan + kAnswerPic;
        });

    out.replace(kMainColor, kRedTight);
    out.replace(QStringLiteral("class"), QStringLiteral("style"));
    qCDebug(lcMarkup) << "tianKongTwoHtmlToText:" << out;
    return out;
}

QPair<QString, QString> PageTextConverter::tianYiTianTextToHtml(QString html)
{
    static const QString runOpen = QStringLiteral("<span style=\" color:#38adff;\">");
    static const QString blank = QStringLiteral("<ul></ul>");
    static const QString zcOpen = QStringLiteral("<span class=\"zc-py\">");
    const QString text = MarkupScan::firstParagraph(html);
    QString first;

    int cut = -1;
    const auto runToBlank = [&first](const QString &content) -> QString {
        const int bracket = content.indexOf(QLatin1Char('('));
        if (bracket <= 0) {
            first = content;
            return blank;
        }
        QString pinYin = content.mid(bracket);
        pinYin.replace(QStringLiteral("("), kOpenI);
        pinYin.replace(QStringLiteral(")"), kCloseI);
        first = pinYin;
        return zcOpen + blank + pinYin + kCloseSpan;
    };
    const QString out = MarkupScan::replaceRuns(text, runOpen, kCloseSpan, runToBlank, &cut);

    // A blank whose pinyin was typed after the run.
    const QString withBlanks = MarkupScan::replaceRuns(
        out, blank + QLatin1Char('('), QStringLiteral(")"),
        [](const QString &pinYin) -> QString {
            return zcOpen + blank + kOpenI + pinYin + kCloseI + kCloseSpan;
        });

    QString result = MarkupScan::wrapBrackets(withBlanks, QStringLiteral("("), zcOpen, kCloseSpan,
                                              true);
    if (cut >= 0)
        result += text.midRef(cut); // a run without its end: the rest stays as typed
    qCDebug(lcMarkup) << "tianYiTianTextToHtml:" << first << result;
    return qMakePair(first, result);
}
