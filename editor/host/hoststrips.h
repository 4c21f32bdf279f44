#pragma once

#include "courserecords.h"

#include <QPoint>
#include <QString>

class CDianZiShuMainDialog;
class FlowLayout;
class QLabel;
class QLayout;

// The column strip and the page strip of the editor window: their labels, filling them when a
// lesson or a column is chosen, opening pages, and deleting a column or a page.
class HostStrips
{
public:
    // Roles of the strips' labels; their row is the column's or the page's id.
    static constexpr const char *kColumnAction = "column";
    static constexpr const char *kPageAction = "page";

    explicit HostStrips(CDianZiShuMainDialog *host);

    // The strips' looks.
    static QString lanMuStyle();
    static QString lanMuSelectedStyle();
    static QString neiRongStyle();
    static QString neiRongPlainStyle();
    static QString neiRongSelectedStyle();

    // Takes every widget out of a layout at once and deletes it later (a label may be the one
    // whose event is being handled).
    static void clearLayout(QLayout *layout);
    // Restyles the labels of a strip; the label named strObjName gets selected, the others
    // plain. Returns the selected label, or null.
    static QLabel *restyle(FlowLayout *layout, const QString &strObjName, const QString &selected,
                           const QString &plain, const char *trace);

    void changeFlowLayoutNeiRong();
    void addLanMuToWidget(const struKeWenLanMu &keWenLanMu, bool bDefault);
    void defaultLastLanMu(const QString &strObj, bool bDefault);
    void defaultLastLanMu(const struKeWenLanMu &lanMu, bool bDefault);
    void addNeiRongToWidget(const struKeWenNeiRongInfo &page, int index, bool showFirst);
    void defaultLastNeiRong(const QString &strObj);
    void setNeiRongLabelInfo();
    // Deletes the column or page of a strip label (the teacher confirmed); a page on screen
    // that is not deleted with it is left first.
    void deleteLanMu(QLabel *label);
    void deleteNeiRong(QLabel *label);
    // Writes the page on screen before the course tree leaves it; false when it could not be
    // written (the teacher was told): it stays the open page.
    bool danYuanSaveNeiRong();
    void showDraggedNeiRong();
    // A copy of a page made beside it (PageCopy): in the page strip right after the page
    // named after, where its column is the one shown.
    void pageCopied(const struKeWenNeiRongInfo &copy, int lessonId, int columnId, const QString &after);

    // Presses on strip labels.
    void lanMuPressed(QLabel *label, const QPoint &pos);
    void neiRongPressed(QLabel *label, const QPoint &pos);

private:
    QLabel *makeLanMuLabel(const struKeWenLanMu &lanMu);
    QLabel *makeNeiRongLabel(const struKeWenNeiRongInfo &page);
    void makeLabelMenu(QLabel *label, bool lanMu);
    void fillNeiRongStrip(int lanMuId, bool showFirst);
    void setNeiRongStripWidth(int width);
    void openPage(const QString &strObjName);
    // After a column or page was taken out of the course model (before: the model as it was;
    // removed: the folder that went, beneath the course folder, or ""): the course files follow
    // at once. Where they could not be written (she was told) they still list it: the model is
    // as before and the folder back (what: the item in her words, told where the folder cannot
    // come back yet); false then.
    bool courseFilesFollow(const QList<struKeWenNeiRong> &before, const QString &removed, const QString &what);

    CDianZiShuMainDialog *m_host;
};
