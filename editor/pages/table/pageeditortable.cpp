/*
 * Turns class names into new page editors and dialogs. A page key goes through editorFor to a
 * class name, and create turns that name into an editor; dialogs are made by createDialog and set
 * up separately by prepareDialog. Both lookups ask a table of test entries first and the fixed
 * rows second, so a test entry hides the built row of the same name until it is removed. The two
 * differ on an unknown name: create falls back to a placeholder editor, while createDialog returns
 * null.
 */
#include "pageeditortable.h"

#include "caboutusinfodialog.h"
#include "cciyutingxiedialog.h"
#include "cclearformatdialog.h"
#include "chaocidialog.h"
#include "cimportdatadialog.h"
#include "cimportresourcedialog.h"
#include "cjihedialog.h"
#include "clearformatsource.h"
#include "clessonpinxidialog.h"
#include "clianbidialog.h"
#include "clianxitimudialog.h"
#include "clianyiliandialog.h"
#include "cpianpangbushoudialog.h"
#include "cpingjiadandialog.h"
#include "cpinyindialog.h"
#include "cpinyinkadialog.h"
#include "cpinyinzicidialog.h"
#include "cplaceholderpageeditor.h"
#include "cshengciceyandialog.h"
#include "cshengdiaochoosedialog.h"
#include "cshengziciyufourdialog.h"
#include "cshengziciyuonedialog.h"
#include "cshengziciyuthreedialog.h"
#include "cshengziciyutwodialog.h"
#include "cshengzirenshidialog.h"
#include "cshengzishizibiaodialog.h"
#include "cshengzishuxiedialog.h"
#include "cshipindialog.h"
#include "cteachtargetdialog.h"
#include "ctiankongtwodialog.h"
#include "ctianyitiandialog.h"
#include "ctupiandialog.h"
#include "ctupianthreedialog.h"
#include "cwenzhangdialog.h"
#include "cydteachtargetdialog.h"
#include "cyinbiaodialog.h"
#include "czhishijileidialog.h"
#include "czicirenzidialog.h"
#include "czimufandudialog.h"
#include "pagekeytable.h"

#include <QHash>

namespace {
// A static inside a function is built on first use, so a factory can be registered even while
// other static objects are still being set up.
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

// The result may point into the test hash, so use it at once and don't keep it: a later
// setTestDialogFactory call can move or remove the row. Null means that no row has the name.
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

// The text appreciation, article, writing-practice and good-words editors: their pop-ups open
// the paste box of this table's dialog rows.
template <class Editor>
CPageEditorBase *articleEditor()
{
    // Being static, the name can be used in both lambdas without a capture, and it outlives this
    // call, as it must when a pop-up runs them later.
    static const QString paste = QStringLiteral("CClearformatDialog");
    // Set before the editor is made, so that the source is already there for its constructor. Each
    // new editor of this kind sets the same pair again, which changes nothing. Going through
    // createDialog and prepareDialog lets a test row replace the paste box here too.
    ClearFormatSource::set([] { return PageEditorTable::createDialog(paste); },
                           [](QDialog *dialog) { PageEditorTable::prepareDialog(paste, dialog); });
    return new Editor();
}

// This name has no row in rows(), so isBuilt says false for it unless a test factory uses it, and
// create reaches its last line.
const QString &placeholderClass()
{
    static const QString name = QStringLiteral("CPlaceholderPageEditor");
    return name;
}
} // namespace

// The search compares whole names and case counts, so a row's string must be exactly what
// PageKeyTable::editorClass gives for its pages. A misspelt one raises no error: the page just
// opens as a placeholder.
const QList<PageEditorTable::Row> &PageEditorTable::rows()
{
    // One row per built editor class, added with the editor.
    static const QList<Row> table = {
        {QStringLiteral("CLianXiTiMuDialog"), [] { return new CLianXiTiMuDialog(); }},
        {QStringLiteral("CTianKongTwoDialog"), [] { return new CTianKongTwoDialog(); }},
        {QStringLiteral("CLianYiLianDialog"), [] { return new CLianYiLianDialog(); }},
        {QStringLiteral("CTianYiTianDialog"), [] { return new CTianYiTianDialog(); }},
        {QStringLiteral("CShengZiRenShiDialog"), [] { return new CShengZiRenShiDialog(); }},
        {QStringLiteral("CZiCiRenZiDialog"), [] { return new CZiCiRenZiDialog(); }},
        {QStringLiteral("CShengZiShiZiBiaoDialog"), [] { return new CShengZiShiZiBiaoDialog(); }},
        // Word pages.
        {"CShengCiCeYanDialog", [] { return new CShengCiCeYanDialog(); }},
        {"CShengZiShuXieDialog", [] { return new CShengZiShuXieDialog(); }},
        {"CCiYuTingXieDialog", [] { return new CCiYuTingXieDialog(); }},
        {"CShengZiCiYuOneDialog", [] { return new CShengZiCiYuOneDialog(); }},
        {"CShengZiCiYuTwoDialog", [] { return new CShengZiCiYuTwoDialog(); }},
        {"CShengZiCiYuThreeDialog", [] { return new CShengZiCiYuThreeDialog(); }},
        {"CShengZiCiYuFourDialog", [] { return new CShengZiCiYuFourDialog(); }},
        {QStringLiteral("CPinYinDialog"), [] { return new CPinYinDialog(); }},
        {QStringLiteral("CPinYinKaDialog"), [] { return new CPinYinKaDialog(); }},
        {QStringLiteral("CZiMuFanDuDialog"), [] { return new CZiMuFanDuDialog(); }},
        {QStringLiteral("CYinBiaoDialog"), [] { return new CYinBiaoDialog(); }},
        {QStringLiteral("CPinYinZiCiDialog"), [] { return new CPinYinZiCiDialog(); }},
        {QStringLiteral("CLessonPinXiDialog"), [] { return articleEditor<CLessonPinXiDialog>(); }},
        {QStringLiteral("CLianBiDialog"), [] { return articleEditor<CLianBiDialog>(); }},
        {QStringLiteral("CHaoCiDialog"), [] { return articleEditor<CHaoCiDialog>(); }},
        {QStringLiteral("CWenZhangDialog"), [] { return articleEditor<CWenZhangDialog>(); }},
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
    // An empty class name means the key has no editor. A name that is not empty is passed on even
    // when no row exists for it, so callers that need to know ask isBuilt.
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

// The editor is made without a parent, so the caller has to give it one or delete it.
CPageEditorBase *PageEditorTable::create(const QString &editorClass)
{
    const auto test = testFactories().constFind(editorClass);
    if (test != testFactories().constEnd())
        return (*test)();
    for (const Row &row : rows()) {
        if (row.editorClass == editorClass)
            return row.factory();
    }
    // Reached by the placeholder's own name and by names without a row, so the built rows and this
    // fallback always give the caller an editor.
    return new CPlaceholderPageEditor();
}

void PageEditorTable::setTestFactory(const QString &editorClass, const Factory &factory)
{
    // An empty factory takes the test entry away and brings the built row back; a second factory
    // for the same name replaces the first.
    if (factory)
        testFactories().insert(editorClass, factory);
    else
        testFactories().remove(editorClass);
}

// The static casts in the prepare functions check nothing: the dialog must come from the factory
// of the same row. An empty prepare, as for CImportResourceDialog, means that no setup step
// follows creation.
const QList<PageEditorTable::DialogRow> &PageEditorTable::dialogRows()
{
    // One row per built dialog, added with its family.
    static const QList<DialogRow> table = {
        {QStringLiteral("CShengDiaoChooseDialog"), [] { return new CShengDiaoChooseDialog(); },
         [](QDialog *dialog) { static_cast<CShengDiaoChooseDialog *>(dialog)->setShengDiaoLayout(); }},
        {QStringLiteral("CClearformatDialog"), [] { return new CClearformatDialog(); },
         [](QDialog *d) { static_cast<CClearformatDialog *>(d)->InitDialog(); }},
        {QStringLiteral("CImportDataDialog"), [] { return new CImportDataDialog(); },
         [](QDialog *d) { static_cast<CImportDataDialog *>(d)->InitDialog(); }},
        {QStringLiteral("CImportResourceDialog"), [] { return new CImportResourceDialog(); }, {}},
        {QStringLiteral("CAboutUsInfoDialog"), [] { return new CAboutUsInfoDialog(); },
         [](QDialog *dialog) {
             // A checked cast, unlike in the other rows: a dialog of another class is left as it
             // is.
             if (auto *aboutUs = qobject_cast<CAboutUsInfoDialog *>(dialog))
                 aboutUs->showCoursePicture();
         }},
    };
    return table;
}

QDialog *PageEditorTable::createDialog(const QString &dialogClass)
{
    const DialogRow *row = dialogRow(dialogClass);
    // Callers must expect null, both for an unknown name and for a row without a factory.
    return row && row->factory ? row->factory() : nullptr;
}

void PageEditorTable::prepareDialog(const QString &dialogClass, QDialog *dialog)
{
    const DialogRow *row = dialogRow(dialogClass);
    // An unknown name, a row without a prepare function and a null dialog all end here quietly, so
    // the result of createDialog can be passed on unchecked.
    if (row && row->prepare && dialog)
        row->prepare(dialog);
}

void PageEditorTable::setTestDialogFactory(const QString &dialogClass, const DialogFactory &factory,
                                           const DialogPrepare &prepare)
{
    // The test row replaces factory and prepare together. With a factory but an empty prepare, the
    // built prepare is not run, which keeps its static cast away from a test dialog of another
    // class. When the factory is empty, prepare is ignored and the built row applies again.
    if (factory)
        testDialogRows().insert(dialogClass, DialogRow{dialogClass, factory, prepare});
    else
        testDialogRows().remove(dialogClass);
}
