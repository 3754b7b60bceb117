// A sound server of the test's own: PulseAudio in a private runtime folder with two null sinks,
// "speaker" (where the program's sound goes) and "micfeed" (what the test plays to the
// microphone), and the source "microphone" that hears micfeed. The process's ALSA "pulse"
// devices reach it through PULSE_SERVER.
#pragma once

#include "waitfor.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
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
        m_server = "unix:" + dir + "/native";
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            env.insert(name, dir);
        env.insert("PULSE_RUNTIME_PATH", dir + "/runtime");
        env.insert("PULSE_STATE_PATH", dir + "/state");
        env.remove("PULSE_SERVER");
        env.remove("DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // A test that dies (crash, time limit) takes its sound server with it.
        m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.start("pulseaudio",
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=false",
                        "--realtime=false", "--high-priority=false", "--log-target=stderr", "-F",
                        dir + "/server.pa"});
        if (!m_daemon.waitForStarted(5000)) {
            *error = "pulseaudio does not start";
            return false;
        }
        const bool up = waitFor([&] { return m_daemon.state() == QProcess::Running && answers(); });
        if (!up) {
            *error = "pulseaudio does not answer: " + m_daemon.readAll().toStdString();
            return false;
        }
        setenv("PULSE_SERVER", qPrintable(m_server), 1);
        return true;
    }

    void stop()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(2000);
            }
        }
        unsetenv("PULSE_SERVER");
    }

    // Root mean square of what the speaker plays for about ms milliseconds, once the recorder
    // runs; -1 when nothing could be recorded.
    double speakerLevel(int ms)
    {
        QProcess rec;
        rec.start("parec", {"-s", m_server, "-d", "speaker.monitor", "--raw", "--format=s16le",
                            "--rate=8000", "--channels=1", "--latency-msec=20"});
        if (!rec.waitForStarted(5000))
            return -1;
        // The recorder's first bytes arrive once it is connected; the window starts there.
        const qint64 want = qint64(kRate) * 2 * ms / 1000;
        QByteArray data;
        waitFor(
            [&] {
                rec.waitForReadyRead(50);
                data += rec.readAllStandardOutput();
                return data.size() >= want;
            },
            ms + 10000);
        rec.kill();
        rec.waitForFinished(2000);
        if (data.size() < want)
            return -1;
        const auto* samples = reinterpret_cast<const int16_t*>(data.constData());
        double sum = 0;
        const qint64 n = want / 2;
        for (qint64 i = 0; i < n; ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(n));
    }

    // Plays 16-bit samples into micfeed, which the microphone hears; returns once it is played.
    bool feedMicrophone(const std::vector<int16_t>& samples)
    {
        QProcess play;
        play.start("pacat", {"-s", m_server, "-d", "micfeed", "--playback", "--raw",
                             "--format=s16le", "--rate=8000", "--channels=1"});
        if (!play.waitForStarted(5000))
            return false;
        play.write(reinterpret_cast<const char*>(samples.data()),
                   qint64(samples.size() * sizeof(int16_t)));
        play.closeWriteChannel();
        return play.waitForFinished(10000 + int(samples.size() * 1000 / kRate)) &&
               play.exitCode() == 0;
    }

private:
    bool answers()
    {
        QProcess info;
        info.setStandardOutputFile(QProcess::nullDevice());
        info.setStandardErrorFile(QProcess::nullDevice());
        info.start("pactl", {"-s", m_server, "info"});
        return info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit &&
               info.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_server;
    QProcess m_daemon;
};
