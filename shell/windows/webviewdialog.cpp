/*
 * Fills a generated form with a browser view and lets the form's own title row control the window.
 * The constructor builds the view and wires the buttons, while resizeEvent gives the maximise
 * button its picture. Closing by button can pass on one request through g_showAddKeChengPending,
 * and a timer made on first use retries the unmuting.
 */
#include "webviewdialog.h"
#include "ui_webviewdialog.h"

#include "audiosession.h"
#include "vemocefviewa.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QTimer>

bool g_showAddKeChengPending = false;

WebViewDialog::WebViewDialog(const QString &url, QWidget *parent)
    : DropShadowDialog(parent), ui(new Ui::WebViewDialog)
{
    ui->setupUi(this);
    setTitlebar(ui->widget_titlebar);

    auto *layout = new QHBoxLayout(ui->widget_client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browserView = new VEMOCefViewA(url, ui->widget_client);
    layout->addWidget(m_browserView);

    ui->toolButton_dialogMin->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_min.png);border-radius:3px;}"
        "QToolButton::hover{background:#58a224;}"));
    ui->toolButton_dialogClose->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_close.png);border-radius:3px;}"
        "QToolButton::hover{background:#ff0000;}"));
    ui->label_dialogTitle->setStyleSheet(QStringLiteral("color:#ffffff;font-size:14px;"));

    ui->toolButton_dialogMin->setFixedSize(32, 32);
    ui->toolButton_dialogMaxRestore->setFixedSize(32, 32);
    ui->toolButton_dialogClose->setFixedSize(32, 32);

    connect(ui->toolButton_dialogClose, &QToolButton::clicked, this, [this]() {
        close();
        // The signal goes out after close(), and the flag is cleared last, so a directly connected
        // slot still reads it as true. Closing the dialog without this button does not run this
        // handler.
        if (g_showAddKeChengPending) {
            emit showAddKeChengSignal();
            g_showAddKeChengPending = false;
        }
    });
    connect(ui->toolButton_dialogMaxRestore, &QToolButton::clicked, this, [this]() {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    connect(ui->toolButton_dialogMin, &QToolButton::clicked, this, &WebViewDialog::showMinimized);

    setTitle(tr("Lan Xi Tang"));
}

WebViewDialog::~WebViewDialog()
{
    // Frees only the struct of pointers; the widgets belong to the dialog's child tree and go with
    // it.
    delete ui;
}

void WebViewDialog::setUrl(const QString &url)
{
    if (m_browserView)
        m_browserView->setUrl(url);
}

void WebViewDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    ui->label_dialogTitle->setText(title);
}

void WebViewDialog::setGreenTitlebar()
{
    ui->toolButton_dialogMin->hide();
    ui->widget_titlebar->setStyleSheet(QStringLiteral("background-color:#64C827;"));
}

void WebViewDialog::startAudioUnmuteTimer()
{
    // Creating the timer once keeps the timeout connected once; a later call just restarts the 500
    // ms wait.
    if (!m_unmuteTimer) {
        m_unmuteTimer = new QTimer(this);
        m_unmuteTimer->setSingleShot(true);
        m_unmuteTimer->setInterval(500);
        connect(m_unmuteTimer, &QTimer::timeout, this, [this]() {
            bool found = false;
            // A failed call ends the retries until startAudioUnmuteTimer() runs again. Only a call
            // that succeeds without finding a stream re-arms the single-shot timer.
            if (!setOwnAudioSessionsMute(false, found))
                return;
            qDebug() << "findone=" << found;
            if (!found)
                m_unmuteTimer->start();
        });
    }
    m_unmuteTimer->start();
}

void WebViewDialog::resizeEvent(QResizeEvent *event)
{
    DropShadowDialog::resizeEvent(event);
    // Reading the state here keeps the picture right even when the system, not the button,
    // maximised the window.
    if (isMaximized())
        ui->toolButton_dialogMaxRestore->setStyleSheet(QStringLiteral(
            "QToolButton{border-image:url(:/resources/images/btn_window_restore.png);border-radius:3px;}"
            "QToolButton::hover{background:#58a224;}"));
    else
        ui->toolButton_dialogMaxRestore->setStyleSheet(QStringLiteral(
            "QToolButton{border-image:url(:/resources/images/btn_window_max.png);border-radius:3px;}"
            "QToolButton::hover{background:#58a224;}"));
}
