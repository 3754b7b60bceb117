// The local recording page: the record disks, the space kept free on them, the length of one
// record file, what happens when they are full, and the daily record plan of each window. The
// settings and plans are the library's; the page edits them and sends them on Apply.
#pragma once

#include "cdropwidget.h"
#include "ovkclient.h"

#include <QMap>
#include <QString>
#include <memory>

class IDriveList;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTime;
class QTimeEdit;
class QToolButton;

class CRecordSettings : public CDropWidget
{
    Q_OBJECT

public:
    explicit CRecordSettings(QWidget* parent = nullptr);
    // The disks offered are those of `drives`.
    CRecordSettings(QWidget* parent, std::unique_ptr<IDriveList> drives);
    ~CRecordSettings() override;

public slots:
    void onCurrentWindow(int index);
    void onBeginTime(const QTime& time);
    void onEndTime(const QTime& time);
    void onApply();
    void onDefault();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void readRanges();
    void buildDiskList(const IDriveList& drives);
    void addDiskBox(const QString& drive);
    void loadSettings();
    // The cached record of a window value, made fresh for that window when missing.
    OVK_RecordPlan& plan(int window);
    // Marks what the operator changed of the current window's plan, or of every window's under
    // "All".
    void markEdited(int fields);
    void setSpan(int32_t OVK_RecordPlan::*field, int editedField, const QTime& time);
    // Stores the operator's changes of a window's plan over the plan the library holds now, which
    // may have changed since the page read it (a live window's record button sets it).
    void saveEdits(int window, int fields);

    QGroupBox* gridGroupBox;
    QGridLayout* m_diskGrid;
    QLabel* m_leaveSpaceName;
    QSpinBox* m_sbLeaveSpace;
    QLabel* labelReseveSpace;
    QLabel* m_packageTimeName;
    QSpinBox* m_sbPackageTime;
    QLabel* labelPacketTime;
    QRadioButton* m_rbStopRec;
    QRadioButton* m_rbRecover;
    QComboBox* comboBoxWindow;
    QCheckBox* m_ckbEnable;
    QTimeEdit* m_teStart;
    QTimeEdit* m_teEnd;
    QToolButton* m_btnApply;
    QToolButton* m_btnDefault;

    // Offered disks by their path text.
    QMap<QString, QCheckBox*> m_diskBoxes;
    // -1 for "All", 0 to 63 for the windows; entries are never removed.
    QMap<int, OVK_RecordPlan> m_plans;
    int m_currentWindow = 0;
    // The enable state shown for the current window: Apply saves the box only when it differs.
    bool m_shownEnable = false;
    // Fields the operator changed and did not save yet, by window (0 to 63).
    QMap<int, int> m_edits;
    // Set while a plan is copied into the form, so the editors' notices change no plan.
    bool m_displaying = false;
};
