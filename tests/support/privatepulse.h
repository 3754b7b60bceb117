// A sound server of the test's own: PulseAudio in a private runtime folder with two null sinks,
// "speaker" (where the program's sound goes) and "micfeed" (what the test plays to the
// microphone), and the source "microphone" that hears micfeed. The process's ALSA "pulse"
// devices reach it through PULSE_SERVER.
#pragma once

#include "spawnedprocess.h"
#include "waitfor.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class PrivatePulse
{
public:
    static constexpr const char* kSpeaker = "pulse:DEVICE=speaker";
    static constexpr const char* kMicrophone = "pulse:DEVICE=microphone";
    static constexpr int kRate = 8000;

    ~PrivatePulse() { stop(); }

    // Starts the server and points this process at it; false with *error when it does not come.
    bool start(std::string* error)
    {
        if (!m_dir.isValid()) {
            *error = "no temporary folder";
            return false;
        }
        const QString dir = m_dir.path();
        m_server = ("unix:" + dir + "/native").toStdString();
        QFile script(dir + "/server.pa");
        if (!script.open(QIODevice::WriteOnly)) {
            *error = "cannot write the server script";
            return false;
        }
        const QString format = QStringLiteral("rate=%1 channels=1 format=s16le").arg(kRate);
        script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1/native "
                                    "auth-anonymous=1\n"
                                    "load-module module-null-sink sink_name=speaker %2\n"
                                    "load-module module-null-sink sink_name=micfeed %2\n"
                                    "load-module module-remap-source master=micfeed.monitor "
                                    "source_name=microphone\n")
                         .arg(dir, format)
                         .toUtf8());
        script.close();
        const std::string home = dir.toStdString();
        const std::string log = home + "/server.log";
        // A test that dies (crash, time limit) takes its sound server with it.
        const bool started = m_daemon.start(
            {"setpriv", "--pdeathsig", "TERM", "pulseaudio", "-n", "--daemonize=no",
             "--exit-idle-time=-1", "--use-pid-file=false", "--realtime=false",
             "--high-priority=false", "--log-target=stderr", "-F", home + "/server.pa"},
            SpawnedProcess::Pipe::None,
            {{"HOME", home},
             {"XDG_RUNTIME_DIR", home},
             {"XDG_CONFIG_HOME", home},
             {"PULSE_RUNTIME_PATH", home + "/runtime"},
             {"PULSE_STATE_PATH", home + "/state"},
             {"PULSE_SERVER", ""},
             {"DISPLAY", ""},
             {"DBUS_SESSION_BUS_ADDRESS", ""}},
            log);
        if (!started) {
            *error = "pulseaudio does not start";
            return false;
        }
        const bool up = waitFor([&] { return m_daemon.running() && answers(); });
        if (!up) {
            QFile output(QString::fromStdString(log));
            (void)output.open(QIODevice::ReadOnly);
            *error = "pulseaudio does not answer: " + output.readAll().toStdString();
            return false;
        }
        setenv("PULSE_SERVER", m_server.c_str(), 1);
        return true;
    }

    void stop()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForSuccess(5000))
            m_daemon.kill();
        unsetenv("PULSE_SERVER");
    }

    // Root mean square of what the speaker plays for about ms milliseconds, once the recorder
    // runs; -1 when nothing could be recorded.
    double speakerLevel(int ms)
    {
        SpawnedProcess rec;
        if (!rec.start({"parec", "-s", m_server, "-d", "speaker.monitor", "--raw", "--format=s16le",
                        "--rate=8000", "--channels=1", "--latency-msec=20"},
                       SpawnedProcess::Pipe::Output))
            return -1;
        // The recorder's first bytes arrive once it is connected; the window starts there.
        const size_t want = size_t(kRate) * 2 * size_t(ms) / 1000;
        std::string data;
        waitFor(
            [&] {
                rec.read(&data, 50);
                return data.size() >= want;
            },
            ms + 10000);
        rec.kill();
        if (data.size() < want)
            return -1;
        const auto* samples = reinterpret_cast<const int16_t*>(data.data());
        double sum = 0;
        const size_t n = want / 2;
        for (size_t i = 0; i < n; ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(n));
    }

    // Plays 16-bit samples into micfeed, which the microphone hears; returns once it is played.
    bool feedMicrophone(const std::vector<int16_t>& samples)
    {
        SpawnedProcess play;
        if (!play.start({"pacat", "-s", m_server, "-d", "micfeed", "--playback", "--raw",
                         "--format=s16le", "--rate=8000", "--channels=1"},
                        SpawnedProcess::Pipe::Input))
            return false;
        const bool written = play.write(samples.data(), samples.size() * sizeof(int16_t));
        play.closePipe();
        return play.waitForSuccess(10000 + int(samples.size() * 1000 / kRate)) && written;
    }

private:
    bool answers()
    {
        SpawnedProcess info;
        return info.start({"pactl", "-s", m_server, "info"}) && info.waitForSuccess(5000);
    }

    QTemporaryDir m_dir;
    std::string m_server;
    SpawnedProcess m_daemon;
};
