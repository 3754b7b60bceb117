// The playback page's "Local" search form: the files the client recorded itself of the checked
// channels within a span; one query per channel.
#pragma once

#include "crecordsearchform.h"

#include <QDateTime>

class CPlaybackSearchLocal : public CRecordSearchForm
{
    Q_OBJECT

public:
    explicit CPlaybackSearchLocal(QWidget* parent = nullptr);

signals:
    void queryRecord(long device, int channel, QDateTime begin, QDateTime end, int type);

public slots:
    void onSearch() override;
    void onGetedSearchedChannel(long device, int channel) override;
};
