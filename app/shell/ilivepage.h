// What the tab bar reads of a live-view page when it records the last live windows.
#pragma once

class ILivePage
{
public:
    virtual ~ILivePage() = default;
    // The number of windows the page's grid shows.
    virtual int windowMode() const = 0;
};
