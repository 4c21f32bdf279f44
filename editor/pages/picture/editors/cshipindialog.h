#pragma once

#include "cpageeditorbase.h"

#include <QFont>
#include <QString>

namespace Ui {
class CShiPinDialog;
}

// The video page ("shipin" of PC courses, "ydShipin" of mobile ones): one video file of the
// page, its title and its alignment. The window copies a video chosen on the disk through
// copyVideoFile (whole or nothing, readable, its progress in percent on "progressBar_video")
// and shows a library video's download on the same bar. Data: videoData (ShiPinPageFile).
class CShiPinDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShiPinDialog(QWidget *parent = nullptr);
    ~CShiPinDialog() override;

    // The page has no text box: no text tool acts on it.
    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    void importShiPinValue(QString strJsonDir);
    void setShiPinValue(QString strJsonDir);
    // There is no text box to find: the box for the tools stays none.
    void textEditFocusIn();

    // The copy of a local video into the page (MediaAnswer::copyVideoFile, whole or nothing)
    // shows the video strip with the name, then the progress in percent.
    void videoCopyStarted(const QString &fileName) override;
    void videoProgress(int percent) override;

    int align() const { return iAlign; }
    QString videoName() const;

    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFileName) override;
    // A copy or download that failed: the upload strip with "视频上传失败".
    void importFileFailed(QString reason) override;
    // Declared for the mobile key; both keys use importShiPinValue and setShiPinValue.
    void setYdShiPinValue(QString strPath);
    void importYdShiPinValue(QString strPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void chooseLeft();
    void chooseCentre();
    void showUpload();

    Ui::CShiPinDialog *ui;
    QFont font;
    int iAlign = 2;
};
