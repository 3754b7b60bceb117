// Exact reads over a connected stream: pieces that arrive apart, a quiet peer with and without
// a time limit, a peer that goes in the middle, and a reader stopped by a shutdown.
#include "netio.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Each test gets a fresh pair of connected stream sockets. The test thread reads from fds[0],
// while the one writer thread sends on fds[1] or shuts the reading end down. Whatever the writer
// touches stays valid until it is joined.
class RecvExactTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
    void TearDown() override
    {
        // Joined before the closes, because the thread still uses fds. A std::thread destroyed
        // while joinable would end the process.
        if (writer.joinable())
            writer.join();
        close(fds[0]);
        if (fds[1] >= 0)
            close(fds[1]);
    }

    // Writes the pieces one after the other, each after a pause.
    void writeInPieces(std::vector<std::vector<uint8_t>> pieces, bool closeAfter)
    {
        // The pieces move into the lambda because the thread outlives this call. Assigning over a
        // joinable thread ends the process, so looping tests join after each round.
        writer = std::thread([this, pieces = std::move(pieces), closeAfter] {
            for (const auto& piece : pieces) {
                std::this_thread::sleep_for(20ms);
                ASSERT_TRUE(netio::sendAll(fds[1], piece.data(), piece.size()));
            }
            if (closeAfter) {
                close(fds[1]);
                // Marks the end as closed, so that nobody closes the same number twice.
                fds[1] = -1;
            }
        });
    }

    int fds[2] = {-1, -1};
    std::thread writer;
};

TEST_F(RecvExactTest, PiecesArrivingApartMakeOneRead)
{
    for (const bool withDeadline : {false, true}) {
        writeInPieces({{1, 2}, {3}, {4, 5, 6}}, false);
        uint8_t got[6] = {};
        // The pauses add up to about 60 ms, so a minute's deadline cannot decide the result.
        const auto deadline = netio::Clock::now() + 60s;
        EXPECT_EQ(netio::recvExact(fds[0], got, sizeof got, withDeadline ? &deadline : nullptr),
                  netio::Result::Ok);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        writer.join();
    }
}

TEST_F(RecvExactTest, BytesAlreadyThereAreReadPastADeadlineThatPassed)
{
    const uint8_t sent[3] = {7, 8, 9};
    ASSERT_TRUE(netio::sendAll(fds[1], sent, sizeof sent));
    uint8_t got[3] = {};
    const auto passed = netio::Clock::now() - 1s;
    EXPECT_EQ(netio::recvExact(fds[0], got, sizeof got, &passed), netio::Result::Ok);
    EXPECT_EQ(got[2], 9);
    EXPECT_EQ(netio::recvExact(fds[0], got, 1, &passed), netio::Result::Timeout);
}

TEST_F(RecvExactTest, AQuietPeerTimesOutAtTheDeadline)
{
    writeInPieces({{1}}, false);
    uint8_t got[2] = {};
    const auto start = netio::Clock::now();
    // The single byte comes after about 20 ms and must not end the wait for the second one.
    const auto deadline = start + 200ms;
    EXPECT_EQ(netio::recvExact(fds[0], got, sizeof got, &deadline), netio::Result::Timeout);
    EXPECT_GE(netio::Clock::now() - start, 190ms);
}

TEST_F(RecvExactTest, APeerGoingInTheMiddleFailsTheRead)
{
    for (const bool withDeadline : {false, true}) {
        SCOPED_TRACE(withDeadline ? "with a deadline" : "without a deadline");
        // The previous round's writer closed its end, so this round needs a new pair.
        if (fds[1] < 0) {
            close(fds[0]);
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        }
        writeInPieces({{1, 2}}, true);
        uint8_t got[4] = {};
        const auto deadline = netio::Clock::now() + 60s;
        EXPECT_EQ(netio::recvExact(fds[0], got, sizeof got, withDeadline ? &deadline : nullptr),
                  netio::Result::Failed);
        writer.join();
    }
}

TEST_F(RecvExactTest, AShutdownEndsAReadWithoutDeadline)
{
    writer = std::thread([this] {
        std::this_thread::sleep_for(50ms);
        // The descriptor stays open, so its number cannot be reused while the other thread is
        // still reading from it.
        shutdown(fds[0], SHUT_RDWR);
    });
    uint8_t got[4] = {};
    EXPECT_FALSE(netio::recvAll(fds[0], got, sizeof got));
}

} // namespace
