#include "cptzbuttons.h"

#include "ccommandbutton.h"
#include "ctipname.h"

#include <QPolygon>
#include <QRegion>
#include <cmath>

namespace {

constexpr double kPi = 3.1415927;
constexpr int kRingPoints = 16;

struct Sector
{
    int command;
    // What assistive tools call the sector: it shows an arrow only.
    const char* name;
};

// The directions clockwise from up, each the command of its sector.
constexpr Sector kSectors[] = {
    {0, QT_TRANSLATE_NOOP("CPTZButtons", "Up")},
    {6, QT_TRANSLATE_NOOP("CPTZButtons", "Up Right")},
    {3, QT_TRANSLATE_NOOP("CPTZButtons", "Right")},
    {7, QT_TRANSLATE_NOOP("CPTZButtons", "Down Right")},
    {1, QT_TRANSLATE_NOOP("CPTZButtons", "Down")},
    {5, QT_TRANSLATE_NOOP("CPTZButtons", "Down Left")},
    {2, QT_TRANSLATE_NOOP("CPTZButtons", "Left")},
    {4, QT_TRANSLATE_NOOP("CPTZButtons", "Up Left")},
};

// Sixteen points of a ring, clockwise from 12 o'clock. The first quadrant is rounded once and
// mirrored into the others, so the figure is exactly symmetric.
QPolygon ring(int centre, int radius)
{
    int across[5];
    int up[5];
    for (int j = 0; j <= 4; ++j) {
        const double angle = j * 22.5 * kPi / 180.0;
        across[j] = static_cast<int>(std::lround(radius * std::sin(angle)));
        up[j] = static_cast<int>(std::lround(radius * std::cos(angle)));
    }
    QPolygon points;
    for (int k = 0; k < kRingPoints; ++k) {
        const int j = k % 4;
        const int dx[] = {across[j], up[j], -across[j], -up[j]};
        const int dy[] = {up[j], -across[j], -up[j], across[j]};
        points << QPoint(centre + dx[k / 4], centre - dy[k / 4]);
    }
    return points;
}

// The sector of plus and minus 22.5 degrees around direction d (d x 45 degrees from up).
QPolygon sector(const QPolygon& outer, const QPolygon& inner, int direction)
{
    const int middle = 2 * direction;
    const int start = (middle + kRingPoints - 1) % kRingPoints;
    const int end = middle + 1;
    return QPolygon(
        {outer[start], outer[middle], outer[end], inner[end], inner[middle], inner[start]});
}

} // namespace

CPTZButtons::CPTZButtons(QWidget* parent)
    : QFrame(parent), m_size(94, 91), m_outerRadius(46), m_innerRadius(20)
{
    setObjectName(QStringLiteral("PtzButtons"));
    setFixedSize(m_size);
    const QPolygon outer = ring(m_outerRadius, m_outerRadius);
    const QPolygon inner = ring(m_outerRadius, m_innerRadius);
    int direction = 0;
    for (const Sector& each : kSectors)
        CTipName::apply(addButton(each.command, sector(outer, inner, direction++)), tr(each.name));
    addButton(0, inner)->setEnabled(false);
}

CPTZButtons::~CPTZButtons() = default;

CCommandButton* CPTZButtons::addButton(int command, const QPolygon& mask)
{
    auto* button = new CCommandButton(this);
    button->setObjectName(objectName());
    button->setFixedSize(m_size);
    button->move(0, 0);
    button->setMask(QRegion(mask, Qt::OddEvenFill));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCommand(command);
    connect(button, &CCommandButton::clicked, this, &CPTZButtons::clicked);
    return button;
}
