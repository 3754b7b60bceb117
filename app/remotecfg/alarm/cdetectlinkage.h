// What the detection pages share around the linkage editor: the enable box, the period row
// with its dialog, and the load and save of their enable byte, header and block.
#pragma once

#include "calarmlinkageeditor.h"

#include <memory>

class CAlarmPeriod;
class QCheckBox;
class QGridLayout;
class QToolButton;

class CDetectLinkage
{
public:
    // Builds the enable box at row 0, leaves rows 1 to ownRows for the page, then the period
    // row and the editor.
    CDetectLinkage(QWidget* page, QGridLayout* grid, int ownRows, const char* context,
                   const QString& periodButtonName, const QString& secondsName);

    // Connects the editor's widgets, the enable box, the period button and the dialog to the
    // page's slots by their names.
    void connectSlots(QObject* page) const;

    void load(uint8_t enable, const DetectRecordHeader& header, const AlarmEventHandler& block);
    void save(uint8_t& enable, AlarmEventHandler& block) const;
    // Loads the block's schedule into the dialog and shows it.
    void showPeriod(const AlarmEventHandler& block) const;
    void takePeriod(AlarmEventHandler& block) const;
    // Every widget on the page but the enable box follows it, the period dialog too.
    void followEnable(QWidget* page, int state) const;

    CAlarmLinkageEditor& editor() const { return *m_editor; }
    CAlarmPeriod* period() const { return m_period; }

private:
    QWidget* m_page;
    QCheckBox* m_enable;
    QToolButton* m_periodButton;
    std::unique_ptr<CAlarmLinkageEditor> m_editor;
    CAlarmPeriod* m_period;
};
