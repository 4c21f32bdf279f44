#pragma once

#include <QString>

// The values of one platform request: which field fills which slot of the statement is
// fixed per request code. A fresh record leaves every optional filter out.
struct struSqlParam
{
    int iParam1 = 0;
    int iParam2 = 0;
    int iParam3 = 0;
    int iParam4 = 0;
    int iParam5 = 0;
    int iParam6 = 0;
    int iParam7 = 0;
    int iParam8 = 0;
    int iParam9 = 0;
    QString strParam1;
    QString strParam2;
    QString strParam3;
    QString strParam4;
    QString strParam5;
    QString strParam6;
};
