// A player port bound to one display window: every picture, local playback, snapshot and local
// recording of the library passes through one. The leading int of the operations from openStream
// to setEventCallback is a word callers pass as 0; no implementation reads it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

class CDecodeChannel
{
public:
    // End of a local file, on the player's callback thread.
    using FileEndCallback = void (*)(int port, void* user);

    virtual ~CDecodeChannel() = default;

    virtual bool setWindow(intptr_t handle) = 0;
    virtual bool reserved1(int, int, int, int, int) = 0;
    virtual bool setDisplayRegion(intptr_t display, int fromX, int fromY, int toX, int toY,
                                  int width, int height, bool enable) = 0;
    virtual bool openStream(int, int vendorType, bool realTime) = 0;
    virtual bool closeStream(int) = 0;
    virtual bool openFile(int, int vendorType, const char* path) = 0;
    virtual bool closeFile(int) = 0;
    virtual bool play(int) = 0;
    virtual bool stop(int, int) = 0;
    virtual bool inputData(int, const uint8_t* data, int length, int) = 0;
    virtual bool openSound(int) = 0;
    virtual bool closeSound(int) = 0;
    virtual bool capturePicture(int, const char* path) = 0;
    virtual bool setColor(int, int brightness, int contrast, int saturation, int hue) = 0;
    virtual bool getColor(int, int* brightness, int* contrast, int* saturation, int* hue) = 0;
    virtual bool fast(int) = 0;
    virtual bool slow(int) = 0;
    virtual bool pause(int, bool paused) = 0;
    virtual bool setPlayPos(int, float position) = 0;
    virtual float getPlayPos(int) = 0;
    virtual int64_t getPlayedTime(int) = 0;
    virtual bool nextFrame(int) = 0;
    virtual bool prevFrame(int) = 0;
    virtual bool reserved23(int, int value) = 0;
    virtual int reserved24(int) = 0;
    virtual bool refreshPlay(int) = 0;
    virtual bool resetBuffers(int) = 0;
    virtual bool reserved27(int) = 0;
    virtual bool getPlayedDateTime(int, int kind, char* buffer, int size, int* length) = 0;
    virtual bool startDataRecord(int, const char* path, int recordType) = 0;
    virtual bool stopDataRecord(int) = 0;
    virtual bool openDumpFile(int, const char* path) = 0;
    virtual bool closeDumpFile(int) = 0;
    virtual bool isDumping() = 0;
    virtual bool setVolume(int, int volume) = 0;
    virtual int getVolume(int) = 0;
    virtual bool getPictureSize(int, int* width, int* height) = 0;
    virtual bool reserved37(int, int, int, int) = 0;
    virtual bool setFileEndCallback(int, FileEndCallback callback, void* user) = 0;
    virtual bool setEventCallback(int, intptr_t, intptr_t, intptr_t) = 0;
    virtual void setPort(int port) = 0;
    virtual int port() = 0;

    bool isOpen() const { return m_open; }
    int playerType() const { return m_playerType; }
    intptr_t displayHandle() const { return m_displayHandle; }

protected:
    std::atomic<bool> m_open{false};
    std::atomic<int> m_playerType{0};
    std::atomic<int> m_port{0};
    std::atomic<intptr_t> m_displayHandle{0};
    FILE* m_recordFile = nullptr; // player type 5's own record file
    FILE* m_dumpFile = nullptr;
};
