// What the page factory shows a captured picture in: the live view's capture dialog, or a
// stand-in of a test.
#pragma once

#include <QString>

class ICaptureDialog
{
public:
    virtual ~ICaptureDialog() = default;
    // Shows the picture of a device channel's capture modally; true when the operator keeps it.
    virtual bool showCapture(long device, int channel, int window, const QString& path) = 0;
};
