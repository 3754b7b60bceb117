// The function page that saves the library's device list to devices.backup in a chosen folder
// and loads such a file back, offering a restart so the program shows the loaded list.
#pragma once

#include <QWidget>

class QLineEdit;

class CBackupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBackupWidget(QWidget* parent = nullptr);

public slots:
    void onDevicesExportPathBtnClicked();
    void onDevicesExportClicked();
    void onDevicesImportPathBtnClicked();
    void onDevicesImportClicked();

private:
    void browse(QLineEdit* field);

    QLineEdit* lineEditExportPath;
    QLineEdit* lineEditImportPath;
};
