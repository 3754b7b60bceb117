// The client's own behaviour in one form: client log days, language, picture and download
// folders, the remembered login, start at login, stream switching, resuming the last live
// windows and the start-up wizard. Every Show reloads the form from its stores; only Apply
// writes them back.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QShowEvent;
class QToolButton;

class CSysBaseConfig : public QWidget
{
    Q_OBJECT

public:
    explicit CSysBaseConfig(QWidget* parent = nullptr);

public slots:
    void onApply();
    void onOpenFilePath();
    void onSettingDefault();
    void onOpenDownloadFilePath();
    void onCheckRememberPswStateChanged(int state);
    void onCheckAutoLoginStateChanged(int state);
    void onCheckAutoStartAppStateChanged(int state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void buildLanguageList();
    // The item's language name the program runs in.
    QString languageInUse() const;
    void load();
    // Writes the per-user keys, the start-at-login entry, the library's folders and the global
    // login keys; false when a write that can be checked failed.
    bool store();
    // The directory dialog of both Browse buttons; empty when cancelled.
    QString chooseFolder();

    QComboBox* comboBoxLogRetentionTime;
    QComboBox* comboBoxLanguage;
    QLineEdit* lineEditPicturePath;
    QToolButton* toolButtonBrowse;
    QLineEdit* lineEditDownloadPath;
    QToolButton* toolButtonDownloadBrowse;
    QCheckBox* checkBoxRememberPassword;
    QCheckBox* checkBoxAutoLogin;
    QCheckBox* checkBoxAutoStartApp;
    QCheckBox* checkBoxAutoSelectStream;
    QCheckBox* checkBoxResumeLastPreviewStatus;
    QCheckBox* checkBoxShowWizard;
    QToolButton* toolButtonApply;
    QToolButton* toolButtonDefault;
};
