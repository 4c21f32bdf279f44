#pragma once

#include "cpageeditorbase.h"

#include <QString>

namespace Ui {
class CPianPangBuShouDialog;
}

// The radical page ("ppbs"): one picture. Data: bsData (PianPangBuShouPageFile).
class CPianPangBuShouDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CPianPangBuShouDialog(QWidget *parent = nullptr);
    ~CPianPangBuShouDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    void importPianPangBuShouValue(QString strJsonDir);
    void setPianPangBuShouValue(QString strJsonDir);

    // The picture's file name as the data file will name it ("" for none).
    QString pictureName() const;

    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFilePath, QString strFileName) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void showPicture(const QString &name, const QString &path);
    void showNoPicture();

    Ui::CPianPangBuShouDialog *ui;
};
