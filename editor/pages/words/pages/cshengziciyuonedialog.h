#pragma once

#include "courserecords.h"
#include "cwordintropageeditor.h"

#include <QList>
#include <QPointer>

namespace Ui {
class CShengZiCiYuOneDialog;
}
class QLabel;

// Word page one ("zici1"): words, each with a picture and an audio file, a supplement pop-up
// and an introduction picture on the left or the right of the page (template variants
// "/fight/fight1/" none, "/fight/fight2/" right, "/fight/fight3/" left).
class CShengZiCiYuOneDialog : public CWordIntroPageEditor
{
    Q_OBJECT

public:
    explicit CShengZiCiYuOneDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuOneDialog() override;

    void importFileSucceed(QString strFilePath, QString strFileName) override;

    void addCiZuWidget(const struZiCiInfo &info);

public slots:
    void importShengZiCiYuOneValue(QString strJsonDir);
    void setShengZiCiYuOneValue(QString strJsonDir);
    void deleteZiCiImageSlot(QString strType);
    void deleteYinPinSlot();
    void deleteCiZuWidget();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    void pressed(QWidget *watched, const QString &name) override;

private:
    void setCurrentCiZuWidget(QWidget *row);

    Ui::CShengZiCiYuOneDialog *ui;
    QList<struZiCiInfo> m_ziCiList;
    QPointer<QWidget> m_currentRow;
    QPointer<QLabel> m_pictureLabel;
    QPointer<QLabel> m_pictureDeleteLabel;
};
