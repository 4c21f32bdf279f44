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
    DialogRunner::showNotice(QCoreApplication::translate("DamagedPage", "页面数据无法读取，本页以空白打开；修改之前不会保存。"));
    return true;
}
