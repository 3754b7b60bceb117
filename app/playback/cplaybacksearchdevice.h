// The playback page's "Device" search form: record files on the devices of the checked
// channels, of one record type, within a span; one query per channel, all under one serial.
#pragma once

#include "crecordsearchform.h"

#include <QDateTime>

class QComboBox;

class CPlaybackSearchDevice : public CRecordSearchForm
{
    Q_OBJECT

public:
    explicit CPlaybackSearchDevice(QWidget* parent = nullptr);

    QComboBox* typeBox() const { return m_typeBox; }

signals:
    void recordTypeSearch(int type);
    void queryRecord(long device, int channel, QDateTime begin, QDateTime end, int type,
                     int serial);

public slots:
    void onSearch() override;
    void onGetedSearchedChannel(long device, int channel) override;

private:
    QComboBox* m_typeBox;
    int m_serial = -1;
};
