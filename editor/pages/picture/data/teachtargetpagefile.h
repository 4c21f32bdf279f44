#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

#include <QStringList>

// The teaching goals page's data file, mb_data: one array of goal texts per category and the
// goal picture:
//   mb_data = {zs:[""],qgtd: [""],zd: ['A'],nd: [""],gc: [""],qgzt: [""],jxmb: [""],qt: [""],img:''}
// A goal is the page form of its box (between single quotes); a category without goals holds
// one empty string; the picture is "../imgData/<file name>" or empty. Each array is read
// element by element, so a goal holding "," stays one goal.
class TeachTargetPageFile
{
public:
    TeachTargetPageFile() = delete;

    static constexpr int kCategories = 8;
    // Index 0 to 7: the name shown in the category list ("重点", "难点", "知识与技能", ...).
    static QString categoryName(int index);
    // The name in the combo box: the name itself up to four characters, else its first three
    // followed by "...".
    static QString displayName(int index);
    // The key of the category in the data file ("zd", "nd", "zs", ...).
    static QString categoryKey(int index);
    // The category of a combo box text: "..." removed, the first category whose name contains
    // the rest; 0 when none does.
    static int categoryOfText(QString text);

    // The goals in the order zs, qgtd, zd, nd, gc, qgzt, jxmb, qt (each category in file
    // order), in the edit form; the picture as stored.
    static struTeachTargetPage read(const DataValue &root);
    // Goals in row order, each already in the page form; picture: the stored text.
    static PageLiteralWriter write(const QList<struTeachTarget> &goals, const QString &picture);

    // A goal box's HTML (QTextEdit::toHtml) in the page form, and a stored goal in the edit
    // form (qtGoal: the line break of "其它" goals is kept as a break).
    static QString toPageForm(const QString &boxHtml);
    static QString toEditForm(const QString &stored, bool qtGoal);

    // The stored picture of a file name, and the file name of a stored picture ("" when it
    // names no bare file of the goal picture folder).
    static QString storedPicture(const QString &fileName);
    static QString pictureName(const QString &stored);

    // The keys in the order the file writes them, with their category index.
    static const QList<QPair<QString, int>> &fileOrder();
};
