// The "Camera Masking" tab: whether the device raises its alarm when the bound channel's camera
// is covered, how sensitive that is, and the alarm's linkage.
#pragma once

#include "cdetectpage.h"
#include "crecordpage.h"
#include "morrow.h"

class QComboBox;

class CVDBlindDetect : public CRecordPage<SHELTER_ALARM_CONFIG_INFO, CDetectPage>
{
    Q_OBJECT

public:
    explicit CVDBlindDetect(QWidget* parent = nullptr);

protected:
    void load(const SHELTER_ALARM_CONFIG_INFO& record) override;
    void store(SHELTER_ALARM_CONFIG_INFO& record) override;

private:
    QComboBox* m_sensitivity;
};
