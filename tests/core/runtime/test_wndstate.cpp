/*
 * Checks that creating a play window, looking it up and walking the tables agree on one state
 * object per window number. OVK_Client_CreatePlayWindow stores a handle, the shared client context
 * hands out the state to read it back, and a recording callback shows whether the decode side was
 * told as well. The tests of the tables and of reset build local objects, so handles left in the
 * shared context do not reach them.
 */
#include "cclientcontext.h"
#include "cframeparts.h"
#include "cwndstate.h"
#include "cwndstatetables.h"
#include "ovkclient.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class WindowStates : public testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before the callback is replaced. The callback captures this, so
        // leaving it installed after TearDown would let a later call reach a destroyed fixture.
        saved = CFrameParts::instance();
        CClientContext::instance(); // the window states exist before the decode channels here
        CFrameParts::instance().bindDecodeWindow = [this](int window, intptr_t handle) {
            decodeBindings.emplace_back(window, handle);
        };
    }
    void TearDown() override { CFrameParts::instance() = saved; }

    CFrameParts saved;
    std::vector<std::pair<int, intptr_t>> decodeBindings;
};

} // namespace

TEST_F(WindowStates, LiveWindowGetsTheHandleAndItsDecodeChannelToo)
{
    EXPECT_EQ(OVK_Client_CreatePlayWindow(5, 0x5005, 0), 0);
    CWndState* state = CClientContext::instance().previewWindow(5);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->index(), 5);
    EXPECT_EQ(state->displayHandle(), 0x5005);
    ASSERT_EQ(decodeBindings.size(), 1u);
    EXPECT_EQ(decodeBindings[0], std::make_pair(5, intptr_t(0x5005)));
}

TEST_F(WindowStates, PlaybackWindowIsCreatedOnceAndKeepsTheLastHandle)
{
    // The last argument picks the table: 1 means playback here, while 0 means live in the test
    // above.
    OVK_Client_CreatePlayWindow(300, 0x300A, 1);
    CWndState* first = CClientContext::instance().playbackWindow(300);
    OVK_Client_CreatePlayWindow(300, 0x300B, 1);
    CWndState* second = CClientContext::instance().playbackWindow(300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->displayHandle(), 0x300B);
}

TEST_F(WindowStates, UnknownKindChangesNothing)
{
    CWndState* state = CClientContext::instance().previewWindow(7);
    ASSERT_NE(state, nullptr);
    const intptr_t before = state->displayHandle();
    // Kind 2 still returns 0, so the result does not tell a caller that nothing was stored.
    EXPECT_EQ(OVK_Client_CreatePlayWindow(7, 0x7777, 2), 0);
    EXPECT_EQ(state->displayHandle(), before);
    EXPECT_EQ(CClientContext::instance().playbackWindow(7)->displayHandle(), 0);
    EXPECT_TRUE(decodeBindings.empty());
}

TEST_F(WindowStates, LookupsOutsideTheTablesFindNothing)
{
    CWndStateTables tables;
    EXPECT_EQ(tables.playbackWindow(-1), nullptr);
    EXPECT_EQ(tables.previewWindow(400), nullptr);
    // Live window 255 and playback window 63 exist without having been bound first.
    EXPECT_NE(tables.previewWindow(255), nullptr);
    EXPECT_NE(tables.playbackWindow(63), nullptr);
    EXPECT_EQ(tables.playbackWindow(64), nullptr);
}

TEST_F(WindowStates, ResetKeepsHandleAndIndexAndRestoresNormalSpeed)
{
    CWndState state(9);
    state.setDisplayHandle(0x99);
    state.setOpenWord(1);
    state.setPlayState(2);
    state.setDeviceId(4);
    state.setSound(true);
    state.setManualRecording(true);
    state.setSpeed(4096);
    state.reset();
    EXPECT_EQ(state.displayHandle(), 0x99);
    EXPECT_EQ(state.index(), 9);
    EXPECT_EQ(state.speed(), CWndState::kNormalSpeed);
    EXPECT_EQ(state.openWord(), 0);
    EXPECT_EQ(state.playState(), 0);
    EXPECT_EQ(state.deviceId(), 0);
    EXPECT_FALSE(state.sound());
    EXPECT_FALSE(state.manualRecording());
}

TEST_F(WindowStates, CursorWalksLiveWindowsInNumberOrder)
{
    CWndStateTables tables;
    tables.bindPreviewWindow(0x1, 300);
    int expected = 0;
    for (CWndState* s = tables.firstPreviewWindow(); s; s = tables.nextPreviewWindow()) {
        EXPECT_EQ(s->index(), expected);
        // Windows 0 to 255 come first and the bound window 300 follows directly, so the expected
        // number jumps at 255 and ends at 301.
        expected = expected == 255 ? 300 : expected + 1;
    }
    EXPECT_EQ(expected, 301);
}

TEST_F(WindowStates, FindLiveWindowNeedsLiveVideoOfThatChannel)
{
    CWndStateTables tables;
    // Window 3 matches device and channel and has the lower number, but its play state is not set.
    // A search that ignored the play state would return it instead of window 10.
    CWndState* paused = tables.previewWindow(3);
    paused->setDeviceId(8);
    paused->setChannel(2);
    CWndState* live = tables.previewWindow(10);
    live->setDeviceId(8);
    live->setChannel(2);
    live->setPlayState(1);
    EXPECT_EQ(tables.findLiveWindow(8, 2), live);
    EXPECT_EQ(tables.findLiveWindow(8, 3), nullptr);
}
