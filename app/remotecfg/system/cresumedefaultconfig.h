// The page on which the operator picks which groups of the device's settings return to their
// defaults.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

#include <array>

class QCheckBox;
class QToolButton;

class CResumeDefaultConfig : public CRecordPage<RESUME_DEFAULT_INFO>
{
    Q_OBJECT

public:
    explicit CResumeDefaultConfig(QWidget* parent = nullptr);

signals:
    void returnToMainPanel();

public slots:
    void onStateChangedAllDefault(int state);
    void onStateChangedGeneralConfig(int state);
    void onStateChangedRecordConfig(int state);
    void onStateChangedNetCommonConfig(int state);
    void onStateChangedDisplayConfig(int state);
    void onStateChangedCommConfig(int state);
    void onStateChangedEncodeConfig(int state);
    void onStateChangedAlarmConfig(int state);
    void onStateChangedNetService(int state);
    void onStateChangedUserManager(int state);
    void onStateChangedCameraPara(int state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void load(const RESUME_DEFAULT_INFO& record) override;
    void store(RESUME_DEFAULT_INFO& record) override;

private:
    // Follows one item box: unchecked clears "All Default", the last one checked sets it.
    void onItemStateChanged(QCheckBox* item, int state);

    QCheckBox* m_allDefault;
    QToolButton* m_ok;
    QToolButton* m_cancel;
    // In record order from byte 3 on.
    std::array<QCheckBox*, 10> m_items{};
};
