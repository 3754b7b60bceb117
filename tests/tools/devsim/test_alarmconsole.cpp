// Alarms typed on the devsim program's standard input: the line grammar, and lines read from a
// pipe.
#include "alarmconsole.h"
#include "waitfor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace {

// Checks the alarm console in two ways: parseAlarmLine called directly on single lines, and a
// running AlarmConsole fed through a pipe. The device list from twoDevices sets the ranges in both
// tests, since the limits in the refusals come from the devices a line is parsed against. In the
// pipe test, commands reach a callback that stores them under a mutex, while refusals go to a
// memory stream. That stream is read only after the console has stopped and the stream is closed.
std::vector<DevSimDevice> twoDevices()
{
    DevSimDevice native;
    native.analogChannels = 4;
    native.alarmInputs = 2;
    DevSimDevice dahua;
    dahua.vendor = DevSimDevice::kDahua;
    dahua.analogChannels = 8;
    return {native, dahua};
}

} // namespace

TEST(AlarmConsole, ReadsTheLinesOfItsGrammar)
{
    struct Case
    {
        const char* line;
        AlarmLine result;
        DevSimAlarmCommand command; // of a Command
        const char* error;          // of a Bad line
    };
    // The limits follow from twoDevices: device 0 has channels 0-3 and alarm inputs 0-1, so
    // "motion 4" and "external 2" are each one past the end. Device 1 has 8 analog channels, so
    // "videoloss 7" is its last valid one. A stall line names no kind or channel, and the command
    // is expected to hold Motion and 0 there.
    const Case cases[] = {
        {"alarm 0 motion 3", AlarmLine::Command, {0, DevSimAlarmKind::Motion, 3, true}, ""},
        {"alarm 0 motion 3 off", AlarmLine::Command, {0, DevSimAlarmKind::Motion, 3, false}, ""},
        {"  alarm\t1 videoloss 7 on  ",
         AlarmLine::Command,
         {1, DevSimAlarmKind::VideoLoss, 7, true},
         ""},
        {"alarm 0 external 1", AlarmLine::Command, {0, DevSimAlarmKind::External, 1, true}, ""},
        {"alarm 0 diskerror 0", AlarmLine::Command, {0, DevSimAlarmKind::DiskError, 0, true}, ""},
        {"", AlarmLine::Blank, {}, ""},
        {"   ", AlarmLine::Blank, {}, ""},
        {"# alarm 0 motion 3", AlarmLine::Blank, {}, ""},
        {"alarm 0 motion", AlarmLine::Bad, {}, "expected alarm <device> <kind> <channel> [on|off]"},
        {"alarm 0 motion 1 on now", AlarmLine::Bad, {}, "expected alarm"},
        {"raise 0 motion 1", AlarmLine::Bad, {}, "expected alarm"},
        {"alarm 2 motion 1", AlarmLine::Bad, {}, "device must be 0-1"},
        {"alarm -1 motion 1", AlarmLine::Bad, {}, "device must be 0-1"},
        {"alarm x motion 1", AlarmLine::Bad, {}, "device must be 0-1"},
        {"alarm 0 Motion 1", AlarmLine::Bad, {}, "kind must be one of: videoloss external"},
        {"alarm 0 motion 4", AlarmLine::Bad, {}, "channel must be 0-3"},
        {"alarm 0 motion 1x", AlarmLine::Bad, {}, "channel must be 0-3"},
        {"alarm 0 external 2", AlarmLine::Bad, {}, "alarm input must be 0-1"},
        {"alarm 1 analysis 0", AlarmLine::Bad, {}, "a Dahua device has no analysis alarm"},
        {"alarm 0 motion 1 yes", AlarmLine::Bad, {}, "state must be on or off"},
        {"stall 1", AlarmLine::Command, {1, DevSimAlarmKind::Motion, 0, true, true}, ""},
        {"stall 0 off", AlarmLine::Command, {0, DevSimAlarmKind::Motion, 0, false, true}, ""},
        {"stall", AlarmLine::Bad, {}, "expected alarm"},
        {"stall 0 on now", AlarmLine::Bad, {}, "expected alarm"},
        {"stall 2", AlarmLine::Bad, {}, "device must be 0-1"},
        {"stall 0 yes", AlarmLine::Bad, {}, "state must be on or off"},
    };
    const std::vector<DevSimDevice> devices = twoDevices();
    for (const Case& c : cases) {
        // Both are fresh for each line, so a value left by the line before cannot make a check
        // pass.
        DevSimAlarmCommand command;
        std::string error;
        // A wrong result ends the test here, because the result decides whether the command or the
        // error is worth comparing.
        ASSERT_EQ(parseAlarmLine(c.line, devices, &command, &error), c.result) << c.line;
        if (c.result == AlarmLine::Command) {
            EXPECT_EQ(command.device, c.command.device) << c.line;
            EXPECT_EQ(command.kind, c.command.kind) << c.line;
            EXPECT_EQ(command.channel, c.command.channel) << c.line;
            EXPECT_EQ(command.on, c.command.on) << c.line;
            EXPECT_EQ(command.stall, c.command.stall) << c.line;
        } else if (c.result == AlarmLine::Bad) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "expected alarm" accepts the longer message that begins with it.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.line << ": " << error;
        }
    }
    DevSimAlarmCommand command;
    std::string error;
    // With an empty device list there is no range to quote, so the refusal has its own wording.
    EXPECT_EQ(parseAlarmLine("alarm 0 motion 0", {}, &command, &error), AlarmLine::Bad);
    EXPECT_EQ(error, "there is no device");
}

TEST(AlarmConsole, RaisesTheLinesOfAPipeAndTellsTheBadOnes)
{
    int lines[2];
    ASSERT_EQ(pipe2(lines, O_CLOEXEC), 0);
    char* told = nullptr;
    size_t toldSize = 0;
    // The stream allocates and grows the buffer itself. The pointer and size are valid only after
    // a flush or close, and the buffer must be released with free.
    FILE* errors = open_memstream(&told, &toldSize);
    ASSERT_NE(errors, nullptr);
    std::mutex mutex;
    std::vector<DevSimAlarmCommand> raised;
    // Takes the lock on each call because waitFor polls it while the console's callback may be
    // adding to the vector.
    const auto count = [&] {
        std::lock_guard lock(mutex);
        return raised.size();
    };
    AlarmConsole console(
        lines[0], twoDevices(),
        [&](const DevSimAlarmCommand& c) {
            std::lock_guard lock(mutex);
            raised.push_back(c);
        },
        errors);
    ASSERT_TRUE(console.start());
    const std::string input = "alarm 0 motion 2\r\n"
                              "\n"
                              "alarm 0 fire 2\n" +
                              std::string(3000, 'x') + "\nalarm 1 blind 7 of";
    // A line may come in pieces.
    ASSERT_EQ(write(lines[1], input.data(), 10), 10);
    ASSERT_EQ(write(lines[1], input.data() + 10, input.size() - 10), ssize_t(input.size() - 10));
    ASSERT_TRUE(waitFor([&] { return count() == 1; }));
    // The end of the input ends the last line.
    ASSERT_EQ(write(lines[1], "f", 1), 1);
    // Closing the only write end gives the reader its end of input. The last line has no newline,
    // so this is what completes "alarm 1 blind 7 off".
    close(lines[1]);
    ASSERT_TRUE(waitFor([&] { return count() == 2; }));
    // Stopped before the descriptor and the stream it was given are closed.
    console.stop();
    close(lines[0]);
    fclose(errors);
    const std::string text(told, toldSize);
    free(told);
    EXPECT_EQ(text, "devsim: line 3: alarm 0 fire 2: kind must be one of: videoloss external "
                    "motion analysis blind diskfull diskerror\n"
                    "devsim: line 4: longer than 1024 bytes\n");
    // The mutex is not recursive, so count() must not be called from here on.
    std::lock_guard lock(mutex);
    EXPECT_EQ(raised[0].device, 0);
    EXPECT_EQ(raised[0].kind, DevSimAlarmKind::Motion);
    EXPECT_EQ(raised[0].channel, 2);
    EXPECT_TRUE(raised[0].on);
    EXPECT_EQ(raised[1].device, 1);
    EXPECT_EQ(raised[1].kind, DevSimAlarmKind::Blind);
    EXPECT_EQ(raised[1].channel, 7);
    EXPECT_FALSE(raised[1].on);
}
