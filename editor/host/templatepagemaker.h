#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QString>

// Page records made from the platform's page templates: a template row names the first part
// of a page folder (muban_dir, followed by the page id) and its second part (muban_url_1,
// a sub-path of the installed page template). Both come from the server and become folders
// below the project, so a row whose parts are not plain names is refused.
class TemplatePageMaker
{
public:
    TemplatePageMaker() = delete;

    // Empty when the row's folder word can start a page folder; otherwise why not.
    static QString folderProblem(const struMuBanInfo &row);
    // Empty when both folder parts of the row are usable; otherwise why not.
    static QString rowProblem(const struMuBanInfo &row);

    // A new page of the template row: id, title (muban_mingcheng), label name
    // "label_tupian_<key>_<id>", variant 1 and its folder parts (muban_dir + id, muban_url_1).
    static struKeWenNeiRongInfo pageFromRow(const QString &pageKey, const struMuBanInfo &row, int id);

    // Asks the server for the template of pageKey (request 6003) and makes the page. False,
    // with the teacher's message in problem, when there is no such template or its row is
    // refused.
    static bool makePage(const QString &pageKey, int id, struKeWenNeiRongInfo &page, QString &problem);
};
