#pragma once

#include "datavalue.h"
#include "exerciserecords.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The data file of the exercise page ("lx_Data"): the questions grouped by type (true/false,
// single choice, multiple choice, fill-in, choice fill-in), each group with its questions'
// classification beside them.
//
// Answers are letters; options 1 to 26 have the letters A to Z both ways (a page of up to four
// options is written exactly as before). Texts that page markup is wrapped around (the
// questions of the choice and fill-in groups, the choice fill-in sentences) are HTML-escaped.
class ExercisePageFile
{
public:
    ExercisePageFile() = delete;

    static constexpr int kMaxLetters = 26;

    // The file's literal (one line). selType and fillType are the template type numbers of
    // the single choice and fill-in groups. A choice fill-in answer pool is shuffled by a
    // random source seeded with seed and the question's own texts: the same page gives the same
    // file, so a page left unchanged is not written again.
    static PageLiteralWriter write(const QList<struLianXiTiMu> &questions, int selType, int fillType,
                                   quint32 seed = 0);

    struct Loaded
    {
        QList<struLianXiTiMu> questions;   // true/false, single, multiple, fill-in, choice fill-in
        bool hasSelType = false;
        int selType = 0;
        bool hasFillType = false;
        int fillType = 0;
        int skipped = 0;                   // entries that were no question (left out alone)
    };
    // Reads the literal of a file. A group whose arrays differ in length keeps every question
    // it has a text for; a bad entry is left out alone.
    static Loaded read(const DataValue &value);

    // Answer lists as text of the file: 1 the shuffled pool (entries holding "/" or "," after
    // their first character split into their parts), 2 joined by ",", 3 sentences with their
    // blanks as "(<ul></ul>)" in quotes, 4 each entry in quotes; any other type "".
    static QString daAnListToString(QStringList stringList, int type,
                                    QRandomGenerator &random = *QRandomGenerator::global());
    // The entries of types 1 and 3 before they are quoted.
    static QStringList answerPool(const QStringList &answers, QRandomGenerator &random);
    static QStringList sentenceHtml(const QStringList &sentences);
    // Split at "," with empty parts kept.
    static QStringList daAnStringToList(const QString &strDaAn);
    // Without its last character.
    static QString strMidLast(const QString &strText);
    // The items of one classification array: strType "grade", "keWen", "nanDu" or "kaoDian".
    static QString strTiMuInfo(const QList<struTiMuInfo> &tiMuInfoList, const QString &strType);

    // "1" -> "A" ... "26" -> "Z"; "" for anything else.
    static QString answerLetter(const QString &number);
    // The sel_fill result text of a question: its answers, "," parts each on their own,
    // separated by "、".
    static QString xuanTianResult(const QStringList &answers);
    // Answers of a choice fill-in question back per sentence: the parts of the result text
    // (split at "、"), as many per sentence as it has blanks ("（"), joined by ",". The pool
    // (the entry's "answer" array) tells which neighbouring parts were one answer holding "、".
    static QStringList xuanTianAnswers(const QString &result, const QStringList &sentences,
                                       const QStringList &pool = QStringList());
    // The result text cut at "、", neighbouring parts joined again where the pool holds
    // the joined answer (its "/" pieces).
    static QStringList xuanTianParts(const QString &result, const QStringList &pool);

    // Markup of the stored forms, and the edit forms they come from.
    static QString selBlankHtml();      // "（<span class='key_a'></span>）"
    static QString fillBlankHtml();     // "（<input type='text' class='input_auto'>）"
    static QString selFillBlankHtml();  // "(<ul></ul>)"
};
