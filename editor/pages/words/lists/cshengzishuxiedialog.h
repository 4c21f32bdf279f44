#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"
#include "rownames.h"
#include "worddrag.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

namespace Ui {
class CShengZiShuXieDialog;
}
class FlowLayout;
class QLabel;

// The character writing page ("shuxie"): one row per new character with its guidance lines,
// guidance picture and audio, below them an introduction picture (on the left or the right of
// the page) and an introduction audio. The side of the introduction picture is the page's
// template variant, its folder "/write/bihua/" (none), "/write/bihua1/" (right) or
// "/write/bihua2/" (left).
class CShengZiShuXieDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiShuXieDialog(QWidget *parent = nullptr);
    ~CShengZiShuXieDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;

    // 0 no introduction, 1 picture on the right, 2 on the left, 3 an introduction audio asked.
    int introductionState() const { return m_iTuPianIndex; }
    QList<QWidget *> rows();
    // The rows as the save reads them.
    QList<struZiCiInfo> getShengZiShuXieInfo();

public slots:
    void clearShengZiShuXieLayout();
    void importShengZiShuXieValue(QString strJsonDir);
    void setShengZiShuXieValue(QString strJsonDir);
    void textEditedSlot(QString strText);
    void editFinishedSlot();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addShengZiShuXieWidget(const struZiCiInfo &info);
    void deleteShuXieTuPian(QLabel *picture, QLabel *deleteLabel);
    void deleteShuXieYinPin(QLabel *audio, QLabel *deleteLabel);
    void setSides(int selected);   // 0 none, 1 right, 2 left
    QLabel *rowChild(QWidget *row, const QString &action) const;

    Ui::CShengZiShuXieDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    QString m_strFileName;
    QString m_strFilePath;
    QPointer<QLabel> m_audioLabel;
    QPointer<QLabel> m_audioDeleteLabel;
    QPointer<QLabel> m_pictureLabel;
    QPointer<QLabel> m_pictureDeleteLabel;
    QFont m_font;
    int m_iTuPianIndex = 0;
    QList<struZiCiInfo> m_shuXieInfoList;
    WordDrag m_drag;
    bool m_picturePlaced = false;
    RowNames m_rowNames;
};
