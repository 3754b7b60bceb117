// The skin: the chosen theme's folder of pictures and style sheet, and the named values and
// colours of its skin.xml.
#pragma once

#include <QColor>
#include <QString>

// The colours a widget can ask the skin for; the numbers are fixed, 1 and 6 to 8 are unused.
enum class SkinColorKey
{
    StaticText = 0,
    ButtonText = 2,
    Border = 3,
    DarkBorder = 4,
    TitleTextColor = 5,
    TitleBackBegin = 9,
    TitleBackEnd = 10,
    TimePanelBack = 11,
    RecordManual = 12,
    RecordRegular = 13,
    RecordMotion = 14,
    RecordIOAlarm = 15,
};

// Takes the skin folder from the theme setting and reads its skin.xml into the name and colour
// tables; a file that cannot be read leaves the tables as they were.
void loadSkin();
// The skin folder; callers append a path that begins with "/".
QString skinPath();
// The colour read for the key, Qt::darkBlue when there is none.
QColor skinColor(SkinColorKey key);
// Replaces every name of skin.xml in the sheet by its value, in ascending order of the names,
// then every "@skinpath" by the skin folder.
void applySkin(QString& sheet);
// The skin's style.ss, read as Latin-1, with applySkin done; empty when there is none.
QString skinStyleSheet();
// Sets the colour from "#rrggbb" or "rgb" and three decimal numbers; other text leaves it as is.
void parseSkinColor(const QString& text, QColor& colour);
