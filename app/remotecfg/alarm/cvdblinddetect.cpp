/*
 * Builds the tab from a CDetectLinkage form plus a sensitivity list; load() and store() pass the
 * switch and linkage to the form and convert the sensitivity themselves.
 */
#include "cvdblinddetect.h"

#include <QGridLayout>

CVDBlindDetect::CVDBlindDetect(QWidget* parent) : CRecordPage(OVK_CFG_SHELTER_ALARM, parent)
{
    setObjectName(QStringLiteral("CVDBlindDetect"));
    auto* grid = new QGridLayout(this);
    auto form = std::make_unique<CDetectLinkage>(this, grid, 1, "CVDBlindDetect",
                                                 QStringLiteral("toolButtonPeriodSetting"),
                                                 QStringLiteral("labelSecond"));
    m_sensitivity = form->addSensitivity(grid, 1, QStringLiteral("labelSensitivity"), 1);
    setForm(std::move(form), record().handler);
    // The local form was moved from above and hides the method of that name, hence the explicit
    // this.
    this->form().editor().addChecks(fieldChecks());
}

void CVDBlindDetect::load(const SHELTER_ALARM_CONFIG_INFO& record)
{
    CDetectLinkage::showSensitivity(m_sensitivity, record.sensitivity);
    loadForm(record.enable, record.header, record.handler);
}

void CVDBlindDetect::store(SHELTER_ALARM_CONFIG_INFO& record)
{
    form().save(record.enable, record.handler);
    CDetectLinkage::storeSensitivity(m_sensitivity, record.sensitivity);
}
