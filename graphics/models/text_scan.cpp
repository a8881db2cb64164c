// The decimal scanner: numbers of a field's range only, and the format
// loop of text_scanf over %d, %f, %lf, %s and their suppressed forms.
#include "graphics/models/text_scan.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads numbers and words from text without going past what a field can hold. scan_number does the
// work for the public functions: decimal_length measures the number, the C library converts a copy
// of just those characters, and the range is checked before anything is stored. text_scanf walks
// format and text side by side, while the text_scan functions read one number from the start of a
// word.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at p ([sign] digits [. digits] [e [sign] digits]),
// 0 when there is none.
size_t decimal_length(const char* p, bool integer)
{
    size_t i = 0;
    if (p[i] == '+' || p[i] == '-')
        ++i;
    size_t digits = 0;
    while (is_digit(p[i])) {
        ++i;
        ++digits;
    }
    if (!integer && p[i] == '.') {
        ++i;
        while (is_digit(p[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only if a digit follows: "1.5e3" has length 5, but "12e" has length 2 and
    // leaves the "e" in the text.
    if (!integer && (p[i] == 'e' || p[i] == 'E')) {
        size_t j = i + 1;
        if (p[j] == '+' || p[j] == '-')
            ++j;
        if (is_digit(p[j])) {
            while (is_digit(p[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// On success p stands just behind the number. On failure only leading spaces have been skipped and
// *out is untouched.
bool scan_number(const char*& p, double* out, bool integer)
{
    while (is_space(*p))
        ++p;
    size_t n = decimal_length(p, integer);
    if (n == 0)
        return false;
    // The copy limits the conversion to the measured characters. Otherwise strtod would also take
    // forms such as "0x10", which here reads as 0.
    std::string text(p, n);
    // A number beyond what its field holds is no number, like a malformed
    // one: an int for %d, a finite float or double for %f.
    if (integer) {
        // strtoll sets errno on overflow but does not clear it on success.
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return false;
        *out = static_cast<double>(v);
    } else {
        const double v = std::strtod(text.c_str(), nullptr);
        // The limit also keeps the later cast to float within range.
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
            return false;
        *out = v;
    }
    p += n;
    return true;
}

}  // namespace

// Returns the number of values stored, or -1 when the text ends before the first conversion.
// Suppressed fields are not counted: "%*s %d" gives 1 for "a 5", 0 for "a" and -1 for an empty
// text.
int text_scanf(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* p = text;
    int assigned = 0;
    bool converted_any = false;
    for (const char* f = format; *f; ++f) {
        if (is_space(*f)) {
            while (is_space(*p))
                ++p;
            continue;
        }
        if (*f != '%') {
            if (*p != *f)
                break;
            ++p;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        bool is_long = false;
        if (*f == 'l') {
            is_long = true;
            ++f;
        }
        while (is_space(*p))
            ++p;
        if (*p == '\0') {
            if (!converted_any) {
                va_end(args);
                return -1;
            }
            break;
        }
        converted_any = true;
        if (*f == 'd' || *f == 'f') {
            double v;
            if (!scan_number(p, &v, *f == 'd'))
                break;
            if (!suppress) {
                if (*f == 'd')
                    *va_arg(args, int*) = static_cast<int>(v);
                else if (is_long)
                    *va_arg(args, double*) = v;
                else
                    *va_arg(args, float*) = static_cast<float>(v);
                ++assigned;
            }
        } else if (*f == 's') {
            const char* start = p;
            while (*p && !is_space(*p))
                ++p;
            if (!suppress) {
                char* out = va_arg(args, char*);
                size_t n = static_cast<size_t>(p - start);
                // The target of %s needs room for 256 characters. The rest of a longer word is
                // dropped, since p is already past it.
                if (n > 255)
                    n = 255;
                std::memcpy(out, start, n);
                out[n] = '\0';
                ++assigned;
            }
        } else {
            break;
        }
    }
    va_end(args);
    return assigned;
}

// Text after the number is ignored: "12abc" stores 12 and returns 1.
int text_scan_float(const char* word, float* out)
{
    double v;
    const char* p = word;
    if (!scan_number(p, &v, false))
        return 0;
    *out = static_cast<float>(v);
    return 1;
}

int text_scan_double(const char* word, double* out)
{
    const char* p = word;
    return scan_number(p, out, false) ? 1 : 0;
}

// Stops at a decimal point, so "3.7" gives 3.
int text_scan_int(const char* word, int* out)
{
    double v;
    const char* p = word;
    if (!scan_number(p, &v, true))
        return 0;
    *out = static_cast<int>(v);
    return 1;
}
