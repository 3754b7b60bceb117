// The playback page over the real library and item models, with an emulated recorder whose
// first two channels hold recordings of today.
#pragma once

#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "cplaybackrecordlist.h"
#include "cplaybackrecordtime.h"
#include "cplaybacksearchdevice.h"
#include "cplaybacksearchlocal.h"
#include "cplaybacktoolbtnpanel.h"
#include "cplaybackwidget.h"
#include "ctimeaxle.h"
#include "ctimepanel.h"
#include "recordstore.h"
#include "treefixture.h"

#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

class PlaybackPageFixture : public DeviceTreeFixture
{
protected:
    static constexpr int kFiles = 2;
    static constexpr int kFileSeconds = 600;

    void SetUp() override
    {
        DeviceTreeFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int channel = 0; channel < 2; ++channel)
            m_sim->records().addFiles(Recorder, channel, m_begin, kFiles, kFileSeconds);
    }

    // The page as the page factory builds it, shown.
    CPlaybackWidget* showPage()
    {
        m_page = qobject_cast<CPlaybackWidget*>(CFuncWidgetManager::instance()->getFuncWidget(7));
        EXPECT_NE(m_page, nullptr);
        if (!m_page)
            return nullptr;
        m_page->resize(1280, 800);
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page));
        return m_page;
    }

    void check(int device, int channelIndex)
    {
        QStandardItem* item = channel(CM::CheckDeviceTree, device, channelIndex);
        ASSERT_NE(item, nullptr);
        item->setCheckState(Qt::Checked);
    }

    QTableView* table() const { return m_page->listPanel()->table(); }
    int rows() const { return m_page->listPanel()->model()->rowCount(); }
    CTimePanel* timeRows() const { return m_page->timePanel()->timePanel(); }

    // Today at 08:00: the recordings' first start.
    const qint64 m_begin = QDateTime(QDate::currentDate(), QTime(8, 0)).toSecsSinceEpoch();
    CPlaybackWidget* m_page = nullptr;
};
