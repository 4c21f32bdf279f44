#pragma once

#include "cpageeditorbase.h"
#include "gatewayrecords.h"
#include "pinyinrecords.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

namespace Ui {
class CYinBiaoDialog;
}

class FlowLayout;


// The rows of the last final the teacher looked up; each new word-group row takes the toned
// forms of its first four.
extern QList<struYinBiaoInfo> g_yinBiaoInfoList;

// The phonetic symbol pages ("yinbiao" of PC courses, "ydYinbiao" of mobile ones): up to four
// symbol pictures, word-group rows of a final's four toned forms with their audio, and on PC
// courses a video and a background picture. Data: findData (YinBiaoPageFile).
class CYinBiaoDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CYinBiaoDialog(QWidget *parent = nullptr);
    ~CYinBiaoDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    // Shows the PC-only parts by the course variant and empties the rows (before every load).
    void clearYinBiaoLayout();
    void addYinBiaoWidget(struYinBiaoGroup group);
    // Looks the typed final up and adds its row.
    void queryYinBiaoInfo();

    // The row widgets in their order.
    QList<QWidget *> rows() const;
    QList<struYinBiaoGroup> groups() const { return m_yinBiaoGroupList; }

public:
    using MediaAnswer::importFileSucceed;

public slots:
    void setYinBiaoWidgetSlot();
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void setYinBiaoValue(QString strJsonDir);
    void importYinBiaoValue(QString strJsonDir);
    void getYinBiaoWidget();
    void setYdYinBiaoValue(QString strJsonDir);
    void importYdYinBiaoValue(QString strJsonDir);
    void on_pushButton_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    QLabel *pictureLabel(int index) const;
    QLabel *pictureDeleteLabel(int index) const;
    void setPicture(int index, const QString &name);
    void showBackground(const QString &name);
    void deleteBeiJingTuPian();
    void deleteShiPin();
    void deleteYinPin();
    void findYinPinDeleteLabel();
    void findYinPinLabel();
    void deleteRow(QWidget *row);
    void setAudio(QLabel *label, int index, const QString &fileName);
    // Whether a label of the page other than except still names the file.
    bool stillNamed(const QString &fileName, const QObject *except) const;

    Ui::CYinBiaoDialog *ui;
    FlowLayout *flowLayout = nullptr;
    int m_iCurTuPianIndex = 0;
    QFont font;
    QString m_strFileName;
    QString m_strFilePath;
    QString m_strRowSuffix;
    QPointer<QLabel> m_currentYinPinLabel;
    QPointer<QLabel> m_currentYinPinDeleteLabel;
    int m_iCurYinPinIndex = 0;
    QList<struYinBiaoGroup> m_yinBiaoGroupList;
    QPointer<QLabel> m_currentTuPianLabel;
    QPointer<QLabel> m_currentTuPianDeleteLabel;
    QString m_backgroundName;
    int m_rowCounter = 0;
};
