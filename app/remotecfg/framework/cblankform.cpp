#include "cblankform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The page's command buttons stay usable: Cancel leaves, Apply and OK tell why nothing is sent.
const QLatin1String kCommandButton("CommonToolButton");
// A check box or radio button, given back with its group's rule kept.
const char* const kChecked = "checked";

// Editors of the page's own window; a list's or a date's popup is a window of its own.
template <class W> QList<W*> editorsOf(QWidget* page)
{
    QList<W*> found;
    for (W* widget : page->findChildren<W*>())
        if (widget->window() == page->window())
            found << widget;
    return found;
}

// The line edit of a list or a number editor is cleared with its owner.
bool partOfEditor(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// An exclusive group keeps one button checked: it lets go while a button changes alone.
void setCheckedAlone(QAbstractButton* button, bool checked)
{
    QButtonGroup* group = button->group();
    const bool exclusiveGroup = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (exclusiveGroup)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(autoExclusive);
    if (exclusiveGroup)
        group->setExclusive(true);
}

bool isDateTime(const QAbstractSpinBox* spin)
{
    return qobject_cast<const QDateTimeEdit*>(spin) != nullptr;
}

} // namespace

CBlankForm::CBlankForm(QWidget* page) : m_page(page) {}

void CBlankForm::blank(const QList<QWidget*>& shownValues)
{
    if (m_blank)
        return;
    m_blank = true;
    clearEditors();
    for (QWidget* shown : shownValues) {
        if (qobject_cast<QLabel*>(shown))
            hold(shown, "text", QString());
        else
            hold(shown, "visible", false);
    }
    lockForm();
}

void CBlankForm::hold(QWidget* editor, const char* property, const QVariant& blank)
{
    m_held.append({editor, property, editor->property(property)});
    const QSignalBlocker silent(editor);
    editor->setProperty(property, blank);
}

void CBlankForm::clearEditors()
{
    for (QLineEdit* edit : editorsOf<QLineEdit>(m_page))
        if (!partOfEditor(edit))
            hold(edit, "text", QString());
    for (QComboBox* combo : editorsOf<QComboBox>(m_page))
        hold(combo, "currentIndex", -1);
    for (QAbstractButton* button : editorsOf<QAbstractButton>(m_page)) {
        if (!button->isCheckable())
            continue;
        m_held.append({button, kChecked, button->isChecked()});
        const QSignalBlocker silent(button);
        setCheckedAlone(button, false);
    }
    // A number or time editor shows its special text at its minimum: a blank one shows nothing.
    for (QAbstractSpinBox* spin : editorsOf<QAbstractSpinBox>(m_page)) {
        hold(spin, "specialValueText", QStringLiteral(" "));
        const char* value = isDateTime(spin) ? "dateTime" : "value";
        hold(spin, value, spin->property(isDateTime(spin) ? "minimumDateTime" : "minimum"));
    }
    for (QAbstractSlider* slider : editorsOf<QAbstractSlider>(m_page))
        if (!qobject_cast<QScrollBar*>(slider))
            hold(slider, "value", slider->minimum());
    // A page refills its tables whole when a record arrives.
    for (QAbstractItemView* view : editorsOf<QAbstractItemView>(m_page))
        if (!partOfEditor(view) && view->model())
            view->model()->removeRows(0, view->model()->rowCount());
}

void CBlankForm::lockForm()
{
    for (QWidget* child : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isEnabled() || child->objectName() == kCommandButton)
            continue;
        child->setEnabled(false);
        m_locked << child;
    }
}

void CBlankForm::restore()
{
    if (!m_blank)
        return;
    m_blank = false;
    for (const Held& held : std::as_const(m_held)) {
        QWidget* editor = held.editor;
        if (!editor)
            continue;
        const QSignalBlocker silent(editor);
        if (held.property == kChecked)
            setCheckedAlone(static_cast<QAbstractButton*>(editor), held.shown.toBool());
        else
            editor->setProperty(held.property, held.shown);
    }
    m_held.clear();
    for (const QPointer<QWidget>& child : std::as_const(m_locked))
        if (child)
            child->setEnabled(true);
    m_locked.clear();
}
