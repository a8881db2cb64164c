// Reading a text source: lines stripped of blanks, a last line without its
// end refused, and every { } block checked to close.
#include "tools/content/source_text.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "base/text_lines.h"

namespace {

// Turns a text source into numbered, trimmed lines and refuses one whose braces do not balance.
// source_read loads the whole file, then takes a line at a time, trims it with strip and checks it
// against a stack of open blocks. A refusal is thrown as a source_fault, which names the path and,
// where there is one, the line.
std::string strip(const std::string& line)
{
    const char* blanks = " \t";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

}  // namespace

source_fault::source_fault(const std::string& path, int line, const std::string& what)
    : std::runtime_error(source_printable(path) + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what)
{
}

std::string source_printable(const std::string& text)
{
    std::string out = text;
    // The cast keeps bytes from 0x80 up, such as UTF-8 text, from counting as negative and turning
    // into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

std::vector<source_line> source_read(const std::string& path, bool required)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (required)
            throw source_fault(path, 0, "cannot read the file");
        return {};
    }
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw source_fault(path, 0, "cannot read the file");

    std::vector<source_line> lines;
    std::vector<int> open_blocks;  // line numbers of the blocks not yet closed
    const auto* bytes = reinterpret_cast<const unsigned char*>(whole.data());
    text_memory_source source{bytes, bytes + whole.size()};
    for (int number = 1; source.next < source.end; ++number) {
        std::string line;
        if (text_line_take(source, SIZE_MAX, [&](char c) { line += c; }).empty())
            throw source_fault(path, number, "the file ends early: the last line has no line end");
        const std::string text = strip(line);
        // Blank and comment lines are kept too; they only skip the brace check.
        lines.push_back({number, text});
        if (text.empty() || text[0] == '#')
            continue;
        if (text == "}") {
            if (open_blocks.empty())
                throw source_fault(path, number, "'}' closes no block");
            // A closing brace counts only alone on its line, an opening one only at the end.
            open_blocks.pop_back();
        } else if (text.back() == '{') {
            open_blocks.push_back(number);
        }
    }
    // The innermost open block is the one named.
    if (!open_blocks.empty())
        throw source_fault(path, open_blocks.back(), "the file ends early: this block is not closed");
    return lines;
}
