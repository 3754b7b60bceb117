// The side of the record exchange that configuration pages talk to: it turns a page's request
// into a read of the bound device and channel, checks the answers before a page sees them, and
// keeps the save rule. The configuration window is the program's host; page tests put a
// harness in its place.
#pragma once

#include <QWidget>

class CConfigPageHost : public QWidget
{
    Q_OBJECT

public:
    explicit CConfigPageHost(QWidget* parent = nullptr);

    // Where pages find their host: the configuration window that the page factory builds,
    // unless a lookup of a test's is set (null restores the factory's).
    using Lookup = CConfigPageHost* (*)();
    static void setLookup(Lookup lookup);
    static CConfigPageHost* current();

    long boundDevice() const { return m_device; }
    int boundChannel() const { return m_channel; }
    // Above 0 when the buffer holds the record of its last read from the bound device and
    // channel and no read into it is out; otherwise the failed read's result, or "no such
    // device" (-2). Only such a record may be written back.
    int recordReadResult(const char* buffer) const;

signals:
    void updateConfig(int code, long device, int channel);
    void notifySaveConfigResult(int code, int result);
    void notifyUpdateConfigResult(int code, int result);

public slots:
    void onGetDeviceConfig(int code, char* buffer, int size);
    void onSaveDeviceConfig(int code, char* buffer, int size);
    // An operation's record (add a user, ...), built whole by its sender rather than read and
    // edited, so the save rule does not apply: sent to the bound device and channel as is.
    void onSendOperation(int code, char* buffer, int size);

protected:
    void setBound(long device, int channel);
    // Asks the device for the record of code into buffer; the answer comes back through
    // takeAnswer().
    virtual void requestRecord(int code, char* buffer, int size) = 0;
    // Sends a record that the save rule let through.
    virtual void sendRecord(int code, char* buffer, int size) = 0;
    // Whether an answer of a read is for the pages: the last of its buffer's reads, of the
    // bound device and channel, successful, with data of the code's size. A failed one is
    // reported here to the page of its code.
    bool takeAnswer(long device, int channel, int code, const char* data, int size, int result);

private:
    long m_device = 0;
    int m_channel = 0;
};
