// The widgets with which an alarm page edits its linkage block (what the device does when the
// alarm fires), and the behaviour behind the page's linkage slots: each page keeps the slots by
// their names and hands them on here, so the pages act alike.
#pragma once

#include "morrow.h"

#include <QString>
#include <array>

class CFieldChecks;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// Which of the editor's rows the record's header offers.
struct LinkageRows
{
    bool record;
    bool snapshot;
    bool ptz;
    bool writeLog;
    bool phoneReport;
    bool ftp;
};

class CAlarmLinkageEditor
{
public:
    enum ChannelList
    {
        AlarmOutList,
        RecordList,
        SnapshotList,
        TourList,
    };
    // A block lists at most this many channels, outputs and PTZ links.
    static constexpr int kMaxChannels = 32;

    // Builds the rows into grid from row `first` on: alarm out, record, snapshot, tour, PTZ and
    // the notices, in three rows or, with twoNoticeRows, with the phone report beside the FTP;
    // texts are translated in the page's context. secondsName: the object names' stem of the
    // two "Seconds" labels ("labelSecond" or "labelSeconds").
    CAlarmLinkageEditor(QWidget* page, QGridLayout* grid, int first, const char* context,
                        bool twoNoticeRows = false,
                        const QString& secondsName = QStringLiteral("labelSecond"));

    // Connects the widgets to the page's linkage slots by their names.
    void connectSlots(QObject* page) const;
    // Lists the two delays and the PTZ value among the page's number fields.
    void addChecks(CFieldChecks& checks) const;

    // Fills the widgets from a block for channels and outputs (each held to 0-32).
    void load(const AlarmEventHandler& block, qint64 channels, qint64 outputs,
              const LinkageRows& rows);
    // Writes the widgets into the block; fields without a widget stay as they are.
    void save(AlarmEventHandler& block) const;
    void setShowMessageShown(bool shown);

    void channelSelected(ChannelList list, int index);
    void channelEnableChanged(ChannelList list, int state);
    void ptzChannelSelected(int index);
    void ptzActionSelected(int action);
    void ptzValueEdited(const QString& text);

    QCheckBox* enableBox(ChannelList which) const { return m_boxes[which]; }
    QLineEdit* ptzValue() const { return m_ptzValue; }
    QLineEdit* alarmOutDelay() const { return m_alarmOutDelay; }
    QLineEdit* recordDelay() const { return m_recordDelay; }

private:
    QString text(const char* source) const;
    QString channelText(int index, bool enabled) const;
    // "Channel<n>-<action>-<value>", without the value part for action 0.
    QString ptzText(int index, int32_t action, const QString& value) const;
    QString ptzFullText(int index, int32_t action, const QString& value) const;
    void fillList(ChannelList which, int32_t mask, int count);
    static void setShown(const std::array<QWidget*, 6>& row, bool shown);

    const char* m_context;
    bool m_ptzShown = true;
    std::array<QComboBox*, 4> m_lists{};
    std::array<QCheckBox*, 4> m_boxes{};
    QLineEdit* m_alarmOutDelay;
    QLineEdit* m_recordDelay;
    // "<row>, Delay" of the two delays.
    QString m_alarmOutDelayName;
    QString m_recordDelayName;
    QComboBox* m_ptzChannels;
    QComboBox* m_ptzAction;
    QLineEdit* m_ptzValue;
    std::array<QWidget*, 4> m_ptzRow{};
    // Notices in block order: show message, send e-mail, phone report, buzzer, FTP, write log.
    std::array<QLabel*, 6> m_noticeLabels{};
    std::array<QComboBox*, 6> m_notices{};
    // The rows' widgets by list, for showing and hiding a row whole.
    std::array<std::array<QWidget*, 6>, 4> m_rows{};
};
