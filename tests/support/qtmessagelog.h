// The texts logged through Qt's message channel while the log lives, from any thread.
#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

// Takes over Qt's process-wide message handler while it lives and puts the previous one back at
// its end. The handler is a static function, so it finds the log through current(), which one
// mutex guards together with the texts. Only one log may live at a time.
class QtMessageLog
{
public:
    QtMessageLog()
    {
        std::lock_guard lock(mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&QtMessageLog::handle);
    }
    ~QtMessageLog()
    {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

    bool contains(const std::string& text) const
    {
        std::lock_guard lock(mutex());
        return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QtMessageLog*& current()
    {
        static QtMessageLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // A call already under way when the destructor takes the mutex gets in afterwards, finds
        // current() null and drops its text.
        std::lock_guard lock(mutex());
        if (current())
            current()->m_texts.push_back(text.toStdString());
    }

    std::vector<std::string> m_texts;
    QtMessageHandler m_previous = nullptr;
};
