#include "guithread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <thread>

void GuiThread::post(std::function<void()> work)
{
    // Under the lock: the application object is not destroyed while the work is handed to it.
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        throw Gone();
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

bool GuiThread::waitUntil(const std::function<bool()>& condition, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!call(condition)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void GuiThread::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped = true;
}
