// Whole numbers read from text as the "%d" and "%i" conversions read them
// (blanks, an optional sign, digits), but never past a range: where the
// run-time library's conversions reach undefined behaviour on a number
// their type cannot hold, this one tells the caller, who refuses the
// number or holds it to its range.
#pragma once

#include <algorithm>

struct whole_number_read {
    const char* end = nullptr;  // the first character after the digits; null when there are none
    long long value = 0;        // the number held to the range asked for
    bool in_range = false;      // whether the number lay within that range
};

// How the digits are read: decimal ("%d"), or as "%i" reads them, where
// "0x" leads a hexadecimal number and a leading 0 an octal one.
enum class whole_number_digits { decimal, c_prefixed };

inline whole_number_read whole_number_at(const char* text, long long low, long long high,
                                         whole_number_digits digits = whole_number_digits::decimal)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit_value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    };
    while (blank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int radix = 10;
    if (digits == whole_number_digits::c_prefixed && text[0] == '0') {
        radix = 8;
        if ((text[1] == 'x' || text[1] == 'X') && digit_value(text[2]) < 16) {
            radix = 16;
            text += 2;
        }
    }
    // A number far past any range stops growing there.
    constexpr long long SATURATED = 1000000000000000000LL;
    long long magnitude = 0;
    const char* p = text;
    for (; digit_value(*p) < radix; ++p)
        magnitude = magnitude < SATURATED / 16 ? magnitude * radix + digit_value(*p) : SATURATED;
    whole_number_read read;
    if (p == text)
        return read;
    const long long value = negative ? -magnitude : magnitude;
    read.end = p;
    read.value = std::clamp(value, low, high);
    read.in_range = value >= low && value <= high;
    return read;
}
