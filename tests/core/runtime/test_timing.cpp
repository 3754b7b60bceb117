/*
 * Feeds settings strings to CTiming::apply and compares its return value and two of the periods
 * with what each case expects. Both periods are set to known numbers first, because CTiming is one
 * shared instance and an earlier case would otherwise leave its values behind. A second test
 * compares the entries of the field table that links names to members.
 */
#include "ctiming.h"
#include "timingguard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct SettingsCase
{
    const char* name;
    const char* settings;
    bool taken;
    int configMs; // nativeConfigMs afterwards
    int dahuaMs;  // dahuaAnswerMs afterwards
};

// Defaults before each case: nativeConfigMs 3000, dahuaAnswerMs 8000.
const SettingsCase kCases[] = {
    {"OnePeriod", "nativeConfigMs=20000", true, 20000, 8000},
    {"TwoPeriods", "nativeConfigMs=15000,dahuaAnswerMs=24000", true, 15000, 24000},
    {"Zero", "nativeConfigMs=0", true, 0, 8000},
    {"Nothing", "", true, 3000, 8000},
    {"UnknownNameSetsNothing", "nativeConfigMs=9000,noSuchMs=5", false, 3000, 8000},
    {"NegativeSetsNothing", "nativeConfigMs=-1", false, 3000, 8000},
    {"NotANumber", "nativeConfigMs=9s", false, 3000, 8000},
    {"NoValue", "nativeConfigMs", false, 3000, 8000},
    {"EmptyValue", "nativeConfigMs=", false, 3000, 8000},
    {"TrailingComma", "nativeConfigMs=9000,", true, 9000, 8000},
    {"EmptyItem", "nativeConfigMs=9000,,dahuaAnswerMs=1", false, 3000, 8000},
    {"TooLarge", "nativeConfigMs=99999999999", false, 3000, 8000},
};

class TimingSettings : public testing::TestWithParam<SettingsCase>
{};

TEST_P(TimingSettings, SetsEveryNamedPeriodOrNone)
{
    TimingGuard guard;
    CTiming& t = CTiming::instance();
    t.nativeConfigMs = 3000;
    t.dahuaAnswerMs = 8000;
    const SettingsCase& c = GetParam();
    // A refused string must leave both periods alone even when an earlier item was good:
    // nativeConfigMs=9000,noSuchMs=5 returns false and the period still reads 3000.
    EXPECT_EQ(t.apply(c.settings), c.taken);
    EXPECT_EQ(t.nativeConfigMs.load(), c.configMs);
    EXPECT_EQ(t.dahuaAnswerMs.load(), c.dahuaMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimingSettings, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                             // GoogleTest accepts letters, digits and underscores here and needs
                             // the suffix to be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST(TimingFields, EachPeriodHasItsOwnName)
{
    const auto& fields = CTiming::fields();
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = i + 1; j < fields.size(); ++j) {
            EXPECT_NE(fields[i].name, fields[j].name);
            // Two entries on one member would let two names set the same period.
            EXPECT_NE(fields[i].member, fields[j].member) << fields[i].name;
        }
}

} // namespace
