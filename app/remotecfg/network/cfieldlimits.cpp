#include "cfieldlimits.h"

#include "cinputvalidators.h"
#include "cnumberrange.h"
#include "ctextfieldlimit.h"
#include "fancymessagebox.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

} // namespace

void CFieldLimits::number(QLineEdit* edit, const QLabel* label, int bottom, int top)
{
    edit->setValidator(new CStrictIntValidator(bottom, top, edit));
    edit->setToolTip(tr("From %1 to %2").arg(bottom).arg(top));
    CNumberRange::attach(edit, label->text(), bottom, top);
    m_fields.push_back({edit, label, 0});
}

void CFieldLimits::port(QLineEdit* edit, const QLabel* label)
{
    number(edit, label, kLowestPort, kHighestPort);
}

void CFieldLimits::address(QLineEdit* edit, const QLabel* label)
{
    CIPv4Field::setUp(edit);
    m_fields.push_back({edit, label, 0});
}

void CFieldLimits::text(QLineEdit* edit, const QLabel* label, std::size_t width)
{
    // No length limit beside it: the field tells the bytes alone.
    CTextFieldLimit::apply(edit, label, 0, int(width));
    m_fields.push_back({edit, label, width});
}

bool CFieldLimits::acceptable() const
{
    for (const Field& field : m_fields) {
        if (CNumberRange::stopsSave(field.edit))
            return false;
        if (!field.edit->hasAcceptableInput()) {
            // A number the device sent out of the range is refused with the range too.
            if (const CNumberRange* range = CNumberRange::of(field.edit))
                range->tell();
            else
                FancyMessageBox::showMessage(
                    field.width > 0 ? CTextFieldLimit::of(field.edit)->tooLong()
                                    : tr("Invalid value in \"%1\"").arg(field.label->text()));
            field.edit->setFocus();
            return false;
        }
    }
    return true;
}
