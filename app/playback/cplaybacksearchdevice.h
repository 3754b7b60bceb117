// The playback page's "Device" search form: record files on the devices of the checked
// channels, of one record type, within a span; one query per channel, all under one serial.
#pragma once

#include "crecordsearchspan.h"

#include <QDateTime>
#include <QWidget>

class CDeviceTreeWidget;
class QComboBox;

class CPlaybackSearchDevice : public QWidget
{
    Q_OBJECT

public:
    explicit CPlaybackSearchDevice(QWidget* parent = nullptr);

    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    QComboBox* typeBox() const { return m_typeBox; }
    const CRecordSearchSpan& span() const { return m_span; }

signals:
    void getSelectedChannels();
    void preSearchRecord();
    void noticeHasSelectedChannels(bool selected);
    void recordTypeSearch(int type);
    void queryRecord(long device, int channel, QDateTime begin, QDateTime end, int type,
                     int serial);

public slots:
    void onSearch();
    void onGetedSearchedChannel(long device, int channel);
    void onChangeRecordPannelType(int type);

private:
    CDeviceTreeWidget* m_tree;
    QComboBox* m_typeBox;
    CRecordSearchSpan m_span;
    int m_serial = -1;
};
