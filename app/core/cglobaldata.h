// GUI state several parts of the program share: which live window shows which device channel,
// which windows reopen when their device connects, talk states, and the four live pages as the
// tab bar last saw them. GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// A device channel in a live window: what a window shows (a binding) and what it is to show
// again once its device connects (a pending preview) hold the same fields.
struct WindowChannel
{
    int device = 0;
    int channel = 0;
    int window = 0;
    int stream = 0;
    bool record = false;
    bool audio = false;
};
using WindowBinding = WindowChannel;
using PendingPreview = WindowChannel;

struct ClosedVideo
{
    int device = 0;
    int channel = 0;
    int window = 0;
    int stream = 0;
};

struct DeviceTalkState
{
    int vendor = 0;
    int device = 0;
    int talking = 0;
};

class CGlobalData : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLivePages = 4;
    static constexpr int kWindowsPerPage = 64;
    // The playback page's windows follow the live pages' windows.
    static constexpr int kPlaybackWindowBase = kLivePages * kWindowsPerPage;

    static CGlobalData* instance();

    void addWindowBinding(int device, int channel, int window, int stream, bool record, bool audio);
    void removeWindowBinding(int window);
    void removeChannelBinding(int device, int channel);
    QList<WindowBinding> windowBindings() const;

    void setResumePreview(bool on);
    bool resumePreview() const;

    void setPageActive(int page, bool active);
    bool isPageActive(int page) const;
    void setPageWindowCount(int page, int count);
    int pageWindowCount(int page) const;

    void addPendingPreview(int device, int channel, int window, int stream, bool record,
                           bool audio);
    bool takePendingPreview(int device, int channel, int* window, int* stream);

    void addClosedVideo(const ClosedVideo& video);
    void removeClosedVideo(int device, int channel);
    bool findClosedVideo(int device, int channel, int* window, int* stream) const;

    void addDeviceTalkState(const DeviceTalkState& state);
    void removeDeviceTalkState(int device);
    const DeviceTalkState* deviceTalkState(int device) const;
    void setDeviceTalking(int device, bool talking);
    int talkingDevice() const;
    void setTalkingDevice(int device);

    // Empties every list and flag (tests start each case from a clean state).
    void resetForTest();

private:
    CGlobalData() = default;

    bool m_resumePreview = false;
    bool m_pageActive[kLivePages] = {};
    int m_pageWindowCount[kLivePages] = {};
    QList<WindowBinding> m_bindings;
    QList<PendingPreview> m_pending;
    QMap<int, DeviceTalkState> m_talkStates;
    int m_talkingDevice = -1;
    QList<ClosedVideo> m_closedVideos;
};

// How preview.xml reaches the live pages: the main window opens a page by its id, the page
// factory hands the live page, which takes its window count. The shell fills it in.
class IPreviewPages
{
public:
    virtual ~IPreviewPages() = default;
    // Opens function page `pageId` (live page p is p + 2) as the main window's tab would.
    virtual void openPage(int pageId) = 0;
    // Sets the grid of the live page `pageId` to `count` windows, when that page exists.
    virtual void setWindowMode(int pageId, int count) = 0;
};

void groupBindingsByPage(const QList<WindowBinding>& bindings,
                         QMap<int, QList<WindowBinding>>& byPage);
// Writes "<userDirectory>/preview.xml" from the bindings of the active live pages.
void savePreviewSession(const QString& userDirectory);
// Reads it back: opens the pages it names (when pages is given) and queues their windows as
// pending previews. A page
// number outside the four live pages, or a window outside its page, is skipped.
void loadPreviewSession(const QString& userDirectory, IPreviewPages* pages);
