#include "pageeditortable.h"

#include "caboutusinfodialog.h"
#include "cjihedialog.h"
#include "cpianpangbushoudialog.h"
#include "cpingjiadandialog.h"
#include "cplaceholderpageeditor.h"
#include "cshipindialog.h"
#include "cteachtargetdialog.h"
#include "ctupiandialog.h"
#include "ctupianthreedialog.h"
#include "cydteachtargetdialog.h"
#include "czhishijileidialog.h"
#include "pagekeytable.h"

#include <QHash>

namespace {
QHash<QString, PageEditorTable::Factory> &testFactories()
{
    static QHash<QString, PageEditorTable::Factory> factories;
    return factories;
}

QHash<QString, PageEditorTable::DialogRow> &testDialogRows()
{
    static QHash<QString, PageEditorTable::DialogRow> rows;
    return rows;
}

const PageEditorTable::DialogRow *dialogRow(const QString &dialogClass)
{
    const auto test = testDialogRows().constFind(dialogClass);
    if (test != testDialogRows().constEnd())
        return &*test;
    for (const PageEditorTable::DialogRow &row : PageEditorTable::dialogRows()) {
        if (row.dialogClass == dialogClass)
            return &row;
    }
    return nullptr;
}

const QString &placeholderClass()
{
    static const QString name = QStringLiteral("CPlaceholderPageEditor");
    return name;
}
} // namespace

const QList<PageEditorTable::Row> &PageEditorTable::rows()
{
    // One row per built editor class, added with the editor.
    static const QList<Row> table = {
        {QStringLiteral("CPingJiaDanDialog"), [] { return new CPingJiaDanDialog(); }},
        {QStringLiteral("CTuPianDialog"), [] { return new CTuPianDialog(); }},
        {QStringLiteral("CTuPianThreeDialog"), [] { return new CTuPianThreeDialog(); }},
        {QStringLiteral("CJiHeDialog"), [] { return new CJiHeDialog(); }},
        {QStringLiteral("CTeachTargetDialog"), [] { return new CTeachTargetDialog(); }},
        {QStringLiteral("CYdTeachTargetDialog"), [] { return new CYdTeachTargetDialog(); }},
        {QStringLiteral("CZhiShiJiLeiDialog"), [] { return new CZhiShiJiLeiDialog(); }},
        {QStringLiteral("CShiPinDialog"), [] { return new CShiPinDialog(); }},
        {QStringLiteral("CPianPangBuShouDialog"), [] { return new CPianPangBuShouDialog(); }},
    };
    return table;
}

QString PageEditorTable::editorFor(const QString &pageKey)
{
    const QString editorClass = PageKeyTable::editorClass(pageKey);
    return editorClass.isEmpty() ? placeholderClass() : editorClass;
}

bool PageEditorTable::isBuilt(const QString &editorClass)
{
    if (testFactories().contains(editorClass))
        return true;
    for (const Row &row : rows()) {
        if (row.editorClass == editorClass)
            return true;
    }
    return false;
}

CPageEditorBase *PageEditorTable::create(const QString &editorClass)
{
    const auto test = testFactories().constFind(editorClass);
    if (test != testFactories().constEnd())
        return (*test)();
    for (const Row &row : rows()) {
        if (row.editorClass == editorClass)
            return row.factory();
    }
    return new CPlaceholderPageEditor();
}

void PageEditorTable::setTestFactory(const QString &editorClass, const Factory &factory)
{
    if (factory)
        testFactories().insert(editorClass, factory);
    else
        testFactories().remove(editorClass);
}

const QList<PageEditorTable::DialogRow> &PageEditorTable::dialogRows()
{
    // One row per built dialog, added with its family.
    static const QList<DialogRow> table = {
        {QStringLiteral("CAboutUsInfoDialog"), [] { return new CAboutUsInfoDialog(); },
         [](QDialog *dialog) {
             if (auto *aboutUs = qobject_cast<CAboutUsInfoDialog *>(dialog))
                 aboutUs->showCoursePicture();
         }},
    };
    return table;
}

QDialog *PageEditorTable::createDialog(const QString &dialogClass)
{
    const DialogRow *row = dialogRow(dialogClass);
    return row && row->factory ? row->factory() : nullptr;
}

void PageEditorTable::prepareDialog(const QString &dialogClass, QDialog *dialog)
{
    const DialogRow *row = dialogRow(dialogClass);
    if (row && row->prepare && dialog)
        row->prepare(dialog);
}

void PageEditorTable::setTestDialogFactory(const QString &dialogClass, const DialogFactory &factory,
                                           const DialogPrepare &prepare)
{
    if (factory)
        testDialogRows().insert(dialogClass, DialogRow{dialogClass, factory, prepare});
    else
        testDialogRows().remove(dialogClass);
}
