// Where the program stands in reading its files: the file and the line
// (or byte) being read. Every reader of a text or data file names its
// file for the life of the read and moves the place along; a refusal made
// meanwhile ends with the place (graceful_exit adds it), so no reader
// has to say where it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct zfile;

enum class reading_unit { line, byte };

struct reading_place {
    std::string file;
    long at = 0;  // the line (from 1) or byte being read; 0 before the first
    reading_unit unit = reading_unit::line;
};

struct reading_record {
    // Innermost last: a reader that opens another file while it reads a
    // line of its own (a class file named on a level's line) stands on it.
    std::vector<reading_place> places;
};
extern reading_record reading_state;

// Names a file as being read for the life of the object (an empty name
// names none); the place before comes back at its end, also when a fatal
// error unwinds through it.
class file_reading {
public:
    explicit file_reading(std::string_view file, reading_unit unit = reading_unit::line);
    // The file named as being read at a line already.
    file_reading(std::string_view file, long line) : file_reading(file) { at(line); }
    ~file_reading();
    file_reading(const file_reading&) = delete;
    file_reading& operator=(const file_reading&) = delete;

    // The line or byte now being read.
    void at(long position);
    long at() const;

private:
    static constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);
    std::size_t depth_;
};

// Moves the innermost place to a line or byte (a reader that keeps its
// own count of lines in step with it).
void reading_at(long position);

// "file NAME line N" ("file NAME byte N"): the one way a place is written
// in a message; "file NAME" for the file as a whole (at 0 or below).
std::string where_text(std::string_view file, long at, reading_unit unit = reading_unit::line);
// where_text of the innermost place; "" when no file is being read.
std::string reading_where();
// The message, then `where` (a place as where_text writes it) on a line
// of its own, unless `where` is "" or a line of the message is it
// already (a message that ends its own line gets no second line end):
// the one way a place is added to a message.
std::string with_where(std::string_view message, std::string_view where);

// The lines of an open resource, each whole however long, counted as an
// editor counts them (a line ends in CR LF, LF or CR), the reading place
// following them. A line is given without its line end.
class zfile_lines {
public:
    zfile_lines(zfile* file, std::string_view name);
    // False at the end of the file.
    bool next(std::string& line);
    int number() const { return number_; }

private:
    zfile* file_;
    file_reading reading_;
    int number_ = 0;
};

// The next whole line of an open resource without its line end; false at
// the end of the file.
bool zgetline(zfile* handle, std::string& line);

// The fatal errors of a damaged line, at the reading place:
// "ERROR: a NUL byte in the line "..."" (the line quoted escaped, cut to
// fit a message) when the line holds a NUL byte.
void reading_refuse_nul(std::string_view line);
// "ERROR: a line longer than N characters" when the line is longer than
// the format allows.
void reading_refuse_longer(std::string_view line, std::size_t limit);
// A data line of a format whose lines hold at most `limit` characters:
// reading_refuse_nul, then reading_refuse_longer.
void reading_refuse_damaged(std::string_view line, std::size_t limit);
// The quote of a text in a refusal: escaped, cut at about 200 characters
// so the message keeps room for where it was read.
std::string reading_quote(std::string_view text);
