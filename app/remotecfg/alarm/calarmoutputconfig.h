// The "Alarm Output" function: each of up to eight alarm outputs of the device set to Auto,
// Manual or Closed, with its status shown, and an "All" column that sets every output at once.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

class CAlarmOutputConfig : public CRecordPage<ALARM_OUT_CONFIG_INFO>
{
    Q_OBJECT

public:
    static constexpr int kOutputs = 8;

    explicit CAlarmOutputConfig(QWidget* parent = nullptr);

signals:
    void returnToMainPanel();

public slots:
    void onUpdateConfig(int code, long device, int channel) override;
    void onApply();
    void onOK();
    void onAutoAllToggled(bool checked);
    void onManualAllToggled(bool checked);
    void onCloseAllToggled(bool checked);
    void onAutoBtnToggled(bool checked);
    void onManualBtnToggled(bool checked);
    void onCloseBtnToggled(bool checked);

protected:
    void load(const ALARM_OUT_CONFIG_INFO& record) override;
    void store(ALARM_OUT_CONFIG_INFO& record) override;

private:
    enum Mode
    {
        Auto,
        Manual,
        Closed,
        ModeCount
    };

    // The outputs the record holds, 1 to 8; none for a record the page does not take.
    int shownOutputs() const;
    // Checks the mode in every shown output, then leaves only that "All" radio checked.
    void applyToAll(Mode mode, bool checked);
    // The "All" radio of a mode is checked exactly when every shown output has that mode.
    void followRows(Mode mode);

    std::array<std::array<QRadioButton*, kOutputs>, ModeCount> m_modes{};
    std::array<QRadioButton*, ModeCount> m_all{};
    std::array<QCheckBox*, kOutputs> m_status{};
    std::array<QLabel*, kOutputs> m_numbers{};
    std::array<QButtonGroup*, kOutputs> m_rows{};
    QLabel* m_allLabel;
};
