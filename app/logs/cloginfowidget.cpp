/*
 * Builds a page with a client and a device log tab and refreshes the device tab's list on each tab
 * change. The slot asks the gateway for the logged-in devices and hands the resulting map on.
 */
#include "cloginfowidget.h"

#include "cgloballogic.h"
#include "cloginfoclient.h"
#include "cloginfodevice.h"

#include <QHBoxLayout>
#include <QTabWidget>

CLogInfoWidget::CLogInfoWidget(QWidget* parent) : CDropWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(35, 30, 35, 30);
    m_tabs = new QTabWidget(this);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* clientTab = new CLogInfoClient(m_tabs);
    clientTab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_deviceTab = new CLogInfoDevice(m_tabs);
    m_deviceTab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(clientTab, tr("Client"));
    m_tabs->addTab(m_deviceTab, tr("Device"));
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);

    // Connected last: adding the first tab to an empty QTabWidget already emits currentChanged,
    // which would query the gateway while the page is still being built.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CLogInfoWidget::ontabShowChanged);
}

CLogInfoClient* CLogInfoWidget::clientTab() const
{
    return qobject_cast<CLogInfoClient*>(m_tabs->widget(0));
}

QMap<int, QString> CLogInfoWidget::collectLoggedInDevices()
{
    QMap<int, QString> devices;
    CGlobalLogic* gateway = CGlobalLogic::instance();
    OVK_DeviceInfo device;
    for (int more = gateway->getFirstDevice(&device); more > 0;
         more = gateway->getNextDevice(&device)) {
        // Devices without a positive login handle are left out. The name's length is bounded by
        // its array, so a name that fills the array without a terminator is not read past its end.
        if (device.loginHandle > 0)
            devices.insert(device.ID, QString::fromLocal8Bit(
                                          device.Name, qstrnlen(device.Name, sizeof device.Name)));
    }
    return devices;
}

void CLogInfoWidget::ontabShowChanged(int)
{
    m_deviceNames = collectLoggedInDevices();
    m_deviceTab->setDevices(m_deviceNames);
}
