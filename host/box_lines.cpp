// The text of a message box broken into lines that fit on the screen.
#include "host/box_lines.h"

namespace {

// One line of the text (no line feed in it), broken at its spaces.
void append_broken_line(const std::string& text, std::size_t begin, std::size_t end, std::string& lines)
{
    std::size_t line_start = lines.size();
    for (std::size_t word = begin; word < end;) {
        std::size_t word_end = text.find(' ', word);
        if (word_end == std::string::npos || word_end > end)
            word_end = end;
        const std::size_t length = lines.size() - line_start + word_end - word;
        if (lines.size() > line_start && length > HOST_BOX_LINE_LENGTH) {
            lines.back() = '\n';  // the space before the word
            line_start = lines.size();
        }
        lines.append(text, word, word_end - word);
        if (word_end < end)
            lines += ' ';
        word = word_end + 1;
    }
}

}  // namespace

std::string host_box_lines(const std::string& text)
{
    std::string lines;
    for (std::size_t begin = 0;;) {
        std::size_t end = text.find('\n', begin);
        append_broken_line(text, begin, end == std::string::npos ? text.size() : end, lines);
        if (end == std::string::npos)
            return lines;
        lines += '\n';
        begin = end + 1;
    }
}
