// The scale factors the program lets Qt read: what is raised to 1, kept, or refused.

#include "scalefactors.h"

#include <gtest/gtest.h>

namespace {

// refusing picks the outcome: when it is null the value must come out as becomes, otherwise
// becomes is not read and stays null in the tables below.
struct Case {
    const char* value;
    const char* becomes;  // where it is kept or corrected
    const char* refusing; // the factor named in the refusal, where it is refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << '"' << c.value << '"';
}

void expect(const ScaleFactors::Setting& setting, const Case& c)
{
    if (c.refusing) {
        // ASSERT, not EXPECT: it leaves expect() at once, so the next line never dereferences an
        // empty optional.
        ASSERT_TRUE(setting.refused.has_value());
        EXPECT_EQ(*setting.refused, QString::fromUtf8(c.refusing));
    } else {
        // The streamed message is evaluated only when the check fails, which is just when refused
        // holds a text.
        EXPECT_FALSE(setting.refused.has_value()) << setting.refused->toStdString();
        EXPECT_EQ(setting.value, QString::fromUtf8(c.becomes));
    }
}

class ScaleFactor : public testing::TestWithParam<Case> {};

TEST_P(ScaleFactor, IsKeptRaisedOrRefused)
{
    expect(ScaleFactors::checkScaleFactor(QString::fromUtf8(GetParam().value)), GetParam());
}

// The edges: 8 is kept and 8.01 refused; any positive value below 1, even 1e-300, becomes 1, while
// 0 and -0 are refused. 1e400 is beyond a double's range.
INSTANTIATE_TEST_SUITE_P(Values, ScaleFactor,
                         testing::Values(Case{"1", "1", nullptr}, Case{"2", "2", nullptr},
                                         Case{"1.5", "1.5", nullptr}, Case{"8", "8", nullptr},
                                         Case{"", "", nullptr}, Case{"0.5", "1", nullptr},
                                         Case{"0.75", "1", nullptr}, Case{"1e-300", "1", nullptr},
                                         Case{"0", nullptr, "0"}, Case{"-0", nullptr, "-0"},
                                         Case{"-1", nullptr, "-1"}, Case{"nan", nullptr, "nan"},
                                         Case{"inf", nullptr, "inf"}, Case{"-inf", nullptr, "-inf"},
                                         Case{"1e9", nullptr, "1e9"}, Case{"8.01", nullptr, "8.01"},
                                         Case{"1e400", nullptr, "1e400"},
                                         Case{"two", nullptr, "two"}, Case{"1,5", nullptr, "1,5"}));

class ScreenScaleFactors : public testing::TestWithParam<Case> {};

TEST_P(ScreenScaleFactors, AreKeptRaisedOrRefusedEach)
{
    expect(ScaleFactors::checkScreenScaleFactors(QString::fromUtf8(GetParam().value)), GetParam());
}

// Entries are split at semicolons and judged one by one: "0.75;2" gives "1;2", a screen name
// before "=" survives the correction, and "1;DP-1=inf" is refused naming only "DP-1=inf".
INSTANTIATE_TEST_SUITE_P(
    Values, ScreenScaleFactors,
    testing::Values(Case{"2", "2", nullptr}, Case{"2;1", "2;1", nullptr}, Case{"0.5", "1", nullptr},
                    Case{"0.75;2", "1;2", nullptr},
                    Case{"HDMI-1=0.5;DP-1=1.5", "HDMI-1=1;DP-1=1.5", nullptr},
                    Case{"2;", "2;", nullptr}, Case{"", "", nullptr}, Case{"1;0", nullptr, "0"},
                    Case{"DP-1=-1", nullptr, "DP-1=-1"}, Case{"nan", nullptr, "nan"},
                    Case{"1;DP-1=inf", nullptr, "DP-1=inf"}, Case{"1e9", nullptr, "1e9"},
                    Case{"DP-1=", nullptr, "DP-1="}, Case{"DP-1", nullptr, "DP-1"}));

} // namespace
