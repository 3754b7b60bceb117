// The page of a device's general settings: time zone, the device's date and time with its
// daylight-saving rule, date and time formats, language, the action on a full disk, the video
// standard and the standby time.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;

class CSystemConfig : public CRecordPage<GENERAL_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CSystemConfig(QWidget* parent = nullptr);

signals:
    void returnToMainPanel();

public slots:
    void onBtnDstSetting();
    void onEnableDst(int state);
    void onOK();
    void onApply();

protected:
    void load(const GENERAL_CONFIG_INFO& record) override;
    void store(GENERAL_CONFIG_INFO& record) override;

private:
    QComboBox* addCombo(QGridLayout* grid, int row, const QString& caption, const char* label,
                        const char* name);

    QLabel* m_timeZoneLabel;
    QComboBox* m_timeZone;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    QCheckBox* m_dst;
    QToolButton* m_dstSetting;
    QComboBox* m_dateFormat;
    QComboBox* m_dateSeparator;
    QComboBox* m_timeFormat;
    QComboBox* m_language;
    QComboBox* m_diskFull;
    QComboBox* m_videoStandard;
    QLineEdit* m_standby;
};
