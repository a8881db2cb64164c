// The decimal-only number parser: a token of sign, digits, point and
// exponent read by strtof; hexadecimal forms and overflows are refused.
#include "core/decimal.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const char* skip_blanks(const char* p)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The hexadecimal form (0x10, -0X1F) is a word, not a number that ends
// after its leading zero.
bool hex_prefix(const char* p)
{
    if (*p == '+' || *p == '-')
        ++p;
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

}  // namespace

const char* decimal_parse_float(const char* text, float* out)
{
    const char* begin = skip_blanks(text);
    if (hex_prefix(begin))
        return nullptr;
    const char* p = begin;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (is_digit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (is_digit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (is_digit(*e)) {
            while (is_digit(*e))
                ++e;
            p = e;
        }
    }
    // The token holds only decimal characters, so strtof reads it whole;
    // one beyond the float range is no number.
    const float value = std::strtof(std::string(begin, p).c_str(), nullptr);
    if (!std::isfinite(value))
        return nullptr;
    *out = value;
    return p;
}

int decimal_scan_floats(const char* text, float* out, int count)
{
    int read = 0;
    const char* p = text;
    while (read < count) {
        p = decimal_parse_float(p, &out[read]);
        if (!p)
            break;
        ++read;
    }
    return read;
}
