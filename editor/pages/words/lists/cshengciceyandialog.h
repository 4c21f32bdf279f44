#pragma once

#include "cpageeditorbase.h"
#include "rownames.h"

#include <QPointer>
#include <QString>

namespace Ui {
class CShengCiCeYanDialog;
}
class CCiKuXuanCiDialog;
class FlowLayout;
class QLabel;
class QLineEdit;

// The new-word test page ("ceyan", and "ydRendu" in a mobile course): the lesson's new words
// as a wrapping list of fields, a picture and a background picture (PC courses only).
class CShengCiCeYanDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengCiCeYanDialog(QWidget *parent = nullptr);
    ~CShengCiCeYanDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;

    // The word fields in layout order.
    QList<QLineEdit *> wordFields() const;
    CCiKuXuanCiDialog *lexiconDialog() const { return m_ciKuXuanCiDialog; }

public slots:
    void onPushButtonCiYu();
    void onPushButtonLoadCiYu();
    void importShengCiCeYanValue(QString strJsonDir);
    void setShengCiCeYanValue(QString strJsonDir);
    void importYdShengCiCeYanValue(QString strJsonDir);
    void setYdShengCiCeYanValue(QString strJsonDir);
    void InitCeYanDialog();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addWord(const QString &text);
    void deletePicture(QLabel *picture, QLabel *deleteLabel);
    void showPictureName(QLabel *picture, QLabel *deleteLabel, const QString &name);

    Ui::CShengCiCeYanDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    CCiKuXuanCiDialog *m_ciKuXuanCiDialog = nullptr;
    QPointer<QLabel> m_uploadLabel;
    QPointer<QLabel> m_uploadDeleteLabel;
    QString m_strFilePath;
    QString m_strFileName;
    RowNames m_rowNames;
};
