// Data files damaged by a cut or a stray byte are refused with the
// reader's own words, then the file and the line the damage is on.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/bodies/anim_entry.h"
#include "world/classes/pickup.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"

namespace {

class damaged_files : public world_test {
protected:
    // Loads ROOMQ.RAT into a room around the origin.
    void load_room_q()
    {
        room* q = add_room("ROOMQ", {-1, -1, -1}, {1, 1, 1});
        delete q->physics;  // room_load makes the room's physics
        q->physics = nullptr;
        room_load(q);
    }
};

// ROOMQ.RAT with one object of the given attribute lines.
std::string room_with_object(const std::string& lines)
{
    return "# one object\r\nOBJECTS {\r\n  ? {\r\n" + lines + "  }\r\n}\r\n";
}

TEST_F(damaged_files, refusals_name_the_file_and_the_line)
{
    temp_directory folder;
    resources_from_folders({folder.path(), std::string(VURDA_TEST_DATA_DIR) + "/data"});
    const auto room_q = [this] { load_room_q(); };
    const struct {
        const char* what;
        const char* file;
        std::string text;
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {"an OBJSTR cut inside its OBJECT word", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJ\r\n    OBJECT_TYPE TEST_OBJECT\r\n"), room_q,
         "ERROR: bad OBJECT string \"\"\nfile ROOMQ.RAT 4"},
        {"an OBJECT command without its placement", "ROOMQ.RAT",
         "RAT_COMMANDS {\r\n  ? SOUND NULL\r\n  ? OBJECT\r\n}\r\n", room_q,
         "ERROR: bad OBJECT string \"\"\nfile ROOMQ.RAT 3"},
        {"a factory's product placement cut short", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE FACTORY\r\n    FACTORY_PRODUCT OBJECT 0 1\r\n"),
         room_q, "ERROR: bad OBJECT string \"0 1\"\nfile ROOMQ.RAT 6"},
        // The object's OBJSTR line, then its OBJECT_TYPE line.
        {"an object type cut short", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE BODY_OBJEC\r\n"),
         room_q, "ERROR: OBJECT_TYPE \"BODY_OBJEC\" not found\nfile ROOMQ.RAT 4\nfile ROOMQ.RAT 5"},
        // A NUL byte would cut the line there; the line is refused whole.
        {"a NUL byte in an object type", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE BODY_OBJEC" +
                          std::string(1, '\0') + "T\r\n"),
         room_q, "ERROR: a NUL byte in the line \"    OBJECT_TYPE BODY_OBJEC\\x00T\"\nfile ROOMQ.RAT line 5"},
        {"an inventory action line cut inside its word", "CUT.iac", "# the key\r\n2 PLA",
         [] { iac_free(iac_read("CUT")); }, "Unknown Inventory Action:(PLA) 2 PLA\nfile CUT.iac 2"},
        // A NUL byte would cut the movie's name there; a comment may hold one.
        {"a NUL byte in an inventory action's movie", "NULM.iac",
         "# the key\r\n# a note" + std::string(1, '\0') + "\r\n2 PLAYFLIC KEY" + std::string(1, '\0') + "X.FLC\r\n",
         [] { iac_free(iac_read("NULM")); }, "ERROR: a NUL byte in the line \"2 PLAYFLIC KEY\\x00X.FLC\"\nfile NULM.iac 3"},
        {"an animation DELAY that holds no number", "ANIMQ.OAT", "ENTRY_NAME STAND\r\nDELAY [NAN NAN]\r\n",
         [] {
             oat_scope scope;
             oat_init(&scope);
             oat_load(&scope, "ANIMQ");
             anim_value_read(&scope, "DELAY", 0, 1e30f, 0, 0);
         },
         "ANIM: Invalid DELAY (scanf failed): '[NAN NAN]'\nfile ANIMQ.OAT 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(folder.path() + "/" + c.file, c.text);
        EXPECT_FATAL(c.read(), c.message);
        room_list_free();
    }
}

}  // namespace
