// Where the tips shown while a recorder lives stood, the last place for each text; and whether a
// tip stood by a field: beside it, a few pixels off, or past what stands beside it in its row,
// and not over it.
#pragma once

#include "fancymessagebox.h"

#include <QHash>
#include <QLabel>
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

    // Beside the field, or in its row past what stands beside it, which the tip leaves in sight.
    bool standsBy(const QString& text, const QWidget* field) const
    {
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        return standsBy(text, at) || (m_places.contains(text) && pastItsRow(text, field, at));
    }

    // The same for a field that is gone by now, by where it stood on the screen.
    bool standsBy(const QString& text, const QRect& at) const
    {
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
    static constexpr int kNear = 8;

    // Past the label or control beside the field that a tip there would cover: level with the
    // field, a label's width off at most, over none of the window's labels and controls.
    bool pastItsRow(const QString& text, const QWidget* field, const QRect& at) const
    {
        constexpr int kLabelWidth = 100;
        const QRect shown = m_places.value(text);
        const bool level = shown.top() <= at.bottom() && shown.bottom() >= at.top();
        const int off = shown.left() > at.right() ? shown.left() - at.right() - 1
                                                  : at.left() - shown.right() - 1;
        if (!level || shown.intersects(at) || off < 0 || off > kLabelWidth)
            return false;
        for (const QWidget* widget : field->window()->findChildren<QWidget*>()) {
            const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            const auto* label = qobject_cast<const QLabel*>(widget);
            const bool seen =
                widget->focusPolicy() != Qt::NoFocus || (label && !label->text().isEmpty());
            if (widget->isVisible() && seen && !widget->isAncestorOf(field) &&
                place.intersects(shown))
                return false;
        }
        return true;
    }

    QObject m_context;
    QHash<QString, QRect> m_places;
};
