/*
 * Judges a page's number fields before a save in two passes: each visible field alone, then each
 * visible pair of limits. Either pass stops at the first failure, so the operator gets one message
 * and the cursor lands in one field. Qt's modified flag tells typed text from text set by code,
 * since setText() clears it and an edit sets it.
 */
#include "cfieldchecks.h"

#include "cnumberrange.h"
#include "fancymessagebox.h"

#include <QLineEdit>
#include <utility>

CFieldChecks::CFieldChecks(const QWidget* page) : m_page(page) {}

void CFieldChecks::number(QLineEdit* edit, const QString& name)
{
    // This form reads the range from the edit's integer validator, so the validator has to be set
    // before the field is listed; without one no range is attached.
    CNumberRange::attach(edit, name);
    m_fields.push_back({edit, name});
}

void CFieldChecks::number(QLineEdit* edit, const QString& name, int bottom, int top)
{
    CNumberRange::attach(edit, name, bottom, top);
    m_fields.push_back({edit, name});
}

void CFieldChecks::ordered(QLineEdit* lower, QLineEdit* upper, const QString& name, Reading read)
{
    m_ranges.push_back({lower, upper, name, std::move(read)});
}

QString CFieldChecks::inRow(const QString& row, const QString& field)
{
    return tr("%1, %2").arg(row, field);
}

bool CFieldChecks::inSight(const QLineEdit* edit) const
{
    return edit->isVisibleTo(m_page);
}

// The validators take an empty field as unfinished, as they take a lone sign.
bool CFieldChecks::holdsNumber(const QLineEdit* edit)
{
    return !edit->isModified() || edit->hasAcceptableInput();
}

void CFieldChecks::refuse(QLineEdit* edit, const QString& message)
{
    FancyMessageBox::showMessage(message, edit);
    edit->setFocus();
}

bool CFieldChecks::acceptable() const
{
    for (const Field& field : m_fields) {
        if (!inSight(field.edit))
            continue;
        // Asked first because what a refusal leaves can pass the validator: typing 123 into a 0 to
        // 99 field leaves 12, which holdsNumber() would accept.
        if (CNumberRange::stopsSave(field.edit))
            return false;
        if (!holdsNumber(field.edit)) {
            refuse(field.edit, tr("Invalid value in \"%1\"").arg(field.name));
            return false;
        }
    }
    for (const Range& range : m_ranges) {
        if (!inSight(range.lower) || !inSight(range.upper))
            continue;
        // One changed end is enough to compare the pair; equal ends pass.
        if (!range.lower->isModified() && !range.upper->isModified())
            continue;
        if (range.read(range.lower) > range.read(range.upper)) {
            refuse(range.lower,
                   tr("The lower limit of \"%1\" is above its upper limit").arg(range.name));
            return false;
        }
    }
    return true;
}
