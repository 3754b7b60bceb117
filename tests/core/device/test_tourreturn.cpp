// A tour of two views against emulated devices that go away and come back: a recorder's four
// channels and two one-channel cameras in the big view, the two cameras in other windows in the
// small one. The program's part is played as it plays it: a window its device's loss closed is
// stopped, and opened again once the device logs in unless it plays.
#include "livefixture.h"

#include <array>
#include <map>

// Named: the test files of one binary may be compiled as one.
namespace tourreturn {

using Row = OVK_ClientMessage;

// The tour engine's clock: the tours of one process share their next switch time.
std::atomic<int64_t> g_clock{2100000000};

constexpr int kFirst = 20;
constexpr int kStay = 30;
constexpr int kCameras = 2;
constexpr int kBigWindows = 4 + kCameras;

struct Slot
{
    int window; // from the tour's first window
    int device; // index among the emulated devices: 0 the recorder, 1 and 2 the cameras
    int channel;
};

// The cameras stand last in the big view and first in the small one.
constexpr std::array<Slot, kBigWindows> kBig = {
    {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 1, 0}, {5, 2, 0}}};
constexpr std::array<Slot, kCameras> kSmall = {{{0, 1, 0}, {1, 2, 0}}};

// What the program does with a window its device's loss closed.
class ProgramPart
{
public:
    explicit ProgramPart(CallbackLog& log) : m_log(log) {}

    // Answers the rows that came since the last look.
    void answer()
    {
        for (; m_seen < m_log.size(); ++m_seen) {
            const Row m = m_log.at(m_seen).message;
            if (m.type == OVK_MSG_LIVE && m.subType == 3) {
                OVK_Client_StopPreviewByWnd(int(m.a5));
                m_closed[{int(m.a3), int(m.a4)}] = {int(m.a5), int(m.a8)};
            } else if (m.type == OVK_MSG_DEVICE && m.subType == 3 && m.a5 == 1) {
                reopen(int(m.a3));
            }
        }
    }

private:
    void reopen(int device)
    {
        for (auto it = m_closed.begin(); it != m_closed.end();) {
            if (it->first.first != device) {
                ++it;
                continue;
            }
            const auto [window, stream] = it->second;
            if (!OVK_Client_IsWindowPlaying(window))
                OVK_Client_StartPreview(device, window, it->first.second, stream);
            it = m_closed.erase(it);
        }
    }

    CallbackLog& m_log;
    size_t m_seen = 0;
    // By device and channel: the window and stream.
    std::map<std::pair<int, int>, std::pair<int, int>> m_closed;
};

class TourReturnTest : public LiveFixture
{
protected:
    void SetUp() override
    {
        LiveFixture::SetUp();
        if (HasFatalFailure())
            return;
        CMonitorProcess::setClock([] { return g_clock.load(); });
        removeTourProjects();
        for (int i = 0; i < 3; ++i) {
            DevSimDevice d;
            d.serial = "SN" + std::to_string(i);
            d.users = {{"admin", "pw", false}};
            d.analogChannels = i == 0 ? 4 : 1;
            d.deviceType = i == 0 ? 0 : 2;
            m_config.devices.push_back(d);
        }
        DevSim* sim = nullptr;
        ASSERT_TRUE(startSim(m_config, &sim));
        for (int i = 0; i < 3; ++i) {
            m_config.devices[size_t(i)].port = sim->devicePort(i);
            m_ids.push_back(storeDevice(("dev" + std::to_string(i)).c_str(), sim->devicePort(i)));
        }
        loginAdmin();
        for (const int id : m_ids)
            ASSERT_TRUE(waitFor([&] { return loginReports(id, 1) >= 1; })) << id;
        for (const Slot& s : kBig)
            m_windows[s.window] = makeWindow(kFirst + s.window);
        ASSERT_TRUE(append("big", 16, kBig.data(), kBig.size()));
        ASSERT_TRUE(append("small", 4, kSmall.data(), kSmall.size()));
    }

    void TearDown() override
    {
        OVK_Client_StopTour();
        LiveFixture::TearDown();
    }

    // The tour store lives as long as the process, with the projects of the cases before.
    static void removeTourProjects()
    {
        std::vector<int> stored;
        OVK_ProjectInfo project;
        for (int r = OVK_Client_GetFirstTourProject(&project); r == 1;
             r = OVK_Client_GetNextTourProject(&project))
            stored.push_back(project.TourIndex);
        for (const int index : stored)
            OVK_Client_RemoveTourProject(index);
    }

    bool append(const char* name, int mode, const Slot* cells, size_t count)
    {
        OVK_ProjectInfo view;
        std::strcpy(view.Name, name);
        view.StayTime = kStay;
        view.WindowMode = mode;
        for (size_t i = 0; i < count; ++i)
            view.Windows[cells[i].window] = {1, m_ids[size_t(cells[i].device)], cells[i].channel,
                                             1};
        return OVK_Client_AppendTourProject(&view) == OVK_SUCCESS;
    }

    size_t switches() { return rows(OVK_MSG_VIDEO, 15).size(); }

    // Moves the clock to the next view's switch and waits for it.
    testing::AssertionResult nextView()
    {
        const size_t before = switches();
        g_clock += kStay;
        if (!waitFor([&] { return switches() > before; }))
            return testing::AssertionFailure() << "the tour did not switch";
        return testing::AssertionSuccess();
    }

    bool showing(const Slot& s)
    {
        int d = 0, c = 0;
        return OVK_Client_GetWndChannelInfo(kFirst + s.window, &d, &c) == 1 &&
               d == m_ids[size_t(s.device)] && c == s.channel &&
               OVK_Client_IsWindowPlaying(kFirst + s.window);
    }

    int streams()
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += m_sims.back()->state(i).liveStreams;
        return n;
    }

    // Every window of the view plays its slot's channel, drawn into the window, and no other
    // stream runs; the program's part answers meanwhile.
    template <size_t N> testing::AssertionResult plays(const std::array<Slot, N>& view)
    {
        const bool settled = waitFor(
            [&] {
                m_program.answer();
                for (const Slot& s : view)
                    if (!showing(s))
                        return false;
                return streams() == int(N);
            },
            20000);
        if (!settled) {
            testing::AssertionResult failure = testing::AssertionFailure();
            for (const Slot& s : view) {
                int d = 0, c = 0;
                OVK_Client_GetWndChannelInfo(kFirst + s.window, &d, &c);
                failure << "window " << kFirst + s.window << " shows " << d << ":" << c
                        << (OVK_Client_IsWindowPlaying(kFirst + s.window) ? " playing" : "")
                        << "; ";
            }
            return failure << streams() << " streams";
        }
        for (const Slot& s : view)
            if (!showsLiveVideo(m_windows[s.window]))
                return testing::AssertionFailure() << "window " << kFirst + s.window << " still";
        return testing::AssertionSuccess();
    }

    void startOnTheBigView()
    {
        // Past any switch time an earlier tour of the process left.
        g_clock += 1000;
        ASSERT_EQ(OVK_Client_StartTour(kFirst), OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return switches() == 1; }));
        ASSERT_TRUE(plays(kBig));
    }

    // Every device away: its connections end and no login is answered.
    void endDevices()
    {
        m_sims.back()->stop();
        for (const int id : m_ids)
            ASSERT_TRUE(waitFor([&] {
                m_program.answer();
                return countRows(OVK_MSG_DEVICE, 4, [&](const Row& m) { return m.a3 == id; }) >
                       m_lost[id];
            })) << id;
        for (const int id : m_ids)
            ++m_lost[id];
    }

    // The devices back on the ports the library knows them by.
    void startDevices()
    {
        DevSim* sim = nullptr;
        ASSERT_TRUE(startSim(m_config, &sim));
    }

    DevSimConfig m_config;
    std::vector<int> m_ids;
    std::map<int, Window> m_windows;
    std::map<int, size_t> m_lost;
    ProgramPart m_program{m_log};
};

// A camera of the big view's last windows moves to the small view's first ones: it plays there,
// the close of its old window stopping nothing but that window, and the next big view plays
// whole again.
TEST_F(TourReturnTest, AChannelMovingToAnotherWindowPlaysThere)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheBigView());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t mark = m_log.size();
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kSmall));
        // The cameras' old windows are closed, and told so.
        for (const int window : {kFirst + 4, kFirst + 5}) {
            EXPECT_FALSE(OVK_Client_IsWindowPlaying(window)) << window;
            EXPECT_TRUE(waitFor([&] {
                for (size_t i = mark; i < m_log.size(); ++i) {
                    const Row m = m_log.at(i).message;
                    if (m.type == OVK_MSG_VIDEO && m.subType == 1 && m.a5 == window)
                        return true;
                }
                return false;
            })) << window;
        }
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kBig));
    }
}

// When the devices go away during a view and come back, the view shown then plays again whole,
// and so does every later one: also when the tour switched while they were away, its opens
// then going to devices that were not in.
struct Return
{
    const char* name;
    bool switchWhileAway;
};

class TourReturnCases : public TourReturnTest, public testing::WithParamInterface<Return>
{};

TEST_P(TourReturnCases, EveryWindowOfTheShownAndLaterViewsPlaysAgain)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheBigView());
    ASSERT_TRUE(nextView());
    ASSERT_TRUE(plays(kSmall));

    ASSERT_NO_FATAL_FAILURE(endDevices());
    for (const Slot& s : kSmall)
        EXPECT_TRUE(waitFor([&] {
            m_program.answer();
            return !OVK_Client_IsWindowPlaying(kFirst + s.window);
        })) << s.window;
    if (GetParam().switchWhileAway) {
        ASSERT_TRUE(nextView());
        // Opens the devices could not take leave no window counted as playing.
        for (const Slot& s : kBig)
            EXPECT_TRUE(waitFor([&] {
                m_program.answer();
                return !OVK_Client_IsWindowPlaying(kFirst + s.window);
            })) << s.window;
    }
    ASSERT_NO_FATAL_FAILURE(startDevices());
    if (GetParam().switchWhileAway) {
        EXPECT_TRUE(plays(kBig));
        ASSERT_TRUE(nextView());
        EXPECT_TRUE(plays(kSmall));
    } else {
        EXPECT_TRUE(plays(kSmall));
    }
    ASSERT_TRUE(nextView());
    EXPECT_TRUE(plays(kBig));
    ASSERT_TRUE(nextView());
    EXPECT_TRUE(plays(kSmall));
}

INSTANTIATE_TEST_SUITE_P(Drops, TourReturnCases,
                         testing::Values(Return{"BackWithinTheView", false},
                                         Return{"BackAfterTheSwitch", true}),
                         [](const testing::TestParamInfo<Return>& info) {
                             return std::string(info.param.name);
                         });

} // namespace tourreturn
