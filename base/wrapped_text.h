// A message laid out for a screen or a box of a given width: broken into
// lines at its blanks, so that no word is cut across two lines.
#pragma once

#include <string>

// The text with a line break in place of each blank after which the next
// word would make its line longer than `width`. The text's own line
// breaks stay; a word longer than `width` stands alone on its line.
inline std::string wrapped_text(std::string text, std::size_t width)
{
    std::size_t line_start = 0;
    for (std::size_t word = 0; word < text.size();) {
        std::size_t end = text.find_first_of(" \n", word);
        if (end == std::string::npos)
            end = text.size();
        if (word > line_start && end - line_start > width) {
            text[word - 1] = '\n';
            line_start = word;
        }
        if (end < text.size() && text[end] == '\n')
            line_start = end + 1;
        word = end + 1;
    }
    return text;
}
