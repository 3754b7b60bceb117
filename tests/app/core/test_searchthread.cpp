// A LAN search on its own thread: the search-target settings point at an emulator with native
// and Dahua devices; the rows reach the search-result model on the GUI thread.
#include "csearchdevicethread.h"
#include "modelfixture.h"

#include <QPointer>
#include <QThread>
#include <atomic>

namespace {

using CM = CModelManager;

class SearchThread : public ModelFixture
{
protected:
    // The emulator runs before the library starts, so its search port can be set.
    void configure(QSettings& settings) override
    {
        startLanSim(settings,
                    {lanDevice(DevSimDevice::kNative, "127.0.0.1", "SNA", "00:11:22:33:44:51"),
                     lanDevice(DevSimDevice::kNative, "127.0.0.2", "SNB", "00:11:22:33:44:52"),
                     lanDevice(DevSimDevice::kDahua, "127.0.0.3", "SNC", "00:11:22:33:44:53")});
        // Nobody answers discovery on this port.
        settings.setValue("Search/DiscoveryAddress", "127.0.0.1");
        settings.setValue("Search/DiscoveryPort", 9);
    }

    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < model(CM::SearchResult)->rowCount(); ++row)
            texts << model(CM::SearchResult)->item(row, c)->text();
        return texts;
    }
};

TEST_F(SearchThread, FoundDevicesArriveQueuedAndAnAddedOneIsHidden)
{
    logIn();
    const int added = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                           "admin", "pw", "front", OVK_VENDOR_NATIVE);
    ASSERT_GT(added, 0);
    // A row left from an earlier search.
    OVK_LanDeviceInfo stale;
    std::strcpy(stale.IP, "10.7.7.7");
    std::strcpy(stale.SerialNO, "OLD");
    m_manager->onDeviceSearched(stale);
    ASSERT_EQ(model(CM::SearchResult)->rowCount(), 1);

    QStringList heard;
    QObject receiver;
    std::atomic<bool> finished{false};
    CSearchDeviceThread search;
    // The thread's end as the race checker sees it: Qt's own wait on a thread goes through a lock
    // the checker cannot see, so without this the thread's last steps race with its deletion.
    QObject::connect(
        &search, &QThread::finished, &search, [&] { finished = true; }, Qt::DirectConnection);
    QObject::connect(&search, &CSearchDeviceThread::searchStateChanged, &receiver,
                     [&](bool on) { heard << (on ? "searching" : "idle"); });
    QObject::connect(&search, &CSearchDeviceThread::searchStarted, &receiver, [&] {
        heard << QString("started, %1 rows").arg(model(CM::SearchResult)->rowCount());
    });
    QObject::connect(&search, &CSearchDeviceThread::searchEnded, &receiver,
                     [&] { heard << "ended"; });
    QList<QThread*> insertedOn;
    QObject::connect(model(CM::SearchResult), &QAbstractItemModel::rowsInserted,
                     [&] { insertedOn << QThread::currentThread(); });
    search.setTimeout(1500);
    search.setShowAdded(true);
    search.start();
    ASSERT_TRUE(settle([&] { return heard.contains("ended") && finished; }));
    // The model was emptied when the search started, before the first row came.
    EXPECT_EQ(heard, QStringList({"searching", "started, 0 rows", "idle", "ended"}));
    QStandardItemModel* results = model(CM::SearchResult);
    EXPECT_EQ(insertedOn, QList<QThread*>({QThread::currentThread(), QThread::currentThread()}));

    ASSERT_EQ(results->rowCount(), 2);
    EXPECT_EQ(results->item(0, 1)->text(), "SNB");
    EXPECT_EQ(column(2), QStringList({"SNB", "Not Available"}));
    EXPECT_EQ(column(4), QStringList({"RQ", "DH"}));
    EXPECT_EQ(column(5), QStringList({"Default Group", "Default Group"}));
    EXPECT_EQ(results->item(0, 0)->data(CM::DeviceKeyRole).toString(), "SNB_00:11:22:33:44:52");
    EXPECT_EQ(results->item(1, 0)->data(CM::DeviceKeyRole).toString(), "");
    EXPECT_EQ(results->item(0, 0)->data(CM::AddressRole).toString(), "127.0.0.2");
    EXPECT_EQ(results->item(1, 0)->data(CM::VendorRole).toInt(), OVK_VENDOR_DAHUA);
}

TEST_F(SearchThread, TheOwnerGoingMidSearchWaitsForTheSearchToEnd)
{
    std::atomic<bool> ended{false};
    auto* owner = new QObject;
    auto* search = new CSearchDeviceThread(owner);
    QPointer<CSearchDeviceThread> watched(search);
    QueuedSpy started(search, &CSearchDeviceThread::searchStarted);
    QObject::connect(
        search, &CSearchDeviceThread::searchEnded, search, [&] { ended = true; },
        Qt::DirectConnection);
    search->setTimeout(4000);
    search->start();
    ASSERT_TRUE(started.waitFor(1));
    EXPECT_FALSE(ended);
    // A time-out shortened during the search does not cut the wait short either.
    search->setTimeout(1);
    delete owner;
    EXPECT_TRUE(ended);
    EXPECT_TRUE(watched.isNull());
}

} // namespace
