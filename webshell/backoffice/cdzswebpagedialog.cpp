/*
 * Builds the back office page: two web views set into holders of the form, and the project list in
 * a stacked layout. The constructor leaves the views without bridges or addresses; registerBridges
 * gives each view's page a channel with a bridge object, and loadPages sets the addresses. Bridges
 * can be registered again, so the dialog collects the replaced ones and frees them at its end.
 */
#include "cdzswebpagedialog.h"
#include "ui_cdzswebpagedialog.h"

#include "bridgegate.h"
#include "cyindaoyedialog.h"
#include "qconnect.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

CDzsWebPageDialog::CDzsWebPageDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CDzsWebPageDialog)
{
    ui->setupUi(this);
    // A drop-down mark beside "课件管理" with nothing to drop down.
    ui->label_5->hide();
    m_pTopView = makeView(ui->widget_html_top, &m_pTopLayout);
    m_pLeftView = makeView(ui->widget_html_left, &m_pLeftLayout);
    // Made without a parent: adding it to the stacked layout gives it to the scroll area's
    // contents, which delete it.
    m_pYinDaoYe = new CYinDaoYeDialog(nullptr);
    m_pStackedLayout = new QStackedLayout(ui->scrollAreaWidgetContents);
    m_pStackedLayout->addWidget(m_pYinDaoYe);
}

CDzsWebPageDialog::~CDzsWebPageDialog()
{
    // The bridges have no parent, so both earlier and current ones are freed here.
    qDeleteAll(m_retiredBridges);
    delete m_pConnectTop;
    delete m_pConnectLeft;
    delete ui;
}

QWebEngineView *CDzsWebPageDialog::makeView(QWidget *holder, QHBoxLayout **layout)
{
    auto *view = new QWebEngineView(this);
    view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::SpatialNavigationEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    *layout = new QHBoxLayout(holder);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->addWidget(view);
    return view;
}

void CDzsWebPageDialog::registerBridges()
{
    auto bind = [this](QWebEngineView *view, QConnect **bridge, const QString &name) {
        // Set aside rather than deleted, so that a pointer got earlier from topBridge or
        // leftBridge stays valid.
        if (*bridge)
            m_retiredBridges.append(*bridge);
        *bridge = new QConnect;
        auto *channel = new QWebChannel(this);
        channel->registerObject(name, *bridge);
        if (view) {
            (*bridge)->setPage(view->page());
            BridgeGate::of(view->page())->setChannel(channel);
        }
    };
    bind(m_pTopView, &m_pConnectTop, QStringLiteral("QConnectTop"));
    bind(m_pLeftView, &m_pConnectLeft, QStringLiteral("QConnectLeft"));
}

void CDzsWebPageDialog::loadPages(const QString &topUrl, const QString &leftUrl)
{
    if (!m_pTopView)
        m_pTopView = new QWebEngineView(this);
    m_pTopView->setUrl(QUrl(topUrl));
    if (!m_pLeftView)
        m_pLeftView = new QWebEngineView(this);
    m_pLeftView->setUrl(QUrl(leftUrl));
}
