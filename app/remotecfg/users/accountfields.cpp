/*
 * Account record fields pass through here in both directions. Reads stop at the first NUL or the
 * field's end, writes leave a closing NUL, and counts are clamped before they index an array.
 */
#include "accountfields.h"

#include "ctextfieldlimit.h"

#include <QLineEdit>
#include <algorithm>
#include <cstring>

namespace AccountFields {

QByteArray bytes(const char (&field)[kTextBytes])
{
    // A device may fill all 32 bytes without a NUL; memchr then returns null and the whole field
    // is taken.
    const auto* end = static_cast<const char*>(std::memchr(field, 0, kTextBytes));
    return QByteArray(field, end ? int(end - field) : kTextBytes);
}

QString text(const char (&field)[kTextBytes])
{
    return QString::fromLocal8Bit(bytes(field));
}

void setBytes(char (&field)[kTextBytes], const QByteArray& bytes)
{
    std::memset(field, 0, kTextBytes);
    // At most 31 bytes are copied, so the zeroing above leaves the last byte as NUL.
    std::memcpy(field, bytes.constData(),
                size_t(std::min<qsizetype>(bytes.size(), kTextBytes - 1)));
}

void setText(char (&field)[kTextBytes], const QString& text)
{
    setBytes(field, text.toLocal8Bit());
}

void limitToField(QLineEdit* edit, const QString& name)
{
    CTextFieldLimit::apply(edit, name, 0, kTextBytes - 1);
}

int userCount(const _USER_MANAGE_INFO& info)
{
    return std::clamp<int>(info.userCount, 0, MORROW_MAX_USERS);
}

int groupCount(const _USER_MANAGE_INFO& info)
{
    return std::clamp<int>(info.groupCount, 0, MORROW_MAX_GROUPS);
}

int rightCount(int32_t count)
{
    return std::clamp<int>(count, 0, MORROW_MAX_RIGHTS);
}

} // namespace AccountFields
