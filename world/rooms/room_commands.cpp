// The room file's commands: PHYSICS, EXTRALINK, INNERLINK, KLUDGELINK,
// OBJECT, CHANGE_BOUNDS, SOUND and SOUND_ATTRIBUTE.
#include "world/rooms/room_commands.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "world/sound/sound_table.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/text_numbers.h"
#include "core/maths.h"
#include "world/world.h"

namespace {

// Carries out the commands of a room file on the room being read. RAT_COMMANDS pairs a keyword
// with a handler, which receives the room and the text after the keyword and writes its result
// into the room, the world's object list or a kludge list. A line that fails a check goes to
// refuse, which does not return, so handlers report no status and later code can rely on the
// check.
constexpr float MUSIC_START_DELAY = 2.5f;
// Passed on as a rate, not a time: 1 / 0.5 gives 2.
constexpr float MUSIC_FADE_TIME = 0.5f;
constexpr int ROOM_MUSIC_FLAGS = SOUND_LOOP | SOUND_NON_POSITIONAL | SOUND_NO_RESTART;

// A command line that cannot be run: its words, then the file and line
// of the command when it was read from a file.
[[noreturn]] void refuse(const std::string& message) { refuse_where(message, current_object_where()); }

// Reads exactly count numbers after the first skip words.
bool numbers_after(const char* args, int skip, float* out, int count)
{
    int got;
    scan_floats(skip_words(args, skip), out, count, &got);
    return got == count;
}

void physics_gravity(room* r, const char* args)
{
    std::string kind;
    scan_word(skip_words(args, 1), &kind);
    if (kind.empty())
        refuse("ERROR: bad GRAVITY command");
    if (kind == "NORMAL") {
        float f[7];
        if (!numbers_after(args, 2, f, 7))
            refuse("ERROR: bad GRAVITY NORMAL command");
        // The seventh number is halved on the way in, so 10 on the line is handed over as 5.
        gravity_set_uniform(&r->physics->gravity, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6] * 0.5f);
    } else if (kind == "CENTRAL") {
        float f[6];
        if (!numbers_after(args, 2, f, 6))
            refuse("ERROR: bad GRAVITY CENTRAL command");
        gravity_attractor a;
        // The line gives the position relative to the room: x 5 in a room whose origin has x 100
        // becomes 105.
        a.position = vadd({f[0], f[1], f[2]}, r->origin);
        a.strength = f[3] * 0.5f;
        a.inner_radius = f[4];
        a.outer_radius = f[5];
        gravity_add_attractor(&r->physics->gravity, a);
    } else {
        refuse("ERROR: bad GRAVITY command");
    }
}

// Needs r->physics to be set already, as both branches write through it.
void command_physics(room* r, const char* args)
{
    std::string word;
    scan_word(args, &word);
    if (word == "GRAVITY") {
        physics_gravity(r, args);
    } else if (word == "AIRFRICTION") {
        float f;
        if (!numbers_after(args, 1, &f, 1))
            refuse("ERROR: bad AIRFRICTION command");
        if (f < 0)
            refuse("ERROR: AIRFRICTION factor must be greater than 0");
        r->physics->air_friction = f;
    } else {
        refuse("ERROR: bad PHSYICS command");
    }
}

void command_extralink(room* r, const char* args)
{
    std::string code;
    scan_word(args, &code);
    if (code.empty())
        refuse("ERROR: bad room link");
    // A code's place in the table is its bit, so the third code sets 1 << 2 = 4. Bits gather over
    // several EXTRALINK lines.
    for (int bit = 0; bit < 30; ++bit) {
        if (code == extralink_codes[bit]) {
            r->extralink_mask |= 1 << bit;
            return;
        }
    }
    refuse("ERROR: EXTRALINK parameter (" + escaped_text(code) + ")");
}

void command_innerlink(room* r, const char* args)
{
    std::string word;
    scan_word(args, &word);
    if (word.empty())
        refuse("ERROR: bad room link");
    // Only the first letter is passed on, so the rest of a longer word has no effect.
    const int side = room_side_of_letter(word[0]);
    if (side < 0)
        refuse("ERROR: INNERLINK parameter (" + escaped_text(word) + ")");
    r->innerlink_mask |= 1 << side;
}

void command_kludgelink(room* r, const char* args) { room_kludge_link(&r->kludge_links, args); }

void command_object(room* r, const char* args)
{
    object_base* object = object_spawn(args, r->origin);
    // The room lends only its origin; the object itself belongs to the world's list, not to the
    // room.
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
}

void command_change_bounds(room* r, const char* args)
{
    float f[6];
    if (!numbers_after(args, 0, f, 6))
        refuse("ERROR: bad CHANGE_BOUNDS command");
    // The numbers are offsets, not new bounds: a box_min.x of 10 with -2 becomes 8, and a second
    // command shifts the result again.
    r->box_min = vadd(r->box_min, {f[0], f[1], f[2]});
    r->box_max = vadd(r->box_max, {f[3], f[4], f[5]});
}

void command_sound(room* r, const char* args)
{
    std::string name;
    const char* rest = scan_word(args, &name);
    if (name.empty())
        refuse("ROOM SOUND def");
    float volume = 1.0f;
    // The count is not looked at, which makes the volume optional.
    int got;
    scan_floats(rest, &volume, 1, &got);
    // The mark comes off before the name is compared or registered, so "NULL!" sets the flag and
    // still means silence.
    if (!name.empty() && name.back() == '!') {
        name.pop_back();
        r->flags |= ROOM_MUSIC_CUT;
    }
    if (strcasecmp(name.c_str(), "NULL") == 0) {
        // Kept apart from the -1 that level_room_add gives a new room, so silence asked for
        // differs from no music named.
        r->sound = -2;
        return;
    }
    r->sound = sound_register(name.c_str(), &vec3_zero, ROOM_MUSIC_FLAGS, volume, 0.0f, 10.0f);
    // Full volume in 0.5 s, both ways.
    if (r->sound >= 0)
        sound_set_timing(r->sound, MUSIC_START_DELAY, 1.0f / MUSIC_FADE_TIME, 1.0f / MUSIC_FADE_TIME);
}

// Read and ignored.
void command_sound_attribute(room*, const char*) {}

}  // namespace

void room_kludge_link(list_node** list, const char* args)
{
    std::string name;
    float f[3];
    if (!numbers_after(scan_word(args, &name), 0, f, 3) || name.empty())
        refuse("ERROR: bad kludge link");
    // The copy below has no bound of its own and relies on this check.
    if (name.size() > ROOM_NAME_LEN)
        refuse("ERROR: kludge room name longer than " + std::to_string(ROOM_NAME_LEN) + " chars: \"" +
               escaped_text(name) + "\"");
    auto* kludge = static_cast<room*>(mem_calloc(1, sizeof(room)));
    if (!kludge)
        graceful_exit("room mem err");
    for (size_t i = 0; i < name.size(); ++i)
        kludge->name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    // The three numbers are passed on as they stand, with no parent room's origin added.
    room_load_geometry(kludge, {f[0], f[1], f[2]});
    // The record goes on the given list alone, so room_find and room_by_name, which walk the
    // world's list, do not meet it; room_kludge_list_free releases it.
    list_append(list, kludge);
}

const room_command RAT_COMMANDS[ROOM_COMMAND_COUNT] = {
    {"PHYSICS", command_physics},     {"EXTRALINK", command_extralink},
    {"INNERLINK", command_innerlink}, {"KLUDGELINK", command_kludgelink},
    {"OBJECT", command_object},       {"CHANGE_BOUNDS", command_change_bounds},
    {"SOUND", command_sound},         {"SOUND_ATTRIBUTE", command_sound_attribute},
};
