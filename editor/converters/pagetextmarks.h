#pragma once

#include "courserecords.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>

// Intermediate texts of the converters are traced on this category; it is quiet unless turned
// on (QT_LOGGING_RULES="vemo.markup.debug=true"), so long texts cost nothing by default.
Q_DECLARE_LOGGING_CATEGORY(lcMarkup)

// The marks and rewrites the page text converters of more than one family share: the tags of
// bracket pinyin, blanks, red, and the pop-up buttons and pictures of fill-in and article texts.
namespace PageTextMarks {

inline const QString kOpenI = QStringLiteral("<i>");
inline const QString kCloseI = QStringLiteral("</i>");
inline const QString kCloseSpan = QStringLiteral("</span>");
inline const QString kEditBtn = QStringLiteral("<span class='edit-btn'");

inline const QString kBlankDots = QStringLiteral("\u2026\u2026");
inline const QString kBlankLows = QStringLiteral("__");
inline const QString kLetterDots = QStringLiteral("<span class='letter_0'>\u2026\u2026</span>");
inline const QString kLetterLows = QStringLiteral("<span class='letter_0'>__</span>");

// Red as the page editors' preparation and Qt's export write it, and as the page form has it.
inline const QString kRedSpaced = QStringLiteral("color: #ff0000;");
inline const QString kRedTight = QStringLiteral("color:#ff0000;");
inline const QString kMainColor = QStringLiteral("main-color");

// "<i>" and "</i>" back to the brackets of bracket pinyin.
QString bracketsBack(QString text);
// Blanks typed as dots, dashes or low lines to the page's blank spans.
QString addBlankSpans(QString text);
QString redToMainColor(QString text);

// The pop-up button starting at s: its end (after its own "</span>", spans of its title
// counted) and its data-name (null when it has none). False for a button cut off.
bool readButton(const QString &text, int s, int *end, QString *name);

// Pop-up buttons (through their own "</span>") to pop-up pictures carrying the button's name.
QString buttonsToPictures(const QString &text, const std::function<void(const QString &)> &onEach);

// Pop-up marks of a prepared block: each anchor with a pop-up picture right after it
// (layout A) or right before it (layout B) gets the picture replaced by the pop-up's
// button. The anchors stay for the caller to remove.
QString convertPopupMarks(const QString &text, const QString &key,
                          const QList<struTanKuangInfo> &popups, bool skipBareAnchor,
                          QStringList *numbers);

} // namespace PageTextMarks
