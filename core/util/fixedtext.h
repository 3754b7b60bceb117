// Text in the fixed-width char fields of records: bounded writes and reads that stop at the
// field's first NUL or its end. Header-only, so the platform layers and devsim share it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QString>
#endif

namespace fixedtext {

// Bytes of a field's text: up to its first NUL, at most size; a null field has none.
inline size_t length(const char* field, size_t size)
{
    return field ? strnlen(field, size) : 0;
}

// The text of a field.
inline std::string text(const char* field, size_t size)
{
    return std::string(field, length(field, size));
}

template <size_t N> std::string text(const char (&field)[N])
{
    return text(field, N);
}

#ifdef QT_CORE_LIB
inline QByteArray bytes(const char* field, size_t size)
{
    return QByteArray(field, qsizetype(length(field, size)));
}

template <size_t N> QByteArray bytes(const char (&field)[N])
{
    return bytes(field, N);
}
#endif

// The bytes of text into a field of fieldSize (> 0) bytes: cut to fieldSize - 1 bytes, always
// terminated, the rest zero.
inline void write(char* field, size_t fieldSize, std::string_view text)
{
    const size_t n = std::min(text.size(), fieldSize - 1);
    if (n)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

// A field of another record or of a wire buffer (up to its first NUL, at most fromSize bytes)
// into a field; no more of it is read than the field can hold.
inline void copyField(char* field, size_t fieldSize, const void* from, size_t fromSize)
{
    const char* text = static_cast<const char*>(from);
    write(field, fieldSize,
          std::string_view(text, length(text, std::min(fromSize, fieldSize - 1))));
}

template <size_t N> void write(char (&field)[N], std::string_view text)
{
    write(field, N, text);
}

// A C text, read no further than the field holds; null writes an empty field.
template <size_t N> void write(char (&field)[N], const char* text)
{
    copyField(field, N, text, N - 1);
}

#ifdef QT_CORE_LIB
template <size_t N> void write(char (&field)[N], const QByteArray& text)
{
    write(field, N, std::string_view(text.constData(), size_t(text.size())));
}

// As UTF-8; a cut may end inside a character.
template <size_t N> void write(char (&field)[N], const QString& text)
{
    write(field, text.toUtf8());
}
#endif

// As write, for UTF-8 text: a cut never ends inside a character, so a character that does not fit
// whole is left out.
template <size_t N> void writeUtf8(char (&field)[N], std::string_view text)
{
    size_t n = std::min(text.size(), N - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    write(field, N, text.substr(0, n));
}

// For records whose fields use their whole width: the text is cut to fieldSize bytes and is
// left unterminated when it fills the field; the rest is zero.
inline void writeWide(char* field, size_t fieldSize, std::string_view text)
{
    const size_t n = std::min(text.size(), fieldSize);
    if (n)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

// A C text or a field of the same width, up to its first NUL; null writes an empty field.
inline void writeWide(char* field, size_t fieldSize, const char* text)
{
    writeWide(field, fieldSize, std::string_view(text, length(text, fieldSize)));
}

template <size_t N> void writeWide(char (&field)[N], std::string_view text)
{
    writeWide(field, N, text);
}

template <size_t N> void writeWide(char (&field)[N], const char* text)
{
    writeWide(field, N, text);
}

} // namespace fixedtext
