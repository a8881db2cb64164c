// Messages that quote a name or a line read from a data file show the
// bytes a terminal would act on (ESC, CR, ...) escaped, never raw.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/keywords.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/classes/pickup.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/surfaces.h"
#include "world/rooms/level_rooms.h"

namespace {

class quoted_data : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        // The working directory is searched along with the test data, because write() creates its
        // files there by bare name.
        resources_from_folders({".", std::string(VURDA_TEST_DATA_DIR) + "/data"});
    }
    static void write(const char* name, const char* text)
    {
        // Binary mode keeps the \r\n of the texts as written on every platform.
        FILE* f = std::fopen(name, "wb");
        std::fputs(text, f);
        std::fclose(f);
    }
};

// The entry with the null name ends the table.
const enum_entry switch_words[] = {{"ON", 1}, {"OFF", 0}, {nullptr, 0}};

// In the inputs \x1b is a single byte, ended by the [ that is no hex digit; in the expected texts
// \\x1b is four printable characters.
TEST_F(quoted_data, messages_escape_the_bytes_they_quote)
{
    // The room link case starts from this room, so only the link's target is unknown.
    add_room("ROOMA", {0, 0, 0}, {10, 10, 10});
    const struct {
        const char* what;
        std::function<void()> run;
        std::string said;  // the fatal message, else what was logged
    } cases[] = {
        {"a surface type an attribute file names", [] { surface_by_name("LA\x1b[2JVA"); },
         "ERROR: cant find surface type \"LA\\x1b[2JVA\""},
        {"a surface a texture map names",
         [] {
             // DEFAULT is the only surface defined, so the name in the texture map has no match.
             write("LEVELQ.SAT", "DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n");
             write("LEVELQ.TSM", "ROCK GL\x1b[2JASS\r\n");
             surfaces_load("LEVELQ");
         },
         "ERROR: surface \"GL\\x1b[2JASS\" not found\nfile LEVELQ.tsm line 1"},
        {"a room link of a level file",
         [] {
             level_room_link(
                 {"ROOMA", {}, true, {"NO\x1b[2JWHERE", "NULL", "NULL", "NULL", "NULL", "NULL"}, "", 0});
         },
         "link to room NO\\x1b[2JWHERE not found\n"},
        {"a level file's name read from the world list",
         [] { level_room_line_read("ROOM ROOMA 0 0", "W\x1b[2J.lev", 7, nullptr); },
         "a ROOM line needs a name, x y z and six links or none\nfile W\\x1b[2J.lev line 7"},
        {"an object type",
         [] {
             oat_scope* scope = scope_from_text("OBJECT_TYPE GAD\x1b[2JGET");
             const object_placement placement{};
             object_create_by_type(&placement, scope);
         },
         "ERROR: OBJECT_TYPE \"GAD\\x1b[2JGET\" not found"},
        {"a keyword", [] { enum_lookup(switch_words, "O\rN", "switch"); },
         "ERROR: \"O\\rN\" is not a valid switch"},
        {"a line of an inventory action file",
         [] {
             // The count is a digit with other bytes stuck to it, so it is refused and the whole
             // line is quoted.
             write("SHELF.iac", "1\x1b[2J PLAYFLIC SHELF\r\n");
             iac_read("SHELF");
         },
         "ERROR: bad count in SHELF.iac: 1\\x1b[2J PLAYFLIC SHELF\nfile SHELF.iac line 1"},
        {"an animation name", [] { graceful_exit_name("ANIM: Can't find animation", "W\x1b[2JALK"); },
         "ANIM: Can't find animation \"W\\x1b[2JALK\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exit_trap trap;
        // A fatal exit leaves by exception and skips cleanup: the scope made for the object type
        // case, for example, is never deleted.
        [[maybe_unused]] exit_leaks_ignored leaks;
        std::string said;
        // Only one capture may be open at a time, so both paths below end it. After a fatal exit
        // the captured output is dropped and the exception's message is compared instead.
        testing::internal::CaptureStdout();
        try {
            c.run();
            said = testing::internal::GetCapturedStdout();
        } catch (const trapped_exit& e) {
            testing::internal::GetCapturedStdout();
            said = e.message;
        }
        // The whole text must match, so a raw control byte anywhere in it fails the case.
        EXPECT_EQ(said, c.said);
    }
}

}  // namespace
