#pragma once

#include "cpageeditorbase.h"
#include "rownames.h"

#include <QPointer>
#include <QString>

namespace Ui {
class CCiYuTingXieDialog;
}
class CCiKuXuanCiDialog;
class FlowLayout;
class QLabel;
class QLineEdit;

// The word dictation page ("tingxie", and "ydTingxie" in a mobile course): words, each with
// the audio that reads it, one video and one background picture. The media folders follow the
// course variant.
class CCiYuTingXieDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CCiYuTingXieDialog(QWidget *parent = nullptr);
    ~CCiYuTingXieDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    // The rows in layout order: the word field and the audio label of each.
    QList<QWidget *> rows();
    CCiKuXuanCiDialog *lexiconDialog() const { return m_ciKuXuanCiDialog; }

public slots:
    void onPushButtonAddCiYu();
    void onPushButtonLoadCiYu();
    void importFileFailed(QString reason) override;
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void setCiYuTingXieValue(QString strJsonDir);
    void importCiYuTingXieValue(QString strJsonDir);
    void setYdCiYuTingXieValue(QString strJsonDir);
    void importYdCiYuTingXieValue(QString strJsonDir);

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const QString &word, const QString &audio);
    void deleteRowAudio(QWidget *row);
    void deleteBackground();
    void deleteVideo();
    void showVideo(const QString &name);

    Ui::CCiYuTingXieDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    CCiKuXuanCiDialog *m_ciKuXuanCiDialog = nullptr;
    QString m_strFileName;
    QString m_strFilePath;
    QPointer<QLabel> m_audioLabel;   // the word audio label that asked last
    RowNames m_rowNames;
    QString m_keptVideo;             // a video value that is no "media/" + bare name
};
