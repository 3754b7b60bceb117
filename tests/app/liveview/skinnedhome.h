// A temporary home folder with the built skins, the default skin loaded, and the idle picture of
// a video window as that skin draws it.
#pragma once

#include "apphome.h"
#include "cappsettings.h"
#include "skin.h"

#include <QImage>

class SkinnedHome : public AppHome
{
public:
    SkinnedHome()
    {
        CAppSettings::resetForTest();
        loadSkin();
        idlePicture = QImage(skinPath() + QStringLiteral("/icons/wnd_backgroud.png"));
    }

    QImage idlePicture;
};
