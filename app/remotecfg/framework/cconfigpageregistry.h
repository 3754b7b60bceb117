// The configuration pages that the program has: each page or tab container declares its
// registration in its own files, the program's page table adds them all, and the window builds
// the registered ones.
#pragma once

#include "configfunction.h"

#include <QList>
#include <QString>

class CDeviceConfigWidget;
class QWidget;

// One function's page: how it is built (with the window as parent) and the window's signals it
// takes beyond the five that every page base makes on showing.
struct ConfigPageRegistration
{
    ConfigFunction function;
    QWidget* (*build)(CDeviceConfigWidget* window);
    // Null when the page takes nothing more.
    void (*connectRelays)(CDeviceConfigWidget* window, QWidget* page);
};

// A tab of the "Tool Manager" function after its own: a new page is built, with the tab
// container as parent, each time the function is shown.
struct ConfigToolTabRegistration
{
    QString (*title)();
    QWidget* (*build)(QWidget* tools);
};

class CConfigPageRegistry
{
public:
    // Registers a page. A second page for one function is a programming error and stops the
    // program.
    static void add(const ConfigPageRegistration& page);
    // The page of a function, null while it has none.
    static const ConfigPageRegistration* find(ConfigFunction function);
    // Registers a tool tab; the tabs follow in registration order.
    static void addToolTab(const ConfigToolTabRegistration& tab);
    static const QList<ConfigToolTabRegistration>& toolTabs();

    // A page whose constructor takes its parent (used where the window's header is included).
    template <class Page> static QWidget* build(CDeviceConfigWidget* window)
    {
        return new Page(window);
    }
};
