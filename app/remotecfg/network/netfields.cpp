/*
 * Converts addresses between records and text fields, and builds the common pieces of the network
 * forms.
 */
#include "netfields.h"

#include "cconfigpagebase.h"
#include "cinputvalidators.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace NetFields {

void showIPv4(QLineEdit* edit, uint32_t field)
{
    // Reversing the bytes twice restores them, so ipv4() uses the same swap: 0x0A01A8C0 in the
    // record becomes 0xC0A8010A, shown as 192.168.1.10.
    edit->setText(CIPv4Field::text(uint32_t(swapIPv4ByteOrder(int(field)))));
}

uint32_t ipv4(const QLineEdit* edit)
{
    const std::optional<uint32_t> address = CIPv4Field::read(edit->text());
    return address ? uint32_t(swapIPv4ByteOrder(int(*address))) : 0;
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
