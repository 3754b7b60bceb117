/*
 * Keeps the live-view state that other parts share in plain lists searched from the front, and
 * carries it from one run to the next through an XML file in the user's folder.
 * savePreviewSession() groups the window bindings by page and writes the active pages;
 * loadPreviewSession() reads them back as pending previews, which takePendingPreview() hands out
 * singly. Bindings, pending previews and closed videos are separate lists, and nothing here moves
 * an entry from one to another.
 */
#include "cglobaldata.h"

#include <QByteArray>
#include <QFile>
#include <climits>
#include <string>
#include <tinyxml.h>

namespace {

constexpr const char* kFileName = "/preview.xml";
constexpr int kFirstLivePageId = 2;

int pageOfWindow(int window)
{
    // Window 130 is on page 130 / 64 = 2. Windows from 256 up give page 4 or more, which is no
    // live page, so a saved session leaves them out.
    return window / CGlobalData::kWindowsPerPage;
}

bool isWindowOfPage(int window, int page)
{
    // The sign is tested apart because integer division rounds toward zero: window -1 would
    // otherwise count as page 0.
    return window >= 0 && pageOfWindow(window) == page;
}

// A missing or unreadable attribute reads as 0; DeviceID is written unsigned and comes back
// as the same int.
int intAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    if (!text)
        return 0;
    bool ok = false;
    const qlonglong value = QByteArray(text).trimmed().toLongLong(&ok);
    // The range runs from INT_MIN to UINT_MAX so that a negative int is taken in either spelling:
    // device -2 is written as 4294967294, and the cast below makes it -2 again. Text that is no
    // whole number, or a number beyond the range, gives 0.
    if (!ok || value < INT_MIN || value > qlonglong(UINT_MAX))
        return 0;
    return int(value);
}

} // namespace

// The object is not deleted, so it stays usable while static objects are destroyed at exit.
CGlobalData* CGlobalData::instance()
{
    static CGlobalData* data = new CGlobalData;
    return data;
}

// Appends without looking for an older entry of the window; CGlobalLogic::startPreview() calls
// removeWindowBinding() first to keep one per window.
void CGlobalData::addWindowBinding(int device, int channel, int window, int stream, bool record,
                                   bool audio)
{
    m_bindings.append(WindowBinding{device, channel, window, stream, record, audio});
}

void CGlobalData::removeWindowBinding(int window)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end(); ++it) {
        if (it->window == window) {
            // erase() invalidates the iterator, so the loop must end here; only the first match
            // goes.
            m_bindings.erase(it);
            return;
        }
    }
}

void CGlobalData::removeChannelBinding(int device, int channel)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end(); ++it) {
        if (it->device == device && it->channel == channel) {
            m_bindings.erase(it);
            return;
        }
    }
}

QList<WindowBinding> CGlobalData::windowBindings() const
{
    return m_bindings;
}

void CGlobalData::setResumePreview(bool on)
{
    m_resumePreview = on;
}

bool CGlobalData::resumePreview() const
{
    return m_resumePreview;
}

void CGlobalData::setPageActive(int page, bool active)
{
    // A page outside 0 to 3 is ignored here and reads as inactive in isPageActive().
    if (page >= 0 && page < kLivePages)
        m_pageActive[page] = active;
}

bool CGlobalData::isPageActive(int page) const
{
    return page >= 0 && page < kLivePages && m_pageActive[page];
}

void CGlobalData::setPageWindowCount(int page, int count)
{
    if (page >= 0 && page < kLivePages)
        m_pageWindowCount[page] = count;
}

int CGlobalData::pageWindowCount(int page) const
{
    return page >= 0 && page < kLivePages ? m_pageWindowCount[page] : 0;
}

void CGlobalData::addPendingPreview(int device, int channel, int window, int stream, bool record,
                                    bool audio)
{
    m_pending.append(PendingPreview{device, channel, window, stream, record, audio});
}

// Finds the first entry of the channel, hands out its window and stream and drops it, so the next
// connection of the device does not open it again. Either pointer may be null. Without a match
// both targets keep their values, so callers set them beforehand.
bool CGlobalData::takePendingPreview(int device, int channel, int* window, int* stream)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->device == device && it->channel == channel) {
            if (window)
                *window = it->window;
            if (stream)
                *stream = it->stream;
            m_pending.erase(it);
            return true;
        }
    }
    return false;
}

void CGlobalData::addClosedVideo(const ClosedVideo& video)
{
    m_closedVideos.append(video);
}

void CGlobalData::removeClosedVideo(int device, int channel)
{
    for (auto it = m_closedVideos.begin(); it != m_closedVideos.end(); ++it) {
        if (it->device == device && it->channel == channel) {
            m_closedVideos.erase(it);
            return;
        }
    }
}

// Leaves the entry in the list, unlike takePendingPreview(); removeClosedVideo() takes it out.
bool CGlobalData::findClosedVideo(int device, int channel, int* window, int* stream) const
{
    for (const ClosedVideo& video : m_closedVideos) {
        if (video.device == device && video.channel == channel) {
            if (window)
                *window = video.window;
            if (stream)
                *stream = video.stream;
            return true;
        }
    }
    return false;
}

void CGlobalData::addDeviceTalkState(const DeviceTalkState& state)
{
    // The first state of a device stays, so adding the device again does not reset its talking
    // flag.
    if (!m_talkStates.contains(state.device))
        m_talkStates.insert(state.device, state);
}

void CGlobalData::setDeviceTalking(int device, bool talking)
{
    const auto state = m_talkStates.find(device);
    if (state != m_talkStates.end())
        state->talking = talking ? 1 : 0;
}

void CGlobalData::removeDeviceTalkState(int device)
{
    m_talkStates.remove(device);
}

// The pointer leads into the map and holds only until the entry is removed or the map is cleared;
// an unknown device gives null.
const DeviceTalkState* CGlobalData::deviceTalkState(int device) const
{
    const auto it = m_talkStates.constFind(device);
    return it == m_talkStates.constEnd() ? nullptr : &it.value();
}

int CGlobalData::talkingDevice() const
{
    return m_talkingDevice;
}

void CGlobalData::setTalkingDevice(int device)
{
    m_talkingDevice = device;
}

void CGlobalData::resetForTest()
{
    m_resumePreview = false;
    for (int page = 0; page < kLivePages; ++page) {
        m_pageActive[page] = false;
        m_pageWindowCount[page] = 0;
    }
    m_bindings.clear();
    m_pending.clear();
    m_talkStates.clear();
    m_talkingDevice = -1;
    m_closedVideos.clear();
}

void groupBindingsByPage(const QList<WindowBinding>& bindings,
                         QMap<int, QList<WindowBinding>>& byPage)
{
    byPage.clear();
    for (const WindowBinding& binding : bindings)
        byPage[pageOfWindow(binding.window)].append(binding);
}

void savePreviewSession(const QString& userDirectory)
{
    if (userDirectory.isEmpty())
        return;
    const CGlobalData* data = CGlobalData::instance();
    QMap<int, QList<WindowBinding>> byPage;
    groupBindingsByPage(data->windowBindings(), byPage);

    TiXmlDocument document;
    // LinkEndChild takes ownership of the node, so the document deletes the whole tree when it
    // goes out of scope.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* preview = new TiXmlElement("preview");
    for (int page = 0; page < CGlobalData::kLivePages; ++page) {
        if (!data->isPageActive(page))
            continue;
        auto* pageElement = new TiXmlElement("page");
        pageElement->SetAttribute("PageNo", page);
        pageElement->SetAttribute("WndCount", data->pageWindowCount(page));
        pageElement->SetAttribute("Detach", 0);
        pageElement->SetAttribute("Actived", 0);
        for (const WindowBinding& binding : byPage.value(page)) {
            auto* monitor = new TiXmlElement("Monitor");
            monitor->SetAttribute("WndNo", binding.window);
            monitor->SetAttribute("DeviceID", std::to_string(unsigned(binding.device)));
            monitor->SetAttribute("Channel", binding.channel);
            monitor->SetAttribute("Stream", binding.stream);
            // Written as 0 whatever the binding holds, so a preview read back has record and audio
            // off.
            monitor->SetAttribute("Record", 0);
            monitor->SetAttribute("Audio", 0);
            pageElement->LinkEndChild(monitor);
        }
        preview->LinkEndChild(pageElement);
    }
    document.LinkEndChild(preview);
    document.SaveFile(QFile::encodeName(userDirectory + QLatin1String(kFileName)).constData());
}

void loadPreviewSession(const QString& userDirectory, IPreviewPages* pages)
{
    if (userDirectory.isEmpty())
        return;
    TiXmlDocument document;
    if (!document.LoadFile(QFile::encodeName(userDirectory + QLatin1String(kFileName)).constData()))
        return;
    const TiXmlElement* preview = document.FirstChildElement("preview");
    if (!preview)
        return;
    CGlobalData* data = CGlobalData::instance();
    for (const TiXmlElement* page = preview->FirstChildElement("page"); page;
         page = page->NextSiblingElement()) {
        // Only the program writes this file, but it is read as outside input: a page or window
        // number out of range would reach another page or another grid.
        const int pageNo = intAttribute(page, "PageNo");
        if (pageNo < 0 || pageNo >= CGlobalData::kLivePages)
            continue;
        const int pageId = pageNo + kFirstLivePageId;
        if (pages) {
            // The page is opened before its grid is set, because setWindowMode() acts only on a
            // page that exists.
            pages->openPage(pageId);
            pages->setWindowMode(pageId, intAttribute(page, "WndCount"));
        }
        for (const TiXmlElement* monitor = page->FirstChildElement("Monitor"); monitor;
             monitor = monitor->NextSiblingElement()) {
            const int window = intAttribute(monitor, "WndNo");
            if (!isWindowOfPage(window, pageNo))
                continue;
            // Nothing plays yet: CGlobalLogic::resumeDeviceVideos() takes the entry when the
            // device connects and resumePreview() is on.
            data->addPendingPreview(
                intAttribute(monitor, "DeviceID"), intAttribute(monitor, "Channel"), window,
                intAttribute(monitor, "Stream"), intAttribute(monitor, "Record") != 0,
                intAttribute(monitor, "Audio") != 0);
        }
    }
}
