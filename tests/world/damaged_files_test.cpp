// Data files damaged by a cut or a stray byte are refused with the
// reader's own words, then the file and the line the damage is on.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/oat.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/bodies/anim_entry.h"
#include "world/bodies/orient.h"
#include "world/classes/pickup.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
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

// The OBJSTR line of an object at the origin.
const std::string AT_ORIGIN_OBJSTR = "    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n";

// count lines of a list of names, each the name given.
std::string names(int count, const char* name)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += std::string("      ? ") + name + "\r\n";
    return lines;
}

// ROOMQ.RAT with a touch sensor of the one shape given, on line 7.
std::string sensor_with_shape(const std::string& shape)
{
    return room_with_object(AT_ORIGIN_OBJSTR + "    OBJECT_TYPE TOUCH_SENSOR\r\n    SHAPES {\r\n      ? " +
                            shape + "\r\n    }\r\n");
}

// A room's model (ROOMK's) with the comment given on its second line.
std::string model_with_comment(const std::string& comment)
{
    std::ifstream in(std::string(VURDA_TEST_DATA_DIR) + "/data/ROOMK.VRX", std::ios::binary);
    std::ostringstream model;
    model << in.rdbuf();
    return "# a room\r\n" + comment + "\r\n" + model.str();
}

// Reads the model and its "##" comments as a room's are read.
void model_comments_read(const char* name)
{
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    int already = 0;
    mesh_apply_comments(clump_file_load(name, &already), nullptr, 1);
}

// count GRAVITY CENTRAL commands, one a line.
std::string attractors(int count)
{
    std::string lines = "PHYSICS GRAVITY CENTRAL 0 0 0 1 1 2";
    for (int i = 1; i < count; ++i)
        lines += "\r\n  ? PHYSICS GRAVITY CENTRAL 0 0 0 1 1 2";
    return lines;
}

// ROOMQ.RAT whose third line is the command given.
std::string room_commands(const std::string& command)
{
    return "RAT_COMMANDS {\r\n  ? SOUND NULL\r\n  ? " + command + "\r\n}\r\n";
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
         "ERROR: bad OBJECT string \"OBJ\"\nfile ROOMQ.RAT line 4"},
        // Room commands cut short or naming what is not there.
        {"a GRAVITY command without its kind", "ROOMQ.RAT", room_commands("PHYSICS GRAVITY"), room_q,
         "ERROR: bad GRAVITY command\nfile ROOMQ.RAT line 3"},
        {"a GRAVITY NORMAL command cut short", "ROOMQ.RAT",
         room_commands("PHYSICS GRAVITY NORMAL 0 -1 0 0 1 0"), room_q,
         "ERROR: bad GRAVITY NORMAL command\nfile ROOMQ.RAT line 3"},
        {"a GRAVITY CENTRAL command cut short", "ROOMQ.RAT", room_commands("PHYSICS GRAVITY CENTRAL 0 0 0 1"),
         room_q, "ERROR: bad GRAVITY CENTRAL command\nfile ROOMQ.RAT line 3"},
        {"an AIRFRICTION command without its factor", "ROOMQ.RAT", room_commands("PHYSICS AIRFRICTION"),
         room_q, "ERROR: bad AIRFRICTION command\nfile ROOMQ.RAT line 3"},
        {"a negative AIRFRICTION", "ROOMQ.RAT", room_commands("PHYSICS AIRFRICTION -0.5"), room_q,
         "ERROR: AIRFRICTION factor must be greater than 0\nfile ROOMQ.RAT line 3"},
        // The commands run from the file's last: the 21st is the first.
        {"21 GRAVITY CENTRAL attractors", "ROOMQ.RAT", room_commands(attractors(21)), room_q,
         "ERROR: more than 20 GRAVITY CENTRAL attractors in a room\nfile ROOMQ.RAT line 3"},
        {"a PHYSICS command of no kind", "ROOMQ.RAT", room_commands("PHYSICS WIND 3"), room_q,
         "ERROR: bad PHSYICS command\nfile ROOMQ.RAT line 3"},
        {"an EXTRALINK without its code", "ROOMQ.RAT", room_commands("EXTRALINK"), room_q,
         "ERROR: bad room link\nfile ROOMQ.RAT line 3"},
        {"an EXTRALINK of no code", "ROOMQ.RAT", room_commands("EXTRALINK NS"), room_q,
         "ERROR: EXTRALINK parameter (NS)\nfile ROOMQ.RAT line 3"},
        {"an INNERLINK of no side", "ROOMQ.RAT", room_commands("INNERLINK X"), room_q,
         "ERROR: INNERLINK parameter (X)\nfile ROOMQ.RAT line 3"},
        {"a KLUDGELINK cut short", "ROOMQ.RAT", room_commands("KLUDGELINK ROOMK 1 2"), room_q,
         "ERROR: bad kludge link\nfile ROOMQ.RAT line 3"},
        {"a KLUDGELINK's room name too long", "ROOMQ.RAT", room_commands("KLUDGELINK LONGNAMEX 1 2 3"),
         room_q, "ERROR: kludge room name longer than 8 chars: \"LONGNAMEX\"\nfile ROOMQ.RAT line 3"},
        {"a CHANGE_BOUNDS cut short", "ROOMQ.RAT", room_commands("CHANGE_BOUNDS 1 2 3 4 5"), room_q,
         "ERROR: bad CHANGE_BOUNDS command\nfile ROOMQ.RAT line 3"},
        {"a SOUND without its name", "ROOMQ.RAT", room_commands("SOUND"), room_q,
         "ROOM SOUND def\nfile ROOMQ.RAT line 3"},
        {"an OBJECT command without its placement", "ROOMQ.RAT",
         "RAT_COMMANDS {\r\n  ? SOUND NULL\r\n  ? OBJECT\r\n}\r\n", room_q,
         "ERROR: bad OBJECT string \"\"\nfile ROOMQ.RAT line 3"},
        {"a factory's product placement cut short", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE FACTORY\r\n    FACTORY_PRODUCT OBJECT 0 1\r\n"),
         room_q, "ERROR: bad OBJECT string \"0 1\"\nfile ROOMQ.RAT line 6"},
        // The object's OBJSTR line, then its OBJECT_TYPE line.
        {"an object type cut short", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE BODY_OBJEC\r\n"),
         room_q, "ERROR: OBJECT_TYPE \"BODY_OBJEC\" not found\nfile ROOMQ.RAT line 4\nfile ROOMQ.RAT line 5"},
        {"an ID too long", "ROOMQ.RAT",
         room_with_object(AT_ORIGIN_OBJSTR + "    OBJECT_TYPE TEST_OBJECT\r\n    ID ABCDEFGHIJKLMNOP\r\n"),
         room_q, "ERROR: ID string longer than 15 chars: \"ABCDEFGHIJKLMNOP\"\nfile ROOMQ.RAT line 6"},
        {"a flag zone's ID too long", "ROOMQ.RAT",
         room_with_object(AT_ORIGIN_OBJSTR +
                          "    OBJECT_TYPE FLAG_ZONE\r\n    ZONE ZONE BOX ( -1 -1 -1  1 1 1 )\r\n"
                          "    ENABLE_ID ABCDEFGHIJKLMNOPQ\r\n    DISABLE_ID DOOR\r\n"),
         room_q, "ERROR: ID string longer than 15 chars: \"ABCDEFGHIJKLMNOPQ\"\nfile ROOMQ.RAT line 7"},
        // The list is read from its last name: the 33rd is the first.
        {"33 ADDITIONAL_ACTIVE_ROOMS", "ROOMQ.RAT",
         room_with_object(AT_ORIGIN_OBJSTR +
                          "    OBJECT_TYPE TEST_OBJECT\r\n    ADDITIONAL_ACTIVE_ROOMS {\r\n" +
                          names(33, "ROOMQ") + "    }\r\n"),
         room_q, "ERROR: more than 32 ADDITIONAL_ACTIVE_ROOMS\nfile ROOMQ.RAT line 7"},
        // A light reads its rooms from the first name: the 33rd is the last.
        {"33 AFFECTED_ROOMS", "ROOMQ.RAT",
         room_with_object(AT_ORIGIN_OBJSTR + "    OBJECT_TYPE LIGHT\r\n    AFFECTED_ROOMS {\r\n" +
                          names(33, "ROOMQ") + "    }\r\n"),
         room_q, "ERROR: more than 32 AFFECTED_ROOMS\nfile ROOMQ.RAT line 39"},
        // A touch sensor's shape cut short or of no kind.
        {"a shape ( 0 0 0 1 )", "ROOMQ.RAT", sensor_with_shape("( 0 0 0 1 )"), room_q,
         "ERROR: bad shape type: ( 0 0 0 1 )\nfile ROOMQ.RAT line 7"},
        {"a shape SPHERE 0 0 0 1", "ROOMQ.RAT", sensor_with_shape("SPHERE 0 0 0 1"), room_q,
         "ERROR: expecting '(' in shape def\nfile ROOMQ.RAT line 7"},
        {"a shape SPHERE ( 0 0 0 1", "ROOMQ.RAT", sensor_with_shape("SPHERE ( 0 0 0 1"), room_q,
         "ERROR: expecting ')' in shape def\nfile ROOMQ.RAT line 7"},
        {"a shape BALL ( 0 0 0 1 )", "ROOMQ.RAT", sensor_with_shape("BALL ( 0 0 0 1 )"), room_q,
         "ERROR: unknown shape type: BALL\nfile ROOMQ.RAT line 7"},
        {"a shape SPHERE ( 0 0 0 )", "ROOMQ.RAT", sensor_with_shape("SPHERE ( 0 0 0 )"), room_q,
         "ERROR: bad sphere string\nfile ROOMQ.RAT line 7"},
        {"a shape TRIANGLE ( 0 0 0  1 0 0 )", "ROOMQ.RAT", sensor_with_shape("TRIANGLE ( 0 0 0  1 0 0 )"),
         room_q, "ERROR: bad triangle string\nfile ROOMQ.RAT line 7"},
        {"a shape QUAD ( 0 0 0  1 0 0  1 0 1 )", "ROOMQ.RAT",
         sensor_with_shape("QUAD ( 0 0 0  1 0 0  1 0 1 )"), room_q,
         "ERROR: bad quad string\nfile ROOMQ.RAT line 7"},
        {"a zone's surface of no name", "ROOMQ.RAT",
         room_with_object(AT_ORIGIN_OBJSTR +
                          "    OBJECT_TYPE ACTION_ZONE\r\n    ZONE ZONE BOX ( -1 -1 -1  1 1 1 )\r\n"
                          "    SURFACE_CONDITION LAVVA\r\n"),
         room_q, "ERROR: cant find surface type \"LAVVA\"\nfile ROOMQ.RAT line 7"},
        // A model's "##" comments: the model file and the comment's line.
        {"a CAMERA comment cut short", "CAMQ.VRX", model_with_comment("##CAMERA 1 2"),
         [] { model_comments_read("CAMQ"); }, "ERROR: bad CAMERA comment\nfile CAMQ.vrx line 2"},
        // A comment longer than the model's line is one line: the next
        // comment is on the line an editor shows.
        {"a CAMERA comment after a long comment", "CAMQ.VRX",
         model_with_comment("# " + std::string(600, 'c') + "\r\n##CAMERA 1 2"),
         [] { model_comments_read("CAMQ"); }, "ERROR: bad CAMERA comment\nfile CAMQ.vrx line 3"},
        {"a REF_MAP comment cut short", "CAMQ.VRX", model_with_comment("##REF_MAP PLANE_XZ"),
         [] { model_comments_read("CAMQ"); },
         "ERROR: bad ##REF_MAP comment \"##REF_MAP PLANE_XZ\"\nfile CAMQ.vrx line 2"},
        // A NUL byte would cut the line there; the line is refused whole.
        {"a NUL byte in an object type", "ROOMQ.RAT",
         room_with_object("    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
                          "    OBJECT_TYPE BODY_OBJEC" +
                          std::string(1, '\0') + "T\r\n"),
         room_q, "ERROR: a NUL byte in the line \"    OBJECT_TYPE BODY_OBJEC\\x00T\"\nfile ROOMQ.RAT line 5"},
        {"an inventory action line cut inside its word", "CUT.iac", "# the key\r\n2 PLA",
         [] { iac_free(iac_read("CUT")); }, "Unknown Inventory Action:(PLA) 2 PLA\nfile CUT.iac line 2"},
        // A NUL byte would cut the movie's name there; a comment may hold one.
        {"a NUL byte in an inventory action's movie", "NULM.iac",
         "# the key\r\n# a note" + std::string(1, '\0') + "\r\n2 PLAYFLIC KEY" + std::string(1, '\0') +
             "X.FLC\r\n",
         [] { iac_free(iac_read("NULM")); },
         "ERROR: a NUL byte in the line \"2 PLAYFLIC KEY\\x00X.FLC\"\nfile NULM.iac line 3"},
        {"an UP_FUN of no kind", "ORIENTQ.OAT", "# a frame\r\nUP_FUN SIDEWAYS\r\n",
         [] {
             oat_scope scope;
             oat_init(&scope);
             oat_load(&scope, "ORIENTQ");
             const object_placement placement{};
             orient_frame frame;
             orient_init(&frame, &placement, &scope);
         },
         "ERROR: bad UP_FUN\nfile ORIENTQ.OAT line 2"},
        {"an animation DELAY that holds no number", "ANIMQ.OAT", "ENTRY_NAME STAND\r\nDELAY [NAN NAN]\r\n",
         [] {
             oat_scope scope;
             oat_init(&scope);
             oat_load(&scope, "ANIMQ");
             anim_value_read(&scope, "DELAY", 0, 1e30f, 0, 0);
         },
         "ANIM: Invalid DELAY (scanf failed): '[NAN NAN]'\nfile ANIMQ.OAT line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(folder.path() + "/" + c.file, c.text);
        EXPECT_FATAL(c.read(), c.message);
        room_list_free();
    }
}


// Rooms, objects and attribute files: the place a refusal names is the
// line being read, whole, and never one made up.
TEST_F(damaged_files, room_object_and_attribute_refusals_name_their_line)
{
    temp_directory folder;
    resources_from_folders({folder.path(), std::string(VURDA_TEST_DATA_DIR) + "/data"});
    const auto room_q = [this] { load_room_q(); };
    const auto hall = [this] {
        room* h = add_room("HALL", {-1, -1, -1}, {1, 1, 1});
        delete h->physics;
        h->physics = nullptr;
        room_load(h);
    };
    // A pickup read from RUNE.OAT by an object of the test class.
    const auto rune = [this] {
        add_room("ROOMR", {-1, -1, -1}, {1, 1, 1});
        object_base* owner = &make_object("")->base;
        oat_scope scope;
        oat_init(&scope);
        oat_load(&scope, "RUNE");
        pickup_read(owner, &scope);
    };
    const std::string numbers = "0 0 0  0 0 0  0 0 0  0 0 0  1 1 1";
    std::string hall_commands = "RAT_COMMANDS {\r\n";
    for (int i = 0; i < 8; ++i)
        hall_commands += "  ? SOUND NULL\r\n";
    // Upper case, as a String value is kept.
    std::string far_rock = "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 ROCK";
    for (const char* name : {"A", "B"})
        far_rock += std::string(" {") + name + " " + std::string(95, 'V') + "}";
    const std::string controls(60, '\x01');
    std::string escaped_controls;
    for (int i = 0; i < 60; ++i)
        escaped_controls += "\\x01";
    const std::string control_message = "ERROR: bad OBJECT string \"" + escaped_controls + "\"";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::function<void()> read;
        std::string message;
    } cases[] = {
        // The message is cut to fit; the place is kept whole.
        {"an OBJECT command of 60 control bytes",
         {{"HALL.RAT", hall_commands + "  ? OBJECT " + controls + "\r\n}\r\n"}}, hall,
         control_message.substr(0, FATAL_TEXT_LIMIT) + "\nfile HALL.RAT line 10"},
        {"an OBJECT command of words", {{"ROOMQ.RAT", room_commands("OBJECT ten words")}}, room_q,
         "ERROR: bad OBJECT string \"TEN WORDS\"\nfile ROOMQ.RAT line 3"},
        {"an OBJSTR's extra group cut short",
         {{"ROOMQ.RAT", room_with_object("    OBJSTR OBJECT " + numbers + " {ID\r\n"
                                         "    OBJECT_TYPE TEST_OBJECT\r\n")}},
         room_q, "ERROR: bad extra attributes\nfile ROOMQ.RAT line 4"},
        {"an OBJSTR's extra group of a name too long",
         {{"ROOMQ.RAT", room_with_object("    OBJSTR OBJECT " + numbers + " {" + std::string(32, 'N') +
                                         " 1}\r\n    OBJECT_TYPE TEST_OBJECT\r\n")}},
         room_q, "ERROR: field name longer than 31 characters\nfile ROOMQ.RAT line 4"},
        {"a long OBJECT command placed outside the rooms", {{"ROOMQ.RAT", room_commands(far_rock)}}, room_q,
         ("ERROR: object placed outside of rooms:\n" + far_rock.substr(7)).substr(0, FATAL_TEXT_LIMIT) +
             "\nfile ROOMQ.RAT line 3"},
        // A class or base file that is not there: the line that names it.
        {"an OBJECT command's class not found",
         {{"ROOMQ.RAT", room_commands("OBJECT " + numbers + " NOSUCHB")}}, room_q,
         "ERROR: couldn't find file \"NOSUCHB.OAT\"\nfile ROOMQ.RAT line 3"},
        {"a room object's base file not found",
         {{"ROOMQ.RAT", room_with_object(AT_ORIGIN_OBJSTR + "    BASEFILE NOSUCHB\r\n")}}, room_q,
         "ERROR: couldn't find file \"NOSUCHB.OAT\"\nfile ROOMQ.RAT line 5"},
        {"a class's base file not found",
         {{"CLASSB.OAT", "OBJECT_TYPE TEST_OBJECT\r\nBASEFILE NOSUCHB\r\n"},
          {"ROOMQ.RAT", room_commands("OBJECT " + numbers + " CLASSB")}},
         room_q, "ERROR: couldn't find file \"NOSUCHB.OAT\"\nfile CLASSB.OAT line 2"},
        {"a level line's class not found", {},
         [&] {
             const current_object_naming naming(nullptr, {"world0.lev", 14});
             object_spawn((numbers + " NOSUCHB").c_str(), {0, 0, 0});
         },
         "ERROR: couldn't find file \"NOSUCHB.OAT\"\nfile world0.lev line 14"},
        // No file being read: no place, and the quote has no line end.
        {"a placement of words with its line end", {},
         [] { object_spawn("ten words\r\n", {0, 0, 0}); }, "ERROR: bad OBJECT string \"ten words\""},
        // A value's own line; a whole file by its name with extension.
        {"an INV_ICON_TYPE of no kind",
         {{"RUNE.OAT", "CAN_PICKUP TRUE\r\nINV_ITEM_NAME RUNE\r\nINV_ICON_TYPE FOO\r\n"}}, rune,
         "ERROR: INV_ICON_TYPE \"FOO\" is neither INCREMENTAL nor NORMAL\nfile RUNE.OAT line 3"},
        {"a whole file's missing field", {{"RUNE.OAT", "CAN_PICKUP TRUE\r\n"}}, rune,
         "ERROR: no value for field \"INV_ITEM_NAME\"\nfile RUNE.OAT"},
        // What a pickup's line names and is not there: that line.
        {"an INV_ICON list not found",
         {{"RUNE.OAT", "CAN_PICKUP TRUE\r\nINV_ITEM_NAME RUNE\r\nINV_ICON NOSUCH\r\n"}}, rune,
         "NOSUCH.iil not found\nfile RUNE.OAT line 3"},
        {"an INV_ACTION_FILE not found",
         {{"RUNE.OAT", "CAN_PICKUP TRUE\r\nINV_ITEM_NAME RUNE\r\n# its movie\r\nINV_ACTION_FILE NOSUCH\r\n"}},
         rune, "NOSUCH.iac not found\nfile RUNE.OAT line 4"},
        // Inventory actions: whole lines, a movie name within the
        // archive's limit.
        {"an inventory action's movie name too long",
         {{"LONGM.iac", "# " + std::string(300, 'c') + "\r\n1 PLAYFLIC ABCDEFGHIJK.FLC\r\n"
                        "2 PLAYFLIC ABCDEFGHIJKL.FLC\r\n"}},
         [] { iac_free(iac_read("LONGM")); },
         "ERROR: resource name longer than 15 characters: \"ABCDEFGHIJKL.FLC\"\nfile LONGM.iac line 3"},
        {"a NUL far along an inventory action line",
         {{"NULL2.iac", "1 PLAYFLIC " + std::string(250, 'M') + std::string(1, '\0') + "\r\n"}},
         [] { iac_free(iac_read("NULL2")); },
         "ERROR: a NUL byte in the line \"1 PLAYFLIC " + std::string(189, 'M') + "...\"\nfile NULL2.iac line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [file, text] : c.files)
            write_file(folder.path() + "/" + file, text);
        EXPECT_FATAL(c.read(), c.message);
        room_list_free();
    }
}

}  // namespace
