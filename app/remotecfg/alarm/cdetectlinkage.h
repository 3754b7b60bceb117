// What the detection pages share around the linkage editor: the enable box, the period row
// with its dialog, the sensitivity of the masking and motion pages, and the load and save of
// their enable byte, header and block.
#pragma once

#include "calarmlinkageeditor.h"

#include <memory>

class CAlarmPeriod;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QToolButton;

class CDetectLinkage
{
public:
    // Builds the enable box at row 0, leaves rows 1 to ownRows for the page, then the period
    // row, rowsAfterPeriod more rows for the page and the editor.
    CDetectLinkage(QWidget* page, QGridLayout* grid, int ownRows, const char* context,
                   const QString& periodButtonName, const QString& secondsName,
                   int rowsAfterPeriod = 0);

    // Connects the editor's widgets, the enable box, the period button and the dialog to the
    // page's slots by their names.
    void connectSlots(QObject* page) const;

    // The sensitivity label and combo at row: "Lowest" to "Highest", the combo over span
    // columns.
    QComboBox* addSensitivity(QGridLayout* grid, int row, const QString& labelName, int span) const;
    // The stored sensitivity is 1 to 6; any other shows no item and is kept until the operator
    // picks one.
    static void showSensitivity(QComboBox* combo, int32_t stored);
    static void storeSensitivity(const QComboBox* combo, int32_t& stored);

    // Ticks the enable box by the enable byte and fills the editor and the period dialog.
    void load(uint8_t enable, const DetectRecordHeader& header, const AlarmEventHandler& block);
    void save(uint8_t& enable, AlarmEventHandler& block) const;
    // Loads the block's schedule into the dialog and shows it.
    void showPeriod(const AlarmEventHandler& block) const;
    void takePeriod(AlarmEventHandler& block) const;
    // Every widget on the page but the enable box (and keep) follows it, the period dialog too.
    void followEnable(int state, const QWidget* keep = nullptr) const;

    CAlarmLinkageEditor& editor() const { return *m_editor; }
    CAlarmPeriod* period() const { return m_period; }

private:
    QWidget* m_page;
    const char* m_context;
    QCheckBox* m_enable;
    QToolButton* m_periodButton;
    std::unique_ptr<CAlarmLinkageEditor> m_editor;
    CAlarmPeriod* m_period;
};
