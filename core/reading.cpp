// The reading place of the program's file readers, and the whole lines
// they read.
#include "core/reading.h"


#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"

// Holds the stack of files being read, the innermost last. A file_reading pushes its place when
// built and removes it when destroyed; zfile_lines owns one and advances it after each line that
// zgetline delivers. reading_where turns the top place into text, and with_where adds such text to
// a message. The refusals check a line already read and end through graceful_exit.
reading_record reading_state;

namespace {

// Characters of a quoted line kept in a refusal.
constexpr std::size_t QUOTE_LIMIT = 200;

}  // namespace

file_reading::file_reading(std::string_view file, reading_unit unit)
    : depth_(file.empty() ? NO_PLACE : reading_state.places.size())
{
    if (depth_ != NO_PLACE)
        reading_state.places.push_back({std::string(file), 0, unit});
}

file_reading::~file_reading()
{
    // Cuts back to the size before this object's push, dropping anything still above it. The test
    // keeps resize from growing a list that is already shorter.
    if (depth_ != NO_PLACE && reading_state.places.size() > depth_)
        reading_state.places.resize(depth_);
}

void file_reading::at(long position)
{
    // NO_PLACE is the largest size_t, so this test also turns away an object that names no file.
    if (depth_ < reading_state.places.size())
        reading_state.places[depth_].at = position;
}

long file_reading::at() const
{
    return depth_ < reading_state.places.size() ? reading_state.places[depth_].at : 0;
}

void reading_at(long position)
{
    if (!reading_state.places.empty())
        reading_state.places.back().at = position;
}

std::string where_text(std::string_view file, long at, reading_unit unit)
{
    std::string text = "file " + escaped_text(file);
    if (at > 0)
        text += (unit == reading_unit::byte ? " byte " : " line ") + std::to_string(at);
    return text;
}

std::string reading_where()
{
    if (reading_state.places.empty())
        return "";
    const reading_place& place = reading_state.places.back();
    return where_text(place.file, place.at, place.unit);
}

namespace {

// A line of the text that is the whole of `line`.
bool has_line(std::string_view text, std::string_view line)
{
    for (std::size_t at = text.find(line); at != std::string_view::npos; at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n'))
            return true;
    }
    return false;
}

}  // namespace

std::string with_where(std::string_view message, std::string_view where)
{
    std::string text(message);
    if (where.empty() || has_line(text, where))
        return text;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text += where;
}

bool zgetline(zfile* handle, std::string& line)
{
    // zgets' pieces joined up to the one that ends the line.
    line.clear();
    char piece[256];
    int stored = 0;
    while (zgets(piece, sizeof piece, handle, &stored)) {
        // stored is at least 1, since zgets returns null when it stored nothing. The count is used
        // instead of strlen so that NUL bytes stay in the line for reading_refuse_nul to find.
        if (piece[stored - 1] == '\n') {
            line.append(piece, static_cast<std::size_t>(stored - 1));
            return true;
        }
        line.append(piece, static_cast<std::size_t>(stored));
    }
    // A last line without a line end still counts. An empty line with its end has already returned
    // true above.
    return !line.empty();
}

zfile_lines::zfile_lines(zfile* file, std::string_view name) : file_(file), reading_(name) {}

bool zfile_lines::next(std::string& line)
{
    if (!zgetline(file_, line))
        return false;
    // Counted only after a successful read, so the first line is 1 and the place stays on the last
    // line at the end of the file.
    reading_.at(++number_);
    return true;
}

std::string reading_quote(std::string_view text)
{
    // Cut before escaping, so the limit counts source characters and no escape is split.
    std::string quote = escaped_text(text.substr(0, QUOTE_LIMIT));
    if (text.size() > QUOTE_LIMIT)
        quote += "...";
    return quote;
}

void reading_refuse_nul(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos)
        graceful_exit(("ERROR: a NUL byte in the line \"" + reading_quote(line) + "\"").c_str());
}

void reading_refuse_longer(std::string_view line, std::size_t limit)
{
    if (line.size() > limit)
        graceful_exit(("ERROR: a line longer than " + std::to_string(limit) + " characters").c_str());
}

void reading_refuse_damaged(std::string_view line, std::size_t limit)
{
    // The NUL check comes first, so a line that is both damaged and too long is reported with its
    // quote.
    reading_refuse_nul(line);
    reading_refuse_longer(line, limit);
}
