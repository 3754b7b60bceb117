/*
 * Gives number fields their range validators and finds the first field, in the order added, that
 * does not pass.
 */
#include "cnumberfields.h"

#include "cinputvalidators.h"
#include "fancymessagebox.h"

#include <QLabel>
#include <QLineEdit>

void CNumberFields::add(QLineEdit* edit, const QLabel* label, int bottom, int top)
{
    // The field is the validator's parent and deletes it with itself.
    edit->setValidator(new CStrictIntValidator(bottom, top, edit));
    m_fields.emplace_back(edit, label);
}

bool CNumberFields::acceptable() const
{
    for (const auto& [edit, label] : m_fields) {
        if (!edit->hasAcceptableInput()) {
            FancyMessageBox::showMessage(tr("Invalid value in \"%1\"").arg(label->text()));
            edit->setFocus();
            return false;
        }
    }
    return true;
}
