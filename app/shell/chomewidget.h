// The first page of every main window: three titled groups of large buttons, one button per
// function page, that ask the window to open their page.
#pragma once

#include "cdropwidget.h"

#include <QIcon>
#include <QString>

class CButtonPanel;

class CHomeWidget : public CDropWidget
{
    Q_OBJECT

public:
    enum Group
    {
        GeneralFunctions = 0,
        ConfigManager = 1,
        Extensions = 2,
    };

    explicit CHomeWidget(QWidget* parent = nullptr);

    // Adds a home button to a group's panel; -1 for a group that does not exist.
    int addButton(int group, const QString& text, const QString& description, const QIcon& icon,
                  int id);

signals:
    void selectedFuction(int id);

public slots:
    void onFuctionSelected(int id);

private:
    static constexpr int kGroups = 3;

    CButtonPanel* m_panels[kGroups];
};
