// Arguments echoed on a terminal: kept byte for byte, with what could steer the terminal or
// is not UTF-8 shown as escapes.

#include "terminaltext.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: given goes through givenArguments as argv's second entry, then through
// printable, and the result must equal shown byte for byte. The name becomes the last part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct Case {
    const char* name;
    const char* given; // the bytes of argv
    const char* shown; // UTF-8
};

class GivenArgument : public testing::TestWithParam<Case> {};

TEST_P(GivenArgument, IsShownWithEscapes)
{
#if defined(Q_OS_WIN)
    GTEST_SKIP() << "Windows gives the arguments as UTF-16, not as argv's bytes";
#else
    // Unlike main's argv, this array has no closing null pointer: the count 2 is its only bound.
    char* argv[] = {const_cast<char*>("overlap"), const_cast<char*>(GetParam().given)};
    const QStringList arguments = givenArguments(2, argv);
    // Stops here on a wrong count, since arguments[1] below would be out of range.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], QStringLiteral("overlap"));
    EXPECT_EQ(printable(arguments[1]).toStdString(), GetParam().shown);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, GivenArgument,
    testing::Values(Case{"Plain", "--colour", "--colour"},
                    Case{"Utf8", "--caf\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80",
                         "--caf\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80"},
                    Case{"Escape", "--\x1b[31mred", "--\\x1b[31mred"},
                    Case{"TabAndNewline", "a\tb\nc", "a\\x09b\\x0ac"},
                    Case{"Delete", "a\x7f", "a\\x7f"},
                    Case{"C1Control",
                         "--\xc2\x9b"
                         "31m",
                         "--\\u009b31m"},
                    Case{"FirstC1Control", "--\xc2\x80", "--\\u0080"},
                    Case{"LastC1Control", "--\xc2\x9f", "--\\u009f"},
                    Case{"NoBreakSpaceAfterC1", "--\xc2\xa0", "--\xc2\xa0"},
                    Case{"Latin1", "--caf\xe9", "--caf\\xe9"},
                    Case{"Latin1BeforeAscii", "\xe9t\xe9", "\\xe9t\\xe9"},
                    Case{"CutSequence", "\xe2\x82", "\\xe2\\x82"},
                    Case{"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
                    Case{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    Case{"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                    Case{"ReplacementCharacter", "\xef\xbf\xbd", "\xef\xbf\xbd"},
                    Case{"Backslash", "a\\x1b", "a\\x1b"}),
    [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

// Text that came as UTF-16 (Windows) may hold a surrogate without its pair.
TEST(Printable, ShowsALoneSurrogateAndKeepsAPair)
{
    // The emoji, U+1F600, is the pair d83d de00 in UTF-16, so the same d83d stands here once alone
    // and once paired.
    const QString text = QString(QChar(0xD83D)) + u'x' + QString::fromUtf8("\xf0\x9f\x98\x80");
    EXPECT_EQ(printable(text), QStringLiteral("\\ud83dx") + QString::fromUtf8("\xf0\x9f\x98\x80"));
}

} // namespace
