// The base of every page that shows one device configuration record: owns the record's buffer,
// asks for the record each time it is shown, waits under the loading overlay and tells the
// operator how reads and writes ended.
#pragma once

#include "cloadingwidget.h"

class CConfigPageBase : public CLoadingWidget
{
    Q_OBJECT

public:
    // Room for the largest record of any code.
    static constexpr int kBufferBytes = 1536000;

    explicit CConfigPageBase(QWidget* parent = nullptr);
    ~CConfigPageBase() override;

    // Sets the page's code and record size and points record at the buffer; null changes
    // nothing.
    void bindConfigBuffer(int code, char** record, int size);

    int configCode() const { return m_code; }
    char* configBuffer() const { return m_buffer; }
    int configSize() const { return m_size; }
    // Whether the buffer holds the bound device's and channel's record and no read is out: a
    // page asks before it writes a byte into the buffer, and onSaveConfig sends only then.
    bool saveAllowed() const;
    // Whether the page's fields can be stored as they stand; a page that says no has told the
    // operator which field stops it.
    virtual bool inputAcceptable() { return true; }
    // Whether OK may save and leave the page: not while a field holds what the record cannot
    // take, which the operator mends on the page; without a record the save's own tip says why
    // nothing goes.
    bool leavesOnOk() { return !saveAllowed() || inputAcceptable(); }

    // The page name that begins the tips of a code; empty for codes without one.
    static QString pageTitle(int code);
    // "<title> Get Config <result>" or "<title> Save Config <result>".
    static QString resultTip(int code, bool save, int result);
    // Why a save sends nothing while the buffer holds no record read from the bound device and
    // channel: no result of the device's stands behind it.
    static QString nothingSavedTip(int code);

signals:
    void getConfig(int code, char* buffer, int size);
    void saveConfig(int code, char* buffer, int size);

public slots:
    virtual void onUpdateConfig(int code, long device, int channel);
    virtual void onSaveConfig();
    virtual void onNotifyUpdateResult(int code, int result);
    virtual void onNotifySavedResult(int code, int result);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_code = 0;
    char* m_buffer;
    int m_size = kBufferBytes;
};

// The four bytes of an IPv4 value in reverse order.
int swapIPv4ByteOrder(int value);
