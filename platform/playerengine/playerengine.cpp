/*
 * Routes calls made with a port number to that port's object. Forwarded commands leave their
 * result as the port's last error, while plain queries such as position do not touch it. Each
 * engine owns its ports and one audio backend, but the callback thread and the record of who holds
 * the speaker are shared by the whole process. playSound moves the speaker to an open port;
 * closing that port, stopSound or the engine's destructor gives it up.
 */
#include "playerengine.h"

#include "alsaaudiobackend.h"
#include "callbackqueue.h"
#include "playerport.h"

#include <mutex>

namespace playerengine {

namespace {

// One callback thread and one speaker for every engine of the process.
CallbackQueue& callbackQueue()
{
    // Built at the first engine's construction, before that constructor ends, so it also outlives
    // an engine with static storage.
    static CallbackQueue queue;
    return queue;
}

// Guards the two variables below, which change together: null and -1 mean that no port holds the
// speaker. It stays locked while the output is opened or closed, so two engines cannot switch it
// at once.
std::mutex soundMutex;
PlayerEngine* soundEngine = nullptr;
int soundPort = -1;

} // namespace

PlayerEngine::PlayerEngine(Pacing pacing)
    : m_audio(std::make_unique<AlsaAudioBackend>()),
      m_ports(std::make_unique<std::unique_ptr<PlayerPort>[]>(MAX_PORTS))
{
    // The ports keep to the backend and queue passed here; making them in the body means m_audio
    // exists by then, whatever the order of the members.
    for (int i = 0; i < MAX_PORTS; ++i)
        m_ports[i] = std::make_unique<PlayerPort>(i, *m_audio, callbackQueue(), pacing);
}

PlayerEngine::~PlayerEngine()
{
    // Comes first because it looks up the sounding port in m_ports and clears soundEngine, which
    // would otherwise point to a destroyed engine. The ports then go while m_audio is still alive.
    stopSound();
    stopMicCapture();
    for (int i = 0; i < MAX_PORTS; ++i)
        m_ports[i].reset();
}

PlayerPort* PlayerEngine::portOf(int port)
{
    return port >= 0 && port < MAX_PORTS ? m_ports[port].get() : nullptr;
}

bool PlayerEngine::fail(int port, Error error)
{
    // Success passes through here too: ERR_NONE replaces the port's earlier error and gives true.
    // With a port number out of range nothing is stored.
    if (PlayerPort* p = portOf(port))
        p->lastError = error;
    return error == ERR_NONE;
}

// Declares p and returns from the calling method on both paths, so it has to be the last statement
// there. The port method named in call must return an Error.
#define PORT_CALL(call)                                                                            \
    PlayerPort* p = portOf(port);                                                                  \
    if (!p)                                                                                        \
        return false;                                                                              \
    return fail(port, p->call)

bool PlayerEngine::setStreamMode(int port, int mode)
{
    PORT_CALL(setStreamMode(mode));
}
bool PlayerEngine::openStream(int port, size_t bufferSize)
{
    PORT_CALL(openStream(bufferSize));
}
bool PlayerEngine::inputData(int port, const uint8_t* data, size_t size)
{
    PORT_CALL(inputData(data, size));
}
bool PlayerEngine::setStartFrames(int port, int frames)
{
    PORT_CALL(setStartFrames(frames));
}
bool PlayerEngine::setIndexCallback(int port, IndexCallback callback)
{
    PORT_CALL(setIndexCallback(std::move(callback)));
}
bool PlayerEngine::openFile(int port, const char* path)
{
    PORT_CALL(openFile(path));
}
bool PlayerEngine::play(int port, unsigned long window)
{
    PORT_CALL(play(window));
}
bool PlayerEngine::pause(int port, bool paused)
{
    PORT_CALL(pause(paused));
}
bool PlayerEngine::fast(int port)
{
    PORT_CALL(changeSpeed(1));
}
bool PlayerEngine::slow(int port)
{
    PORT_CALL(changeSpeed(-1));
}
bool PlayerEngine::setPosition(int port, float position)
{
    PORT_CALL(setPosition(position));
}
bool PlayerEngine::nextFrame(int port)
{
    PORT_CALL(nextFrame());
}
bool PlayerEngine::prevFrame(int port)
{
    PORT_CALL(prevFrame());
}
bool PlayerEngine::refresh(int port)
{
    PORT_CALL(refresh());
}
bool PlayerEngine::resetBuffer(int port, int kind)
{
    PORT_CALL(resetBuffer(kind));
}
bool PlayerEngine::setDisplayRegion(int port, const Region* region, bool enable)
{
    PORT_CALL(setDisplayRegion(region, enable));
}
bool PlayerEngine::setColor(int port, const Color& color)
{
    PORT_CALL(setColor(color));
}
bool PlayerEngine::snapshot(int port, const char* bmpPath)
{
    PORT_CALL(snapshot(bmpPath));
}
bool PlayerEngine::startDataRecord(int port, const char* path)
{
    PORT_CALL(startDataRecord(path));
}
bool PlayerEngine::stopDataRecord(int port)
{
    PORT_CALL(stopDataRecord());
}
bool PlayerEngine::setEndCallback(int port, EndCallback callback)
{
    PORT_CALL(setEndCallback(std::move(callback)));
}
bool PlayerEngine::setFrameCallback(int port, FrameCallback callback)
{
    PORT_CALL(setFrameCallback(std::move(callback)));
}

bool PlayerEngine::closeStream(int port)
{
    // The speaker is released while the port is still open; a port that does not hold it is left
    // alone by stopSoundOf. This p ends with the if, so the macro can declare its own.
    if (PlayerPort* p = portOf(port); p && p->isOpen())
        stopSoundOf(port);
    PORT_CALL(closeStream());
}

bool PlayerEngine::closeFile(int port)
{
    if (PlayerPort* p = portOf(port); p && p->isOpen())
        stopSoundOf(port);
    PORT_CALL(closeFile());
}

bool PlayerEngine::stop(int port)
{
    // Unlike the two closes, this leaves soundEngine and soundPort as they are, so a stopped port
    // keeps its claim on the speaker.
    PORT_CALL(stop());
}

int PlayerEngine::speedLevel(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->speedLevel() : 0;
}

float PlayerEngine::position(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->position() : 0.0f;
}

int64_t PlayerEngine::playedTimeMs(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->playedTimeMs() : -1;
}

size_t PlayerEngine::bufferedBytes(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->bufferedBytes() : 0;
}

bool PlayerEngine::color(int port, Color* color)
{
    PlayerPort* p = portOf(port);
    if (!p)
        return false;
    if (!color)
        return fail(port, ERR_PARAMETER);
    if (!p->isOpen())
        return fail(port, ERR_ORDER);
    *color = p->color();
    return fail(port, ERR_NONE);
}

bool PlayerEngine::pictureSize(int port, int* width, int* height)
{
    PlayerPort* p = portOf(port);
    if (!p)
        return false;
    if (!width || !height)
        return fail(port, ERR_PARAMETER);
    return fail(port, p->pictureSize(width, height));
}

bool PlayerEngine::playSound(int port)
{
    PlayerPort* p = portOf(port);
    if (!p)
        return false;
    if (!p->isOpen())
        return fail(port, ERR_ORDER);
    std::lock_guard lock(soundMutex);
    // One port plays sound at a time: a new one takes the speaker over.
    if (soundEngine && soundPort >= 0) {
        // The holder may belong to another engine, so its own port and backend are used, not this
        // engine's. Calling playSound again for the sounding port also closes and reopens the
        // output.
        soundEngine->m_ports[soundPort]->setSound(false);
        soundEngine->m_audio->closeOutput();
        soundEngine = nullptr;
        soundPort = -1;
    }
    // On failure nobody holds the speaker, since the earlier holder has already been silenced.
    if (!m_audio->openOutput())
        return fail(port, ERR_NO_AUDIO);
    m_audio->setOutputVolume(p->volume());
    // Turned on only after the output is open and has this port's volume; the release paths go the
    // other way round, port first and then output.
    p->setSound(true);
    soundEngine = this;
    soundPort = port;
    return fail(port, ERR_NONE);
}

void PlayerEngine::stopSoundOf(int port)
{
    std::lock_guard lock(soundMutex);
    if (soundEngine == this && soundPort == port) {
        m_ports[port]->setSound(false);
        m_audio->closeOutput();
        soundEngine = nullptr;
        soundPort = -1;
    }
}

bool PlayerEngine::stopSound()
{
    std::lock_guard lock(soundMutex);
    // Leaves sound played by another engine running, and still returns true.
    if (soundEngine == this) {
        m_ports[soundPort]->setSound(false);
        m_audio->closeOutput();
        soundEngine = nullptr;
        soundPort = -1;
    }
    return true;
}

bool PlayerEngine::setVolume(int port, int volume)
{
    PlayerPort* p = portOf(port);
    if (!p)
        return false;
    if (volume < 0 || volume > 0xffff)
        return fail(port, ERR_PARAMETER);
    // The port remembers its volume even while silent, and playSound applies it later. With port 1
    // sounding, setVolume(2, 0x8000) changes nothing audible until port 2 takes the speaker.
    p->setVolume(volume);
    std::lock_guard lock(soundMutex);
    if (soundEngine == this && soundPort == port)
        m_audio->setOutputVolume(volume);
    return fail(port, ERR_NONE);
}

int PlayerEngine::volume(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->volume() : 0;
}

bool PlayerEngine::startMicCapture(MicCallback callback, int bitsPerSample, int sampleRate,
                                   int frameBytes)
{
    // Capture belongs to no port, so a refusal here leaves no last error behind.
    if (!callback || bitsPerSample != 16 || sampleRate <= 0 || frameBytes <= 0)
        return false;
    return m_audio->startCapture(std::move(callback), bitsPerSample, sampleRate, frameBytes);
}

bool PlayerEngine::stopMicCapture()
{
    m_audio->stopCapture();
    return true;
}

void PlayerEngine::stopCallbackThread()
{
    // The queue is shared, so this also waits for callbacks posted by the ports of other engines.
    callbackQueue().stop();
}

void PlayerEngine::setAudioDevices(const char* playback, const char* capture)
{
    setAlsaDevices(playback, capture);
}

bool PlayerEngine::reject(int port, Error error)
{
    return fail(port, error);
}

int PlayerEngine::lastError(int port)
{
    PlayerPort* p = portOf(port);
    // A bad port number has no place to store an error, so lastError(-1) answers ERR_PORT
    // directly.
    return p ? p->lastError.load() : ERR_PORT;
}

PortStats PlayerEngine::stats(int port)
{
    PlayerPort* p = portOf(port);
    return p ? p->stats() : PortStats{};
}

} // namespace playerengine
