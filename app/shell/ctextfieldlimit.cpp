/*
 * Puts a length validator on a line edit and shows a message when that validator refuses input for
 * its length. The limit object is a direct child of the edit: that is how it is found again, how a
 * second one is avoided and how it is freed.
 */
#include "ctextfieldlimit.h"

#include "cfieldnames.h"
#include "cinputvalidators.h"
#include "fancymessagebox.h"

#include <QLabel>
#include <QLineEdit>

CTextFieldLimit::CTextFieldLimit(QLineEdit* edit, const QString& name, int characters, int bytes)
    : QObject(edit), m_name(name), m_characters(characters), m_bytes(bytes)
{
    // The line edit would cut a paste to its length before the validator sees it.
    edit->setMaxLength(kUnlimitedLength);
    // A rule the field has already (which characters it takes) stays beside the limit.
    auto* validator = new CTextLimitValidator(characters, bytes,
                                              const_cast<QValidator*>(edit->validator()), edit);
    // The field's earlier validator was handed to the new one above, before this call takes its
    // place on the edit.
    edit->setValidator(validator);
    // A limit of 0 is left out of the wording: 0 characters and 32 bytes gives the text about
    // bytes alone.
    if (characters > 0 && bytes > 0)
        edit->setToolTip(
            tr("At most %1 characters and %2 bytes: one byte for each Latin letter, digit or "
               "sign, two to four for any other character")
                .arg(characters)
                .arg(bytes));
    else if (bytes > 0)
        edit->setToolTip(tr("At most %1 bytes: one for each Latin letter, digit or sign, two to "
                            "four for any other character")
                             .arg(bytes));
    else
        edit->setToolTip(tr("At most %1 characters").arg(characters));
    // The signal also comes when the field's own rule refuses a character, and then no message
    // shows.
    connect(edit, &QLineEdit::inputRejected, this, [this, edit, validator] {
        if (validator->refusedOverLimit())
            FancyMessageBox::showMessage(tooLong(), edit);
    });
}

CTextFieldLimit* CTextFieldLimit::apply(QLineEdit* edit, const QString& name, int characters,
                                        int bytes)
{
    // The arguments of a later call are ignored, the name included: 10 characters first and 20
    // later leaves 10.
    if (CTextFieldLimit* limit = of(edit))
        return limit;
    return new CTextFieldLimit(edit, name, characters, bytes);
}

CTextFieldLimit* CTextFieldLimit::apply(QLineEdit* edit, const QLabel* label, int characters,
                                        int bytes)
{
    return apply(edit, CFieldNames::labelName(label), characters, bytes);
}

CTextFieldLimit* CTextFieldLimit::of(const QLineEdit* edit)
{
    // The empty name matches a child of any name, so the type alone decides. The edit must not be
    // null.
    return edit->findChild<CTextFieldLimit*>(QString(), Qt::FindDirectChildrenOnly);
}

QString CTextFieldLimit::tooLong() const
{
    if (m_characters > 0 && m_bytes > 0) {
        return tr("\"%1\" takes at most %2 characters and %3 bytes")
            .arg(m_name)
            .arg(m_characters)
            .arg(m_bytes);
    }
    if (m_bytes > 0)
        return tr("\"%1\" takes at most %2 bytes").arg(m_name).arg(m_bytes);
    return tr("\"%1\" takes at most %2 characters").arg(m_name).arg(m_characters);
}
