// Attribute files: the grammar, the typed getters and the error
// messages with file and line.
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "tests/core/test_files.h"
#include "tests/support/exit_trap.h"

namespace {

// Lines joined with CR LF, as the project's text resources are written.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A scope freed at the end of the test, also after a trapped exit.
struct scope_holder {
    oat_scope s;
    scope_holder() { oat_init(&s); }
    ~scope_holder() { oat_free(&s); }
    oat_scope* operator->() { return &s; }
    // Lets a holder be passed straight to the oat_ functions, which take an oat_scope pointer. The
    // holder keeps ownership: its destructor calls oat_free, so a test must not free the scope as
    // well.
    operator oat_scope*() { return &s; }
};

// gtest builds a new fixture for each test, so dir is made before the test body and destroyed
// after it. That is why the tests can reuse names such as T.OAT with different contents.
class attribute_files : public ::testing::Test {
protected:
    scratch_dir dir;
};

// The kinds are tried from the most specific down. Three leading numbers make a Vector and
// anything after them is ignored; one or two make a Real of the first. Numbers need no blank
// between them, so "1-2-3" is 1, -2, -3, and "3DX" is the Real 3. A leading TRUE or FALSE in any
// case makes a Boolean. The remaining texts become Strings, trimmed at both ends and put in
// capitals, with inner blanks kept.
TEST_F(attribute_files, values_are_typed_in_order)
{
    const struct {
        const char* text;
        oat_kind kind;
        float x, y, z;       // Vector; x also Real and Boolean
        const char* string;  // String
    } cases[] = {
        {"1 2 3", OAT_VECTOR, 1, 2, 3, nullptr},
        {"1 2 3 4", OAT_VECTOR, 1, 2, 3, nullptr},
        {"1-2-3", OAT_VECTOR, 1, -2, -3, nullptr},
        {"-0.5 .25 1e2", OAT_VECTOR, -0.5f, 0.25f, 100, nullptr},
        {"1 2", OAT_REAL, 1, 0, 0, nullptr},
        {"3DX", OAT_REAL, 3, 0, 0, nullptr},
        {"  7.5  ", OAT_REAL, 7.5f, 0, 0, nullptr},
        {"true", OAT_BOOLEAN, 1, 0, 0, nullptr},
        {"True", OAT_BOOLEAN, 1, 0, 0, nullptr},
        {"TRUE X", OAT_BOOLEAN, 1, 0, 0, nullptr},
        {"false", OAT_BOOLEAN, 0, 0, 0, nullptr},
        {"-", OAT_STRING, 0, 0, 0, "-"},
        {"  Hello   World  ", OAT_STRING, 0, 0, 0, "HELLO   WORLD"},
        // Decimal only: these are words, not numbers.
        {"INFO", OAT_STRING, 0, 0, 0, "INFO"},
        {"nana", OAT_STRING, 0, 0, 0, "NANA"},
        {"0X10", OAT_STRING, 0, 0, 0, "0X10"},
        {"inf 1 2", OAT_STRING, 0, 0, 0, "INF 1 2"},
    };
    for (const auto& c : cases) {
        oat_value* v = oat_parse_value(c.text, nullptr);
        // The kind decides which members are compared below, so a wrong kind has to stop the test
        // here.
        ASSERT_EQ(v->kind, c.kind) << c.text;
        switch (c.kind) {
        case OAT_VECTOR:
            EXPECT_FLOAT_EQ(v->vector.x, c.x) << c.text;
            EXPECT_FLOAT_EQ(v->vector.y, c.y) << c.text;
            EXPECT_FLOAT_EQ(v->vector.z, c.z) << c.text;
            break;
        case OAT_REAL: EXPECT_FLOAT_EQ(v->real, c.x) << c.text; break;
        case OAT_BOOLEAN: EXPECT_EQ(v->boolean, static_cast<int>(c.x)) << c.text; break;
        default: EXPECT_STREQ(v->text, c.string) << c.text;
        }
        // A parsed value that was not stored in a scope belongs to the caller.
        oat_value_free(v);
    }
}

TEST_F(attribute_files, records_comments_and_the_end_of_the_file)
{
    // The "}" in the twelfth line closes nothing that is open, so it ends the reading of the file;
    // the two fields after it are not stored. Names are kept in capitals, which is why "speed" is
    // found as SPEED.
    write_file("PLAYER.OAT", crlf({
                                 "# a comment",
                                 "   ",
                                 "speed 2.5   ",
                                 "\tName  big  hero",
                                 "ARM {",
                                 "  LENGTH 3",
                                 "  HAND {",
                                 "    GRIP TRUE",
                                 "  }",
                                 "}",
                                 "OFFSET 1 2 3",
                                 "}",
                                 "AFTER 1",
                             }) + "LAST 9");
    scope_holder s;
    oat_load(s, "PLAYER");
    EXPECT_STREQ(s->file, "PLAYER.OAT");
    EXPECT_FLOAT_EQ(oat_get_real(s, "SPEED", 0), 2.5f);
    EXPECT_STREQ(oat_get_string(s, "NAME", nullptr), "BIG  HERO");
    EXPECT_FLOAT_EQ(oat_need_real(s, "ARM:LENGTH"), 3);
    EXPECT_EQ(oat_need_bool(s, "ARM:HAND:GRIP"), 1);
    EXPECT_FLOAT_EQ(oat_get_vector(s, "OFFSET", nullptr)->z, 3);
    EXPECT_EQ(oat_field_kind(s, "AFTER"), OAT_NONE);  // after the closing "}"
    EXPECT_EQ(oat_field_kind(s, "LAST"), OAT_NONE);
    oat_scope* arm = oat_need_record(s, "ARM");
    EXPECT_STREQ(arm->file, "PLAYER.OAT");
    EXPECT_EQ(arm->line, 5);
    const oat_value* grip = oat_need_value(s, "ARM:HAND:GRIP");
    EXPECT_STREQ(grip->file, "PLAYER.OAT");
    EXPECT_EQ(grip->line, 8);
}

TEST_F(attribute_files, last_line_without_line_end_is_read_whole)
{
    // The last line has no ending to strip. Cutting two characters from it regardless would turn
    // "B 2" into "B" and lose the value.
    write_file("T.OAT", "A 1\r\nB 2");
    scope_holder s;
    oat_load(s, "T");
    EXPECT_FLOAT_EQ(oat_get_real(s, "B", 0), 2);
}

// Lines that end in LF alone are lines, as CR LF ones are.
TEST_F(attribute_files, lf_only_lines_are_lines)
{
    // Here one character ends each line. Taking off two, as for CR LF, would eat the digit of "A
    // 1".
    write_file("T.OAT", "A 1\nB 2\n");
    scope_holder s;
    oat_load(s, "T");
    EXPECT_FLOAT_EQ(oat_get_real(s, "A", 0), 1);
    EXPECT_FLOAT_EQ(oat_get_real(s, "B", 0), 2);
}

// A file cut short inside a record is damaged; the message names the
// record's line and the file's last.
TEST_F(attribute_files, a_file_that_ends_inside_a_record_is_fatal)
{
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"CUT1", "OBJECTS {\r\n  ? {\r\n    ID CRITTER\r\n",
         "ERROR: the file ends inside the record of line 2\nfile CUT1.RAT line 3"},
        {"CUT2", "A 1\r\nOBJECTS {\r\n  ? {\r\n  }\r\n\r\n# the end\r\n",
         "ERROR: the file ends inside the record of line 2\nfile CUT2.RAT line 6"},
        {"CUT3", "R {", "ERROR: the file ends inside the record of line 1\nfile CUT3.RAT line 1"},
    };
    for (const auto& c : cases) {
        write_file(std::string(c.name) + ".RAT", c.text);
        scope_holder s;
        EXPECT_FATAL(oat_load_optional(s, c.name, ".RAT", 1), c.message);
    }
}

// A NUL byte would cut its line short and leave a value that may still
// read as one: the line is refused, shown whole with the NUL escaped. A
// comment stays a comment.
TEST_F(attribute_files, a_line_holding_a_nul_byte_is_fatal)
{
    // Built by count because a string made from the literal "\0" would be empty. For the same
    // reason the text column is a std::string: a const char* would end at the NUL and the file
    // would be written without it.
    const std::string nul(1, '\0');
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"NUL1", "# a creature\r\nOBJECT_TYPE BODY_OBJEC" + nul + "T\r\nBODY CRITTER\r\n",
         "ERROR: a NUL byte in the line \"OBJECT_TYPE BODY_OBJEC\\x00T\"\nfile NUL1.OAT line 2"},
        {"NUL2", "A 1" + nul, "ERROR: a NUL byte in the line \"A 1\\x00\"\nfile NUL2.OAT line 1"},
        {"NUL3", "A 1\r\n" + nul + "B 2\r\n",
         "ERROR: a NUL byte in the line \"\\x00B 2\"\nfile NUL3.OAT line 2"},
        {"NUL4", "R {\r\n  X 1\r\n  }" + nul + "\r\n}\r\n",
         "ERROR: a NUL byte in the line \"  }\\x00\"\nfile NUL4.OAT line 3"},
    };
    // The NUL is refused wherever it stands: inside a word, at the end of a file without a line
    // end, ahead of a field, or after a closing brace inside a record. The message keeps the
    // leading blanks of the line, as NUL4 shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(std::string(c.name) + ".OAT", c.text);
        scope_holder s;
        EXPECT_FATAL(oat_load(s, c.name), c.message);
    }
    write_file("NULNOTE.OAT", "# a note" + nul + " cut\r\nA 1\r\n");
    scope_holder note;
    oat_load(note, "NULNOTE");
    // The field after the comment must still be found, so the NUL may end neither the comment nor
    // the reading of the file.
    EXPECT_FLOAT_EQ(oat_get_real(note, "A", 0), 1.0f);
}

// A line of any length is one line: a NUL far along a long line is
// refused with the place whole, a long comment is skipped to its end and
// the lines after it keep the numbers an editor shows.
TEST_F(attribute_files, long_lines_are_read_whole)
{
    const std::string nul(1, '\0');
    const std::string long_text(250, 'x');
    // The message quotes the first 200 characters and then "...". The NUL comes after 250, so its
    // escape is not part of the quoted text, yet the line is still refused.
    const std::string quote = "ERROR: a NUL byte in the line \"" + std::string(200, 'x') + "...\"";
    // count lines "A 1" ahead of the line given.
    const auto after = [](int count, const std::string& line) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "A 1\r\n";
        return text + line + "\r\n";
    };
    const struct {
        const char* name;
        const char* extension;
        std::string text;
        std::string message;
    } cases[] = {
        {"SMILL", ".RAT", after(599, long_text + nul), quote + "\nfile SMILL.RAT line 600"},
        {"SMALL", ".RAT", after(122, long_text + nul), quote + "\nfile SMALL.RAT line 123"},
        {"TREASURE", ".OAT", after(2, long_text + nul + "1"), quote + "\nfile TREASURE.OAT line 3"},
        // The comment's tail is no field: the next line is line 3.
        {"NOTE", ".OAT", "A 1\r\n# " + std::string(1100, 'c') + " 1\r\nBAD\r\n",
         "ERROR: bad OAT value \"\"\nfile NOTE.OAT line 3"},
        {"KEYWORD", ".OAT", after(4, std::string(1100, 'K') + " 1"),
         "ERROR: keyword longer than 255 characters\nfile KEYWORD.OAT line 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(std::string(c.name) + c.extension, c.text);
        scope_holder s;
        EXPECT_FATAL(oat_load_optional(s, c.name, c.extension, 1), c.message);
    }
    // A field after a long comment, and a value line past any buffer
    // (its parts within their limits), are read as written.
    write_file("LONG.OAT", "# " + std::string(1100, 'c') + "\r\nA 2\r\nB" + std::string(3000, ' ') +
                               "3\r\nC {\r\n  D 4\r\n}\r\n");
    scope_holder s;
    oat_load(s, "LONG");
    EXPECT_FLOAT_EQ(oat_get_real(s, "A", 0), 2);
    EXPECT_FLOAT_EQ(oat_get_real(s, "B", 0), 3);
    EXPECT_EQ(oat_need_value(s, "B")->line, 3);
    EXPECT_FLOAT_EQ(oat_get_real(oat_need_record(s, "C"), "D", 0), 4);
    EXPECT_EQ(oat_need_value(oat_need_record(s, "C"), "D")->line, 5);
}

TEST_F(attribute_files, colon_paths_set_fields_of_existing_records)
{
    // A path sets a field in a record that already exists; it does not create the record. "A:B 5"
    // works because A was closed just before, and "Q:X 5" fails because there is no Q.
    write_file("T.OAT", crlf({"A {", "}", "A:B 5", "Q:X 5"}));
    scope_holder s;
    // Two positions follow the message: first that of the scope searched, which for the top scope
    // is a file without a line, then that of the line being read.
    EXPECT_FATAL(oat_load(s, "T"), "ERROR: no OAT scope \"Q\"\nfile T.OAT\nfile T.OAT line 4");
    // Fields stored before the fatal line stay in the scope.
    EXPECT_FLOAT_EQ(oat_need_real(s, "A:B"), 5);
}

TEST_F(attribute_files, anonymous_fields_are_numbered_across_the_run)
{
    write_file("T.OAT", crlf({"LIST {", "? ONE", "? TWO", "? THREE", "}"}));
    scope_holder s;
    // The counter is shared by all loads of the run and other tests may have moved it, so the
    // expected names are worked out from its value before this load. With a start of 7 the three
    // fields are named ?7, ?8 and ?9.
    const int first = oat_state.oat_anonymous_counter;
    oat_load(s, "T");
    const oat_list* list = oat_get_list(s, "LIST");
    ASSERT_EQ(list->count, 3);
    const std::string n = std::to_string(first);
    // A list holds the newest field first, so entry 0 is the last line read and has the highest
    // number.
    EXPECT_EQ(std::string(list->entries[0].name), "?" + std::to_string(first + 2));
    EXPECT_EQ(std::string(list->entries[2].name), "?" + n);
    EXPECT_STREQ(oat_value_string(list->entries[0].value), "THREE");
    EXPECT_STREQ(oat_value_string(list->entries[2].value), "ONE");
    EXPECT_EQ(oat_state.oat_anonymous_counter, first + 3);
}

TEST_F(attribute_files, a_repeated_name_is_replaced_in_place)
{
    write_file("T.OAT", crlf({"R {", "A 1", "B 2", "A 3", "}"}));
    scope_holder s;
    oat_load(s, "T");
    const oat_list* list = oat_get_list(s, "R");
    ASSERT_EQ(list->count, 2);
    // With the newest first, the order after "B 2" is B, A. The second A takes over the old
    // entry's place at the end; were it added anew, it would come first.
    EXPECT_STREQ(list->entries[0].name, "B");
    EXPECT_STREQ(list->entries[1].name, "A");
    EXPECT_FLOAT_EQ(oat_value_real(list->entries[1].value), 3);
}

TEST_F(attribute_files, basefile_is_read_in_place)
{
    write_file("BASE.OAT", crlf({"X 1", "Y 2", "Z BASE"}));
    // BASEFILE acts at its place in the file as if the base's lines stood there, so order decides:
    // Y 0 is overwritten by the base's Y 2, and the base's X 1 by the X 5 below it. The name NULL
    // stands for no file, and reading goes on with W.
    write_file("T.OAT", crlf({"Y 0", "BASEFILE base", "X 5", "BASEFILE NULL", "W FALSE"}));
    scope_holder s;
    oat_load(s, "T");
    EXPECT_FLOAT_EQ(oat_get_real(s, "X", 0), 5);  // later lines override the base
    EXPECT_FLOAT_EQ(oat_get_real(s, "Y", 0), 2);  // the base overrides earlier lines
    EXPECT_STREQ(oat_get_string(s, "Z", ""), "BASE");
    // A value remembers the file it came from, spelled as the BASEFILE line wrote it, although the
    // file on disk was found as BASE.OAT.
    EXPECT_STREQ(oat_need_value(s, "Z")->file, "base.OAT");
    // The default is 1, so a 0 shows that W was really read.
    EXPECT_EQ(oat_get_bool(s, "W", 1), 0);
    // The current position is shared state used in error messages. Once a load is over it must go
    // back to its resting values, or later errors would name a file that is no longer being read.
    EXPECT_STREQ(oat_state.oat_current_file, "UNKNOWN");
    EXPECT_EQ(oat_state.oat_current_line, -1);
}

TEST_F(attribute_files, positions_are_restored_after_a_base_file)
{
    write_file("BASE.OAT", crlf({"X 1"}));
    write_file("T.OAT", crlf({"BASEFILE BASE", "# two", "BAD"}));
    scope_holder s;
    EXPECT_FATAL(oat_load(s, "T"), "ERROR: bad OAT value \"\"\nfile T.OAT line 3");
    // The position is also reset when the load ends in a fatal error.
    EXPECT_STREQ(oat_state.oat_current_file, "UNKNOWN");
}

// A field missing from a scope that took a base file names that file
// and the last line read from it besides the scope's own position: a base
// file cut short is named, not only the file that included it.
TEST_F(attribute_files, a_missing_field_names_the_base_file_read_into_the_scope)
{
    write_file("CUT.OAT", crlf({"# cut after its second field", "A 1", "B 2"}));
    write_file("INNER.OAT", crlf({"BASEFILE CUT"}));
    write_file("ROOM.RAT", crlf({"OBJECTS {", "  ? {", "    OBJSTR OBJECT 0 0 0", "    BASEFILE CUT", "  }",
                                 "  ? {", "    BASEFILE INNER", "  }", "  ? {", "    A 1", "  }", "}"}));
    scope_holder s;
    oat_load_optional(s, "ROOM", ".RAT", 1);
    oat_list* objects = oat_need_list(s, "OBJECTS");
    ASSERT_EQ(objects->count, 3);
    const struct {
        int entry;  // newest first
        const char* message;
    } cases[] = {
        {2, "ERROR: no value for field \"C\"\nfile ROOM.RAT line 2\nfile CUT.OAT line 3"},
        // A base file of a base file: the one this scope named.
        {1, "ERROR: no value for field \"C\"\nfile ROOM.RAT line 6\nfile INNER.OAT line 1"},
        {0, "ERROR: no value for field \"C\"\nfile ROOM.RAT line 9"},
    };
    for (const auto& c : cases) {
        oat_scope* record = oat_value_record(objects->entries[c.entry].value);
        // A is present in all three records, whether through a base file or not, so the error for
        // C is about a missing field and not an empty record.
        EXPECT_FLOAT_EQ(oat_need_real(record, "A"), 1);
        EXPECT_FATAL(oat_need_real(record, "C"), c.message);
    }
    oat_scope* copy = oat_copy(oat_value_record(objects->entries[2].value));
    // A copy has to carry the base file's name and last line along with the fields, or its errors
    // would say less than the original's.
    EXPECT_FATAL(oat_need_real(copy, "C"), cases[0].message);
    // oat_free releases what the scope holds, while the oat_scope made by oat_copy is a separate
    // allocation that needs delete as well.
    oat_free(copy);
    delete copy;
}

TEST_F(attribute_files, file_errors)
{
    write_file("T.OAT", crlf({"# a base too long", "BASEFILE TOOLONGNAME"}));
    write_file("U.OAT", crlf({"BASEFILE TOO\x1b[2JLONG"}));
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"NOPE", "ERROR: couldn't find file \"NOPE.OAT\""},
        {"NINECHARS", "ERROR: file name is longer than 8 chars\"NINECHARS\""},
        // A BASEFILE line names its file and line.
        {"T", "ERROR: file name is longer than 8 chars\"TOOLONGNAME\"\nfile T.OAT line 2"},
        {"U", "ERROR: file name is longer than 8 chars\"TOO\\x1b[2JLONG\"\nfile U.OAT line 1"},
    };
    // A name may have 8 characters without its extension: NINECHARS has 9. Loaded directly it is
    // reported without a position, as no line asked for it. In U the control byte is printed as
    // the characters \x1b, which keeps the message plain text.
    for (const auto& c : cases) {
        scope_holder s;
        EXPECT_FATAL(oat_load(s, c.name), c.message);
    }
    scope_holder s;
    // None of these three calls is an error and none adds a field. The name NULL means no file,
    // even with a last argument of 1, and a missing file is passed over when that argument is 0.
    oat_load(s, "NULL");
    oat_load_optional(s, "NOPE", ".RAT", 0);
    oat_read_file(s, "NULL", ".OAT", 1);
    EXPECT_EQ(s->fields, nullptr);
}

TEST_F(attribute_files, numbers_beyond_the_float_range_are_words)
{
    // The largest float is about 3.4028e38, so 3.4e38 is still a number and 1e39 is not. Being too
    // small is no such bar: 1e-40 is below the normal float range but still makes a Real.
    write_file("N.OAT", crlf({"BIG 1e39", "VEC 1 2 -1e39", "TINY 1e-40", "MAX 3.4e38"}));
    scope_holder s;
    oat_load(s, "N");
    EXPECT_EQ(oat_field_kind(s, "BIG"), OAT_STRING);
    EXPECT_EQ(oat_field_kind(s, "VEC"), OAT_REAL);  // the first two numbers; the third is no number
    EXPECT_EQ(oat_field_kind(s, "TINY"), OAT_REAL);
    EXPECT_FLOAT_EQ(oat_get_real(s, "MAX", 0), 3.4e38f);
}

TEST_F(attribute_files, include_loops_and_depths_are_fatal)
{
    write_file("SELF.OAT", crlf({"X 1", "BASEFILE self"}));
    write_file("A.OAT", crlf({"BASEFILE B"}));
    write_file("B.OAT", crlf({"Y 2", "BASEFILE A"}));
    // F0 includes F1 ... F16: seventeen files open at once.
    for (int i = 0; i <= OAT_MAX_INCLUDE_DEPTH; ++i)
        write_file("F" + std::to_string(i) + ".OAT",
                   crlf({i < OAT_MAX_INCLUDE_DEPTH ? "BASEFILE F" + std::to_string(i + 1) : "Z 1"}));
    // F1 reaches the end of the chain with sixteen files open.
    scope_holder fits;
    oat_load(fits, "F1");
    EXPECT_FLOAT_EQ(oat_get_real(fits, "Z", 0), 1);

    // The line named is the BASEFILE line that asks for the refused file, not the start of the
    // chain. Names are compared without regard to case, so "self" is caught inside SELF.OAT. F0 to
    // F15 are sixteen open files, and F15's request for F16 would be the seventeenth.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"SELF", "ERROR: file \"self.OAT\" includes itself or one of its includers\nfile SELF.OAT line 2"},
        {"A", "ERROR: file \"A.OAT\" includes itself or one of its includers\nfile B.OAT line 2"},
        {"F0", "ERROR: files included more than 16 deep\nfile F15.OAT line 1"},
    };
    for (const auto& c : cases) {
        scope_holder s;
        EXPECT_FATAL(oat_load(s, c.name), c.message);
    }
    // The refused reads leave nothing marked as open: the longest chain
    // still reads.
    scope_holder again;
    oat_load(again, "F1");
    EXPECT_FLOAT_EQ(oat_get_real(again, "Z", 0), 1);
}

TEST_F(attribute_files, records_nested_too_deep_are_fatal)
{
    std::vector<std::string> deepest(OAT_MAX_RECORD_DEPTH, "a {");
    deepest.push_back("b 1");
    // One closing brace for each opened record, so the file is complete and the depth of 64 is
    // itself what is tested.
    deepest.insert(deepest.end(), OAT_MAX_RECORD_DEPTH, "}");
    write_file("DEEP.OAT", crlf(deepest));
    scope_holder s;
    oat_load(s, "DEEP");
    EXPECT_EQ(oat_field_kind(s, "A"), OAT_RECORD);

    write_file("DEEPER.OAT", crlf(std::vector<std::string>(6000, "a {")));
    scope_holder t;
    // The 65th opening brace is refused at once. The remaining lines are not reached, so the error
    // is about depth and not about records left open at the end of the file.
    EXPECT_FATAL(oat_load(t, "DEEPER"), "ERROR: records nested more than 64 deep\nfile DEEPER.OAT line 65");
}

TEST_F(attribute_files, input_beyond_the_buffers_is_fatal)
{
    // One file name per case: a loose compressed copy, once made, is read
    // in place of a rewritten plain file.
    const std::string long_word(256, 'K');
    const std::string long_name(32, 'N');
    // 64 + 1 + 64 = 129 characters, above the 127 allowed. Its parts are also too long for field
    // names, and the 256-character keyword breaks the other two limits too, so the expected
    // messages fix the order of the checks: keyword, then path, then name.
    const std::string long_path = std::string(64, 'P') + ":" + std::string(64, 'Q');
    const struct {
        const char* file;
        std::string line;
        const char* message;
    } cases[] = {
        {"T1", long_word + " 1", "ERROR: keyword longer than 255 characters\nfile T1.OAT line 1"},
        {"T2", long_path + " 1", "ERROR: field path longer than 127 characters\nfile T2.OAT line 1"},
        {"T3", long_name + " 1", "ERROR: field name longer than 31 characters\nfile T3.OAT line 1"},
    };
    for (const auto& c : cases) {
        write_file(std::string(c.file) + ".OAT", crlf({c.line}));
        scope_holder s;
        EXPECT_FATAL(oat_load(s, c.file), c.message);
    }
    write_file("T4.OAT", crlf({"S " + std::string(256, 's')}));
    scope_holder s;
    // The message is matched by its start and its position, which leaves the text between them
    // open.
    const trapped_exit e = run_to_exit([&] { oat_load(s, "T4"); });
    EXPECT_EQ(e.message.rfind("ERROR: string value longer than 255 characters", 0), 0u);
    EXPECT_NE(e.message.find("\nfile T4.OAT line 1"), std::string::npos);
    // The longest values that fit are kept.
    write_file("T5.OAT", crlf({std::string(31, 'N') + " " + std::string(255, 's')}));
    scope_holder fits;
    oat_load(fits, "T5");
    // 31 and 255 characters are accepted, and one more of either is refused above, so the limits
    // are exact.
    EXPECT_EQ(std::string(oat_get_string(fits, std::string(31, 'N').c_str(), nullptr)),
              std::string(255, 'S'));
}

TEST_F(attribute_files, getters_read_their_kind_or_the_default)
{
    write_file("T.OAT", crlf({"R 1.5", "V 1 2 3", "S TEXT", "B TRUE", "N {", "X 1", "}"}));
    scope_holder s;
    oat_load(s, "T");
    const vec3 fallback = {9, 9, 9};
    EXPECT_FLOAT_EQ(oat_get_real(s, "R", 0), 1.5f);
    EXPECT_FLOAT_EQ(oat_get_real(s, "MISSING", -4), -4);
    EXPECT_EQ(oat_get_bool(s, "MISSING", 1), 1);
    // The default comes back as the same pointer and not as a copy, so it has to outlive the use
    // of the result. The string getter does the same.
    EXPECT_EQ(oat_get_vector(s, "MISSING", &fallback), &fallback);
    const char* text = "DEFAULT";
    EXPECT_EQ(oat_get_string(s, "MISSING", text), text);
    // A missing list is an empty list and not null, so callers can loop over it without a check.
    EXPECT_EQ(oat_get_list(s, "MISSING")->count, 0);
    EXPECT_EQ(oat_get_list(s, "N"), oat_need_list(s, "N"));  // built once, kept
    EXPECT_EQ(oat_need_list(s, "N")->count, 1);
    EXPECT_EQ(oat_field_kind(s, "V"), OAT_VECTOR);
    EXPECT_EQ(oat_field_kind(s, "N:X"), OAT_REAL);
    EXPECT_EQ(oat_value_bool(oat_need_value(s, "B")), 1);
    EXPECT_STREQ(oat_value_string(oat_need_value(s, "S")), "TEXT");
    // The record is handed out by pointer and still belongs to the scope.
    EXPECT_EQ(oat_value_record(oat_need_value(s, "N")), oat_need_record(s, "N"));
}

TEST_F(attribute_files, getter_errors_name_the_file_and_line)
{
    write_file("T.OAT", crlf({"R 1.5", "S TEXT", "N {", "}"}));
    scope_holder s;
    oat_load(s, "T");
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { oat_need_real(s, "MISSING"); },
         "ERROR: no value for field \"MISSING\"\nfile T.OAT"},
        {[&] { oat_get_string(s, "MISSING", nullptr); },
         "ERROR: no value for field \"MISSING\"\nfile T.OAT"},
        {[&] { oat_get_vector(s, "N:V", nullptr); },
         "ERROR: no value for field \"V\"\nfile T.OAT line 3"},
        {[&] { oat_get_real(s, "S", 0); },
         "ERROR: expecting field \"S\" to have type Real\nfile T.OAT line 2"},
        {[&] { oat_get_bool(s, "R", 0); },
         "ERROR: expecting field \"R\" to have type Boolean\nfile T.OAT line 1"},
        {[&] { oat_get_list(s, "S"); },
         "ERROR: expecting field \"S\" to have type OAT_Record\nfile T.OAT line 2"},
        {[&] { oat_get_real(s, "S:X", 0); },
         "ERROR: no OAT scope \"S\"\nfile T.OAT\nfile T.OAT line 2"},
        {[&] { oat_field_kind(s, "Z:X"); }, "ERROR: no OAT scope \"Z\"\nfile T.OAT"},
        {[&] { oat_value_string(oat_need_value(s, "R")); },
         "ERROR: tried to read Real as String\nfile T.OAT line 1"},
        {[&] { oat_value_list(oat_need_value(s, "S")); },
         "ERROR: tried to read String as OAT_Record\nfile T.OAT line 2"},
    };
    for (const auto& c : cases)
        EXPECT_FATAL(c.call(), c.message);
}

TEST_F(attribute_files, whole_numbers_drop_their_fraction_within_their_range)
{
    write_file("T.OAT", crlf({"A 2.9", "B -2.9", "C 1e30", "D -2147483648", "E 2147483648", "F 11", "S TEXT"}));
    scope_holder s;
    oat_load(s, "T");
    // The fraction is dropped toward zero, so 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(oat_get_int(s, "A", 0, INT_MIN, INT_MAX), 2);
    EXPECT_EQ(oat_need_int(s, "B", INT_MIN, INT_MAX), -2);
    EXPECT_EQ(oat_get_int(s, "D", 0, INT_MIN, INT_MAX), INT_MIN);
    // The range applies to values read from the file; the default 99 is returned although it lies
    // outside 0..10.
    EXPECT_EQ(oat_get_int(s, "MISSING", 99, 0, 10), 99);  // the default is the caller's
    // E is one past INT_MAX. Comparing in float would let it through, because INT_MAX converted to
    // float rounds up to 2147483648. A field of the wrong kind is refused for its kind, before any
    // range is looked at.
    const struct {
        std::function<void()> call;
        const char* message;
    } refused[] = {
        {[&] { oat_get_int(s, "C", 0, INT_MIN, INT_MAX); },
         "ERROR: field \"C\" must lie from -2147483648 to 2147483647, not 1e+30\nfile T.OAT line 3"},
        {[&] { oat_need_int(s, "E", INT_MIN, INT_MAX); },
         "ERROR: field \"E\" must lie from -2147483648 to 2147483647, not 2147483648\nfile T.OAT line 5"},
        {[&] { oat_get_int(s, "F", 0, 0, 10); }, "ERROR: field \"F\" must lie from 0 to 10, not 11\nfile T.OAT line 6"},
        {[&] { oat_need_int(s, "MISSING", 0, 10); }, "ERROR: no value for field \"MISSING\"\nfile T.OAT"},
        {[&] { oat_get_int(s, "S", 0, 0, 10); },
         "ERROR: expecting field \"S\" to have type Real\nfile T.OAT line 7"},
    };
    for (const auto& c : refused)
        EXPECT_FATAL(c.call(), c.message);
}

TEST_F(attribute_files, building_copying_and_writing)
{
    scope_holder s;
    oat_set_text(s, "speed", "2");
    // A text of "{" makes an empty record, which the next line can then reach by path.
    oat_set_text(s, "inner", "{");
    oat_set_text(s, "inner:flag", "false");
    oat_set_text(s, "?", "anything");
    // Looked up before it is replaced, since afterwards the scope no longer leads to it and it
    // could not be freed.
    oat_value* old = oat_find(s, "SPEED");
    oat_set_value(s, "SPEED", oat_parse_value("1 0 0", nullptr));  // the old value stays the caller's
    oat_value_free(old);
    oat_scope* copy = oat_copy(&s.s);
    // Changes the original after the copy was made. A copy that shared the INNER record would now
    // read TRUE.
    oat_set_text(s, "INNER:FLAG", "TRUE");
    EXPECT_EQ(oat_get_bool(copy, "INNER:FLAG", 1), 0);  // deep
    EXPECT_EQ(oat_field_kind(copy, "SPEED"), OAT_VECTOR);

    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    oat_write(out, copy);
    // The stream sets text and size when it is flushed or closed, so they may not be read before
    // this. The buffer stays with the caller, who frees it.
    std::fclose(out);
    // Fields are written newest first, one tab deeper for each record. SPEED stays last because
    // its new value took the old one's place. The anonymous field is written as a bare "?" without
    // its number, reals get six decimals and Booleans are in small letters.
    EXPECT_EQ(std::string(text),
              "{\n\t? ANYTHING\n\tINNER {\n\t\tFLAG false\n\t}\n\tSPEED 1.000000 0.000000 0.000000\n}\n");
    std::free(text);
    oat_free(copy);
    delete copy;
}

}  // namespace
