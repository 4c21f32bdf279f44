#pragma once

#include "exerciserecords.h"

#include <QList>
#include <QString>

// What the exercise editor and its new-question wizard hand each other. GUI thread only.

// The questions of the open exercise page in card order; replaced whole, never edited in place.
extern QList<struLianXiTiMu> g_lianXiTiMuList;
// The classification of the question being built.
extern struTiMuInfo g_curTiMuInfo;
// "new" while the wizard adds a question, "edit" while it changes one.
extern QString g_tiMuMode;
extern int g_editTiMuId;
extern int g_editTiMuIndex;
extern struLianXiTiMu g_editLianXiTiMu;
// Results of the four content steps.
extern struPanDuanTi g_panDuanTi;
extern struTianKongTi g_tianKongTi;
extern struXuanZeTi g_xuanZeTi;
extern struXuanZeTianKong g_xuanZeTianKong;

void setLianXiTiMuList(const QList<struLianXiTiMu> &list);
void setCurTiMuInfo(const struTiMuInfo &info);
