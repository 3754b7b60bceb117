// What the shell sees of a live-view page: the tab bar reads its window count when it records
// the last live windows, the main window sets it when it brings them back.
#pragma once

class ILivePage
{
public:
    virtual ~ILivePage() = default;
    // The number of windows the page's grid shows.
    virtual int windowMode() const = 0;
    virtual void setWindowMode(int count) = 0;
};
