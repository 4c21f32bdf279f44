#pragma once

#include <QPoint>
#include <QString>

class CDianZiShuMainDialog;
class QObject;
class QTextEdit;

// The editor window's smaller services: the column's task state, media files for the page
// editors, resource downloads with their progress, the template button and the text tools
// that insert a picture at the cursor of the open editor.
class HostSlots
{
public:
    explicit HostSlots(CDianZiShuMainDialog *host);

    void panDuanLanMuStatus();

    // A media file for an editor (or the window's own tools): chosen, copied into the open
    // page's folder for the key and handed back to the asker.
    void uploadResourceFile(const QString &key, int mediaKind, int index, QObject *asker);
    void startDownloadResource(const QString &host, int port, const QString &user, const QString &password,
                               const QString &remoteFile, const QString &localFile, const QString &target);
    void downloadProgressHandler(qlonglong value, qlonglong total);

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
