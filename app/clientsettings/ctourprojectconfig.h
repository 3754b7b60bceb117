// The tour project editor: a project's name, stay time, window count and the channel bound to
// each window, opened from the tour list page and saved through the tour store.
#pragma once

#include "cvideowidget.h"
#include "ovkclient.h"

#include <QDialog>

class CDeviceTreeWidget;
class CVToolBtnPanel;
class CVideoWnd;
class QLabel;
class QLineEdit;
class QToolButton;

class CTourProjectConfig : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinStay = 5;
    static constexpr int kMaxStay = 120;

    explicit CTourProjectConfig(QWidget* parent = nullptr);

    // Loads the stored project with that index, or a new project for -1.
    void openProject(int index);
    // Binds one window; false when the device is unknown or another window holds the channel.
    bool bindChannel(int window, int device, int channel, int stream);

    const OVK_ProjectInfo& project() const { return m_project; }
    int openedIndex() const { return m_opened; }
    CVideoWnd* grid() const { return m_grid; }
    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    CVToolBtnPanel* splitPanel() const { return m_split; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* stayEdit() const { return m_stay; }
    QToolButton* saveButton() const { return m_save; }
    QToolButton* continueButton() const { return m_continue; }
    QToolButton* cancelButton() const { return m_cancel; }
    // Names the windows whose binding names a device that is no longer listed; hidden when none.
    QLabel* missingDevicesNote() const { return m_missing; }

signals:
    // The project as the store took it.
    void projectEdited(OVK_ProjectInfo project);

public slots:
    void onSave();
    void onContinue();
    void onBindChannel(long device, int channel, int stream);
    void onBindView(int view);
    void onVideoOpration(void* window, Btn_Type_EX button);

private:
    QString windowText(const OVK_DeviceInfo& device, int channel, int stream) const;
    // Every window's text from the record, and the note of the windows whose device is gone:
    // their binding stays in the record, since a tour of it opens nothing in those windows.
    void showBindings();
    void showMissingDevices();
    void unbind(int window);
    // Takes the form into the record; false, with a message, when the stay time is refused.
    bool takeForm();
    // Appends or edits the record; the store's result, with a message when it was refused and
    // projectEdited when it was taken.
    int storeProject();

    OVK_ProjectInfo m_project;
    int m_opened = -1;
    QLineEdit* m_name;
    QLineEdit* m_stay;
    CVideoWnd* m_grid;
    CDeviceTreeWidget* m_tree;
    CVToolBtnPanel* m_split;
    QToolButton* m_continue;
    QToolButton* m_save;
    QToolButton* m_cancel;
    QLabel* m_missing;
};
