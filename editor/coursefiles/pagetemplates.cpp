/*
 * Fills page folders of the open course from the installed templates and remembers a template type
 * per page key. changeNeiRongMuBan calls copyNeiRongMuBanDir, which checks the folder parts, makes
 * the folder and hands the files to copyTree; only then do the records change. Paths come from
 * shared globals (strCurProjectPath, iCurKeWenId, iCurLanMuId, iMuBanType, curKeWenNeiRongInfo),
 * so these must be set for the right page before a call. The types live apart from that, as one
 * JSON text in memory.
 */
#include "pagetemplates.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "courserecordupdater.h"
#include "editorglobals.h"
#include "insidefolder.h"
#include "pagekeytable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTemplates, "vemo.editor.templates", QtInfoMsg)

namespace {

// The store starts as an empty object, so that what is set can be read back.
QString &muBanTypeStore()
{
    // One string for the whole process, handed out by reference, so the setters below assign
    // straight into it.
    static QString store = QStringLiteral("{}");
    return store;
}

} // namespace

QString PageTemplates::getCurProjectPath(const QString &path)
{
    const bool slash = path.endsWith(QLatin1Char('/'));
    qCDebug(lcTemplates) << "CMethodJieXi::getCurProjectPath strProjectPath:" << path << slash;
    const QString result = slash ? path : path + QLatin1Char('/');
    qCDebug(lcTemplates) << "CMethodJieXi::strCurProjectPath:" << result;
    return result;
}

QString PageTemplates::templateRoot(int muBanType)
{
    // Depends on the process's working folder: changing that folder moves where templates are
    // looked for.
    return QDir::currentPath() + (muBanType == 1 ? QStringLiteral("/sorla") : QStringLiteral("/ydsorla"));
}

QString PageTemplates::templatePageArea(int muBanType)
{
    return templateRoot(muBanType) + QStringLiteral("/vemoyw/html") + QStringLiteral("/1/page/flie");
}

// dst must lie in the open course, because it is reached from strCurProjectPath. A copy cut short
// is only logged; the count returned is then what was copied up to that point.
int PageTemplates::copyTree(const QString &src, const QString &dst, bool skipHtml)
{
    // Below an "html" folder only the fonts are taken.
    const auto fontsOnly = [](const QString &name) {
        // "html/1/a.js" is left out and "html/font_src/a.ttf" is taken. A folder such as "htmls"
        // is not affected, since whole path names are compared.
        return !(name == QLatin1String("html") || name.startsWith(QLatin1String("html/")) || name.contains(QLatin1String("/html/")))
               || name.contains(QLatin1String("font_src"));
    };
    // Into the open course beneath its folder, never through a link in it.
    QString name;
    const InsideFolder target = InsideFolder::reach(strCurProjectPath, dst, &name, true);
    InsideFolder::TreeCopy done;
    QString error;
    if (!target.copyTree(InsideFolder(src), name, &done, &error, skipHtml ? std::function<bool(const QString &)>(fontsOnly) : nullptr))
        CMethodJieXi::writeSystemLog(QStringLiteral("template not copied whole: %1").arg(error));
    return done.copied;
}

namespace {
// A folder of the open course, made beneath its folder.
void makeInCourse(const QString &folder)
{
    // Reports nothing back: with an empty name no folder is made, and the caller goes on.
    QString name;
    const InsideFolder root = InsideFolder::reach(strCurProjectPath, folder, &name, true);
    if (!name.isEmpty())
        root.makePath(name);
}
} // namespace

// True means the folder parts were accepted, not that the page was filled: a missing template or
// an incomplete copy also gives true.
bool PageTemplates::copyNeiRongMuBanDir(const QString &subDir, const QString &htmlDir)
{
    // Checked before any folder is made, since both parts go into the path below. An empty htmlDir
    // is allowed and has its own case.
    if (!CourseFolderName::isPlainSubPath(subDir)
        || (!htmlDir.isEmpty() && !CourseFolderName::isPlainName(htmlDir))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page folder refused: %1 %2").arg(htmlDir, subDir));
        return false;
    }
    const QString html = strCurProjectPath + QStringLiteral("/vemoyw/html");
    qCDebug(lcTemplates) << "m_strHtmlCurrentPath1:" << html;
    if (!QFileInfo::exists(html))
        makeInCourse(html);

    const QString lesson = QString::number(iCurKeWenId);
    const QString column = QString::number(iCurLanMuId);
    QString page;
    // For lesson 12, column 34 and subDir "/words" an empty htmlDir gives "html/12/34/words";
    // "page1" gives "html/12/34/page1/words". Nothing is put before subDir, so it brings its own
    // slash.
    if (htmlDir.isEmpty()) {
        page = html + QLatin1Char('/') + lesson + QLatin1Char('/') + column + subDir;
    } else {
        const QString parent = html + QLatin1Char('/') + lesson + QLatin1Char('/') + column + QLatin1Char('/') + htmlDir;
        if (!QFileInfo::exists(parent))
            makeInCourse(parent);
        page = parent + subDir;
    }
    qCDebug(lcTemplates) << "m_strHtmlCurrentPath2:" << page;
    // Leaving here keeps what the teacher already has in the folder when a variant is chosen
    // again.
    if (QFileInfo::exists(page))
        return true;

    makeInCourse(page);
    const QString source = templatePageArea(iMuBanType) + subDir;
    qCDebug(lcTemplates) << "strDirPath：" << source;
    if (!QFileInfo(source).isDir()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("源文件损坏，请重新安装。%1").arg(source));
        return true;
    }
    copyTree(source, page, false);
    return true;
}

bool PageTemplates::changeNeiRongMuBan(const QString &subDir, int variant)
{
    // Works on a copy, so a refused folder leaves the open page's record as it was.
    struKeWenNeiRongInfo info = curKeWenNeiRongInfo;
    if (!copyNeiRongMuBanDir(subDir, info.strHtmlDir))
        return false;
    info.strHtmlSubDir = subDir;
    info.iVariant = variant;
    // The global and both lists get the same info; leaving one out would make them disagree about
    // the page's variant.
    curKeWenNeiRongInfo = info;
    CourseRecordUpdater::updateKeWenNeiRongInfo(info);
    CourseRecordUpdater::updateCurNeiRongInfo(info);
    return true;
}

QString PageTemplates::getJsonImgPath(const QString &fileName, const QString &kind, bool parentFolder,
                                      const QString &subFolder)
{
    QString sub = curKeWenNeiRongInfo.strHtmlSubDir;
    // Drops the last character unseen, so the sub-folder is expected to end with "/".
    // "/spoken/fight1/" becomes "/spoken/fight1", and with parentFolder "/spoken"; "/words/" with
    // parentFolder becomes empty, which leaves the page's main folder.
    sub.chop(1);
    if (parentFolder)
        sub = sub.left(sub.lastIndexOf(QLatin1Char('/')));
    const QString base = strCurProjectPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/')
                         + QString::number(iCurKeWenId) + QLatin1Char('/') + QString::number(iCurLanMuId)
                         + QLatin1Char('/') + curKeWenNeiRongInfo.strHtmlDir + sub;
    QString result;
    if (kind == QLatin1String("img"))
        result = base + QLatin1Char('/') + subFolder + QLatin1Char('/') + fileName;
    else if (kind == QLatin1String("media"))
        result = base + QStringLiteral("/media/") + fileName;
    qCDebug(lcTemplates) << "jsonImg:" << result;
    return result;
}

int PageTemplates::getMuBanType(const QString &key)
{
    const QJsonDocument doc = QJsonDocument::fromJson(muBanTypeStore().toUtf8());
    if (!doc.isObject())
        return 1;
    const QJsonObject object = doc.object();
    // contains() is asked first because toInt() of a missing value gives 0, not the default 1.
    return object.contains(key) ? object.value(key).toInt() : 1;
}

// Reads the whole text, changes one entry and writes it back; a key stored before gets the new
// type.
void PageTemplates::setMuBanType(const QString &key, int type)
{
    const QJsonDocument doc = QJsonDocument::fromJson(muBanTypeStore().toUtf8());
    if (!doc.isObject())
        return;
    QJsonObject object = doc.object();
    object.insert(key, type);
    muBanTypeStore() = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Holds only keys that were set. A key missing here still has type 1 in getMuBanType.
QMap<QString, int> PageTemplates::muBanTypes()
{
    QMap<QString, int> types;
    const QJsonObject object = QJsonDocument::fromJson(muBanTypeStore().toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        types.insert(it.key(), it.value().toInt());
    return types;
}

void PageTemplates::clearMuBanTypes()
{
    // The braces matter: setMuBanType drops the value when the text is not a JSON object.
    muBanTypeStore() = QStringLiteral("{}");
}
