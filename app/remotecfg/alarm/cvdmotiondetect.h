// The "Motion Detect" tab: whether the device raises its alarm when the bound channel's picture
// moves inside the chosen region, how sensitive that is, how often it may repeat, and the
// alarm's linkage. The region is edited in a dialog over a picture captured on request.
#pragma once

#include "cdetectpage.h"
#include "crecordpage.h"
#include "morrow.h"

class CAreaSelect;
class QComboBox;
class QToolButton;

class CVDMotionDetect : public CRecordPage<MOTION_ALARM_CONFIG_INFO, CDetectPage>
{
    Q_OBJECT

public:
    explicit CVDMotionDetect(QWidget* parent = nullptr);

    CAreaSelect* regionDialog() const { return m_region; }

signals:
    // Asks for a picture of the bound channel to draw the region over.
    void catchPicture();

public slots:
    void onUpdateCapturePic(const QString& path);
    void onEnableCheckStatusChanged(int state) override;
    void onBtnRegionSetting();

protected:
    void load(const MOTION_ALARM_CONFIG_INFO& record) override;
    void store(MOTION_ALARM_CONFIG_INFO& record) override;

private:
    QComboBox* m_sensitivity;
    QToolButton* m_regionButton;
    CAreaSelect* m_region;
    // Whether the last record offers a grid: both of its counts above 0.
    bool m_gridOffered = false;
};
