// The "Video Loss" tab: whether the device raises its video-loss alarm on the bound channel,
// and the alarm's linkage.
#pragma once

#include "cdetectpage.h"
#include "crecordpage.h"
#include "morrow.h"

class CVDVideoLoss : public CRecordPage<VIDEO_LOSS_ALARM_CONFIG_INFO, CDetectPage>
{
    Q_OBJECT

public:
    explicit CVDVideoLoss(QWidget* parent = nullptr);

protected:
    void load(const VIDEO_LOSS_ALARM_CONFIG_INFO& record) override;
    void store(VIDEO_LOSS_ALARM_CONFIG_INFO& record) override;
};
