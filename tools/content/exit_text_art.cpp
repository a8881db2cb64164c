// The exit text the game programs show after a quit, from its text source.
#include <cstdint>

#include "platform/common/exit_text.h"
#include "tools/content/art.h"
#include "tools/content/source_text.h"

namespace {

// The DOS program writes the text on the 80x25 screen and puts the cursor
// on the row below it, so the last row stays free.
constexpr size_t EXIT_TEXT_COLUMNS = 80;
constexpr size_t EXIT_TEXT_LINES = 24;

}  // namespace

std::string exit_text_image(const std::string& source)
{
    std::string text;
    size_t lines = 0;
    for (const source_line& line : source_read(source, true)) {
        if (!line.text.empty() && line.text[0] == '#')
            continue;
        if (line.text.size() > EXIT_TEXT_COLUMNS)
            throw source_fault(source, line.number, "wider than the text screen's 80 columns");
        for (char c : line.text)
            if (c < 0x20 || c > 0x7E)
                throw source_fault(source, line.number, "only printable ASCII shows the same in both programs");
        if (++lines > EXIT_TEXT_LINES)
            throw source_fault(source, line.number, "more than 24 lines");
        text += line.text;
        text += '\0';
    }
    static_assert(EXIT_TEXT_LINES * (EXIT_TEXT_COLUMNS + 1) < EXIT_TEXT_SIZE, "the programs read it whole");
    exit_text_scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}
