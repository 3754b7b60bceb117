// What the network pages share beyond the framework's record bindings: IPv4 fields of the
// records, numbers read back unsigned, port fields kept in 1-65535, text fields kept within
// their record fields, and the pieces their forms are built from.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace NetFields {

inline constexpr int kLowestPort = 1;
inline constexpr int kHighestPort = 65535;

// Shows an IPv4 field of a record (network order) in an address field.
void showIPv4(QLineEdit* edit, uint32_t field);
// An address field's text as an IPv4 field of a record; 0 when it is no whole address, which
// the field's limits keep from a save.
uint32_t ipv4(const QLineEdit* edit);

// A text of decimal digits as an unsigned 32-bit number; any other text, or one above
// 4294967295, is 0.
uint32_t unsignedNumber(const QString& text);

// Port fields refuse a keystroke that leaves 1-65535 for good.
void setUpPort(QLineEdit* edit);
// Keeps a port field's text in 1-65535: no number or 0 becomes "1", above 65535 "65535"; a
// negative number is left as it is.
void correctPort(QLineEdit* edit);

// A text field saved into a record field of width bytes in the local code page, where a text
// of the full width needs no NUL: a keystroke or paste that would not fit is refused whole,
// rather than the text cut on saving.
void limitText(QLineEdit* edit, std::size_t width);
template <std::size_t N> void limitText(QLineEdit* edit, const char (&field)[N])
{
    limitText(edit, sizeof field);
}

// A line edit of a form, without context menu, at least this wide (a host name of the usual
// length shows whole).
QLineEdit* lineEdit(QWidget* page, const char* name, int minimumWidth = 200);
// A label in the first column and a field right of it.
void addRow(QGridLayout* grid, int row, QLabel* label, QWidget* field);

} // namespace NetFields
