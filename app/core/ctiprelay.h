// Where the program core's tips go: the core shows short tips (a failed capture, a device's
// message, a reboot's result) without knowing any widget; the shell's tip box takes them.
#pragma once

#include <QString>

class CTipRelay
{
public:
    // Shows a tip from any thread; the shower hands it to the GUI thread itself.
    using Shower = void (*)(const QString& text);

    // Until a shower is set, tips are dropped.
    static void setShower(Shower shower);
    static void show(const QString& text);
};
