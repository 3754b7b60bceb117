// The decode channel over the two player libraries: Kinzo for the maker's and ONVIF streams,
// dhplay for the third vendor's, chosen per call from the type of the last open.
#pragma once

#include "cdecodechannel.h"

#include <QMutex>

class CDecodeSoftChannel : public CDecodeChannel
{
public:
    explicit CDecodeSoftChannel(int port);
    ~CDecodeSoftChannel() override;

    bool setWindow(intptr_t handle) override;
    bool reserved1(int, int, int, int, int) override;
    bool setDisplayRegion(intptr_t display, int fromX, int fromY, int toX, int toY, int width,
                          int height, bool enable) override;
    bool openStream(int, int vendorType, bool realTime) override;
    bool closeStream(int) override;
    bool openFile(int, int vendorType, const char* path) override;
    bool closeFile(int) override;
    bool play(int) override;
    bool stop(int, int) override;
    bool inputData(int, const uint8_t* data, int length, int) override;
    bool openSound(int) override;
    bool closeSound(int) override;
    bool capturePicture(int, const char* path) override;
    bool setColor(int, int brightness, int contrast, int saturation, int hue) override;
    bool getColor(int, int* brightness, int* contrast, int* saturation, int* hue) override;
    bool fast(int) override;
    bool slow(int) override;
    bool pause(int, bool paused) override;
    bool setPlayPos(int, float position) override;
    float getPlayPos(int) override;
    int64_t getPlayedTime(int) override;
    bool nextFrame(int) override;
    bool prevFrame(int) override;
    bool reserved23(int, int value) override;
    int reserved24(int) override;
    bool refreshPlay(int) override;
    bool resetBuffers(int) override;
    bool reserved27(int) override;
    bool getPlayedDateTime(int, int kind, char* buffer, int size, int* length) override;
    bool startDataRecord(int, const char* path, int recordType) override;
    bool stopDataRecord(int) override;
    bool openDumpFile(int, const char* path) override;
    bool closeDumpFile(int) override;
    bool isDumping() override;
    bool setVolume(int, int volume) override;
    int getVolume(int) override;
    bool getPictureSize(int, int* width, int* height) override;
    bool reserved37(int, int, int, int) override;
    bool setFileEndCallback(int, FileEndCallback callback, void* user) override;
    bool setEventCallback(int, intptr_t, intptr_t, intptr_t) override;
    void setPort(int port) override;
    int port() override;

private:
    bool playIn(intptr_t handle);

    QMutex m_mutex; // the dump file and the record file
    // Whether the player runs and is paused, and the window handed to it, change together.
    QMutex m_playMutex;
    bool m_playing = false;
    bool m_paused = false;
};
