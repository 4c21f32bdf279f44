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
// {"CClassName", [] { return new CClassName(); }} to rows() in pageeditortable.cpp. A dialog
// of a family that the window runs (below) is one row in dialogRows(). How an editor is
// written: cpageeditorbase.h.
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

    // The dialogs the editor window runs for the page editors' families, made once by class
    // name from their family's row:
    //  - "CShengDiaoChooseDialog" (tone chooser), "CClearformatDialog" (paste without
    //    format), "CImportDataDialog" (lesson text import; its choice in g_importDataInfo):
    //    prepared by the row before each run, ending accepted when the teacher confirmed;
    //  - "CImportResourceDialog" (media library): derives from QDialog and MediaLibraryDialog
    //    (medialibrarydialog.h); the window calls its InitDialog with each request, no prepare;
    //  - "CAboutUsInfoDialog" (the about-us page): made with the window and stacked as its
    //    about-us page; prepared each time that page is shown.
    // A dialog whose family is not built yet is null: its tool does nothing (the media
    // library: the window offers files of the local disk; the about-us page: a plain page).
    // A family registers its dialog with a row in dialogRows(): the class, how it is made, and
    // how it is prepared (its InitDialog or setShengDiaoLayout; empty when nothing is needed).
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
