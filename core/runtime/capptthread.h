// The event pump: delivers what the modules address to the application side, one message at a
// time, to the program's callback or to the library's front objects.
#pragma once

#include "cthread.h"
#include "processmessage.h"

#include <atomic>
#include <optional>

class CAppThread : public CThread
{
public:
    // Creates the native connector, the decode channels and the hub, then starts the pump.
    CAppThread();
    // Frees the preview and playback handles, the context, the data centre and the connector.
    ~CAppThread() override;

    void stop();

    // The single entry by which the library's front objects send a message to the modules.
    static int post(ProcessMessage message);

    // Stops the threads of the objects kept until the process ends.
    static void stopPersistentThreads();

    // Delivers one message as the pump does.
    static void dispatch(const ProcessMessage& message);

    // While the program's callback is given a record search's answer on this thread: the serial
    // the search was asked with.
    static std::optional<int> searchAnswerSerial();

    static constexpr int kDecodeChannels = 320;

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
};
