// The page on which the operator sets how the device drives the PTZ head of the bound channel
// over its serial line: protocol, address, baud rate, data bits, stop bits and parity.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QComboBox;
class QLineEdit;

class CPTZConfig : public CRecordPage<PTZ_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CPTZConfig(QWidget* parent = nullptr);

signals:
    void returnToMainPanel();

public slots:
    void onOK();
    void onApply();

protected:
    void load(const PTZ_CONFIG_INFO& record) override;
    void store(PTZ_CONFIG_INFO& record) override;
    // Refused, with its tip, for a bound channel the record has no entry for.
    bool holdsEntry() override;

private:
    // The record's entry of the bound channel; null outside the 32 entries.
    static PtzChannelEntry* boundEntry(PTZ_CONFIG_INFO& record);

    QComboBox* m_protocol;
    QLineEdit* m_address;
    QComboBox* m_baudRate;
    QComboBox* m_dataBits;
    QComboBox* m_stopBits;
    QComboBox* m_parity;
};
