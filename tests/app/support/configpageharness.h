// Configuration pages without the library: the harness stands where the configuration window
// stands, binds a device and channel, hands a page the record a test gives it as the window
// would, and keeps the bytes the page sends. Everything runs at once on the test's thread.
#pragma once

#include "cconfigpagebase.h"
#include "cconfigpagehost.h"
#include "cconfigrequests.h"
#include "cdeviceconfigpanel.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <optional>

class ConfigPageHarness : public CConfigPageHost
{
public:
    explicit ConfigPageHarness(long device = 1, int channel = 0)
    {
        setBound(device, channel);
        std::memset(&BoundDevice, 0, sizeof BoundDevice);
        BoundDevice.deviceId = int32_t(device);
        BoundDevice.channel = channel;
        s_current = this;
        setLookup([]() -> CConfigPageHost* { return s_current; });
    }

    // Nothing writes a page's buffer after the harness: the buffers of pages dropped with a read
    // out go now.
    ~ConfigPageHarness() override
    {
        CConfigRequests::instance().freeKept();
        setLookup(nullptr);
        s_current = nullptr;
    }

    // Shows the page, which asks for its record; false when it asked for none.
    bool open(CConfigPageBase* page)
    {
        const int before = m_requests;
        page->show();
        return m_requests == before + 1;
    }

    // Answers the last request as the library does: the record's bytes into the page's buffer,
    // then the window's checks before the page sees it.
    template <class Record> void answer(const Record& record, int result = 1)
    {
        answer(QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record)), result);
    }

    void answer(const QByteArray& bytes, int result = 1)
    {
        std::memcpy(m_buffer, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), m_size)));
        if (takeAnswer(boundDevice(), boundChannel(), m_code, m_buffer, int(bytes.size()), result))
            emit updateConfig(m_code, boundDevice(), boundChannel());
    }

    // The last request fails with this result, as a device's refusal does.
    void fail(int result)
    {
        if (takeAnswer(boundDevice(), boundChannel(), m_code, m_buffer, m_size, result))
            emit updateConfig(m_code, boundDevice(), boundChannel());
    }

    // The bytes of the last record the page sent, taken: none when nothing was sent since.
    std::optional<QByteArray> takeSent()
    {
        std::optional<QByteArray> sent = std::move(m_sent);
        m_sent.reset();
        return sent;
    }

    int sentCode() const { return m_sentCode; }
    int requests() const { return m_requests; }
    int requestedCode() const { return m_code; }
    char* requestedBuffer() const { return m_buffer; }

protected:
    void requestRecord(int code, char* buffer, int size) override
    {
        m_code = code;
        m_buffer = buffer;
        m_size = size;
        ++m_requests;
    }

    void sendRecord(int code, char* buffer, int size) override
    {
        m_sentCode = code;
        m_sent = QByteArray(buffer, size);
    }

private:
    static inline ConfigPageHarness* s_current = nullptr;

    int m_code = -1;
    char* m_buffer = nullptr;
    int m_size = 0;
    int m_requests = 0;
    int m_sentCode = -1;
    std::optional<QByteArray> m_sent;
};
