/*
 * Reads a page data file and, when it opens but does not parse, writes a log entry and shows a
 * notice; a file that cannot be opened returns false without any message.
 */
#include "damagedpage.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "pagedatafile.h"

#include <QCoreApplication>

bool DamagedPage::check(const QString &dataFile)
{
    const PageDataFile::Content content = PageDataFile::read(dataFile);
    if (!content.opened || content.parsed)
        return false;
    CMethodJieXi::writeSystemLog(QStringLiteral("page data damaged, kept as it is: %1").arg(dataFile));
    DialogRunner::showNotice(
        QCoreApplication::translate("DamagedPage", "页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
            .arg(PageDataFile::nameInCourse(dataFile), PageDataFile::damageText(content)));
    return true;
}
