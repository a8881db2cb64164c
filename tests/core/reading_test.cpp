// The reading place: how it nests and comes back, how it is written, and
// how the fatal path ends a message with it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "tests/support/exit_trap.h"

namespace {

// The whole lines of a text held in memory, as a resource's are read.
std::vector<std::string> lines_of(std::string text, std::vector<std::string>* places = nullptr)
{
    // The zfile points into `text` without owning it. Taking `text` by value gives writable bytes
    // that outlive the reader.
    auto* data = reinterpret_cast<unsigned char*>(text.data());
    zfile file{data, data, static_cast<int32_t>(text.size()), nullptr};
    zfile_lines lines(&file, "T.TXT");
    std::vector<std::string> read;
    std::string line;
    while (lines.next(line)) {
        read.push_back(line);
        // The place has to be asked for while `lines` is alive; it is gone once the reader is
        // destroyed.
        if (places)
            places->push_back(reading_where());
    }
    return read;
}

TEST(reading, where_text_forms)
{
    // Positions count from 1 here: 0 and -1 both mean that none is known, and only the file is
    // named, whatever the unit.
    const struct {
        const char* file;
        long at;
        reading_unit unit;
        const char* text;
    } cases[] = {
        {"HALL.RAT", 10, reading_unit::line, "file HALL.RAT line 10"},
        {"DEMO1.REC", 4096, reading_unit::byte, "file DEMO1.REC byte 4096"},
        {"RUNE.OAT", 0, reading_unit::line, "file RUNE.OAT"},
        {"RUNE.OAT", -1, reading_unit::byte, "file RUNE.OAT"},
        // A name from a file is shown escaped.
        {"A\x1b[2J.OAT", 2, reading_unit::line, "file A\\x1b[2J.OAT line 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(where_text(c.file, c.at, c.unit), c.text);
}

TEST(reading, places_nest_and_come_back_after_a_fatal_unwind)
{
    EXPECT_EQ(reading_where(), "");
    {
        // Each file_reading puts its place in front of the one before and gives that one back when
        // its scope ends.
        file_reading level("world0.lev");
        level.at(14);
        EXPECT_EQ(reading_where(), "file world0.lev line 14");
        // The fatal exit leaves the lambda by unwinding, so the destructors of `record` and `room`
        // run and `level` is the current place again afterwards.
        const trapped_exit e = run_to_exit([] {
            file_reading room("HALL.RAT");
            room.at(3);
            {
                file_reading none("");  // names no file: the place stays
                // Moves the position of the current place, which is still that of `room`: 3
                // becomes 10.
                reading_at(10);
                EXPECT_EQ(reading_where(), "file HALL.RAT line 10");
            }
            file_reading record("DEMO1.REC", reading_unit::byte);
            record.at(77);
            graceful_exit("ERROR: out of step");
        });
        // Only the innermost place is added, not the whole chain of HALL.RAT and world0.lev.
        EXPECT_EQ(e.message, "ERROR: out of step\nfile DEMO1.REC byte 77");
        EXPECT_EQ(reading_where(), "file world0.lev line 14");
        // The positions set in the inner scopes did not touch the outer one.
        EXPECT_EQ(level.at(), 14);
    }
    EXPECT_EQ(reading_where(), "");
}

TEST(reading, the_fatal_path_adds_the_place_once)
{
    file_reading room("HALL.RAT");
    room.at(10);
    // Longer than FATAL_TEXT_LIMIT and than the 200 characters quoted from a bad line, so that
    // both cuts show.
    const std::string long_text(400, 'm');
    // The place goes on a line of its own at the end, unless the message already has exactly that
    // line. A newline that ends the message is not doubled. A place given by the caller comes
    // before the current one.
    const struct {
        const char* what;
        // A std::function, because some of the lambdas capture long_text.
        std::function<void()> exit;
        std::string message;
    } cases[] = {
        {"a message", [] { graceful_exit("ERROR: bad"); }, "ERROR: bad\nfile HALL.RAT line 10"},
        {"a message ending its line", [] { graceful_exit("ERROR: bad\n"); }, "ERROR: bad\nfile HALL.RAT line 10"},
        {"a line that is the place", [] { graceful_exit("ERROR: bad\nfile HALL.RAT line 10"); },
         "ERROR: bad\nfile HALL.RAT line 10"},
        {"another place of its own", [] { graceful_exit("ERROR: bad\nfile ROCK.OAT line 2"); },
         "ERROR: bad\nfile ROCK.OAT line 2\nfile HALL.RAT line 10"},
        // Only a whole line counts as the place.
        {"the place inside a line", [] { graceful_exit("ERROR: file HALL.RAT line 10 is bad"); },
         "ERROR: file HALL.RAT line 10 is bad\nfile HALL.RAT line 10"},
        {"a place one line further", [] { graceful_exit("ERROR: bad\nfile HALL.RAT line 100"); },
         "ERROR: bad\nfile HALL.RAT line 100\nfile HALL.RAT line 10"},
        // The text is cut, the place is kept whole.
        {"a long message", [&] { graceful_exit_at(long_text, "file ROCK.OAT line 2"); },
         std::string(FATAL_TEXT_LIMIT, 'm') + "\nfile ROCK.OAT line 2\nfile HALL.RAT line 10"},
        {"a long formatted message", [&] { graceful_exitf("%s", long_text.c_str()); },
         std::string(FATAL_TEXT_LIMIT, 'm') + "\nfile HALL.RAT line 10"},
        {"a long NUL line", [&] { reading_refuse_nul(long_text + std::string(1, '\0')); },
         "ERROR: a NUL byte in the line \"" + std::string(200, 'm') + "...\"\nfile HALL.RAT line 10"},
        {"a line too long", [&] { reading_refuse_longer(long_text, 299); },
         "ERROR: a line longer than 299 characters\nfile HALL.RAT line 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FATAL(c.exit(), c.message);
    }
    // Lines within the limits pass.
    reading_refuse_nul(long_text);
    // The limit itself is allowed: 400 characters pass a limit of 400, while above they fail one
    // of 299.
    reading_refuse_longer(long_text, 400);
}

// With no file being read, and with an empty place passed in, the message must not gain even a
// newline. The NUL in the quoted line is shown as \x00, since a raw one would end the text early
// for C string functions.
TEST(reading, no_place_adds_no_made_up_text)
{
    ASSERT_EQ(reading_where(), "");
    EXPECT_FATAL(graceful_exit("ERROR: bad"), "ERROR: bad");
    EXPECT_FATAL(graceful_exit_at(std::string(300, 'm'), ""), std::string(FATAL_TEXT_LIMIT, 'm'));
    EXPECT_FATAL(reading_refuse_nul(std::string("A\0B", 3)), "ERROR: a NUL byte in the line \"A\\x00B\"");
}

TEST(reading, lines_are_whole_and_counted_as_an_editor_counts_them)
{
    std::vector<std::string> places;
    const std::string long_line(5000, 'x');
    // Seven lines: CR LF, LF and CR each end one, CR LF twice in a row leaves an empty one, and
    // "last" counts without an ending. The 5000 characters come back as one line, so the count
    // stays in step with the file.
    EXPECT_EQ(lines_of("a\r\nb\nc\rd\r\n\r\n" + long_line + "\r\nlast", &places),
              (std::vector<std::string>{"a", "b", "c", "d", "", long_line, "last"}));
    EXPECT_EQ(places.front(), "file T.TXT line 1");
    EXPECT_EQ(places.back(), "file T.TXT line 7");
    EXPECT_EQ(reading_where(), "");
    // No text is no line, but a lone newline is one empty line.
    EXPECT_EQ(lines_of(""), std::vector<std::string>{});
    EXPECT_EQ(lines_of("\n"), std::vector<std::string>{""});
    // The sizes are given because a std::string made from a plain literal would stop at the NUL,
    // which the reader must keep.
    EXPECT_EQ(lines_of(std::string("a\0b\n", 4)), std::vector<std::string>{std::string("a\0b", 3)});
}

}  // namespace
