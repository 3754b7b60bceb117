#include "ctextfieldlimit.h"

#include "cinputvalidators.h"
#include "fancymessagebox.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The label without the colon that ends it in a form: "Device Name:" names "Device Name".
QString fieldName(const QLabel* label)
{
    QString name = label->text().trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}

bool limitsCharacters(const QLineEdit* edit, int bytes)
{
    return edit->maxLength() < bytes;
}

} // namespace

void CTextFieldLimit::apply(QLineEdit* edit, const QLabel* label, int bytes)
{
    // The validator counts a NUL in its field size.
    edit->setValidator(new CTextBytesValidator(bytes + 1, edit));
    edit->setToolTip(
        limitsCharacters(edit, bytes)
            ? tr("At most %1 characters and %2 bytes: one byte for each Latin letter, digit or "
                 "sign, two to four for any other character")
                  .arg(edit->maxLength())
                  .arg(bytes)
            : tr("At most %1 bytes: one for each Latin letter, digit or sign, two to four for "
                 "any other character")
                  .arg(bytes));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, label, bytes] {
        FancyMessageBox::showMessage(tooLong(edit, label, bytes));
    });
}

QString CTextFieldLimit::tooLong(const QLineEdit* edit, const QLabel* label, int bytes)
{
    if (limitsCharacters(edit, bytes)) {
        return tr("\"%1\" takes at most %2 characters and %3 bytes")
            .arg(fieldName(label))
            .arg(edit->maxLength())
            .arg(bytes);
    }
    return tr("\"%1\" takes at most %2 bytes").arg(fieldName(label)).arg(bytes);
}
