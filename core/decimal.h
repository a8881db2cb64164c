// Numbers of text resources: decimal only. Words such as INF, NAN, INFO
// or 0X10 are not numbers (the run-time library's conversions would read
// them as infinity, not-a-number or hexadecimal).
#pragma once

// Reads one decimal number at the start of text, after optional blanks,
// as the "%f" conversion does: sign, digits with an optional point, an
// optional exponent. Returns the first character after it, or null when
// there is none (out untouched). Text in the hexadecimal form (0x...) is
// no number, nor is one beyond the float range.
const char* decimal_parse_float(const char* text, float* out);

// Reads up to `count` numbers separated by optional blanks, as the
// formats "%f %f %f" do; returns how many were read.
int decimal_scan_floats(const char* text, float* out, int count);
