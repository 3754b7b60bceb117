// The page of the bound channel's picture parameters: exposure, day/night, scene, profile, noise
// levels, AGC and wide dynamic with their limits, slow shutter, AE, DNC threshold, IR-cut and six
// switches.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

class CCameraParamConfig : public CRecordPage<CAMERA_PARAM_INFO>
{
    Q_OBJECT

public:
    explicit CCameraParamConfig(QWidget* parent = nullptr);

    // The exposure-time entries the record offers, at most its slots, sorted in place largest
    // first.
    static void sortExposureTimes(CAMERA_PARAM_INFO& record);
    // "HandOper_1/N" for an entry in microseconds; an entry of 0 gives N = 0.
    static QString exposureItemText(uint32_t microseconds);

signals:
    void returnToMainPanel();

public slots:
    void onSliderValueChangedDNCT(int value);
    void onSliderValueChangedAE(int value);
    void onCurrentIndexChangedScene(int index);
    void onCurrentIndexAGC(int index);
    void onCurrentIndexWideDynamic(int index);
    void onApply();

protected:
    void load(const CAMERA_PARAM_INFO& record) override;
    QList<QWidget*> shownValues() const override;
    void store(CAMERA_PARAM_INFO& record) override;

private:
    QComboBox* addCombo(const char* name, std::initializer_list<const char*> items,
                        bool translated = true);
    QLineEdit* addNumberEdit(const char* name);

    QComboBox* m_exposureMode;
    QComboBox* m_slowShutter;
    QComboBox* m_agc;
    QComboBox* m_wideDynamic;
    QLineEdit* m_timeLower;
    QLineEdit* m_timeUpper;
    QLineEdit* m_agcUpper;
    QLineEdit* m_wideDynamicUpper;
    QLineEdit* m_aeReference;
    QSlider* m_dncThreshold;
    QSlider* m_aeSensitivity;
    QLabel* m_dncValue;
    QLabel* m_aeValue;
    // Shown only with the automatic exposure: "Time", both bounds, "--" and "ms".
    QList<QWidget*> m_timeRow;
};
