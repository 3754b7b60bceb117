// The playback page's "Local" search form: the files the client recorded itself of the checked
// channels within a span; one query per channel.
#pragma once

#include "crecordsearchspan.h"

#include <QDateTime>
#include <QWidget>

class CDeviceTreeWidget;

class CPlaybackSearchLocal : public QWidget
{
    Q_OBJECT

public:
    explicit CPlaybackSearchLocal(QWidget* parent = nullptr);

    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    const CRecordSearchSpan& span() const { return m_span; }

signals:
    void getSelectedChannels();
    void preSearchRecord();
    void noticeHasSelectedChannels(bool selected);
    void queryRecord(long device, int channel, QDateTime begin, QDateTime end, int type);

public slots:
    void onSearch();
    void onGetedSearchedChannel(long device, int channel);
    void onChangeRecordPannelType(int type);

private:
    CDeviceTreeWidget* m_tree;
    CRecordSearchSpan m_span;
};
