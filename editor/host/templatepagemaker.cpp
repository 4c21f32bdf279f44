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
    return QCoreApplication::translate("TemplatePageMaker", "模板“%1”的文件夹名称无效：%2")
        .arg(row.muban_mingcheng, row.muban_dir);
}

QString TemplatePageMaker::rowProblem(const struMuBanInfo &row)
{
    const QString folder = folderProblem(row);
    if (!folder.isEmpty())
        return folder;
    // The sub-path sits between the folder word and the entry page: "/spoken/kewen/".
    const QString &sub = row.muban_url_1;
    if (!sub.startsWith(QLatin1Char('/')) || !sub.endsWith(QLatin1Char('/')) || !CourseFolderName::isPlainSubPath(sub))
        return QCoreApplication::translate("TemplatePageMaker", "模板“%1”的页面地址无效：%2")
            .arg(row.muban_mingcheng, row.muban_url_1);
    return QString();
}

struKeWenNeiRongInfo TemplatePageMaker::pageFromRow(const QString &pageKey, const struMuBanInfo &row, int id)
{
    struKeWenNeiRongInfo page;
    page.iNeiRongId = id;
    page.strNeiRongText = row.muban_mingcheng;
    page.strObjName = QStringLiteral("label_tupian_") + pageKey + QLatin1Char('_') + QString::number(id);
    page.iVariant = 1;
    page.strHtmlSubDir = row.muban_url_1;
    page.strHtmlDir = row.muban_dir + QString::number(id);
    return page;
}

bool TemplatePageMaker::makePage(const QString &pageKey, int id, struKeWenNeiRongInfo &page, QString &problem)
{
    struMuBanInfo row;
    if (!CourseRowRequests::templateRow(pageKey, row)) {
        problem = QCoreApplication::translate("TemplatePageMaker", "找不到页面模板：%1").arg(pageKey);
        CMethodJieXi::writeSystemLog(QStringLiteral("page template missing: %1").arg(pageKey));
        return false;
    }
    problem = rowProblem(row);
    if (!problem.isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page template refused: %1 %2 %3")
                                         .arg(pageKey, row.muban_dir, row.muban_url_1));
        return false;
    }
    page = pageFromRow(pageKey, row, id);
    return true;
}
