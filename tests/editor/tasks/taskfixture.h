#pragma once

// What the tests of the assignment and thread dialogs share: the course model's units and
// columns as the window holds them, and the dialogs' rows.

#include "ctaskdetaildialog.h"
#include "editorglobals.h"
#include "ui_ctaskdetaildialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QtTest>

namespace TaskFixture {

inline struKeWenLanMu column(int lessonId, int id, const QString &name, int status = 0)
{
    struKeWenLanMu c;
    c.iKeWenId = lessonId;
    c.iLanMuId = id;
    c.strLanMuText = name;
    c.iStatus = status;
    return c;
}

inline struDanYuanInfo unit(int no, const QString &title, const QStringList &lessonTitles, const QStringList &lessonIds)
{
    struDanYuanInfo u;
    u.iDanYuanNo = no;
    u.strDanYuanTitle = title;
    u.keWenTitleList = lessonTitles;
    u.keWenIdList = lessonIds;
    return u;
}

inline struKeWenNeiRong lesson(int id, const QList<struKeWenLanMu> &columns)
{
    struKeWenNeiRong l;
    l.iKeWenId = id;
    l.lanMuList = columns;
    return l;
}

// The widgets of a layout, in order.
inline QList<QWidget *> rows(QLayout *layout)
{
    QList<QWidget *> list;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            list.append(w);
    }
    return list;
}

// Rows of the thread from the top.
inline QList<QWidget *> threadRows(CTaskDetailDialog &dialog)
{
    return rows(dialog.form()->verticalLayout);
}

inline QLabel *childLabel(QWidget *row, const QString &prefix)
{
    for (QLabel *l : row->findChildren<QLabel *>()) {
        if (l->objectName().startsWith(prefix))
            return l;
    }
    return nullptr;
}

// A click on the box's tick mark, as a teacher makes it.
inline void tick(QCheckBox *checkBox)
{
    QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(7, checkBox->height() / 2));
}

} // namespace TaskFixture
