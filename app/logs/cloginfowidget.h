// The log function page: the client log tab and the device log tab, whose device list holds
// the devices logged in when the operator last changed tabs.
#pragma once

#include "cdropwidget.h"

#include <QMap>
#include <QString>

class CLogInfoClient;
class CLogInfoDevice;
class QTabWidget;

class CLogInfoWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CLogInfoWidget(QWidget* parent = nullptr);

    // The logged-in devices of the library's list, by ascending id.
    static QMap<int, QString> collectLoggedInDevices();

    QTabWidget* tabs() const { return m_tabs; }
    CLogInfoClient* clientTab() const;
    CLogInfoDevice* deviceTab() const { return m_deviceTab; }

public slots:
    void ontabShowChanged(int index);

private:
    QTabWidget* m_tabs;
    CLogInfoDevice* m_deviceTab;
    QMap<int, QString> m_deviceNames;
};
