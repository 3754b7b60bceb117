// Validators of typed numbers, texts and addresses that refuse what cannot become valid: an
// integer above its range, with group separators or with a forbidden sign, a text longer than
// its limit, an IPv4 address whose group is above 255, and a host name that breaks its rule.
#pragma once

#include <QIntValidator>
#include <QString>
#include <QValidator>
#include <cstdint>
#include <optional>
#include <utility>

// A line edit's own length when none is set.
inline constexpr int kUnlimitedLength = 32767;

// An integer field's validator: out-of-range text that more digits cannot bring into range is
// Invalid (the keystroke is refused), as is any character but digits and an allowed sign.
class CStrictIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    CStrictIntValidator(int bottom, int top, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};

// A text field's validator for a limit of characters, or of bytes of a record field in the local
// code page, or both (0 for none; the bytes without the record's closing NUL): text over either
// is Invalid, so a keystroke or paste is refused rather than the text cut when it is saved. A
// text within the limit is left to the field's own rule, if it has one.
class CTextLimitValidator : public QValidator
{
    Q_OBJECT

public:
    // Takes the rule over as its child.
    CTextLimitValidator(int characters, int bytes, QValidator* rule = nullptr,
                        QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // Whether the last text refused was over the limit, not against the rule.
    bool refusedOverLimit() const { return m_overLimit; }
    // The field's own rule, which the limit takes over as its child.
    void setRule(QValidator* rule);

private:
    int m_characters;
    int m_bytes;
    QValidator* m_rule;
    mutable bool m_overLimit = false;
};

// The validator of an address field masked "000.000.000.000": it sees the masked text, blanks
// included ("172.16 .5  .20 "), and refuses a group above 255.
class CIPv4Validator : public QValidator
{
    Q_OBJECT

public:
    explicit CIPv4Validator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};

// A host name or an IPv4 address. A name holds Latin letters, digits, hyphens and dots, at most
// 253 characters; each label between dots has 1 to 63 characters and neither starts nor ends with
// a hyphen. A text of digits and dots alone, or whose first two labels are numbers, is an address:
// four numbers from 0 to 255, so "1.2.3.4x" is no name while "163.com" is one. Refused at once:
// any other character, a text too long, a label too long, a label that starts with a hyphen, a
// label ended by a hyphen or left empty before a dot, and what cannot become an address.
class CHostNameValidator : public QValidator
{
    Q_OBJECT

public:
    // The longest name the rule takes.
    static constexpr int kLongest = 253;

    explicit CHostNameValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};

// A number field that brings a typed number out of its range into it at once: below its range it
// becomes whenBelow, above it whenAbove. Other text is left to the field's own rule.
class CNumberClampValidator : public QValidator
{
    Q_OBJECT

public:
    // Takes the rule over as its child.
    CNumberClampValidator(int bottom, int top, int whenBelow, int whenAbove, QValidator* rule,
                          QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // The text brought into the range when it is a number out of it, whatever the rule says.
    QString clamped(const QString& text) const;
    // The number the last clamp replaced, taken once: none when nothing was clamped since.
    std::optional<qlonglong> takeClamped() const { return std::exchange(m_clamped, std::nullopt); }

private:
    int m_bottom;
    int m_top;
    int m_whenBelow;
    int m_whenAbove;
    QValidator* m_rule;
    mutable std::optional<qlonglong> m_clamped;
};

namespace CIPv4Field {

inline constexpr char kMask[] = "000.000.000.000";

// The address of the field's text as four decimal groups ("010" is 10); none when a group is
// blank, not decimal or above 255.
std::optional<uint32_t> read(const QString& text);
// The dotted text of an address, as the field shows it.
QString text(uint32_t address);

} // namespace CIPv4Field
