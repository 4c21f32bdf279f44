#pragma once

// A small PC course on disk for the editor window's tests: one unit, two lessons; lesson 1001
// has the columns 2001 (a lianyilian, a wenzhang and a donghua page) and 2002 (wNull1, wNull2
// and ydSpoken pages), lesson 1002 has no column. Every page has its data file.

#include "editorglobals.h"
#include "hostfixture.h"

#include <QString>
#include <QStringList>

namespace EditorWindowFixture {

struct FixturePage
{
    const char *column;
    const char *folder;   // folder part 1
    const char *sub;      // folder part 2
    const char *title;
    const char *variable;
};

inline const QList<FixturePage> &pages()
{
    static const QList<FixturePage> list = {
        {"2001", "line3001", "/line/", "连线", "lineData"},
        {"2001", "spoken3002", "/spoken/kewen/", "课文", "spokeData"},
        {"2001", "dongHua3003", "/dongHua/", "动画", ""},
        {"2002", "wNull13004", "/wNull1/", "填空一", "spokeData"},
        {"2002", "wNull23005", "/wNull2/", "填空二", "spokeData"},
        {"2002", "ydSpoken3006", "/ydSpoken/kewen/", "移动课文", "spokeData"},
    };
    return list;
}

inline QString dataFile(const QString &project, const FixturePage &p)
{
    return project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub + "js/json.js";
}

inline bool write(const QString &project)
{
    using HostFixture::writeFile;
    bool ok = writeFile(project + "/vemoyw/js/json.js",
                        QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                "content:['古诗二首/1001','找春天/1002']},],fd_data:[],}").toUtf8());
    ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                         QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"课堂练习/2002\"]},"
                                 "{time:\"1002\",item:[]},]}").toUtf8());
    QString minFrame = "frameHref={bg:\"bg.png\",href:[";
    for (const char *column : {"2001", "2002"}) {
        minFrame += QString("{time:\"%1\",item:[").arg(column);
        for (const FixturePage &p : pages()) {
            if (QString(p.column) != column)
                continue;
            minFrame += QString("{url:\"../html/1001/%1/%2%3index.html\",txt:\"%4\"},")
                            .arg(p.column, p.folder, p.sub, QString::fromUtf8(p.title));
        }
        minFrame += "]},";
    }
    minFrame += "]}";
    ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
    for (const FixturePage &p : pages()) {
        if (*p.variable)
            ok = ok && writeFile(dataFile(project, p), QString("%1 = {title:\"%2\"}").arg(p.variable, QString::fromUtf8(p.title)).toUtf8());
    }
    return ok;
}

// What the course list sets before the editor opens a course: a PC course, not a new one.
inline void chooseCourse(const QString &project, const QString &name = QStringLiteral("测试课程"))
{
    strCurProjectPath = project;
    projectCourse = struProjectCourse();
    projectCourse.name = name;
    iMuBanType = 1;
    bOpenOrAdd = true;
    g_isNewCourse = 0;
}

} // namespace EditorWindowFixture
