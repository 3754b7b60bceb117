#include "cnetworkconfig.h"

#include "cconfigpageregistry.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cnetdasconfig.h"
#include "cnetddnsconfig.h"
#include "cnetemailconfig.h"
#include "cnetftpconfig.h"
#include "cnetppoeconfig.h"
#include "cnetrqcloudconfig.h"
#include "cnetrtspconfig.h"
#include "cnettcpipconfig.h"
#include "morrow.h"
#include "networkpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

struct NetworkTab
{
    int capability;
    const char* text;
    CConfigPageBase* (*build)(QWidget* parent);
};

template <class Page> CConfigPageBase* buildPage(QWidget* parent)
{
    return new Page(parent);
}

// In tab order, which is not the order of the capability bytes.
const NetworkTab OFFERED_TABS[] = {
    {SDK_FUNC_DAS, QT_TRANSLATE_NOOP("CNetworkConfig", "DAS"), &buildPage<CNetDASConfig>},
    {SDK_FUNC_CLOUD, QT_TRANSLATE_NOOP("CNetworkConfig", "Cloud"), &buildPage<CNetRQCloudConfig>},
    {SDK_FUNC_EMAIL, QT_TRANSLATE_NOOP("CNetworkConfig", "Email"), &buildPage<CNetEmailConfig>},
    {SDK_FUNC_FTP, QT_TRANSLATE_NOOP("CNetworkConfig", "FTP"), &buildPage<CNetFTPConfig>},
    {SDK_FUNC_DDNS, QT_TRANSLATE_NOOP("CNetworkConfig", "DDNS"), &buildPage<CNetDDNSConfig>},
    {SDK_FUNC_PPPOE, QT_TRANSLATE_NOOP("CNetworkConfig", "PPPOE"), &buildPage<CNetPPOEConfig>},
    {SDK_FUNC_RTSP, QT_TRANSLATE_NOOP("CNetworkConfig", "RTSP"), &buildPage<CNetRTSPConfig>},
};

void relayEmailTest(CDeviceConfigWidget* window, QWidget* page)
{
    auto* container = static_cast<CNetworkConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateNetEmailTestResult, container,
                     &CNetworkConfig::updateNetEmailTestResult);
    QObject::connect(window->panel(), &CDeviceConfigPanel::functionsChanged, container,
                     &CNetworkConfig::onFunctionsChanged);
}

} // namespace

CNetworkConfig::CNetworkConfig(QWidget* parent) : CConfigTabContainer(parent)
{
    tabs()->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    connect(cancelButton(), &QToolButton::clicked, this, &CNetworkConfig::onCancel);
    connect(cancelButton(), &QToolButton::clicked, this, &CNetworkConfig::returnToMainPanel);
}

void CNetworkConfig::showEvent(QShowEvent* event)
{
    rebuildTabs(false);
    QWidget::showEvent(event);
}

// A device bound while shown offers only TCP/IP until its record comes. TCP/IP, offered by every
// device, stays as it is: it has read the device bound already, or its read is out.
void CNetworkConfig::onFunctionsChanged()
{
    if (isVisible() && offered() != m_built)
        rebuildTabs(true);
}

CNetworkConfig::Offered CNetworkConfig::offered()
{
    static_assert(std::size(OFFERED_TABS) == std::tuple_size_v<Offered>);
    Offered offered{};
    const uint8_t* functions = BoundDevice.functions;
    for (size_t i = 0; functions && i < offered.size(); ++i)
        offered[i] = functions[OFFERED_TABS[i].capability] != 0;
    return offered;
}

// The capability record of the moment decides; the replaced pages go at once, and the
// framework keeps the buffer of one whose read is still out until its answer.
void CNetworkConfig::rebuildTabs(bool keepTcpIp)
{
    QTabWidget* pages = tabs();
    const int kept = keepTcpIp && pages->count() > 0 ? 1 : 0;
    while (pages->count() > kept) {
        QWidget* page = pages->widget(kept);
        pages->removeTab(kept);
        delete page;
    }
    if (kept == 0)
        addPage(new CNetTCPIPConfig(this), tr("TCP/IP"));
    m_built = offered();
    for (size_t i = 0; i < m_built.size(); ++i) {
        if (!m_built[i])
            continue;
        const NetworkTab& tab = OFFERED_TABS[i];
        CConfigPageBase* page = tab.build(this);
        addPage(page, tr(tab.text));
        if (auto* email = qobject_cast<CNetEmailConfig*>(page))
            connect(this, &CNetworkConfig::updateNetEmailTestResult, email,
                    &CNetEmailConfig::onUpdateNetEmailTestResult);
    }
    pages->setCurrentIndex(0);
}

// Cancel leaves through returnToMainPanel(), which its button emits as well.
void CNetworkConfig::onCancel() {}

ConfigPageRegistration networkConfigPage()
{
    return {NetworkFunction, &CConfigPageRegistry::build<CNetworkConfig>, &relayEmailTest};
}
