/*
 * Checks the helpers that move text into and out of fixed-size char arrays. Each write case runs
 * against a field pre-filled with a mark and is compared over all six bytes, so a missing
 * terminator or an unfilled tail shows. The write and copyField cases keep the last byte for a
 * terminator, whereas writeWide may use the full width. The read test therefore covers fields with
 * and without a NUL.
 */
#include "fixedtext.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

// Room for five bytes and a terminator with write, or for six bytes with writeWide.
constexpr size_t kWidth = 6;
using Field = char[kWidth];

// A field filled with a mark, so that bytes the write leaves alone show.
std::string bytesAfter(void (*write)(Field&))
{
    Field field;
    std::memset(field, 'x', sizeof field);
    write(field);
    // The explicit size keeps the NUL bytes in the string; built from the pointer alone it would
    // end at the first one and hide the rest of the field.
    return std::string(field, sizeof field);
}

// The write step is a plain function pointer, so the lambdas in the tables cannot capture
// anything. Expected values that contain NULs need the form with a length, such as {"ab\0\0\0\0",
// 6}.
struct WriteCase
{
    const char* name;
    void (*write)(Field&);
    std::string expected;
};

} // namespace

TEST(FixedText, WritesCutTerminatedAndZeroFilled)
{
    // Cuts count bytes, not characters. "abcd" followed by a two-byte character is six bytes long,
    // five fit, and the field ends with the lone lead byte C3 before its terminator.
    const WriteCase cases[] = {
        {"exact fit", [](Field& f) { fixedtext::write(f, "abcde"); }, {"abcde\0", 6}},
        {"one too long", [](Field& f) { fixedtext::write(f, "abcdef"); }, {"abcde\0", 6}},
        {"shorter", [](Field& f) { fixedtext::write(f, "ab"); }, {"ab\0\0\0\0", 6}},
        {"empty", [](Field& f) { fixedtext::write(f, ""); }, std::string(6, '\0')},
        {"null source", [](Field& f) { fixedtext::write(f, static_cast<const char*>(nullptr)); },
         std::string(6, '\0')},
        {"C text stops at its NUL",
         [](Field& f) { fixedtext::write(f, "ab\0cd"); },
         {"ab\0\0\0\0", 6}},
        {"C text read no further than the field holds",
         [](Field& f) {
             // Exactly the five bytes that fit, with no NUL after them: reading a sixth to look
             // for the end would leave the array.
             const char unterminated[5] = {'a', 'b', 'c', 'd', 'e'};
             fixedtext::write(f, unterminated);
         },
         {"abcde\0", 6}},
        {"std::string one too long",
         [](Field& f) { fixedtext::write(f, std::string("abcdef")); },
         {"abcde\0", 6}},
        {"QByteArray exact fit",
         [](Field& f) { fixedtext::write(f, QByteArray("abcde")); },
         {"abcde\0", 6}},
        {"QByteArray keeps its bytes past a NUL",
         [](Field& f) { fixedtext::write(f, QByteArray("a\0b", 3)); },
         {"a\0b\0\0\0", 6}},
        {"QString as UTF-8",
         [](Field& f) { fixedtext::write(f, QString::fromUtf8("a\xc3\xa9")); },
         {"a\xc3\xa9\0\0\0", 6}},
        {"QString cut by bytes",
         [](Field& f) { fixedtext::write(f, QString::fromUtf8("abcd\xc3\xa9")); },
         {"abcd\xc3\0", 6}},
        {"pointer and size",
         [](Field& f) { fixedtext::write(f, kWidth, std::string_view("abcdefg")); },
         {"abcde\0", 6}},
        {"source field without terminator, wider",
         [](Field& f) {
             // The target is the limit here: eight source bytes are available, five are kept and
             // the sixth becomes the terminator.
             const char from[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
             fixedtext::copyField(f, sizeof f, from, sizeof from);
         },
         {"abcde\0", 6}},
        {"source field without terminator, narrower",
         [](Field& f) {
             // The source is the limit here: the copy must stop after three bytes although the
             // target has room for five, and the remainder is zeroed.
             const char from[3] = {'a', 'b', 'c'};
             fixedtext::copyField(f, sizeof f, from, sizeof from);
         },
         {"abc\0\0\0", 6}},
        {"source field with terminator",
         [](Field& f) {
             const char from[8] = "ab";
             fixedtext::copyField(f, sizeof f, from, sizeof from);
         },
         {"ab\0\0\0\0", 6}},
        {"null source field", [](Field& f) { fixedtext::copyField(f, sizeof f, nullptr, 8); },
         std::string(6, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesAfter(c.write), c.expected) << c.name;
}

TEST(FixedText, WideWritesUseTheWholeField)
{
    // Six characters fill the field and leave no terminator, so such a field must be read back
    // with its size, not as a C string. Shorter text is still zero-filled to the end.
    const WriteCase cases[] = {
        {"exact fit, no terminator", [](Field& f) { fixedtext::writeWide(f, "abcdef"); }, "abcdef"},
        {"one too long", [](Field& f) { fixedtext::writeWide(f, "abcdefg"); }, "abcdef"},
        {"shorter", [](Field& f) { fixedtext::writeWide(f, "ab"); }, {"ab\0\0\0\0", 6}},
        {"empty", [](Field& f) { fixedtext::writeWide(f, ""); }, std::string(6, '\0')},
        {"null source",
         [](Field& f) { fixedtext::writeWide(f, static_cast<const char*>(nullptr)); },
         std::string(6, '\0')},
        {"std::string one too long",
         [](Field& f) { fixedtext::writeWide(f, std::string("abcdefg")); }, "abcdef"},
        {"source field without terminator",
         [](Field& f) {
             // No source size is passed, so the read has to be bounded by the width of the target.
             const char from[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
             fixedtext::writeWide(f, sizeof f, from);
         },
         "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesAfter(c.write), c.expected) << c.name;
}

TEST(FixedText, ReadsStopAtTheFirstNulOrTheFieldsEnd)
{
    const struct
    {
        const char* name;
        std::string field;
        std::string expected;
    } cases[] = {
        {"terminated", {"abc\0yz", 6}, "abc"},
        {"no terminator", "abcdef", "abcdef"},
        {"empty", std::string(6, '\0'), ""},
    };
    for (const auto& c : cases) {
        Field field;
        // Each test string holds exactly six bytes, which this copy relies on. In the first one
        // "yz" stands behind the NUL like leftovers of older text and must not be returned.
        std::memcpy(field, c.field.data(), sizeof field);
        EXPECT_EQ(fixedtext::text(field), c.expected) << c.name;
        EXPECT_EQ(fixedtext::bytes(field), QByteArray::fromStdString(c.expected)) << c.name;
        EXPECT_EQ(fixedtext::length(field, sizeof field), c.expected.size()) << c.name;
    }
    // A null field reads as empty even though a size of 8 is given.
    EXPECT_EQ(fixedtext::text(nullptr, 8), "");
    EXPECT_TRUE(fixedtext::bytes(nullptr, 8).isEmpty());
}
