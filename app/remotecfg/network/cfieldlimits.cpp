#include "cfieldlimits.h"

#include "cinputvalidators.h"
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
    m_fields.push_back({edit, label});
}

void CFieldLimits::port(QLineEdit* edit, const QLabel* label)
{
    number(edit, label, kLowestPort, kHighestPort);
}

void CFieldLimits::address(QLineEdit* edit, const QLabel* label)
{
    CIPv4Field::setUp(edit);
    m_fields.push_back({edit, label});
}

bool CFieldLimits::acceptable() const
{
    for (const Field& field : m_fields) {
        if (!field.edit->hasAcceptableInput()) {
            FancyMessageBox::showMessage(tr("Invalid value in \"%1\"").arg(field.label->text()));
            field.edit->setFocus();
            return false;
        }
    }
    return true;
}
