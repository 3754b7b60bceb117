// The skin: the folder of the chosen theme's pictures and style sheet.
#pragma once

#include <QString>

// Takes the skin folder from the theme setting.
void loadSkin();
// The skin folder; callers append a path that begins with "/".
QString skinPath();
// Puts the skin folder in place of every "@skinpath" of a style sheet.
void applySkin(QString& sheet);
