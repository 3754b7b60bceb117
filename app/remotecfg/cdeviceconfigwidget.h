// Function page of the device configuration: a device tree to pick a device or channel, the
// function panel and one page per function, and the routing of the pages' record requests
// and answers to and from the library.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <array>

class CDeviceConfigPanel;
class CDeviceConfigWidget;
class CDeviceTreeWidget;
class QShowEvent;
class QStackedLayout;
struct ENCODE_CONFIG_INFO;
struct SDK_VIDEO_FORMAT;

// One function's page in the window: its function id, how it is built (with the window as
// parent) and the window's signals it takes. A row without a builder has no page yet.
struct ConfigPageRegistration
{
    int functionId;
    QWidget* (*build)(CDeviceConfigWidget* window);
    void (*connectRelays)(CDeviceConfigWidget* window, QWidget* page);
};

class CDeviceConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CDeviceConfigWidget(QWidget* parent = nullptr);

    CDeviceConfigPanel* panel() const { return m_panel; }
    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    // The page of a function id, null while it has none.
    QWidget* functionPage(int id) const;
    QWidget* currentPage() const;
    long boundDevice() const { return m_device; }
    int boundChannel() const { return m_channel; }
    // Above 0 when the buffer holds the record of its last read from the bound device and
    // channel and no read into it is out; otherwise the failed read's result, or "no such
    // device" (-2). Only such a record may be written back.
    int recordReadResult(const char* buffer) const;

signals:
    void updateConfig(int code, long device, int channel);
    void updateEncodeBitRateValue(int stream, char* list, int value);
    void updateQualifiedRate(int stream, char* list);
    void notifySaveConfigResult(int code, int result);
    void notifyUpdateConfigResult(int code, int result);
    void updateCapturePic(QString path);
    void updateUserManagerResult(long device, int channel, int code, int result);
    void updateUserManagerInfo(long device, int channel, int code, char* data, int result);
    void updateNetEmailTestResult(long device, int channel, int result);
    void deviceChanged(long device, int channel);

public slots:
    void onFunctionSelected(int id);
    void onReturnMainPanel();
    void onGetDeviceConfig(int code, char* buffer, int size);
    void onSaveDeviceConfig(int code, char* buffer, int size);
    void onDeviceConfigUpdate(long device, int channel, int code, const char* data, int size,
                              int result);
    void onDeviceConfigSaved(long device, int channel, int code, int result);
    void onBindDeviceChannel(long device, int channel);
    void onDeviceConfigGetEncodeBitRateValue(long device, int channel, int stream, QByteArray list,
                                             int value);
    void onUpdateQualifiedRate(long device, int channel, int stream, QByteArray list);
    void onUpdateCurrentConfigPage();
    void ongetCodeStearmValue(char* record, int channel, int stream, int* list);
    void ongetCodeStearmValueByFrameChanged(char* record, int channel, char* format, int stream,
                                            int* list);
    void onCatchPicture();
    void onCapturePictureByDeviceConfig(long device, int channel, int value, QString path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addFunctionButtons();

    QStackedLayout* m_stack;
    CDeviceTreeWidget* m_tree;
    CDeviceConfigPanel* m_panel;
    // In the window's member order; null where a function has no page yet.
    std::array<QWidget*, 15> m_pages{};
    long m_device = 0;
    int m_channel = 0;
    // The lists handed to the encode page last, kept until the next ones.
    QByteArray m_bitRateList;
    QByteArray m_qualifiedList;
};
