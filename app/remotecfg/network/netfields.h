// What the network pages share beyond the framework's record bindings and the limits of their
// fields: IPv4 fields of the records, and the pieces their forms are built from.
#pragma once

#include <cstdint>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace NetFields {

// Shows an IPv4 field of a record (network order) in an address field.
void showIPv4(QLineEdit* edit, uint32_t field);
// An address field's text as an IPv4 field of a record; 0 when it is no whole address, which
// the field's limits keep from a save.
uint32_t ipv4(const QLineEdit* edit);

// A line edit of a form, without context menu, at least this wide (a host name of the usual
// length shows whole).
QLineEdit* lineEdit(QWidget* page, const char* name, int minimumWidth = 200);
// A label in the first column and a field right of it.
void addRow(QGridLayout* grid, int row, QLabel* label, QWidget* field);

} // namespace NetFields
