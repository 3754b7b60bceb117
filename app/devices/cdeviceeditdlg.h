// The dialog in which the operator adds a device by hand, by address or by cloud identifier, or
// changes a device of the local list; one frameless dialog, reused for every device.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CEditDeviceDlg;
}

class CDeviceEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CDeviceEditDlg(QWidget* parent = nullptr);
    ~CDeviceEditDlg() override;

    // -1 for a new device. While the dialog shows, the form follows the new id at once.
    void setDeviceId(int id);
    int deviceId() const { return m_deviceId; }

public slots:
    void onAccept();
    void onCancel();
    bool onSaveDeviceInfo();
    void onSelectedLoginType(int index);
    void onAddrChanged(const QString& text);
    void onCloudIDChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillVendors();
    void fillForm();
    void fillExisting();

    std::unique_ptr<Ui::CEditDeviceDlg> m_ui;
    int m_deviceId = -1;
};
