// Reading numbers and words from command and placement texts (decimal
// numbers only: INF, NAN and hexadecimal forms are words).
#pragma once

#include <string>

// Whether c is white space (of the C locale).
bool text_is_blank(char c);

// The text after n blank-separated words (and the blanks after them).
const char* skip_words(const char* text, int n);
// Reads up to count numbers separated by blanks; *got = how many. Returns
// the text after the last one read.
const char* scan_floats(const char* text, float* out, int count, int* got);
// The next blank-separated word; empty when there is none. Returns the
// text after it.
const char* scan_word(const char* text, std::string* word);
