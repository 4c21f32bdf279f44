#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One annotation of a text appreciation page: an icon of one kind placed in the text.
struct struPinXiIconTxt
{
    int id = 0;             // unique in the page; the icon's id, its data-name, the file's "name"
    int duanLuo = 0;        // the text block the icon was put into (0 when read from the file)
    QString name;           // "name" as read from the file
    QString title;          // the kind's title
    QStringList iconArr;    // content paragraphs
    QString img;            // first picture's file name
    QString key;            // the kind's key
    QStringList hideTxt;    // hidden content paragraphs
    QString img1;           // second picture's file name
};

// One underlined sentence or red word.
struct struPinXiMarkTxt
{
    QStringList textArr;
    int index = 0;          // unique among the marks of its kind
    QString markText;       // the selection it was made of (kept in memory only)
    QString img;
    QStringList hideTxt;
    QString img1;
};

// One paragraph of the page in page form, with the annotations whose icons stand in it.
struct struPinXiTxt
{
    int index = 0;
    QString content;
    QList<struPinXiIconTxt> iconTxt;
};

// The marks of the open text appreciation page, shared by its editor and the annotation pop-up.
extern QList<struPinXiIconTxt> g_pinXiIconTxtList;
extern QList<struPinXiMarkTxt> g_pinXiLineList;
extern QList<struPinXiMarkTxt> g_pinXiRedList;
