/*
 * Judges text while it is being edited: Invalid refuses a keystroke, Intermediate lets an
 * unfinished text stand and Acceptable marks a finished one. The text-limit and clamp validators
 * wrap another rule, own it as a child and run it inside their own validate. The address and host
 * name checks share the digit test and the group limit of 255. CIPv4Field converts between dotted
 * text and a 32-bit number that holds the first group in its highest byte.
 */
#include "cinputvalidators.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int kMaxGroup = 255;
constexpr int kGroups = 4;
// More digits than a 64-bit value holds cannot be read; such text is refused.
constexpr int kMaxDigits = 18;
constexpr int kLongestLabel = 63;

// Takes ASCII digits only, where QChar::isDigit would also take those of other scripts. Empty text
// passes, so a caller that needs a digit must test for emptiness itself.
bool isDecimal(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isHostCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

// Groups of an address being typed: only its last group may still be empty.
QValidator::State addressState(const QStringList& groups)
{
    if (groups.size() > kGroups)
        return QValidator::Invalid;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        // The length is tested before the conversion, so the number compared with 255 is at most
        // 999.
        if (!isDecimal(group) || group.size() > 3 || group.toInt() > kMaxGroup)
            return QValidator::Invalid;
        if (group.isEmpty() && i + 1 < groups.size())
            return QValidator::Invalid;
    }
    // "1.2.3." has four groups but stays Intermediate, because the last one is still empty.
    return groups.size() == kGroups && !groups.back().isEmpty() ? QValidator::Acceptable
                                                                : QValidator::Intermediate;
}

} // namespace

CStrictIntValidator::CStrictIntValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent)
{}

QValidator::State CStrictIntValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    const QChar sign = input.front();
    const bool hasSign = sign == QLatin1Char('+') || sign == QLatin1Char('-');
    const QStringView digits = QStringView(input).mid(hasSign ? 1 : 0);
    if (!isDecimal(digits))
        return Invalid;
    // A range without negative numbers refuses the minus as soon as it is typed.
    if (sign == QLatin1Char('-') && bottom() >= 0)
        return Invalid;
    if (sign == QLatin1Char('+') && top() < 0)
        return Invalid;
    // A lone sign that the range allows waits for its digits.
    if (digits.isEmpty())
        return Intermediate;
    if (digits.size() > kMaxDigits)
        return Invalid;
    // For a range of -100 to 50, 80 stays Intermediate, since a minus put in front would make it
    // valid. 120 is Invalid because neither sign fits, and so is -120, which more digits only take
    // further away.
    const qlonglong value = input.toLongLong();
    if (value >= bottom() && value <= top())
        return Acceptable;
    // Typing more digits moves a value away from zero: only the side it moves towards can
    // still reach the range.
    if (value >= 0)
        return value > top() && -value < bottom() ? Invalid : Intermediate;
    return value < bottom() ? Invalid : Intermediate;
}

CTextLimitValidator::CTextLimitValidator(int characters, int bytes, QValidator* rule,
                                         QObject* parent)
    : QValidator(parent), m_characters(characters), m_bytes(bytes), m_rule(rule)
{
    if (rule)
        rule->setParent(this);
}

QValidator::State CTextLimitValidator::validate(QString& input, int& pos) const
{
    // Set anew on each call, so refusedOverLimit() speaks of the latest text. Bytes are counted
    // after conversion to the local code page, where one character may take several.
    m_overLimit = (m_characters > 0 && input.size() > m_characters) ||
                  (m_bytes > 0 && input.toLocal8Bit().size() > m_bytes);
    if (m_overLimit)
        return Invalid;
    return m_rule ? m_rule->validate(input, pos) : Acceptable;
}

void CTextLimitValidator::setRule(QValidator* rule)
{
    // The old rule dies here, so the new one must be a different object and, unlike in the
    // constructor, not null.
    delete m_rule;
    m_rule = rule;
    rule->setParent(this);
}

CHostNameValidator::CHostNameValidator(QObject* parent) : QValidator(parent) {}

QValidator::State CHostNameValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    if (input.size() > kLongest || !std::all_of(input.cbegin(), input.cend(), isHostCharacter))
        return Invalid;
    const QStringList labels = input.split(QLatin1Char('.'));
    // isDecimal() passes empty text, so emptiness is ruled out here; otherwise the two empty
    // labels of "." would count as numbers.
    const auto isNumber = [](const QString& label) { return !label.isEmpty() && isDecimal(label); };
    // Two numeric labels in front settle the text as an address, so "10.0.lan" is refused by the
    // group check and never tried as a name.
    if (labels.size() > 1 && isNumber(labels.at(0)) && isNumber(labels.at(1)))
        return addressState(labels);
    // Digits and dots alone may still become an address or a name.
    bool complete = !std::all_of(input.cbegin(), input.cend(), [](QChar c) {
        return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString& label = labels.at(i);
        if (label.size() > kLongestLabel || label.startsWith(QLatin1Char('-')))
            return Invalid;
        // Only the label being typed, the last, may still be empty or end with a hyphen.
        if (label.isEmpty() || label.endsWith(QLatin1Char('-'))) {
            if (i + 1 < labels.size())
                return Invalid;
            // "ab-" may still become "ab-c", so it is unfinished rather than wrong.
            complete = false;
        }
    }
    return complete ? Acceptable : Intermediate;
}

CNumberClampValidator::CNumberClampValidator(int bottom, int top, int whenBelow, int whenAbove,
                                             QValidator* rule, QObject* parent)
    : QValidator(parent), m_bottom(bottom), m_top(top), m_whenBelow(whenBelow),
      m_whenAbove(whenAbove), m_rule(rule)
{
    if (rule)
        rule->setParent(this);
}

QValidator::State CNumberClampValidator::validate(QString& input, int& pos) const
{
    // The rule sees the text first and its Invalid wins, so a number is clamped only if the rule
    // lets it through.
    const State state = m_rule ? m_rule->validate(input, pos) : Acceptable;
    if (state == Invalid)
        return Invalid;
    const QString inRange = clamped(input);
    if (inRange == input)
        return state;
    // With a range of 1 to 100 and whenAbove at 100, "150" turns into "100" with the cursor behind
    // it, and 150 is kept for takeClamped(). The result counts as Acceptable even if the rule
    // called the typed text Intermediate.
    m_clamped = input.toLongLong();
    input = inRange;
    pos = int(input.size());
    return Acceptable;
}

QString CNumberClampValidator::clamped(const QString& text) const
{
    bool number = false;
    // Text that is no number, or one too large for 64 bits, comes back unchanged.
    const qlonglong value = text.toLongLong(&number);
    if (!number || (value >= m_bottom && value <= m_top))
        return text;
    return QString::number(value < m_bottom ? m_whenBelow : m_whenAbove);
}

CIPv4Validator::CIPv4Validator(QObject* parent) : QValidator(parent) {}

QValidator::State CIPv4Validator::validate(QString& input, int&) const
{
    const QStringList groups = input.split(QLatin1Char('.'));
    if (groups.size() > kGroups)
        return Invalid;
    bool complete = groups.size() == kGroups;
    for (const QString& group : groups) {
        const QString digits = QString(group).remove(QLatin1Char(' '));
        if (digits.size() > 3 || !isDecimal(digits))
            return Invalid;
        // Blanks around the digits do no harm: "16 " holds two digits and trims to two characters.
        // "1 6" trims to three, which shows a blank inside.
        if (digits.isEmpty() || digits.size() != group.trimmed().size()) {
            // Blank, or blanks between digits: not an address yet.
            complete = false;
            continue;
        }
        if (digits.toInt() > kMaxGroup)
            return Invalid;
    }
    return complete ? Acceptable : Intermediate;
}

namespace CIPv4Field {

std::optional<uint32_t> read(const QString& text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != kGroups)
        return std::nullopt;
    uint32_t address = 0;
    for (const QString& group : groups) {
        // Only outer blanks are dropped; one between digits fails the digit test below and yields
        // no address.
        const QString digits = group.trimmed();
        if (digits.isEmpty() || digits.size() > 3 || !isDecimal(digits))
            return std::nullopt;
        const int value = digits.toInt();
        if (value > kMaxGroup)
            return std::nullopt;
        address = (address << 8) | uint32_t(value);
    }
    return address;
}

QString text(uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

} // namespace CIPv4Field
