// The live-view module: owns every live channel of the library, opens and closes live video,
// captures, records by hand and by plan, and cuts recording files into pieces of fixed length.
#pragma once

#include "cframeparts.h"
#include "cprocessbase.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CLiveChannel;
class CMyThread;
struct CRecordFile;

class CMonitorMdl : public CProcessBase, public IRecordingState
{
public:
    explicit CMonitorMdl(CLogicMdl* hub);
    ~CMonitorMdl() override;

    // 1 while the plan recording file of the device channel is open.
    int isRecording(int deviceId, int channel);
    int recordingState(int deviceId, int channel) override
    {
        return isRecording(deviceId, channel);
    }

    static QString channelKey(int deviceId, int channel);

protected:
    int onRequest(const ProcessMessage& message) override;
    void onNotify(const ProcessMessage& message) override;
    void onReply(const ProcessMessage& reply, const ProcessMessage& request) override;

private:
    using ChannelMap = std::map<QString, std::unique_ptr<CLiveChannel>>;

    int closeWindow(const ProcessMessage& m);
    int closeChannel(const ProcessMessage& m);
    int closeDevice(const ProcessMessage& m);
    int startManualRecord(const ProcessMessage& m);
    int stopManualRecord(const ProcessMessage& m);
    int startPlanRecord(const ProcessMessage& m);
    int stopPlanRecord(const ProcessMessage& m);
    int stopAllPlanRecords();
    int capture(const ProcessMessage& m);
    void openVideo(const ProcessMessage& m);
    void openSound(const ProcessMessage& m, bool on);
    void setColor(const ProcessMessage& m);
    void setDisplayRegion(const ProcessMessage& m);
    void onDeviceGone(const ProcessMessage& m);
    using StreamEnded = std::function<void(const QString& key, int channel, int window)>;
    // Ends every open stream of the device (recordings stopped and reported, channel dropped);
    // ended, when set, hears of each channel after it left the map, under the map lock.
    void endDeviceStreams(int deviceId, const StreamEnded& ended);
    void onLoginReply(const ProcessMessage& reply, const ProcessMessage& request);

    // Parks the message and asks the login module to log its device in.
    void askLogin(const ProcessMessage& m);
    void answer(const ProcessMessage& request, int result);
    // turn: the window's turn the open carried, handed back with the answer; left: the window a
    // channel played in until this failed open ended its stream, -1 for none.
    void notifyVideoOpened(int result, int stream, int window, int channel, int device,
                           intptr_t turn, int left = -1);
    // Stops the channel's manual and plan recordings and reports their files as ended.
    void endRecordings(CLiveChannel& live);
    // Ends the files of a stream that leaves its window, whole in that window's folder. The plan
    // recording was the old window's plan's and ends; the manual one, the operator's, is handed
    // back to go on once the stream plays in its new window.
    std::optional<CRecordFile> leaveWindow(CLiveChannel& live);
    // Goes on with a manual recording in the channel's window, and reports its last file (a copy:
    // the next file takes the channel's place of it).
    void followManualRecord(CLiveChannel& live, CRecordFile last, bool streaming);
    // Stops the plan recording, tells the program that it ended, as it was told of its start,
    // and reports the file.
    void endPlanRecord(CLiveChannel& live);
    // Cuts a plan file that reached the packet time; the recording goes on in folder.
    void cutPlanRecord(CLiveChannel& live, const QString& folder);
    void reportFile(const CLiveChannel& channel, int endKind, const CRecordFile& file);
    // Tells the program a row through the application side, behind what the module posted there
    // before and in its turn with the windows' rows: never from under the map lock.
    void tellRow(int type, int subType, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0,
                 intptr_t a6 = 0, intptr_t a7 = 0, intptr_t a8 = 0);

    // Expect the map lock held.
    CLiveChannel* findLocked(const QString& key) const;
    CLiveChannel* findChannel(const QString& key);
    CLiveChannel* addChannel(const QString& key, int deviceId, int channel, int window);
    void removeChannel(const QString& key);
    void clearChannels();
    // Sleeps up to ms; false when the module is stopping.
    bool pause(int ms);

    void ensureRotationThread();
    void stopRotationThread();
    static void rotationEntry(void* user);
    void recordTimerLoop();
    void rotateRecordings();

    ChannelMap m_channels;
    std::mutex m_mapLock;

    CMyThread* m_rotation = nullptr;
    std::mutex m_rotationMutex;
    std::condition_variable m_rotationWake;
    bool m_rotationStop = false;
};
