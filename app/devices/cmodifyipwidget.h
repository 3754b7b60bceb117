// The small form over a search row's address cell that gives a LAN device a new address, port,
// subnet mask and gateway without logging in to it.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class CModifyIPWidget;
}

class CModifyIPWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CModifyIPWidget(QWidget* parent = nullptr);
    ~CModifyIPWidget() override;

    void setRow(int row) { m_row = row; }
    int row() const { return m_row; }
    // The serial number, an underscore and the MAC address, as the LAN search knows the device.
    void setDeviceKey(const QString& key) { m_deviceKey = key; }
    QString deviceKey() const { return m_deviceKey; }
    void setAddress(const QString& address);
    void setPort(int port);
    void setSubMask(const QString& mask);
    void setGateway(const QString& gateway);

signals:
    void ipSaved(int row, QString address, int port, QString mask, QString gateway);

public slots:
    void onSave();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::unique_ptr<Ui::CModifyIPWidget> m_ui;
    int m_row = -1;
    QString m_deviceKey;
};
