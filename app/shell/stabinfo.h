// One function page as a main window and its tab bar see it; copied by value on the GUI thread.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;

struct sTabInfo
{
    int id = 0;
    QString title;
    QIcon icon;
    bool closable = false;
    // The page; null until the page factory made it.
    QWidget* page = nullptr;
};
