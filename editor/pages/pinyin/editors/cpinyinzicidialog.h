#pragma once

#include "cpageeditorbase.h"
#include "pinyinrecords.h"
#include "subpagestripeditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Ui {
class CPinYinZiCiDialog;
}



// The pinyin word and sentence page of mobile courses ("ydPinYinZiCi"): sub-pages shown as
// labels of the window's character strip, each with a picture, a word list, a character or
// word with its pinyin and a sentence, and their audio. The form shows one sub-page; the
// editor keeps all of them. Data: pyziciJson (PinYinZiCiPageFile), written in strip order.
class CPinYinZiCiDialog : public CPageEditorBase, public SubPageStripEditor
{
    Q_OBJECT

public:
    explicit CPinYinZiCiDialog(QWidget *parent = nullptr);
    ~CPinYinZiCiDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;
    void setStripTexts(const QStringList &texts) override;

    // ---- the window's character strip
    StripKind stripKind() const override { return WordPages; }
    void setStripLayout(QWidget *stripWidget, QHBoxLayout *stripLayout) override;
    bool clearStripLayout() override { return removeWidgetPyzc(); }
    QLabel *currentStripLabel() const override { return m_currentZiCiLabel; }
    void setCurrentStripLabel(QLabel *label) override { m_currentZiCiLabel = label; }
    int currentStripIndex() const override { return m_iCurrentZiCiIndex; }
    void setCurrentStripIndex(int index) override { m_iCurrentZiCiIndex = index; }
    QList<SubPage> subPages() const override;
    void removeSubPage(const QString &key) override;
    void storeSubPage(const QString &key) override { saveChangeZiCiPageInfo(key); }
    void showSubPage(const QString &key) override { setChangeLabelPageInfo(key); }
    void clearSubPageForm() override { clearZiCiPageInfo(); }

    void clearZiCiPageInfo();
    bool removeWidgetPyzc();
    void saveChangeZiCiPageInfo(QString biaozhi);
    void setChangeLabelPageInfo(QString biaozhi);
    void importPinYinZiCiValue(QString strJsonDir);
    void setPinYinZiCiValue(QString strJsonDir);

    QList<struPinYinZiCiInfo> records() const { return m_pinYinZiCiInfoList; }

public:
    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void lineEditChanged(QString text);
    void on_btn_left_delete_zici_clicked();
    void on_btn_right_delete_zaoju_clicked();
    void on_btn_delete_yinpin_two_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    struct AudioSlot;
    void setAudio(QLabel *label, QWidget *button, const QString &fileName);
    void deleteAudio(QLabel *label, QWidget *button, QString &path);
    // The strip labels of the page, in strip order.
    QList<QLabel *> stripLabels() const;
    QString currentId() const;
    // Whether a sub-page other than the one on screen, or another audio label of the form,
    // still names the audio file.
    bool audioStillNamed(const QString &fileName, const QLabel *except) const;

    Ui::CPinYinZiCiDialog *ui;
    QPointer<QLabel> m_currentZiCiLabel;
    QString m_strTuPianPath;
    QString m_strZuCiYinPinPath;
    QString m_strZaoJuYinPinPath;
    QString m_strDuYinPath;
    int m_iCurrentZiCiIndex = -1;
    QList<struPinYinZiCiInfo> m_pinYinZiCiInfoList;
    QPointer<QHBoxLayout> m_ziCiLabelLayout;
    QPointer<QWidget> m_stripWidget;
    QStringList m_ziCiLabelTextList;
};
