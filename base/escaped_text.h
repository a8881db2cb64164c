// Text from a file made safe to quote in a message: every byte a terminal
// would not show as itself is written as an escape (\r, \n, \t, \xNN), so
// a damaged line can neither move the cursor nor cut the message at a NUL.
#pragma once

#include <string>
#include <string_view>

inline std::string escaped_text(std::string_view text)
{
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += HEX_DIGITS[byte >> 4];
            out += HEX_DIGITS[byte & 0x0F];
        }
    }
    return out;
}

// A line read from a file, for a message: escaped, its line end (LF, CR
// LF or CR) left out, so the message's own line end follows the text.
inline std::string escaped_line(std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return escaped_text(line);
}
