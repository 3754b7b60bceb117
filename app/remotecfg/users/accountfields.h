// Reading and writing the account records' fields: char[32] texts in the local code page and
// counts that index fixed arrays, which a device may report out of range.
#pragma once

#include "morrow.h"

#include <QByteArray>
#include <QString>

class QLineEdit;

namespace AccountFields {

inline constexpr int kTextBytes = 32;

// The field's bytes up to its NUL, never past its 32 bytes.
QByteArray bytes(const char (&field)[kTextBytes]);
QString text(const char (&field)[kTextBytes]);
// Zeroes the field and copies the text's local 8-bit bytes; the line edits feeding a field
// refuse longer input (limitToField), so nothing is cut here in practice.
void setText(char (&field)[kTextBytes], const QString& text);
void setBytes(char (&field)[kTextBytes], const QByteArray& bytes);
// Makes the line edit refuse input that does not fit a char[32] field, and tell so by its name.
void limitToField(QLineEdit* edit, const QString& name);

// The counts of a record within the sizes of its arrays.
int userCount(const _USER_MANAGE_INFO& info);
int groupCount(const _USER_MANAGE_INFO& info);
int rightCount(int32_t count);

} // namespace AccountFields
