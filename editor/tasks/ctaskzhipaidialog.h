#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QDialog>
#include <QFont>
#include <QList>

class QListWidget;
class QVBoxLayout;

namespace Ui {
class CTaskZhiPaiDialog;
}

// "指派任务": a project member picks a unit, a lesson of it and some of its columns, and the
// teacher who gets them as tasks; the confirm records each column as that teacher's task under
// the stage, notes it in the column's remark thread and makes the teacher a member of a project
// without members. The editor makes it once and runs it modally after addDanYuanInfo.
class CTaskZhiPaiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTaskZhiPaiDialog(QWidget *parent = nullptr);
    ~CTaskZhiPaiDialog() override;

    // Fills the dialog for one opening from danYuanInfoList and the course model: teachers and
    // stages from the server, the units, and the lessons and columns of the current unit and
    // lesson. What an earlier opening left is removed first.
    void addDanYuanInfo();
    void initUserAndTaskStage();

    void addDanYuanLabel(const struDanYuanInfo &danYuan);
    void addKeWenLabel(const QString &strKeWenId, const QString &strKeWenTitle);
    void addLanMuCheckBox(const struKeWenLanMu &lanMu);
    void selectDanYuan(const QString &strObjName, int iDanYuanNo);
    void selectKeWen(const QString &strObjName, int iKeWenId);

    void setAllLanMuChecked();
    void collectLanMuTask();
    void confirmZhiPai();

    void clearDanYuanLayout();
    void clearKeWenLayout();
    void clearLanMuLayout();

    Ui::CTaskZhiPaiDialog *form() const { return ui; }
    QListWidget *stageListWidget() const { return m_stageListWidget; }
    const QList<struTaskStage> &taskStageList() const { return m_taskStageList; }
    const QList<struUserInfo> &userList() const { return m_userList; }
    const QList<struKeWenLanMu> &keWenLanMuList() const { return m_keWenLanMuList; }
    const QList<struKeWenLanMu> &keWenLanMuTaskList() const { return m_keWenLanMuTaskList; }
    int curKeWenId() const { return m_iCurKeWenId; }
    bool allChoose() const { return m_bAllChoose; }

public slots:
    void onShowTaskStageInfo(QString strTaskStageName);
    void onRemoveTaskStage(int iIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The stage picker's rows from m_taskStageList, the first one chosen.
    void showStages();
    static void clearRows(QVBoxLayout *layout);
    static int insertRow(QVBoxLayout *layout, QWidget *row);
    static int numberAfterLastUnderscore(const QString &name);

    Ui::CTaskZhiPaiDialog *ui;
    QListWidget *m_stageListWidget = nullptr;
    QList<struTaskStage> m_taskStageList;
    QList<struUserInfo> m_userList;
    QList<struKeWenLanMu> m_keWenLanMuList;
    QList<struKeWenLanMu> m_keWenLanMuTaskList;
    QFont m_font;
    int m_iCurKeWenId = 0;
    bool m_bAllChoose = false;
    bool m_teachersRead = false;   // the platform answered the readings of this opening
    bool m_stagesRead = false;
};
