#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class FrmMessageBoxDialog;
}

// Purpose of a confirmation: set into g_messageBoxCode before exec; OK on a type-0 box
// emits the signal named in the comment.
enum MessageBoxCode {
    MsgDeleteUserInfoConfirm = 2000,   // deleteUserInfoConfirm
    MsgTeachTargetConfirm = 2001,      // teachTargetConfirm
    MsgDeleteBigPicture = 2002,        // deleteBigPicture
    MsgDeleteBigText = 2003,           // deleteBigText
    MsgDeleteBigText2 = 2004,          // deleteBigText
    MsgDeleteWaveFile = 2005,          // deleteWaveFile
    MsgDeleteTreeItem = 2006,          // deleteTreeItem
    MsgDeleteNeiRong = 2007,           // deleteNeiRong
    MsgDeleteShengZi = 2008,           // deleteShengZi
    MsgDeleteZiLiao = 2009,            // deleteZiLiao
    MsgDeleteAllBigPicture = 2010,     // deleteAllBigPicture
    MsgDeleteAllBigText = 2011,        // deleteAllBigText
    MsgDeleteLangDuAllText = 2012,     // deleteLangDuAllText
    MsgDeleteLangDuWaveFile = 2013,    // deleteLangDuWaveFile
    MsgDeleteWeiHuShengZi = 2014,      // deleteWeiHuShengZi
    MsgDeleteWeiHuShengCi = 2015,      // deleteWeiHuShengCi
    MsgDeleteZiCiImage = 2016,         // deleteZiCiImage
    MsgJiheNeiRongInfo = 2017,         // jiheNeiRongInfo
    MsgDeleteLanMu = 2018,             // deleteLanMu
    MsgDeleteHaoCi = 2019,             // deleteHaoCi
    MsgInsertTaskStage = 2020,         // insertTaskStage
    MsgDeleteProjectCourse = 2021,     // deleteProjectCourse
    MsgDownloadCourse = 2022,          // downloadCourse
    MsgReloadFlashInstallExe = 2023,   // reloadFlashInstallExeSignal, type-2 box only
    MsgFabuProjectCourse = 2024,       // fabuProjectCourse
    MsgQuXiaoFabuProjectCourse = 2025, // quXiaoFabuProjectCourse
    MsgTuPianMuBanImage = 2026,        // tuPianMuBanImage
    MsgRemoveYdTargetWidget = 2027,    // removeYdTargetWidgetSignal
    MsgUploadPorjectCourse = 2028      // uploadPorjectCourse
};

// The editor's confirm and notice box. Type 0: OK and Cancel; types 1 and 2: OK only.
// It always ends rejected; whether OK was pressed is the box's own answer (confirmed()), read
// by whoever ran it: a notice shown meanwhile answers nobody else.
class FrmMessageBoxDialog : public QDialog
{
    Q_OBJECT

public:
    // The web shell's box keeps its window type, draws a wider shadow and knows only the
    // codes up to 2023.
    enum Look { EditorLook, WebShellLook };

    explicit FrmMessageBoxDialog(QWidget *parent = nullptr, Look look = EditorLook);
    ~FrmMessageBoxDialog() override;

    void setMessage(const QString &text, int type);
    void setButtonText(const QString &text);
    void setCancelButtonText(const QString &text);
    // OK was pressed since the message was set.
    bool confirmed() const { return m_confirmed; }
    // A notice: it tells, asks nothing (type 1).
    bool isNotice() const { return m_type == 1; }
    QString message() const;

signals:
    void teachTargetConfirm();
    void deleteUserInfoConfirm();
    void deleteBigPicture();
    void deleteBigText();
    void deleteWaveFile();
    void deleteTreeItem();
    void deleteNeiRong();
    void deleteLanMu();
    void deleteShengZi();
    void deleteZiLiao();
    void deleteAllBigPicture();
    void deleteAllBigText();
    void deleteLangDuAllText();
    void deleteLangDuWaveFile();
    void deleteWeiHuShengZi();
    void deleteWeiHuShengCi();
    void deleteZiCiImage();
    void jiheNeiRongInfo();
    void deleteHaoCi();
    void insertTaskStage();
    void deleteProjectCourse();
    void fabuProjectCourse();
    void quXiaoFabuProjectCourse();
    void downloadCourse();
    void tuPianMuBanImage();
    void reloadFlashInstallExeSignal();
    void removeYdTargetWidgetSignal();
    void uploadPorjectCourse();

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void emitCodeSignal(int code);

    Ui::FrmMessageBoxDialog *ui;
    QPoint m_pressOffset;
    bool m_isPressed = false;
    int m_type = 0;
    bool m_confirmed = false;
    Look m_look = EditorLook;
};
