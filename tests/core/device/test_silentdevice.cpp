// Devices that stop answering with their connections open, as one that lost its power or its
// cable: for every vendor layer, a live window with a manual recording and an idle logged-in
// device are lost within the silence bound as dropped ones are, the recording ends at its last
// picture, and everything comes back once the devices answer again.
#include "cwndstate.h"
#include "livefixture.h"
#include "onvifdevicesim.h"

#include <QTemporaryDir>
#include <climits>
#include <memory>

namespace {

using Row = OVK_ClientMessage;

struct Vendor
{
    const char* name;
    int vendor; // OVK_VENDOR_*
};

class SilentDeviceTest : public LiveFixture, public testing::WithParamInterface<Vendor>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LiveFixture::SetUp());
        CTiming& t = CTiming::instance();
        t.liveSilenceMs = kSilenceMs;
        t.deviceKeepAliveMs = 300;
        t.onvifKeepAliveMs = 700;
        t.nativeAnswerMs = 1500;
        t.dahuaAnswerMs = 1500;
        t.nativeConnectMs = 1500;
        t.dahuaConnectMs = 1500;
        t.onvifConnectMs = 1500;
    }

    void TearDown() override
    {
        OVK_Client_UnInit();
        m_cameras.clear();
        LiveFixture::TearDown();
    }

    // Two logged-in devices of the vendor: the first to play, the second left idle.
    std::vector<int> startTwo()
    {
        std::vector<int> ids;
        if (GetParam().vendor == OVK_VENDOR_ONVIF) {
            for (int i = 0; i < 2; ++i) {
                devsim::OnvifSimConfig config;
                config.password = QStringLiteral("pw");
                config.serial = QStringLiteral("de5200000000000%1").arg(i + 1);
                m_cameras.push_back(std::make_unique<devsim::OnvifDeviceSim>(config));
                EXPECT_TRUE(m_cameras.back()->start());
                ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(),
                                          m_cameras.back()->httpPort(), "pw", OVK_VENDOR_ONVIF));
            }
        } else {
            DevSimConfig config;
            for (int i = 0; i < 2; ++i) {
                DevSimDevice d;
                d.vendor = GetParam().vendor == OVK_VENDOR_DAHUA ? DevSimDevice::kDahua
                                                                 : DevSimDevice::kNative;
                d.serial = "SN" + std::to_string(i);
                d.users = {{"admin", "pw", false}};
                config.devices.push_back(d);
            }
            DevSim* sim = nullptr;
            EXPECT_TRUE(startSim(config, &sim));
            for (int i = 0; i < 2; ++i)
                ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(), sim->devicePort(i),
                                          "pw", GetParam().vendor));
        }
        loginAll(ids);
        return ids;
    }

    // Both devices hang (or go on), their connections left open.
    void silence(bool on)
    {
        for (auto& camera : m_cameras)
            camera->setSilent(on);
        if (!m_sims.empty())
            for (int i = 0; i < 2; ++i)
                sim()->holdAnswers(i, on);
    }

    static constexpr int kSilenceMs = 2500;
    // Generous for a loaded machine; the loss itself comes within a few seconds.
    static constexpr int kLossLimitMs = 20000;
    std::vector<std::unique_ptr<devsim::OnvifDeviceSim>> m_cameras;
};

TEST_P(SilentDeviceTest, IsLostAsDroppedRecordingEndsAtItsLastPictureAndComesBack)
{
    const std::vector<int> ids = startTwo();
    const Window w = makeWindow(0);
    ASSERT_TRUE(openLive(ids[0], 0, 0));
    ASSERT_TRUE(showsLiveVideo(w));
    QTemporaryDir records;
    ASSERT_EQ(OVK_Client_StartManualRecord(0, 0, qPrintable(records.path())), OVK_SUCCESS);
    CWndState* state = CClientContext::instance().previewWindow(0);
    ASSERT_TRUE(waitFor([&] {
        const QFileInfoList files = QDir(records.filePath("1")).entryInfoList(QDir::Files);
        return files.size() == 1 && files[0].size() > 4096;
    }));

    const int64_t silentFromMs = QDateTime::currentMSecsSinceEpoch();
    silence(true);
    // The window and the tree are told as for a dropped connection.
    ASSERT_TRUE(waitRow(
        OVK_MSG_LIVE, 3, [](const Row& m) { return m.a5 == 0; }, kLossLimitMs));
    EXPECT_EQ(rows(OVK_MSG_LIVE, 3).front().a3, ids[0]);
    EXPECT_TRUE(waitRow(OVK_MSG_VIDEO, 1, [](const Row& m) { return m.a5 == 0; }));
    for (int id : ids)
        EXPECT_TRUE(waitRow(
            OVK_MSG_DEVICE, 4, [&](const Row& m) { return m.a3 == id; }, kLossLimitMs))
            << id;
    EXPECT_TRUE(waitFor([&] { return !state->manualRecording(); }));

    // The file is closed and indexed; its row ends at its last picture, not at the loss.
    OVK_RecordInfo found[2];
    int32_t count = 0;
    ASSERT_TRUE(waitFor([&] {
        count = 2;
        return OVK_Client_QureyLocalRecordByChannel(ids[0], 0, 0, INT_MAX, 0, found, &count) == 1 &&
               count == 1;
    }));
    const QFileInfo file(QString::fromUtf8(found[0].path));
    EXPECT_GT(file.size(), 4096);
    EXPECT_EQ(found[0].sizeKB, file.size() / 1024);
    EXPECT_LE(found[0].startTime, found[0].endTime);
    // Pictures on their way when the device hung may still arrive; the loss comes a whole
    // silence bound later.
    EXPECT_LE(int64_t(found[0].endTime), (silentFromMs + 1000) / 1000);

    // Back as after a drop: both log in again and the channel plays.
    silence(false);
    for (int id : ids)
        ASSERT_TRUE(waitFor([&] { return loginReports(id, 1) >= 2; }, kLossLimitMs)) << id;
    ASSERT_TRUE(openLive(ids[0], 0, 0));
    EXPECT_TRUE(showsLiveVideo(w));
}

INSTANTIATE_TEST_SUITE_P(Vendors, SilentDeviceTest,
                         testing::Values(Vendor{"Native", OVK_VENDOR_NATIVE},
                                         Vendor{"Dahua", OVK_VENDOR_DAHUA},
                                         Vendor{"Onvif", OVK_VENDOR_ONVIF}),
                         [](const testing::TestParamInfo<Vendor>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
