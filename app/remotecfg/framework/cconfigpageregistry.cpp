#include "cconfigpageregistry.h"

#include <QHash>
#include <QtGlobal>

namespace {
// Filled by the pages' initialisers before main(), in no particular order.
QHash<int, ConfigPageRegistration>& pages()
{
    static QHash<int, ConfigPageRegistration> registered;
    return registered;
}

QList<ConfigToolTabRegistration>& tools()
{
    static QList<ConfigToolTabRegistration> registered;
    return registered;
}
} // namespace

bool CConfigPageRegistry::add(const ConfigPageRegistration& page)
{
    if (pages().contains(page.function))
        qFatal("two configuration pages for function %d", int(page.function));
    pages().insert(page.function, page);
    return true;
}

const ConfigPageRegistration* CConfigPageRegistry::find(ConfigFunction function)
{
    const auto found = pages().constFind(function);
    return found == pages().constEnd() ? nullptr : &found.value();
}

bool CConfigPageRegistry::addToolTab(const ConfigToolTabRegistration& tab)
{
    tools().append(tab);
    return true;
}

const QList<ConfigToolTabRegistration>& CConfigPageRegistry::toolTabs()
{
    return tools();
}
