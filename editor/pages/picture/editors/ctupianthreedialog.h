#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QString>
#include <QStringList>

namespace Ui {
class CTuPianThreeDialog;
}

class FlowLayout;

// The picture-audio-text page ("tupian3"): an introduction, one audio file and a row of intro
// pictures; removing a picture or the audio deletes its file from the page at once.
// Data: slide_data (TuPianThreePageFile).
class CTuPianThreeDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CTuPianThreeDialog(QWidget *parent = nullptr);
    ~CTuPianThreeDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    void importTuPianThreeValue(QString strJsonDir);
    void setTuPianThreeValue(QString strJsonDir);
    void clearTuPianThreeLayout();
    // One intro picture by its full path (the window's answer to a picture request).
    void addTuPianWidget(QString strImgPath) override;
    // slideList from the pictures, in layout order.
    void getTuPianThreeWidget();
    // Removes a picture file of the page (a bare name inside the picture folder only).
    void deleteTuPianFile(QString strFileName);

    QStringList slides() const { return slideList; }
    QList<QWidget *> pictures() const;

    using MediaAnswer::addTuPianWidget;
    using MediaAnswer::importFileSucceed;

public slots:
    // The audio file the window copied.
    void importFileSucceed(QString strFilePath, QString strFileName) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void addPicture(const QString &fileName, const QString &path);
    void showAudio(const QString &fileName, const QString &style);
    void showNoAudio(const QString &style);

    Ui::CTuPianThreeDialog *ui;
    QString strFileName;
    FlowLayout *flowLayout = nullptr;
    QStringList slideList;
    int m_pictureCounter = 0;
};
