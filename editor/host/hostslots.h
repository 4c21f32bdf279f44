#pragma once

#include <QPoint>
#include <QString>

class CDianZiShuMainDialog;
class QObject;
class QTextEdit;

// The editor window's smaller services: the column's task state, the template button and the
// text tools that insert a picture at the cursor of the open editor.
class HostSlots
{
public:
    // Role of the picture shape labels; their row is the shape's number.
    static constexpr const char *kShapeAction = "shape";

    explicit HostSlots(CDianZiShuMainDialog *host);

    void panDuanLanMuStatus();

    void showMuBanXuanZeDlg();
    void initTuPianComboBox();
    void chooseTuPianShape(int shape);
    void addKongGeToEdit();
    void addXiaHuaXianToEdit();
    void addFuXuanKuangToEdit();
    void greyPinYinText(bool grey);

private:
    CDianZiShuMainDialog *m_host;
};
