#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

namespace Ui {
class CDzsWebPageDialog;
}

class CYinDaoYeDialog;
class QConnect;
class QHBoxLayout;
class QStackedLayout;
#include <QWebEngineView>

// The web shell's back office, a page of the main window: a web view across the top and one
// down the left, each with a bridge object of its own ("QConnectTop", "QConnectLeft"), a strip
// of four captions and the project list below it.
class CDzsWebPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDzsWebPageDialog(QWidget *parent = nullptr);
    ~CDzsWebPageDialog() override;

    // New bridge objects on new web channels for both views; the earlier ones stay idle.
    void registerBridges();
    // Loads the top view and the left view (each address taken as it stands).
    void loadPages(const QString &topUrl, const QString &leftUrl);

    QWebEngineView *topView() const { return m_pTopView; }
    QWebEngineView *leftView() const { return m_pLeftView; }
    QConnect *topBridge() const { return m_pConnectTop; }
    QConnect *leftBridge() const { return m_pConnectLeft; }
    CYinDaoYeDialog *projectList() const { return m_pYinDaoYe; }

private:
    QWebEngineView *makeView(QWidget *holder, QHBoxLayout **layout);

    Ui::CDzsWebPageDialog *ui;
    QPointer<QWebEngineView> m_pTopView;
    QHBoxLayout *m_pTopLayout = nullptr;
    QPointer<QWebEngineView> m_pLeftView;
    QHBoxLayout *m_pLeftLayout = nullptr;
    QConnect *m_pConnectTop = nullptr;
    QConnect *m_pConnectLeft = nullptr;
    CYinDaoYeDialog *m_pYinDaoYe = nullptr;
    QStackedLayout *m_pStackedLayout = nullptr;
    QList<QConnect *> m_retiredBridges;   // bridges of earlier openings, idle until the end
};
