// The live stream of one device channel: the connector's stream fed into one decode channel, and
// the manual recording, plan recording, capture, sound, colour and zoom of that stream.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class CDecodeChannel;

// A recording file as its close is reported: the window whose folder holds it, its folder, name
// and times (milliseconds since 1970).
struct CRecordFile
{
    int window = 0;
    QString folder;
    QString name;
    int64_t startMs = 0;
    int64_t stopMs = 0;
};

class CLiveChannel
{
public:
    // Tells the program a row of the channel's video (subtype, a3 to a6), on any thread.
    using Teller =
        std::function<void(int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6)>;

    CLiveChannel(Teller teller, int deviceId, int channel, int window);
    ~CLiveChannel();
    CLiveChannel(const CLiveChannel&) = delete;
    CLiveChannel& operator=(const CLiveChannel&) = delete;

    int deviceId() const { return m_deviceId; }
    int channel() const { return m_channel; }
    int window() const { return m_window; }
    void setWindowNumber(int window) { m_window = window; }
    int streamHandle() const { return m_streamHandle; }
    void setStreamHandle(int handle) { m_streamHandle = handle; }
    int stream() const { return m_stream; }
    void setStream(int stream) { m_stream = stream; }
    int decodeIndex() const { return m_decodeIndex; }

    bool startRealPlay(intptr_t display, int index);
    int stopRealPlay(intptr_t display);
    void reset();
    void setWindow(intptr_t display);

    // On the connector's thread, without the module's lock.
    static int liveDataCallback(int handle, int dataType, const uint8_t* data, int length,
                                void* user);
    void onStreamData(const uint8_t* data, int length);

    bool startManualRecord(int recordType, const QString& folder);
    void stopManualRecord();
    bool startPlanRecord(const QString& folder);
    bool stopPlanRecord();
    // Closes the plan file and goes on at once in a new one in folder, unannounced: the recording
    // does not stop. False when the new file cannot be made; the recording has then ended,
    // announced as every stop is.
    bool cutPlanRecord(const QString& folder);
    int isPlanRecording();
    bool capture(const QString& path);
    bool openSound();
    void closeSound();
    void setColor(int brightness, int contrast, int saturation, int hue);
    void setDisplayRegion(intptr_t display, int x1, int y1, int x2, int y2, int w, int h,
                          bool enable);

    bool manualRecording() const { return m_manual; }
    bool planRecording() const { return m_plan; }
    bool sound() const { return m_sound; }

    // The last file of each recording. Its window is the one the file was started in: a stream
    // that moved on since still has its file in the old window's folder.
    const CRecordFile& manualFile() const { return m_manualFile; }
    const CRecordFile& planFile() const { return m_planFile; }

private:
    CDecodeChannel* decodeChannel() const;
    CDecodeChannel* decodeChannelAt(int index) const;

    // The plan folder's folder of the window.
    QString planDir() const;
    // Opens a dump file named after now in the plan folder; the plan flag is left to the caller.
    bool openPlanFile(CDecodeChannel* decode);
    void notify(int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6) const;
    // When a file that began at startMs ends: at its last picture, not at the stop, so time a
    // silent device brought nothing is not counted as recorded.
    int64_t fileEndMs(int64_t startMs) const;

    const Teller m_teller;
    const int m_deviceId;
    const int m_channel;
    std::atomic<int> m_window; // read by the stream's thread for its size reports
    std::atomic<int> m_streamHandle{0};
    int m_stream = 0;
    std::atomic<int> m_decodeIndex{-1};
    bool m_manual = false;
    bool m_sound = false;
    CRecordFile m_manualFile;
    bool m_plan = false;
    CRecordFile m_planFile;
    std::atomic<int> m_lastWidth{0};
    std::atomic<int> m_lastHeight{0};
    std::atomic<int64_t> m_lastFrameMs{0}; // when the stream last brought data
};
