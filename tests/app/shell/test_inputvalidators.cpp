// What the strict integer validator, the record text validator, the IPv4 validator, the host
// name validator and the clamping number validator let an operator type, and how an address
// field's text is read.
#include "cinputvalidators.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes the text by value because validate() may rewrite its argument; a rewrite is lost here and
// only the state comes back. A test that cares about the rewritten text has to call validate()
// itself, as the clamp test below does.
QValidator::State check(const QValidator& validator, QString text)
{
    // validate() takes the cursor by reference, so it needs a variable. It stands behind the last
    // character, where typing leaves it.
    int pos = int(text.size());
    return validator.validate(text, pos);
}

// The state depends on what more digits can still do. In 5..120 the text "1" is too small but can
// grow to 10, so it is Intermediate, while "121" is over the top and further digits only make it
// larger, so it is Invalid. Below zero the direction turns: in -10..-2 the text "-1" is too high
// but can still become "-10". A sign is refused when no number in the range can carry it.
TEST(StrictIntValidator, RefusesWhatCannotReachTheRange)
{
    const struct
    {
        int bottom, top;
        const char* text;
        QValidator::State state;
    } cases[] = {
        {5, 120, "5", QValidator::Acceptable},
        {5, 120, "120", QValidator::Acceptable},
        {5, 120, "121", QValidator::Invalid},
        {5, 120, "130", QValidator::Invalid},
        {5, 120, "1", QValidator::Intermediate}, // a second digit can bring it into range
        {5, 120, "0", QValidator::Intermediate},
        {5, 120, "", QValidator::Intermediate},
        {5, 120, "6,0", QValidator::Invalid},
        {5, 120, "1 0", QValidator::Invalid},
        {5, 120, "-5", QValidator::Invalid},
        {5, 120, "-", QValidator::Invalid},
        {5, 120, "+60", QValidator::Acceptable},
        {5, 120, "x", QValidator::Invalid},
        {-10, -2, "+", QValidator::Invalid},
        {-10, -2, "-", QValidator::Intermediate},
        {-10, -2, "-11", QValidator::Invalid},
        {-10, -2, "-1", QValidator::Intermediate},
        {-10, 10, "-10", QValidator::Acceptable},
        {1, 65535, "65536", QValidator::Invalid},
        {1, 65535, "9999999999999999999999", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        const CStrictIntValidator validator(c.bottom, c.top);
        // The message puts the text in quotes so that the row with the empty text can be
        // recognised when it fails.
        EXPECT_EQ(check(validator, QString::fromLatin1(c.text)), c.state)
            << c.bottom << ".." << c.top << " '" << c.text << "'";
    }
}

// Shows what the state means to a real field: QLineEdit drops a keystroke whose result is Invalid.
// "1", "12" and "120" pass one after the other, "1209" does not, so the 9 is lost and "120" stays.
TEST(StrictIntValidator, AFieldRefusesTheKeystrokeAboveItsMaximum)
{
    QLineEdit field;
    // setValidator() does not take ownership; the field passed as parent is what deletes the
    // validator.
    field.setValidator(new CStrictIntValidator(1, 120, &field));
    QTest::keyClicks(&field, "1209");
    EXPECT_EQ(field.text(), QStringLiteral("120"));
}

// The two limits hold independently, and a limit of 0 is no limit. The character U+8BBE takes
// three bytes in UTF-8, so three of them fit a limit of 3 characters but fail 8 bytes, as they
// need 9. The opposite case is four letters 'a' under 3 and 9: only 4 bytes, yet one character too
// many. Empty text is Acceptable, not Intermediate.
TEST(TextLimitValidator, RefusesTextOverItsCharactersOrItsBytes)
{
    const struct
    {
        int characters;
        int bytes;
        QString text;
        QValidator::State state;
    } cases[] = {
        {0, 7, QString(), QValidator::Acceptable},
        {0, 7, QStringLiteral("abcdefg"), QValidator::Acceptable},
        {0, 7, QStringLiteral("abcdefgh"), QValidator::Invalid},
        {0, 6, QString(2, QChar(0x8bbe)), QValidator::Acceptable}, // 6 bytes
        {0, 6, QString(2, QChar(0x8bbe)) + QLatin1Char('a'), QValidator::Invalid},
        {0, 3, QString(1, QChar(0x8bbe)), QValidator::Acceptable},
        {0, 2, QString(1, QChar(0x8bbe)), QValidator::Invalid},
        {3, 0, QStringLiteral("abc"), QValidator::Acceptable},
        {3, 0, QStringLiteral("abcd"), QValidator::Invalid},
        {3, 0, QString(3, QChar(0x8bbe)), QValidator::Acceptable},
        {3, 8, QString(3, QChar(0x8bbe)), QValidator::Invalid}, // 9 bytes
        {3, 9, QString(3, QChar(0x8bbe)), QValidator::Acceptable},
        {3, 9, QString(4, QLatin1Char('a')), QValidator::Invalid},
    };
    for (const auto& c : cases) {
        const CTextLimitValidator validator(c.characters, c.bytes);
        EXPECT_EQ(check(validator, c.text), c.state)
            << c.characters << "/" << c.bytes << " '" << c.text.toStdString() << "'";
    }
}

// An input mask hands the validator each group padded with blanks, so blanks behind the digits
// count for nothing. A blank between digits, as in "1 2", is Intermediate because the gap can
// still be closed. A group above 255 is Invalid at once, even while the other groups are empty; an
// empty group alone only leaves the address unfinished.
TEST(IPv4Validator, SeesTheMaskedTextAndRefusesGroupsAbove255)
{
    const struct
    {
        const char* text;
        QValidator::State state;
    } cases[] = {
        {"172.16 .5  .20 ", QValidator::Acceptable},
        {"192.168.010.001", QValidator::Acceptable},
        {"255.255.255.255", QValidator::Acceptable},
        {"256.1  .1  .1  ", QValidator::Invalid},
        {"300.   .   .   ", QValidator::Invalid},
        {"10 .   .   .   ", QValidator::Intermediate},
        {"1 2.0  .0  .1  ", QValidator::Intermediate},
        {"...", QValidator::Intermediate},
        {"1a .0  .0  .1  ", QValidator::Invalid},
        {"1.2.3.4.5", QValidator::Invalid},
    };
    // The validator takes no range or other setting, so one object serves all rows.
    const CIPv4Validator validator;
    for (const auto& c : cases)
        EXPECT_EQ(check(validator, QString::fromLatin1(c.text)), c.state) << c.text;
}

// Invalid is what no further typing at its end can mend; Intermediate what typing may finish.
TEST(HostNameValidator, TakesNamesAndAddressesByTheRule)
{
    using S = QValidator::State;
    // 63 characters is the longest label accepted; one more 'a' is refused. For the whole name,
    // three of these, a last label of 61 and the three dots make 189 + 61 + 3 = 253, and a last
    // label of 62 makes 254.
    const QString label63(63, QLatin1Char('a'));
    const struct
    {
        // A QString rather than a char pointer, since some rows are put together from label63
        // while the table is built.
        QString text;
        S state;
    } cases[] = {
        {"relay-7.example.org", S::Acceptable},
        {"10.1.2.3", S::Acceptable},
        {"mailhost", S::Acceptable},
        {"163.com", S::Acceptable},
        {"123456.ddns.example.net", S::Acceptable},
        {"10x.0.0.1", S::Acceptable},
        {label63 + ".b", S::Acceptable},
        {"", S::Intermediate},
        {"relay-", S::Intermediate},
        {"relay.", S::Intermediate},
        {"300", S::Intermediate},
        {"10.1", S::Intermediate},
        {"10.1.2.", S::Intermediate},
        {"mail host", S::Invalid},
        {"my cam!", S::Invalid},
        {"ftp_server", S::Invalid},
        {"k\u00f6ln.example", S::Invalid},
        {"-a.b", S::Invalid},
        {"a.-b", S::Invalid},
        {"a-.b", S::Invalid},
        {".a", S::Invalid},
        {"a..b", S::Invalid},
        {label63 + "a", S::Invalid},
        {"1.2.3.4x", S::Invalid},
        {"300.1.1.1", S::Invalid},
        {"1.2.3.4.5", S::Invalid},
        {"10..1", S::Invalid},
        // 253 characters in labels no longer than 63 are a name; 254 are too long.
        {QStringList{label63, label63, label63, QString(61, QLatin1Char('b'))}.join('.'),
         S::Acceptable},
        {QStringList{label63, label63, label63, QString(62, QLatin1Char('b'))}.join('.'),
         S::Invalid},
    };
    const CHostNameValidator validator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(check(validator, c.text), c.state);
    }
}

// A number out of the range turns into its replacement, the number it replaced kept once; what
// the field's own rule refuses stays refused.
TEST(NumberClampValidator, BringsANumberIntoTheRangeAndKeepsWhatItReplaced)
{
    const struct
    {
        // What is typed, the state returned, the text left behind and the number that was
        // replaced, which is empty when nothing was.
        const char* text;
        QValidator::State state;
        const char* result;
        std::optional<qlonglong> clamped;
    } cases[] = {
        {"300", QValidator::Acceptable, "255", 300},
        {"-5", QValidator::Acceptable, "1", -5},
        {"255", QValidator::Acceptable, "255", std::nullopt},
        {"0", QValidator::Acceptable, "0", std::nullopt},
        {"-", QValidator::Intermediate, "-", std::nullopt},
        {"", QValidator::Intermediate, "", std::nullopt},
        {"12a", QValidator::Invalid, "12a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The range is 0..255, but a number below it becomes 1 and not 0: "-5" turns into "1",
        // while a typed "0" lies in the range and stays. The inner rule has to let a minus sign
        // through, or "-5" would be refused before it could be clamped.
        const CNumberClampValidator validator(
            0, 255, 1, 255,
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]+"))));
        // The validator writes the replacement into this variable, so check(), which works on a
        // copy, cannot be used here.
        QString text = QLatin1String(c.text);
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state);
        EXPECT_EQ(text, QLatin1String(c.result));
        EXPECT_EQ(validator.takeClamped(), c.clamped);
        // Taking the number also forgets it, so a second call finds nothing and one replacement
        // cannot be reported twice.
        EXPECT_EQ(validator.takeClamped(), std::nullopt);
    }
}

// The first group goes into the highest byte: 192, 168, 10 and 1 are C0, A8, 0A and 01. Leading
// zeros do not make a group octal, so "010" is ten. A blank group, a sign, a value above 255 or a
// missing group gives no address at all.
TEST(IPv4Field, ReadsFourDecimalGroups)
{
    const struct
    {
        const char* text;
        std::optional<uint32_t> address;
    } cases[] = {
        {"192.168.010.001", 0xC0A80A01u},
        {"172.16 .5  .20 ", 0xAC100514u},
        {"0.0.0.0", 0u},
        {"10.0.   .1", std::nullopt},
        {"10.0.256.1", std::nullopt},
        {"10.0.+1.1", std::nullopt},
        {"10.0.1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIPv4Field::read(QString::fromLatin1(c.text)), c.address) << c.text;
    EXPECT_EQ(CIPv4Field::text(0xC0A80A01u), QStringLiteral("192.168.10.1"));
}

} // namespace
