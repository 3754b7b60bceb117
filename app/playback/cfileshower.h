// Shows a file in its folder with the desktop's file manager, without waiting for it.
#pragma once

#include <QString>
#include <functional>

class IFileShower
{
public:
    virtual ~IFileShower() = default;
    virtual void showFile(const QString& path) = 0;
};

// Asks the session's file manager to select the file; when none answers, hands the file's path
// on at once, so the operator can be told where it is, and opens its folder where the desktop
// can.
class CDesktopFileShower : public IFileShower
{
public:
    using Unshown = std::function<void(const QString& path)>;

    explicit CDesktopFileShower(Unshown unshown = {});
    void showFile(const QString& path) override;

private:
    Unshown m_unshown;
};
