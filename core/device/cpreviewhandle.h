// The library's front of live view: keeps the live window states up to date, turns the live-view
// exports into messages for the live-view module, handles what comes back on the event pump
// (callbacks, window states, the local record index) and owns the tour engine.
#pragma once

#include "processmessage.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CMonitorProcess;
class CWndState;
struct OVK_DeviceInfo;

class CPreviewHandle
{
    struct PendingRow
    {
        int type;
        int subType;
        intptr_t a3, a4, a5, a6, a7, a8;
    };

public:
    static constexpr int kLiveWindows = 256;

    // Who opens or closes a window. The tour engine opens its view's windows again when they lose
    // their video, but not one the operator opened or closed since it showed its view.
    enum class Opener
    {
        Operator,
        Tour
    };

    // Holds the live windows for one decision: what windows show is read, decided and the
    // messages that carry it posted without another thread's decision in between, so the
    // live-view module gets them in the order they were decided. Holds nest on a thread. The
    // rows told inside go out when the outermost hold ends, behind every row decided before
    // them: the callback never runs while the windows are held, and one thread at a time calls
    // it with the rows in the order they were decided, whichever thread decided them.
    class WindowHold
    {
    public:
        explicit WindowHold(CPreviewHandle& handle);
        ~WindowHold();
        WindowHold(const WindowHold&) = delete;
        WindowHold& operator=(const WindowHold&) = delete;

        void tell(int type, int subType, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0,
                  intptr_t a6 = 0, intptr_t a7 = 0, intptr_t a8 = 0);

    private:
        CPreviewHandle& m_handle;
    };

    static CPreviewHandle* instance();
    static void destroyInstance();

    // The window's turn of this open; 0 without a window state.
    int startPreview(int deviceId, int channel, int window, int stream, int opening,
                     Opener opener = Opener::Operator);
    // The tour shows its view in the window again, whoever opened it last.
    void claimForTour(int window);
    // The operator's open or close is the window's last: the tour leaves the window to the
    // operator until it shows its next view. Asked inside a hold.
    bool heldByOperator(int window) const;
    void stopPreviewByWnd(int window, Opener closer = Opener::Operator);
    // The operator's close of the channel wherever it plays.
    void stopPreview(int deviceId, int channel);
    void stopAllLive();
    // Closes every live window but those from first on, count of them.
    void stopLiveOutside(int first, int count);
    void startPreviewAll(int stream);

    void closeDevice(int deviceId);
    void releaseDeviceWindows(int deviceId, int flag);
    void stopTalk(int deviceId);

    void startPlanRecord(int window, const std::string& folder);
    void stopPlanRecord(int window);

    // The capture and record exports' work; negative results as the exports answer them.
    bool captureByWnd(int window, const char* path);
    int captureByChannel(int deviceId, int channel, const char* path);
    int startManualRecord(CWndState* window, const char* folder);
    void stopManualRecord(CWndState* window);

    bool openSound(int window);
    bool closeSound(int window);
    bool setColorInfo(int window, int brightness, int contrast, int saturation, int hue);
    bool getColorInfo(int window, int* brightness, int* contrast, int* saturation, int* hue);
    bool displayRegion(int window, int x1, int y1, int x2, int y2, int w, int h, bool enable);
    bool getVideoSize(int window, int* width, int* height);
    void sendPtzCommand(int window, int command, int value, int value2);

    bool startTour(int firstWindow);
    bool stopTour();
    CMonitorProcess* tourEngine() const { return m_tour; }

    // From the event pump.
    void onReply(const ProcessMessage& request, const ProcessMessage& reply);
    void onNotify(const ProcessMessage& message);

    // Files of at most this many bytes are dropped instead of indexed.
    static constexpr qint64 kSmallestRecord = 1024;

private:
    CPreviewHandle();
    ~CPreviewHandle();

    void onDeviceConnection(const ProcessMessage& m);
    void onVideoOpened(const ProcessMessage& m);
    void onRecordClosed(const ProcessMessage& m);
    // Tells the program that a live channel's sound was switched, and whether it could open.
    void onSoundSwitched(const ProcessMessage& m);
    // Tells a row of the live-view module in its turn with the windows' rows.
    void onLiveRow(const ProcessMessage& m);
    // Calls the program back with the rows decided, oldest first, unless another thread is at
    // it: that one sends these too.
    void sendRows();
    // Indexes a closed record file, or deletes it when it is too small to hold a picture.
    static void keepClosedRecord(const ProcessMessage& m, const OVK_DeviceInfo& device);
    void announceDeviceGone(int deviceId);
    // The path to capture into: the caller's, or a new name in the capture folder; empty when
    // neither is usable.
    static QByteArray capturePath(const char* path);

    // The operator's close of a window that plays, not one its device's loss closed: the tour
    // brings that one back once the device is in.
    void holdClosed(int window, const CWndState& state);

    CMonitorProcess* m_tour;
    std::recursive_mutex m_windowMutex;
    // Under the window mutex: the holds the holding thread has open, the rows they told, and
    // per live window whether the operator opened or closed it last.
    int m_holds = 0;
    std::vector<PendingRow> m_rows;
    std::array<bool, kLiveWindows> m_heldByOperator{};
    // The rows decided and not yet sent, and whether a thread is sending them.
    std::mutex m_outboxMutex;
    std::deque<PendingRow> m_outbox;
    bool m_sending = false;
};
