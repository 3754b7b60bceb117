/*
 * Keeps two tables for the whole program: pages keyed by function, and tool tabs in a list. They
 * are filled through add() and addToolTab() before a window looks them up.
 */
#include "cconfigpageregistry.h"

#include <QHash>
#include <QtGlobal>

namespace {
QHash<int, ConfigPageRegistration>& pages()
{
    // Built at the first call, so a registration made during static initialisation finds it ready.
    static QHash<int, ConfigPageRegistration> registered;
    return registered;
}

QList<ConfigToolTabRegistration>& tools()
{
    static QList<ConfigToolTabRegistration> registered;
    return registered;
}
} // namespace

void CConfigPageRegistry::add(const ConfigPageRegistration& page)
{
    if (pages().contains(page.function))
        qFatal("two configuration pages for function %d", int(page.function));
    pages().insert(page.function, page);
}

const ConfigPageRegistration* CConfigPageRegistry::find(ConfigFunction function)
{
    const auto found = pages().constFind(function);
    // The pointer leads into the table itself: use it at once rather than keep it across a later
    // add().
    return found == pages().constEnd() ? nullptr : &found.value();
}

void CConfigPageRegistry::addToolTab(const ConfigToolTabRegistration& tab)
{
    tools().append(tab);
}

const QList<ConfigToolTabRegistration>& CConfigPageRegistry::toolTabs()
{
    return tools();
}
