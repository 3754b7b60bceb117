/*
 * Attaches limits to the line edits of a form and later checks them all before a save. Each
 * registering method installs the limit and adds the edit to a shared list; a server goes into a
 * second list too, together with the button that switches its service. The check walks the first
 * list in the order of registration, stops at the first field that fails, and turns to the servers
 * last.
 */
#include "cfieldlimits.h"

#include "caddressfield.h"
#include "cinputvalidators.h"
#include "cnumberrange.h"
#include "ctextfieldlimit.h"
#include "fancymessagebox.h"

#include <QAbstractButton>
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
    m_fields.push_back(edit);
}

void CFieldLimits::port(QLineEdit* edit, const QLabel* label)
{
    number(edit, label, kLowestPort, kHighestPort);
}

void CFieldLimits::address(QLineEdit* edit, const QLabel* label)
{
    CAddressField::attach(edit, label->text());
    m_fields.push_back(edit);
}

void CFieldLimits::text(QLineEdit* edit, const QLabel* label, std::size_t width)
{
    // No length limit beside it: the field tells the bytes alone.
    CTextFieldLimit::apply(edit, label, 0, int(width));
    m_fields.push_back(edit);
}

void CFieldLimits::server(QLineEdit* edit, const QLabel* label, std::size_t width,
                          const QAbstractButton* service)
{
    // Registers the edit in m_fields as well, so its length is checked like any other text; adding
    // it here again would check it twice.
    text(edit, label, width);
    CAddressField::attachHostOrAddress(edit, label->text());
    m_servers.push_back({edit, service});
}

bool CFieldLimits::serversNamed() const
{
    for (const Server& server : m_servers) {
        if (!server.service->isChecked() || !server.edit->text().isEmpty())
            continue;
        FancyMessageBox::showMessage(
            tr("\"%1\" is empty: enter it, or clear \"%2\"")
                .arg(CAddressField::of(server.edit)->name(), server.service->text()),
            server.edit);
        server.edit->setFocus();
        return false;
    }
    return true;
}

bool CFieldLimits::acceptable() const
{
    for (QLineEdit* edit : m_fields) {
        // These two calls come first and end the check without a further message or a change of
        // focus from here.
        if (CNumberRange::stopsSave(edit) || CAddressField::stopsSave(edit))
            return false;
        // A host name's field has told what it refuses; left empty, it is the page's to judge.
        if (edit->hasAcceptableInput() || CAddressField::of(edit))
            continue;
        // A number the device sent out of the range is refused with the range too.
        if (const CNumberRange* range = CNumberRange::of(edit))
            range->tell();
        else
            FancyMessageBox::showMessage(CTextFieldLimit::of(edit)->tooLong(), edit);
        edit->setFocus();
        return false;
    }
    return serversNamed();
}
