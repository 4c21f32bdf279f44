#include "pageeditortable.h"

#include "clianxitimudialog.h"
#include "clianyiliandialog.h"
#include "cplaceholderpageeditor.h"
#include "ctiankongtwodialog.h"
#include "ctianyitiandialog.h"
#include "pagekeytable.h"

#include <QHash>

namespace {
QHash<QString, PageEditorTable::Factory> &testFactories()
{
    static QHash<QString, PageEditorTable::Factory> factories;
    return factories;
}

QHash<QString, PageEditorTable::DialogFactory> &testDialogFactories()
{
    static QHash<QString, PageEditorTable::DialogFactory> factories;
    return factories;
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
        {QStringLiteral("CLianXiTiMuDialog"), [] { return new CLianXiTiMuDialog(); }},
        {QStringLiteral("CTianKongTwoDialog"), [] { return new CTianKongTwoDialog(); }},
        {QStringLiteral("CLianYiLianDialog"), [] { return new CLianYiLianDialog(); }},
        {QStringLiteral("CTianYiTianDialog"), [] { return new CTianYiTianDialog(); }},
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
    static const QList<DialogRow> table = {};
    return table;
}

QDialog *PageEditorTable::createDialog(const QString &dialogClass)
{
    const auto test = testDialogFactories().constFind(dialogClass);
    if (test != testDialogFactories().constEnd())
        return (*test)();
    for (const DialogRow &row : dialogRows()) {
        if (row.dialogClass == dialogClass)
            return row.factory();
    }
    return nullptr;
}

void PageEditorTable::setTestDialogFactory(const QString &dialogClass, const DialogFactory &factory)
{
    if (factory)
        testDialogFactories().insert(dialogClass, factory);
    else
        testDialogFactories().remove(dialogClass);
}
