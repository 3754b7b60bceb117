// Runs one LAN search on a thread of its own, so the GUI stays responsive while the library
// searches; the devices found reach the shared search-result model.
#pragma once

#include <QThread>
#include <atomic>

class CSearchDeviceThread : public QThread
{
    Q_OBJECT

public:
    explicit CSearchDeviceThread(QObject* parent = nullptr);
    // Waits for a running search to end: the library's search ends at its own time-out, and a
    // thread stopped inside it would leave the library's locks held.
    ~CSearchDeviceThread() override;

    // Both take effect at the next start.
    void setTimeout(int ms);
    void setShowAdded(bool on);

signals:
    void searchStateChanged(bool searching);
    void searchStarted();
    void searchEnded();

protected:
    void run() override;

private:
    std::atomic<int> m_timeoutMs{5000};
    std::atomic<bool> m_showAdded{false};
};
