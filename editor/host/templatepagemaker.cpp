/*
 * Makes a page record from a template row that the server sends. makePage() asks for the row, has
 * both folder parts checked by rowProblem() and builds the record with pageFromRow() once they
 * pass. Each check answers with a message for the teacher, and an empty string means the row is
 * usable.
 */
#include "templatepagemaker.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "courserowrequests.h"

#include <QCoreApplication>

QString TemplatePageMaker::folderProblem(const struMuBanInfo &row)
{
    // An empty word leaves the page id alone as the folder name.
    if (row.muban_dir.isEmpty() || CourseFolderName::isPlainName(row.muban_dir))
        return QString();
    CMethodJieXi::writeSystemLog(QStringLiteral("template folder word refused: %1 %2").arg(row.muban_mingcheng, row.muban_dir));
    return QCoreApplication::translate("TemplatePageMaker", "平台上模板“%1”的设置有误（文件夹名称无效）。请联系平台的管理员。")
        .arg(row.muban_mingcheng);
}

QString TemplatePageMaker::rowProblem(const struMuBanInfo &row)
{
    const QString folder = folderProblem(row);
    if (!folder.isEmpty())
        return folder;
    // The sub-path sits between the folder word and the entry page: "/spoken/kewen/".
    const QString &sub = row.muban_url_1;
    // A slash is needed at both ends: "/spoken/kewen/" can pass, "spoken/kewen/" is refused.
    if (!sub.startsWith(QLatin1Char('/')) || !sub.endsWith(QLatin1Char('/')) || !CourseFolderName::isPlainSubPath(sub))
        return QCoreApplication::translate("TemplatePageMaker", "平台上模板“%1”的设置有误（页面地址无效），这一页没有建成。"
                                                                "请联系平台的管理员。")
            .arg(row.muban_mingcheng);
    return QString();
}

// Does no checks of its own, so the row should have passed rowProblem() first.
struKeWenNeiRongInfo TemplatePageMaker::pageFromRow(const QString &pageKey, const struMuBanInfo &row, int id)
{
    struKeWenNeiRongInfo page;
    page.iNeiRongId = id;
    page.strNeiRongText = row.muban_mingcheng;
    page.strObjName = QStringLiteral("label_tupian_") + pageKey + QLatin1Char('_') + QString::number(id);
    page.iVariant = 1;
    page.strHtmlSubDir = row.muban_url_1;
    // The id ends the folder name: the word "abc" with id 12 gives "abc12", an empty word gives
    // "12".
    page.strHtmlDir = row.muban_dir + QString::number(id);
    return page;
}

bool TemplatePageMaker::makePage(const QString &pageKey, int id, struKeWenNeiRongInfo &page, QString &problem)
{
    struMuBanInfo row;
    if (!CourseRowRequests::templateRow(pageKey, row)) {
        problem = QCoreApplication::translate("TemplatePageMaker", "平台上没有找到这种页面的模板（平台可能没有回应），这一页没有建成。"
                                                                   "请稍后再试；如果仍然这样，请联系平台的管理员。");
        CMethodJieXi::writeSystemLog(QStringLiteral("page template missing: %1").arg(pageKey));
        return false;
    }
    // This also empties problem when the row is good.
    problem = rowProblem(row);
    if (!problem.isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page template refused: %1 %2 %3")
                                         .arg(pageKey, row.muban_dir, row.muban_url_1));
        return false;
    }
    // The caller's page is written on success alone; after a refusal it still holds what it had.
    page = pageFromRow(pageKey, row, id);
    return true;
}
