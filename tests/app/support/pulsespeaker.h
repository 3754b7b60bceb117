// The program's sound heard on a private sound server: the server's "speaker" is the default
// sink, and what it plays is measured while the GUI thread keeps feeding the sound.
#pragma once

#include "privatepulse.h"
#include "spawnedprocess.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <chrono>
#include <future>
#include <string>

class PulseSpeaker
{
public:
    static constexpr double kLoud = 500;
    static constexpr double kSilent = 50;

    // Starts the server for this process; false with *error when it does not come up.
    bool start(std::string* error)
    {
        if (!m_pulse.start(error))
            return false;
        SpawnedProcess pactl;
        if (!pactl.start({"pactl", "set-default-sink", "speaker"}) ||
            !pactl.waitForSuccess(10000)) {
            *error = "the speaker does not become the default sink";
            return false;
        }
        return true;
    }

    void stop() { m_pulse.stop(); }

    // What the speaker plays for about ms milliseconds.
    double level(int ms)
    {
        auto measured = std::async(std::launch::async, [&] { return m_pulse.speakerLevel(ms); });
        while (measured.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return measured.get();
    }

    // Waits until the speaker sounds, or falls silent.
    bool sounds()
    {
        return waitFor([&] { return level(200) > kLoud; });
    }
    bool silent()
    {
        return waitFor([&] { return level(200) < kSilent; }, 30000);
    }

private:
    PrivatePulse m_pulse;
};
