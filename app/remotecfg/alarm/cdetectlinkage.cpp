/*
 * Builds and runs the part of a detection page that surrounds the linkage editor, placing its
 * widgets in the page's own grid. load spreads a record's enable byte, header and block over the
 * enable box, the editor and the period dialog; save gathers the box and the editor back. The
 * weekly periods take a path of their own: showPeriod gives them to the dialog, and takePeriod
 * fetches them when the page answers the dialog's signal.
 */
#include "cdetectlinkage.h"

#include "calarmperiod.h"
#include "cdeviceconfigpanel.h"
#include "crecordbindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// The device type of an IP camera, which shows no messages.
constexpr int kCameraDevice = 2;

// The stored sensitivity is the index + 1.
constexpr int kLowestSensitivity = 1;
// The position is the stored value less 1, so the order is part of the record's format: Lowest is
// stored as 1 and Highest as 6.
const char* const SENSITIVITIES[] = {
    "Lowest", "Lower", "Middle", "Higher", "Very High", "Highest",
};
} // namespace

// Rows are counted down from the enable box: with ownRows 1 and rowsAfterPeriod 0 the period row
// is 2, the editor starts at 3 and row 11 takes the spare height. The page is the parent of the
// widgets made here, while the editor object belongs to this class.
CDetectLinkage::CDetectLinkage(QWidget* page, QGridLayout* grid, int ownRows, const char* context,
                               const QString& periodButtonName, const QString& secondsName,
                               int rowsAfterPeriod)
    : m_page(page), m_context(context)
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
    m_periodButton->setMinimumSize(80, 25);
    grid->addWidget(m_periodButton, periodRow, 1);
    const int editorRow = periodRow + 1 + rowsAfterPeriod;
    m_editor =
        std::make_unique<CAlarmLinkageEditor>(page, grid, editorRow, context, true, secondsName);
    grid->setRowStretch(editorRow + 8, 1);
    grid->setColumnStretch(7, 1);
    m_period = new CAlarmPeriod(page);
}

// The slots are looked up by name at run time, so a slot renamed on the page still compiles but is
// no longer called.
void CDetectLinkage::connectSlots(QObject* page) const
{
    m_editor->connectSlots(page);
    QObject::connect(m_enable, SIGNAL(stateChanged(int)), page,
                     SLOT(onEnableCheckStatusChanged(int)));
    QObject::connect(m_periodButton, SIGNAL(clicked()), page, SLOT(onBtnPeriodSetting()));
    QObject::connect(m_period, SIGNAL(getAlarmPeriod()), page, SLOT(onGetAlarmPeriod()));
}

QComboBox* CDetectLinkage::addSensitivity(QGridLayout* grid, int row, const QString& labelName,
                                          int span) const
{
    auto* label = new QLabel(QCoreApplication::translate(m_context, "Sensitivity"), m_page);
    label->setObjectName(labelName);
    grid->addWidget(label, row, 0);
    auto* combo = new QComboBox(m_page);
    combo->setObjectName(QStringLiteral("comboBoxSensitivity"));
    for (const char* text : SENSITIVITIES)
        combo->addItem(QCoreApplication::translate(m_context, text));
    grid->addWidget(combo, row, 1, 1, span);
    return combo;
}

void CDetectLinkage::showSensitivity(QComboBox* combo, int32_t stored)
{
    // Widened before the subtraction, which would overflow for the lowest 32-bit value. A stored 4
    // becomes index 3, Higher.
    CRecordBindings::showIndex(combo, qlonglong(stored) - kLowestSensitivity);
}

void CDetectLinkage::storeSensitivity(const QComboBox* combo, int32_t& stored)
{
    CRecordBindings::storeIndex(combo, stored, kLowestSensitivity);
}

void CDetectLinkage::load(uint8_t enable, const DetectRecordHeader& header,
                          const AlarmEventHandler& block)
{
    m_enable->setChecked(enable != 0);
    // The two channel counts are added in 64 bits so that the sum can't overflow.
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

// Only direct children are visited; what is nested in them follows by Qt's own rule. The cast
// passes over children that aren't widgets, such as a layout.
void CDetectLinkage::followEnable(int state, const QWidget* keep) const
{
    for (QObject* child : m_page->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != m_enable && widget != keep)
            widget->setEnabled(state == Qt::Checked);
    }
}
