/*
 * Holds the current theme's folder, names and colours in one shared object and serves them to
 * style sheets and painting code. loadSkin fills it from skin.xml and has to run before the other
 * functions give useful answers; nothing is locked. The names serve twice: loadSkin turns the
 * known ones into colours, and applySkin puts their raw text into a sheet.
 */
#include "skin.h"

#include "cappresources.h"
#include "cappsettings.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <tinyxml.h>

namespace {

struct Skin
{
    QString folder;
    QMap<QString, QString> names;
    QMap<SkinColorKey, QColor> colours;
};

Skin& skin()
{
    static Skin s;
    return s;
}

struct ColourName
{
    const char* name;
    SkinColorKey key;
};

// The order matters: a name that is missing or does not parse keeps the colour read before it.
constexpr ColourName COLOUR_NAMES[] = {
    {"#StaticText", SkinColorKey::StaticText},
    {"#ButtonText", SkinColorKey::ButtonText},
    {"#TitleBackBegin", SkinColorKey::TitleBackBegin},
    {"#TitleBackEnd", SkinColorKey::TitleBackEnd},
    {"#Border", SkinColorKey::Border},
    {"#DarkBorder", SkinColorKey::DarkBorder},
    {"#TitleTextColor", SkinColorKey::TitleTextColor},
    {"#RecordMannal", SkinColorKey::RecordManual},
    {"#RecordRegular", SkinColorKey::RecordRegular},
    {"#RecordMotion", SkinColorKey::RecordMotion},
    {"#RecordIOAlarm", SkinColorKey::RecordIOAlarm},
};

} // namespace

void loadSkin()
{
    // The folder is set before the file is read, so skinPath works even if skin.xml is missing.
    // Names from an earlier load are not cleared.
    Skin& s = skin();
    s.folder =
        CAppResources::path(QStringLiteral("skin")) + QLatin1Char('/') + CAppSettings::theme();

    TiXmlDocument document;
    const QByteArray file = (s.folder + QStringLiteral("/skin.xml")).toLocal8Bit();
    if (!document.LoadFile(file.constData()))
        return;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* entries = root ? root->FirstChildElement("Color") : nullptr;
    if (!entries)
        return;
    for (const TiXmlElement* entry = entries->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("name");
        const char* value = entry->Attribute("value");
        if (name && value)
            s.names.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }

    QColor colour;
    for (const ColourName& c : COLOUR_NAMES) {
        parseSkinColor(s.names.value(QLatin1String(c.name)), colour);
        s.colours.insert(c.key, colour);
    }
}

QString skinPath()
{
    return skin().folder;
}

QColor skinColor(SkinColorKey key)
{
    // A key not loaded and one stored without a valid colour both end as dark blue.
    const QColor colour = skin().colours.value(key);
    return colour.isValid() ? colour : QColor(Qt::darkBlue);
}

// Names are replaced as plain text in sorted order, so none may begin another: "#Border" would
// also be replaced inside "#BorderHot". The path comes last, so values may contain @skinpath.
void applySkin(QString& sheet)
{
    const Skin& s = skin();
    for (auto it = s.names.cbegin(); it != s.names.cend(); ++it)
        sheet.replace(it.key(), it.value());
    sheet.replace(QStringLiteral("@skinpath"), s.folder);
}

QString skinStyleSheet()
{
    QFile style(skinPath() + QStringLiteral("/style.ss"));
    QString sheet;
    if (style.open(QIODevice::ReadOnly))
        sheet = QString::fromLatin1(style.readAll());
    applySkin(sheet);
    return sheet;
}

// Text in neither form leaves the colour untouched, which loadSkin relies on. "#1E90FF" gives 30,
// 144, 255.
void parseSkinColor(const QString& text, QColor& colour)
{
    if (text.isEmpty())
        return;
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('#')) && trimmed.size() == 7) {
        colour = QColor(trimmed.mid(1, 2).toInt(nullptr, 16), trimmed.mid(3, 2).toInt(nullptr, 16),
                        trimmed.mid(5, 2).toInt(nullptr, 16));
        return;
    }
    if (trimmed.left(3).toLower() != QLatin1String("rgb"))
        return;
    // "rgb(30,144,255)" becomes "rgb30,144,255", then "30,144,255" after the prefix is cut.
    trimmed.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = trimmed.mid(3).split(QLatin1Char(','));
    if (parts.size() == 3)
        colour = QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}
