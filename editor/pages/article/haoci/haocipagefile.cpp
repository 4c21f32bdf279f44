/*
 * Converts a page between the ni_data script object and a Page of word strings and analysis
 * records. write and read rely on the same nesting, word beside redTxt.redArr, so a key changed in
 * one has to change in the other. Single words take a further step through wordToPage and
 * wordFromPage, where the nIndex in a word's span links it to its analysis.
 */
#include "haocipagefile.h"

#include "articletext.h"
#include "mediafilecopy.h"
#include "pagetextconverter.h"
#include "scriptdatareader.h"

QList<struTanKuangInfo> g_haoCiJieXiList;

PageLiteralWriter HaoCiPageFile::write(const Page &page)
{
    using W = PageLiteralWriter;
    W w(QStringLiteral("ni_data"));
    w.beginObject();
    // A red word's span contains single quotes, so the words are delimited by double quotes.
    w.key(QStringLiteral("word")).strings(page.words, QLatin1Char('"'), W::AfterEach);
    w.key(QStringLiteral("redTxt")).beginObject();
    w.member(QStringLiteral("title"), QString(), QLatin1Char('\''));
    w.key(QStringLiteral("redArr")).beginArray(W::AfterEach);
    for (const struTanKuangInfo &analysis : page.analyses) {
        w.beginObject();
        w.member(QStringLiteral("nIndex"), analysis.nIndex, QLatin1Char('\''));
        w.key(QStringLiteral("textArr")).strings(analysis.iconArr);
        w.member(QStringLiteral("img"), analysis.img);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    w.endObject();
    return w;
}

HaoCiPageFile::Page HaoCiPageFile::read(const DataValue &value)
{
    Page page;
    const DataValue words = value.property(u"word");
    // Anything but an array leaves the list empty, so a page without words still yields a Page.
    if (words.isArray()) {
        for (const QString &k : words.keys())
            page.words << ScriptDataReader::str(words.property(k));
    }
    const DataValue analyses = value.property(u"redTxt").property(u"redArr");
    if (analyses.isArray()) {
        for (const QString &k : analyses.keys()) {
            const DataValue entry = analyses.property(k);
            struTanKuangInfo analysis;
            analysis.nIndex = ScriptDataReader::str(entry, QStringLiteral("nIndex"));
            const DataValue lines = entry.property(u"textArr");
            if (lines.isArray()) {
                for (const QString &lk : lines.keys())
                    analysis.iconArr << ScriptDataReader::str(lines.property(lk));
            }
            analysis.img = ScriptDataReader::str(entry, QStringLiteral("img"));
            // A name with a path in it, such as "../a.png", is blanked and counted for the
            // caller's log; the analysis itself stays, with its text.
            if (!analysis.img.isEmpty() && !MediaFileCopy::isBareFileName(analysis.img)) {
                analysis.img.clear();
                ++page.refusedPictures;
            }
            page.analyses << analysis;
        }
    }
    return page;
}

bool HaoCiPageFile::isOwnIdentity(const QString &identity)
{
    if (identity.isEmpty() || identity.startsWith(QLatin1Char('_')) || identity.endsWith(QLatin1Char('_')))
        return false;
    for (const QChar c : identity) {
        // Compared with the ASCII digits, as QChar::isDigit would also accept those of other
        // scripts. "0_001" and "12" pass; "_1", "1_" and "1__2" do not.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_'))
            return false;
    }
    return !identity.contains(QLatin1String("__"));
}

QString HaoCiPageFile::wordToPage(const QString &identity, const QString &text, bool hasAnalysis)
{
    // Escaped before the markup is added, so the spans put in afterwards are not escaped
    // themselves.
    const QString escaped = ArticleText::escapeText(text);
    if (!hasAnalysis)
        return PageTextConverter::haoCiTextToHtml(escaped, false);
    // Both values go into one arg call, which fills the markers in a single pass, so a "%1" typed
    // in the word is not taken for a marker.
    return QStringLiteral("<span class='redColor' nIndex='%1'>%2</span>")
        .arg(ArticleText::escapeAttribute(identity), PageTextConverter::haoCiTextToHtml(escaped, true));
}

QPair<QString, QString> HaoCiPageFile::wordFromPage(const QString &page)
{
    const QPair<QString, QString> parts = PageTextConverter::haoCiHtmlToText(page);
    // The steps of wordToPage in reverse: the markup is taken off first, so that unescaped text is
    // not read as tags.
    return qMakePair(ArticleText::unescape(parts.first), ArticleText::unescape(parts.second));
}
