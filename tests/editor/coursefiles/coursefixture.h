/*
 * Builds one small course in memory, both as the structures an editor works on and as the literal
 * text of its tree and frame files. lessons() assembles its columns and pages through column() and
 * page(), while outline() holds the units and lesson titles. The two halves and the texts are tied
 * only by ids and names written out by hand, so a change to one has to be made in the others too.
 */
#pragma once

// A small PC course: two units (the second empty), two lessons (the second without
// columns), two columns with three pages, one of them a shengzi page.

#include "courseoutline.h"
#include "courserecords.h"

#include <QString>

namespace CourseFixture {

// dir carries no slashes and subDir has one at each end, so the two join directly into a path:
// "imgslide3001" + "/imgslide/". With key "tupian1" and id 3001 the object name is
// label_tupian_tupian1_3001.
inline struKeWenNeiRongInfo page(int id, const char *text, const char *key, const char *dir, const char *subDir,
                                 int keWenId, int lanMuId)
{
    struKeWenNeiRongInfo p;
    p.iNeiRongId = id;
    p.strNeiRongText = QString::fromUtf8(text);
    p.strObjName = QStringLiteral("label_tupian_%1_%2").arg(QLatin1String(key)).arg(id);
    p.iVariant = 1;
    p.strHtmlDir = QString::fromUtf8(dir);
    p.strHtmlSubDir = QString::fromUtf8(subDir);
    p.iKeWenId = keWenId;
    p.iLanMuId = lanMuId;
    return p;
}

// Leaves neiRongList for the caller to fill; ids 1001 and 2001 give the object name
// label_lanmu_1001_2001.
inline struKeWenLanMu column(int keWenId, int id, const char *name, const char *img)
{
    struKeWenLanMu c;
    c.iKeWenId = keWenId;
    c.iLanMuId = id;
    c.strLanMuText = QString::fromUtf8(name);
    c.strLanMuImg = QString::fromUtf8(img);
    c.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(keWenId).arg(id);
    return c;
}

inline QList<struKeWenNeiRong> lessons()
{
    struKeWenNeiRong first;
    first.iKeWenId = 1001;
    struKeWenLanMu yuXi = column(1001, 2001, "课前预习", "yuxi");
    // Each page repeats the ids of its lesson and column, which must match the column that holds
    // it.
    yuXi.neiRongList = {page(3001, "图片欣赏", "tupian1", "imgslide3001", "/imgslide/", 1001, 2001),
                        page(3002, "生字", "shengzi", "sz3002keWen", "/shiZi/szTab1/", 1001, 2001)};
    struKeWenLanMu lianXi = column(1001, 2002, "课堂练习", "lianxi");
    lianXi.neiRongList = {page(3003, "练习", "lianxi", "lianxi3003", "/lianxi/", 1001, 2002)};
    // The list takes copies, so the pages must be in the columns by now.
    first.lanMuList = {yuXi, lianXi};

    struKeWenNeiRong second;
    second.iKeWenId = 1002;
    return {first, second};
}

inline CourseOutline outline()
{
    CourseOutline o;
    // Lesson ids are strings here but numbers in lessons(): "1001" stands for iKeWenId 1001.
    o.units = {{QStringLiteral("第一单元"),
                {{QStringLiteral("古诗二首"), QStringLiteral("1001")}, {QStringLiteral("找春天"), QStringLiteral("1002")}}},
               {QStringLiteral("第二单元"), {}}};
    return o;
}

inline QString courseName()
{
    return QStringLiteral("语文一年级上册");
}

// The files as the course player and the original editor know them.
inline QString treeText()
{
    return QStringLiteral("mlData = {option:\"语文一年级上册\",bg:\"bg.png\",aboutUs:\"aboutus.png\","
                          "xx_data:[{title:'第一单元',content:['古诗二首/1001','找春天/1002']},"
                          "{title:'第二单元',content:[]},],fd_data:[],}");
}

inline QString pcFrameText()
{
    return QStringLiteral("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"课堂练习/2002\"]},"
                          "{time:\"1002\",item:[]},]}");
}

inline QString mobileFrameText()
{
    return QStringLiteral("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:["
                          "{img:\"images/yuxi.png\",txt:\"课前预习/2001\"},"
                          "{img:\"images/lianxi.png\",txt:\"课堂练习/2002\"}]},"
                          "{time:\"1002\",item:[]},]}");
}

// Grouped by column id, not lesson id, so lesson 1002, having no columns, does not appear.
inline QString minFrameText()
{
    return QStringLiteral("frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:["
                          "{url:\"../html/1001/2001/imgslide3001/imgslide/index.html\",txt:\"图片欣赏\"},"
                          "{url:\"../html/1001/2001/sz3002keWen/shiZi/szTab1/dialog.html\",txt:\"生字\"},]},"
                          "{time:\"2002\",item:[{url:\"../html/1001/2002/lianxi3003/lianxi/index.html\",txt:\"练习\"},]},]}");
}

} // namespace CourseFixture
