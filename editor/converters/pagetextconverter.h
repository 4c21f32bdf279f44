#pragma once

#include "courserecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Converters between the two forms of a page text: the rich text a page editor holds
// (bracket pinyin, "[.]" dots, pictures for blanks and pop-ups, colour styles) and the
// HTML fragment stored in the page data file (spans and classes the page templates style).
// All functions are pure rewrites of their arguments, except that the fill-in and article
// converters read the pop-up lists of the open page and write progress lines to the
// system log. Every scan ends on cut-off or unbalanced marks and leaves the text after
// such a mark as it was; every scan runs in one pass over the text.
class PageTextConverter
{
public:
    PageTextConverter() = delete;

    // Bracket pinyin "学(xué)" to a wrapper holding the character and "<i>xué</i>".
    static QString pinYinToByPyHtml(QString text);
    static QString pinYinToFontPyHtml(QString text);
    static QString pinYinToZcPyHtml(QString text);
    // And back.
    static QString byPyHtmlToPinYin(QString text);
    static QString fontPyHtmlToPinYin(QString text);
    static QString zcPyHtmlToPinYin(QString text);
    // Plain zc-py spans lose their tags; red ones become spans styled red.
    static QString zcPyRedHtmlToPinYin(QString text);

    static QString greyPinYinToHtml(QString text);
    static QString htmlToGreyPinYin(QString text);
    static QString fuXuanKuangToHtml(QString text);
    static QString getFuXuanKuang(QString text);
    static QString zhanWeiFuToHtml(QString text);
    static QString htmlToZhanWeiFu(QString text);
    // A whole exported document flattened into one line of page text.
    static QString replaceZhanWeiFuValue(QString html);
    static QString removeHrefTag(QString text);
    // Names (data-name) of the pop-up buttons of a page text, in order, each once.
    static QStringList editBtnToTanKuang(QString text);

    // Selection tools: they take the selection's plain text and its HTML export and
    // return the fragment between the fragment markers, changed.
    // Reading look-up: gets the look-up list ("学,习,") and returns (character, reading)
    // pairs; an empty result means nothing was found or the server failed.
    using ReadingLookup = std::function<QList<QPair<QString, QString>>(const QString &list)>;
    // The look-up the one-argument form uses; none set means every reading is empty.
    static void setReadingLookup(ReadingLookup lookup);
    static QString addPinYinToFragment(QString selText, QString selHtml);
    static QString addPinYinToFragment(QString selText, QString selHtml,
                                       const ReadingLookup &lookup);
    static QString addYuanDianToFragment(QString selText, QString selHtml);
    static QString replaceFragmentColor(QString selHtml, QString colour);
    static QString getGreySpanHtml(QString selText, QString selHtml);
    // The text between "<!--StartFragment-->" and "<!--EndFragment-->".
    static QString fragmentOf(const QString &selHtml);

    // Character tests of the converters.
    static bool hasToneMark(QString text);
    static bool isPinYin(QString text);
    static bool hasHanZiDigitOrSpace(QString text);
    static bool isHanZi(QChar c);

    // "第一单元" to "第二十单元" for 1 to 20; "" for any other number.
    static QString danYuanName(int n);
    // Section keys of the text-appreciation page and their titles ("beisong" - "背诵");
    // "" for a key or title not in the table (exact comparison).
    static QString getPinXiTitle(const QString &key);
    static QString getPinXiKey(const QString &title);

    // Word pages.
    static QString haoCiTextToHtml(QString text, bool red);
    // (analysis index, edit-form text)
    static QPair<QString, QString> haoCiHtmlToText(QString text);
    static QString ciYuThreeTextToHtml(QString word, QString link);
    static QString ciYuThreeHtmlToText(QString text);
    static QString ciYuOneTextToHtml(QString html);
    static QString ciYuOneHtmlToText(QString text);

    // Fill-in text pages: (pop-up numbers of the block, page-form text). The two-argument
    // form reads g_tanKuangInfoList.
    static QPair<QStringList, QString> tianKongTwoTextToHtml(QString html, QString key);
    static QPair<QStringList, QString> tianKongTwoTextToHtml(QString html, QString key,
                                                             const QList<struTanKuangInfo> &popups);
    static QString tianKongTwoHtmlToText(QString text);
    // Fill-one-fill line: (content of the last blank, page-form text).
    static QPair<QString, QString> tianYiTianTextToHtml(QString html);

    // Article pages; the two-argument form reads g_wenZhangTanKuangList.
    static QString wenZhangTextToHtml(QString html, QString key);
    static QString wenZhangTextToHtml(QString html, QString key,
                                      const QList<struTanKuangInfo> &popups);
    static QString wenZhangHtmlToText(QString text, QString key);
};
