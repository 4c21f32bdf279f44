#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// Question type codes: the position of the type in the wizard's type list.
enum ExerciseType : int {
    kDanXuan = 0,       // single choice
    kDuoXuan = 1,       // multiple choice
    kPanDuan = 2,       // true/false
    kTianKong = 3,      // fill-in
    kXuanZeTianKong = 4 // choice fill-in
};

// One question of an exercise page. Fields 5 to 14 are its classification (struTiMuInfo).
struct struLianXiTiMu
{
    int iTiMuId = 0;                 // card id; the file does not carry it
    QString strTiMu;                 // text; fill-in blanks as "_"; choice fill-in: its caption
    QStringList xuanXiangList;       // options of a choice question, option 1 first
    QStringList daAnList;            // marked options as 1-based numbers in text
    QString strNianJi;
    QString strKaoDian;
    QString strNanDu;
    QString strKeWen;
    QString strLeiXing;
    int iNianJiIndex = -1;           // -1: position unknown (a loaded question), chosen by name
    int iKaoDianIndex = -1;
    int iNanDuIndex = -1;
    int iKeWenIndex = -1;
    int iLeiXing = 0;
    int iPanDuanDaAn = 0;            // true/false: 1 true, 2 false
    QString strDaAn;                 // fill-in answers separated by ","
    QStringList xuanTianNeiRongList; // choice fill-in sub-questions, blanks as "（）"
    QStringList xuanTianDaAnList;    // their answers, one entry per sub-question
};

// Results of the wizard's content steps.
struct struPanDuanTi
{
    QString strTiMu;
    int iPanDuanDaAn = 1;
};

struct struTianKongTi
{
    QString strTiMu;
    QString strDaAn;
};

struct struXuanZeTi
{
    QString strTiMu;
    QStringList xuanXiangList;
    QStringList daAnList;
};

struct struXuanZeTianKong
{
    QString strTiMu;
    QStringList xuanTianNeiRongList;
    QStringList xuanTianDaAnList;
};

// One card of the fill-one-fill page.
struct struTianYiTianInfo
{
    QString options;          // plain text of the card's options field
    QStringList content;      // page form of each word
    QStringList answer;       // answer of each word, same positions
};

// The classification part of a question and back.
struTiMuInfo tiMuInfoOf(const struLianXiTiMu &question);
void setTiMuInfo(struLianXiTiMu &question, const struTiMuInfo &info);
// The type name of a code ("单选题" ...), "" for a code outside 0 to 4.
QString leiXingName(int iLeiXing);
