#include "cdetectlinkage.h"

#include "calarmperiod.h"
#include "cdeviceconfigpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// The device type of an IP camera, which shows no messages.
constexpr int kCameraDevice = 2;
} // namespace

CDetectLinkage::CDetectLinkage(QWidget* page, QGridLayout* grid, int ownRows, const char* context,
                               const QString& periodButtonName, const QString& secondsName)
    : m_page(page)
{
    grid->setContentsMargins(40, 40, 40, 40);
    grid->setSpacing(6);
    grid->setVerticalSpacing(15);
    m_enable = new QCheckBox(QCoreApplication::translate(context, "Enable"), page);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    grid->addWidget(m_enable, 0, 0);
    const int periodRow = ownRows + 1;
    auto* period = new QLabel(QCoreApplication::translate(context, "Period"), page);
    period->setObjectName(QStringLiteral("labelPeriod"));
    grid->addWidget(period, periodRow, 0);
    m_periodButton = new QToolButton(page);
    m_periodButton->setObjectName(periodButtonName);
    m_periodButton->setText(QCoreApplication::translate(context, "Setting"));
    grid->addWidget(m_periodButton, periodRow, 1);
    m_editor = std::make_unique<CAlarmLinkageEditor>(page, grid, periodRow + 1, context, true,
                                                     secondsName);
    grid->setRowStretch(periodRow + 9, 1);
    grid->setColumnStretch(7, 1);
    m_period = new CAlarmPeriod(page);
}

void CDetectLinkage::connectSlots(QObject* page) const
{
    m_editor->connectSlots(page);
    QObject::connect(m_enable, SIGNAL(stateChanged(int)), page,
                     SLOT(onEnableCheckStatusChanged(int)));
    QObject::connect(m_periodButton, SIGNAL(clicked()), page, SLOT(onBtnPeriodSetting()));
    QObject::connect(m_period, SIGNAL(getAlarmPeriod()), page, SLOT(onGetAlarmPeriod()));
}

void CDetectLinkage::load(uint8_t enable, const DetectRecordHeader& header,
                          const AlarmEventHandler& block)
{
    followEnable(m_page, enable != 0 ? Qt::Checked : Qt::Unchecked);
    m_enable->setChecked(enable != 0);
    m_editor->load(block, qint64(header.channelCount) + header.extraChannelCount,
                   header.alarmOutCount,
                   {header.canRecord != 0, header.canSnapshot != 0, header.canPtz != 0,
                    header.canWriteLog != 0, header.canPhoneReport != 0, header.canFtp != 0});
    m_editor->setShowMessageShown(BoundDevice.deviceType != kCameraDevice);
    m_period->setPeriod(&block.timeSections);
}

void CDetectLinkage::save(uint8_t& enable, AlarmEventHandler& block) const
{
    enable = m_enable->isChecked() ? 1 : 0;
    m_editor->save(block);
}

void CDetectLinkage::showPeriod(const AlarmEventHandler& block) const
{
    m_period->setPeriod(&block.timeSections);
    m_period->show();
}

void CDetectLinkage::takePeriod(AlarmEventHandler& block) const
{
    block.timeSections = m_period->period();
}

void CDetectLinkage::followEnable(QWidget* page, int state) const
{
    for (QObject* child : page->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != m_enable)
            widget->setEnabled(state == Qt::Checked);
    }
}
