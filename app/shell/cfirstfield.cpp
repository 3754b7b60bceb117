/*
 * Searches the focus chain for a field that can be typed into, then focuses it and selects its
 * text. of() makes the choice with takesTyping and isEmpty, and focus() acts on its result. The
 * three helpers handle the same kinds of widget, and isEmpty and selectAll expect one that
 * takesTyping let through, so a new kind of field has to be added to all of them.
 */
#include "cfirstfield.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The line edits of spin and combo boxes are typed into through their boxes.
bool takesTyping(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() &&
               !qobject_cast<const QAbstractSpinBox*>(line->parentWidget()) &&
               !qobject_cast<const QComboBox*>(line->parentWidget());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// A spin box's text includes its prefix and suffix, so one that shows either counts as filled.
bool isEmpty(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text().isEmpty();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text().isEmpty();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText().isEmpty();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->document()->isEmpty();
    // The unchecked cast holds because takesTyping accepts no other kind than the four above and
    // this one.
    return static_cast<const QPlainTextEdit*>(field)->document()->isEmpty();
}

// The combo box's lineEdit() is not null here, since takesTyping accepts only editable ones.
void selectAll(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(field))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->selectAll();
}

} // namespace

QWidget* CFirstField::of(QWidget* within)
{
    QWidget* first = nullptr;
    // The focus chain is a ring through the whole window: the walk ends on coming back to its
    // start, and widgets outside it are skipped.
    for (QWidget* widget = within->nextInFocusChain(); widget != within;
         widget = widget->nextInFocusChain()) {
        // isVisibleTo asks whether the field would show once `within` does, so the search also
        // works before the window is on screen.
        if (!within->isAncestorOf(widget) || !widget->isEnabled() || !widget->isVisibleTo(within) ||
            !(widget->focusPolicy() & Qt::TabFocus) || !takesTyping(widget))
            continue;
        if (isEmpty(widget))
            return widget;
        // Kept as the fallback while the search goes on: with "a", "" and "" in tab order the
        // second field wins, with "a" and "b" the first.
        if (!first)
            first = widget;
    }
    return first;
}

void CFirstField::focus(QWidget* within)
{
    if (QWidget* field = of(within)) {
        field->setFocus(Qt::TabFocusReason);
        selectAll(field);
    }
}
