/*
 * Gives the three lists that pinxirecords.h declares extern their single definition.
 */
#include "pinxirecords.h"

QList<struPinXiIconTxt> g_pinXiIconTxtList;
QList<struPinXiMarkTxt> g_pinXiLineList;
QList<struPinXiMarkTxt> g_pinXiRedList;
