/*
 * Keeps the one instance of each value that the exercise editor and its wizard share, and moves a
 * question's classification between the full record and the smaller struTiMuInfo. tiMuInfoOf and
 * setTiMuInfo copy the same ten fields in opposite directions, so a field added to one has to be
 * added to the other. leiXingName maps a type code to its display name.
 */
#include "exerciseglobals.h"

#include <QCoreApplication>

QList<struLianXiTiMu> g_lianXiTiMuList;
struTiMuInfo g_curTiMuInfo;
QString g_tiMuMode;
int g_editTiMuId = 0;
int g_editTiMuIndex = 0;
struLianXiTiMu g_editLianXiTiMu;
struPanDuanTi g_panDuanTi;
struTianKongTi g_tianKongTi;
struXuanZeTi g_xuanZeTi;
struXuanZeTianKong g_xuanZeTianKong;

void setLianXiTiMuList(const QList<struLianXiTiMu> &list)
{
    g_lianXiTiMuList = list;
}

void setCurTiMuInfo(const struTiMuInfo &info)
{
    g_curTiMuInfo = info;
}

struTiMuInfo tiMuInfoOf(const struLianXiTiMu &q)
{
    struTiMuInfo info;
    info.strNianJi = q.strNianJi;
    info.strKaoDian = q.strKaoDian;
    info.strNanDu = q.strNanDu;
    info.strKeWen = q.strKeWen;
    info.strLeiXing = q.strLeiXing;
    info.iNianJiIndex = q.iNianJiIndex;
    info.iKaoDianIndex = q.iKaoDianIndex;
    info.iNanDuIndex = q.iNanDuIndex;
    info.iKeWenIndex = q.iKeWenIndex;
    info.iLeiXing = q.iLeiXing;
    return info;
}

// Touches only the classification, so text, options and answers already in q survive a change of
// grade or type.
void setTiMuInfo(struLianXiTiMu &q, const struTiMuInfo &info)
{
    q.strNianJi = info.strNianJi;
    q.strKaoDian = info.strKaoDian;
    q.strNanDu = info.strNanDu;
    q.strKeWen = info.strKeWen;
    q.strLeiXing = info.strLeiXing;
    q.iNianJiIndex = info.iNianJiIndex;
    q.iKaoDianIndex = info.iKaoDianIndex;
    q.iNanDuIndex = info.iNanDuIndex;
    q.iKeWenIndex = info.iKeWenIndex;
    q.iLeiXing = info.iLeiXing;
}

// The lookup runs on each call, so the name follows the translator installed at that moment.
QString leiXingName(int iLeiXing)
{
    switch (iLeiXing) {
    case kDanXuan: return QCoreApplication::translate("ExerciseTypes", "单选题");
    case kDuoXuan: return QCoreApplication::translate("ExerciseTypes", "多选题");
    case kPanDuan: return QCoreApplication::translate("ExerciseTypes", "判断题");
    case kTianKong: return QCoreApplication::translate("ExerciseTypes", "填空题");
    case kXuanZeTianKong: return QCoreApplication::translate("ExerciseTypes", "选择填空题");
    default: return QString();
    }
}
