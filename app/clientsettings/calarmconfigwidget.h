// The alarm configuration page: one tab, "Global Config", with the client's own reactions to
// device alarms.
#pragma once

#include "cdropwidget.h"

class CAlarmGlobalConfigWidget;
class QTabWidget;

class CAlarmConfigWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CAlarmConfigWidget(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    CAlarmGlobalConfigWidget* globalConfig() const { return m_global; }

private:
    QTabWidget* m_tabs;
    CAlarmGlobalConfigWidget* m_global;
};
