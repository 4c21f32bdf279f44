#pragma once

#include <QList>
#include <QString>

#include <functional>

class CPageEditorBase;
class QDialog;

// The one place where page editors are registered. A page key names its editor class
// (PageKeyTable); this table says how that class is made. A class not in the table yet, and
// a key with no editor class, is shown by the placeholder page, which keeps the page's data
// file as it is.
//
// To register an editor: add its family library to this folder's CMakeLists.txt and one row
// {"CClassName", [] { return new CClassName(); }} to rows() in pageeditortable.cpp.
class PageEditorTable
{
public:
    PageEditorTable() = delete;

    using Factory = std::function<CPageEditorBase *()>;
    struct Row
    {
        QString editorClass;
        Factory factory;
    };

    // The class name that shows pages of a key: its editor class, or the placeholder's
    // "CPlaceholderPageEditor" for a key without one. The window keeps one editor per name.
    static QString editorFor(const QString &pageKey);
    // Whether the key's editor is built (a row exists); false means the placeholder shows it.
    static bool isBuilt(const QString &editorClass);
    // Makes the editor of a class name: its row's factory, else a placeholder page.
    static CPageEditorBase *create(const QString &editorClass);

    static const QList<Row> &rows();

    // Test seam: a factory that stands in for a class (an editor that is not built yet);
    // an empty factory removes it.
    static void setTestFactory(const QString &editorClass, const Factory &factory);

    // The dialogs the editor window runs for the page editors' families, made by class name:
    // the tone chooser "CShengDiaoChooseDialog", paste without format "CClearformatDialog" and
    // the lesson text import "CImportDataDialog". Null for a dialog whose family is not built
    // yet: the window's tool then does nothing. A family registers its dialog with a row in
    // dialogRows(): the class, how it is made, and how it is prepared before each run (its
    // InitDialog or setShengDiaoLayout; nothing for a dialog that needs no preparing).
    using DialogFactory = std::function<QDialog *()>;
    using DialogPrepare = std::function<void(QDialog *)>;
    struct DialogRow
    {
        QString dialogClass;
        DialogFactory factory;
        DialogPrepare prepare;
    };
    static const QList<DialogRow> &dialogRows();
    static QDialog *createDialog(const QString &dialogClass);
    // Runs the row's preparation on a dialog the row made.
    static void prepareDialog(const QString &dialogClass, QDialog *dialog);
    static void setTestDialogFactory(const QString &dialogClass, const DialogFactory &factory,
                                     const DialogPrepare &prepare = DialogPrepare());
};
