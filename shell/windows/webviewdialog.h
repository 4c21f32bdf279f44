#pragma once

#include "dropshadowdialog.h"

#include <QString>

class VEMOCefViewA;
class QTimer;

namespace Ui {
class WebViewDialog;
}

// Set by the course pages just before they show their preview dialog: its close button
// then asks them once to show their add-course page again.
extern bool g_showAddKeChengPending;

// Frameless dialog with a browser view of its own and a title row with minimise,
// maximise/restore and close buttons.
class WebViewDialog : public DropShadowDialog
{
    Q_OBJECT
public:
    explicit WebViewDialog(const QString &url, QWidget *parent = nullptr);
    ~WebViewDialog() override;

    void setUrl(const QString &url);
    void setTitle(const QString &title);
    void setGreenTitlebar();
    // Keeps unmuting the program's sound streams every 500 ms until the first one exists.
    void startAudioUnmuteTimer();

    VEMOCefViewA *browserView() const { return m_browserView; }

signals:
    void showAddKeChengSignal();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::WebViewDialog *ui;
    VEMOCefViewA *m_browserView = nullptr;
    QTimer *m_unmuteTimer = nullptr;
};
