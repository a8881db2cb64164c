// Reading numbers and words from command and placement texts.
#include "world/text_numbers.h"

#include <cctype>

#include "core/decimal.h"

namespace {

const char* skip_blanks(const char* text)
{
    while (*text && text_is_blank(*text))
        ++text;
    return text;
}

}  // namespace

// With n = 2, "a bb 3" gives "3". If the text has fewer words, the result points at its
// terminator, not null.
const char* skip_words(const char* text, int n)
{
    for (int i = 0; i < n; ++i) {
        text = skip_blanks(text);
        while (*text && !text_is_blank(*text))
            ++text;
    }
    return skip_blanks(text);
}

// *got is also the index of the next output, so a failed parse leaves it at the number read and
// the text before the failure.
const char* scan_floats(const char* text, float* out, int count, int* got)
{
    *got = 0;
    while (*got < count) {
        const char* next = decimal_parse_float(text, &out[*got]);
        if (!next)
            break;
        text = next;
        ++*got;
    }
    return text;
}

const char* scan_word(const char* text, std::string* word)
{
    text = skip_blanks(text);
    word->clear();
    while (*text && !text_is_blank(*text))
        word->push_back(*text++);
    return text;
}

// std::isspace is undefined for negative values other than EOF, hence the cast.
bool text_is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
