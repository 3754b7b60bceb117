// Function page of the device configuration: a device tree to pick a device or channel, the
// function panel and one page per function, and the routing of the pages' record requests
// and answers to and from the library.
#pragma once

#include "cconfigpagehost.h"
#include "configfunction.h"

#include <QByteArray>
#include <QString>
#include <array>

class CDeviceConfigPanel;
class CDeviceConfigWidget;
class CDeviceTreeWidget;
class QLabel;
class QModelIndex;
class QShowEvent;
class QStackedLayout;
struct ENCODE_CONFIG_INFO;
struct OVK_DeviceInfo;
struct SDK_VIDEO_FORMAT;

class CDeviceConfigWidget : public CConfigPageHost
{
    Q_OBJECT

public:
    explicit CDeviceConfigWidget(QWidget* parent = nullptr);

    CDeviceConfigPanel* panel() const { return m_panel; }
    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    // The page of a function id, null while it has none.
    QWidget* functionPage(int id) const;
    QWidget* currentPage() const;

signals:
    void updateEncodeBitRateValue(int stream, char* list, int value);
    void updateQualifiedRate(int stream, char* list);
    void updateCapturePic(QString path);
    void updateUserManagerResult(long device, int channel, int code, int result);
    void updateUserManagerInfo(long device, int channel, int code, char* data, int result);
    void updateNetEmailTestResult(long device, int channel, int result);
    void deviceChanged(long device, int channel);

public slots:
    void onFunctionSelected(int id);
    void onReturnMainPanel();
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
    void requestRecord(int code, char* buffer, int size) override;
    void sendRecord(int code, char* buffer, int size) override;

private:
    void addFunctionButtons();
    // A reconnect fills the bound device's channels into the tree anew, its own current item
    // fallen back to the device meanwhile: the tree marks the bound channel again.
    void onTreeRowsInserted(const QModelIndex& parent);
    void onDeviceRemoved(const OVK_DeviceInfo& device);
    // The device the tree's current item shows while it is offline; 0 for none.
    long chosenOfflineDevice() const;
    // Says which chosen device is offline; none hides the note.
    void showOfflineNote(long device);
    // The chosen offline device back is bound as a click on it would bind it now.
    void onDeviceConnected(long device);

    QStackedLayout* m_stack;
    CDeviceTreeWidget* m_tree;
    CDeviceConfigPanel* m_panel;
    QLabel* m_offlineNote;
    long m_offlineDevice = 0;
    // In the window's member order; null where a function has no page yet.
    std::array<QWidget*, kFunctionCount> m_pages{};
    // The lists handed to the encode page last, kept until the next ones.
    QByteArray m_bitRateList;
    QByteArray m_qualifiedList;
};
