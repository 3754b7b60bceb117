#include "skin.h"

#include "capphome.h"
#include "cappsettings.h"

namespace {
QString& skinFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void loadSkin()
{
    skinFolder() = CAppHome::path() + QStringLiteral("/skin/") + CAppSettings::theme();
}

QString skinPath()
{
    return skinFolder();
}

void applySkin(QString& sheet)
{
    sheet.replace(QStringLiteral("@skinpath"), skinFolder());
}
