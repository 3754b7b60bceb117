// Shows a file in its folder with the desktop's file manager, without waiting for it.
#pragma once

#include <QString>

class IFileShower
{
public:
    virtual ~IFileShower() = default;
    virtual void showFile(const QString& path) = 0;
};

// Asks the session's file manager to select the file; when none answers, opens its folder.
class CDesktopFileShower : public IFileShower
{
public:
    void showFile(const QString& path) override;
};
