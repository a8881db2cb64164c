// Whole numbers from text and from reals: read or held within a range,
// never cast past the int's.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/whole_number.h"
#include "core/whole.h"

namespace {

// Runs tables of boundary cases through the two ways a whole number is made: whole_number_at reads
// one from text, while whole_within and whole_held take one from a double. The rows sit on both
// sides of the int limits, where a cast without a check would be undefined or change the value.
TEST(WholeNumbers, TextIsReadAsTheConversionsReadItWithinItsRange)
{
    const auto d = whole_number_digits::decimal;
    const auto i = whole_number_digits::c_prefixed;
    const struct {
        const char* name;
        const char* text;
        long long low, high;
        whole_number_digits digits;
        bool read;  // digits found
        long long value;
        // False means that value was held to the nearer bound: "11" read for 0..10 gives 10. The
        // surplus digits are still consumed, so rest starts after the last digit and not where the
        // range was passed.
        bool in_range;
        const char* rest;
    } cases[] = {
        {"blanks and a sign", " \t-42,", INT_MIN, INT_MAX, d, true, -42, true, ","},
        {"a plus sign", "+7", INT_MIN, INT_MAX, d, true, 7, true, ""},
        {"no digits", "x1", INT_MIN, INT_MAX, d, false, 0, false, nullptr},
        {"a sign alone", "-", INT_MIN, INT_MAX, d, false, 0, false, nullptr},
        {"the int's last", "2147483647", INT_MIN, INT_MAX, d, true, INT_MAX, true, ""},
        {"one past the int", "2147483648", INT_MIN, INT_MAX, d, true, INT_MAX, false, ""},
        {"the int's first", "-2147483648", INT_MIN, INT_MAX, d, true, INT_MIN, true, ""},
        {"one before the int", "-2147483649", INT_MIN, INT_MAX, d, true, INT_MIN, false, ""},
        {"eleven digits", "99999999999", INT_MIN, INT_MAX, d, true, INT_MAX, false, ""},
        {"sixty digits", "-999999999999999999999999999999999999999999999999999999999999x", INT_MIN, INT_MAX, d,
         true, INT_MIN, false, "x"},
        {"held to a narrow range", "11", 0, 10, d, true, 10, false, ""},
        {"decimal reads 0x10 as 0", "0x10", INT_MIN, INT_MAX, d, true, 0, true, "x10"},
        {"%i hexadecimal", "0x1F ", INT_MIN, INT_MAX, i, true, 31, true, " "},
        {"%i octal", "010", INT_MIN, INT_MAX, i, true, 8, true, ""},
        {"%i octal stops at 8", "08", INT_MIN, INT_MAX, i, true, 0, true, "8"},
        {"%i 0x without a digit is 0", "0xg", INT_MIN, INT_MAX, i, true, 0, true, "xg"},
        {"%i hexadecimal past the int", "-0x80000001", INT_MIN, INT_MAX, i, true, INT_MIN, false, ""},
        {"an unsigned range", "4294967295", 0, UINT32_MAX, d, true, UINT32_MAX, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const whole_number_read r = whole_number_at(c.text, c.low, c.high, c.digits);
        // A null end is the sign that no digits were found. The value and in_range columns of such
        // rows are fillers and are not compared.
        ASSERT_EQ(r.end != nullptr, c.read);
        if (!c.read)
            continue;
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.in_range, c.in_range);
        EXPECT_STREQ(r.end, c.rest);
    }
}

TEST(WholeNumbers, RealsBecomeIntsOnlyWithinTheirRange)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool within;  // in INT_MIN..INT_MAX
        int whole;
        // The fraction goes before the range is judged: 2147483647.9 drops to INT_MAX and is
        // within, 2147483648.0 is not. NaN lies in no range and is held to the low bound.
        int held;
    } cases[] = {
        {2.9, true, 2, 2},
        {-2.9, true, -2, -2},
        {2147483647.9, true, INT_MAX, INT_MAX},
        {2147483648.0, false, 0, INT_MAX},
        {-2147483648.9, true, INT_MIN, INT_MIN},
        {-2147483649.0, false, 0, INT_MIN},
        {1e30, false, 0, INT_MAX},
        {-1e30, false, 0, INT_MIN},
        {inf, false, 0, INT_MAX},
        {-inf, false, 0, INT_MIN},
        {nan, false, 0, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        int whole = 0;
        EXPECT_EQ(whole_within(c.value, INT_MIN, INT_MAX, &whole), c.within);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(whole_held(c.value, INT_MIN, INT_MAX), c.held);
    }
    EXPECT_EQ(whole_held(200.0, 0, 127), 127);
    // Dropping the fraction of -0.5 gives 0, which already lies in the range.
    EXPECT_EQ(whole_held(-0.5, 0, 127), 0);
    int whole = 0;
    // The high bound is inclusive, so 128.0 is the first whole real above 0..127 to be refused.
    EXPECT_FALSE(whole_within(128.0, 0, 127, &whole));
}

}  // namespace
