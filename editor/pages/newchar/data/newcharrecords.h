#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One entry of the recognition table (a character or a word) as it travels between the table
// and its entry dialog.
struct struShengZiZiCi
{
    int iRow = 0;              // table row of an entry being edited
    QString strOperate;        // "insert" or "edit"
    QString strShowText;       // as typed: characters, each optionally followed by "(pinyin)"
    QString strZiCi;           // the characters alone
    QString strPinYin;         // the pinyin column's text
    QString strType;           // "zi" or "ci"
    QString strAudio;          // audio file name; "" for none
    QString strJieXi;          // analysis, lines separated by "\n"
    QStringList jieXiList;
    QString strTuPian;         // picture: absolute path (dialog), style text (table), file name (file)
    QStringList pinYinList;
    bool bRed = false;
};
Q_DECLARE_METATYPE(struShengZiZiCi)

// One look-alike character of a looked-up character with its words.
struct struBianYongInfo
{
    QString bianyongzi;
    QList<struShengCi> zuCiInfoList;
};

// The character table: a row, a group of rows, and a row's link.
struct struShiZiHang
{
    QString order;
    QString url;
    QString word;
    QString name;
};

struct struShiZiFenZu
{
    QString title;
    QList<struShiZiHang> rows;
};

struct struShiZiLianJie
{
    QString key;                   // the link label's object name
    struKeWenNeiRongInfo target;   // the picked page; empty for a link read from the file
    QString url;                   // as read from the file; "" once a page was picked
};
