// Where the tips shown while a recorder lives stood, the last place for each text; and whether a
// tip stood by a field: beside it, a few pixels off, and not over it.
#pragma once

#include "fancymessagebox.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <cstdlib>

class TipPlaces
{
public:
    TipPlaces()
    {
        FancyMessageBox* box = FancyMessageBox::instance();
        QObject::connect(box, &FancyMessageBox::tipShown, &m_context,
                         [this, box](const QString& text) { m_places[text] = box->geometry(); });
    }

    bool standsBy(const QString& text, const QWidget* field) const
    {
        return standsBy(text, QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
    }

    // The same for a field that is gone by now, by where it stood on the screen.
    bool standsBy(const QString& text, const QRect& at) const
    {
        constexpr int kNear = 8;
        if (!m_places.contains(text))
            return false;
        const QRect shown = m_places.value(text);
        const bool level = shown.top() <= at.bottom() && shown.bottom() >= at.top();
        const bool upright = shown.left() <= at.right() && shown.right() >= at.left();
        const bool sideBySide = level && (std::abs(shown.left() - at.right()) <= kNear ||
                                          std::abs(at.left() - shown.right()) <= kNear);
        const bool overOrUnder = upright && (std::abs(shown.top() - at.bottom()) <= kNear ||
                                             std::abs(at.top() - shown.bottom()) <= kNear);
        return !shown.intersects(at) && (sideBySide || overOrUnder);
    }

private:
    QObject m_context;
    QHash<QString, QRect> m_places;
};
