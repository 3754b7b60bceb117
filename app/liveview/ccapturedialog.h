// The dialog a captured picture is shown in, with its device, channel, time, format, size and
// folder, for the operator to keep (Save) or drop (Cancel); the page factory runs it.
#pragma once

#include "icapturedialog.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <memory>

namespace Ui {
class CCaptureDialog;
}

class CCaptureDialog : public QDialog, public ICaptureDialog
{
    Q_OBJECT

public:
    explicit CCaptureDialog(QWidget* parent = nullptr);
    ~CCaptureDialog() override;

    // Fills the dialog for one captured file; the window number is not shown.
    void setCaptureInfo(long device, int channel, int window, const QString& path);

    // Fills the dialog and runs it modally; true when the operator saved the picture.
    bool showCapture(long device, int channel, int window, const QString& path) override;

public slots:
    void onSavePicure();
    void onCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CCaptureDialog> m_ui;
    bool m_loaded = false;
    QImage m_picture;
};
