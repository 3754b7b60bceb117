#include "netfields.h"

#include "cconfigpagebase.h"
#include "cinputvalidators.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <limits>

namespace NetFields {

void showIPv4(QLineEdit* edit, uint32_t field)
{
    edit->setText(CIPv4Field::text(uint32_t(swapIPv4ByteOrder(int(field)))));
}

uint32_t ipv4(const QLineEdit* edit)
{
    const std::optional<uint32_t> address = CIPv4Field::read(edit->text());
    return address ? uint32_t(swapIPv4ByteOrder(int(*address))) : 0;
}

uint32_t unsignedNumber(const QString& text)
{
    if (text.isEmpty())
        return 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    return ok && value <= std::numeric_limits<uint32_t>::max() ? uint32_t(value) : 0;
}

void setUpPort(QLineEdit* edit)
{
    edit->setValidator(new CStrictIntValidator(kLowestPort, kHighestPort, edit));
}

void correctPort(QLineEdit* edit)
{
    const qlonglong value = edit->text().toLongLong();
    if (value == 0)
        edit->setText(QString::number(kLowestPort));
    else if (value > kHighestPort)
        edit->setText(QString::number(kHighestPort));
}

void limitText(QLineEdit* edit, std::size_t width)
{
    // No length limit beside it: that would cut a pasted text silently. The validator counts a
    // NUL in its field size.
    edit->setValidator(new CTextBytesValidator(int(width) + 1, edit));
}

QLineEdit* lineEdit(QWidget* page, const char* name, int minimumWidth)
{
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

void addRow(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace NetFields
