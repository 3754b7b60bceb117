#include "ctiprelay.h"

#include <atomic>

namespace {
// Library events show tips from the library's threads.
std::atomic<CTipRelay::Shower> g_shower{nullptr};
} // namespace

void CTipRelay::setShower(Shower shower)
{
    g_shower.store(shower);
}

void CTipRelay::show(const QString& text)
{
    if (const Shower shower = g_shower.load())
        shower(text);
}
