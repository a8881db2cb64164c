// The room file's commands: PHYSICS, EXTRALINK, INNERLINK, KLUDGELINK,
// OBJECT, CHANGE_BOUNDS, SOUND and SOUND_ATTRIBUTE.
#include "world/rooms/room_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/exit.h"
#include "core/memory.h"
#include "shell/audio.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/vector_ops.h"
#include "world/world.h"

// The audio manager's table of sounds; the room sets the start delay and
// fade rates of its music slot directly.
extern sound_slot sound_table[MAX_SOUNDS];

namespace {

// Words read with "%s" from command arguments: room file lines hold at
// most 1023 characters, so no word is longer.
constexpr int WORD_BUFFER = 1024;

constexpr float MUSIC_START_DELAY = 2.5f;
constexpr float MUSIC_FADE_TIME = 0.5f;

void physics_gravity(room* r, const char* args)
{
    char kind[WORD_BUFFER];
    if (std::sscanf(args, "%*s %1023s", kind) != 1)
        graceful_exit("ERROR: bad GRAVITY command");
    if (std::strcmp(kind, "NORMAL") == 0) {
        vec3 up, pull;
        float s;
        if (std::sscanf(args, "%*s %*s %f %f %f  %f %f %f  %f", &up.x, &up.y, &up.z, &pull.x,
                        &pull.y, &pull.z, &s) != 7)
            graceful_exit("ERROR: bad GRAVITY NORMAL command");
        gravity_set_uniform(&r->physics->gravity, up, pull, s * 0.5f);
    } else if (std::strcmp(kind, "CENTRAL") == 0) {
        gravity_attractor a;
        if (std::sscanf(args, "%*s %*s %f %f %f %f %f %f", &a.position.x, &a.position.y,
                        &a.position.z, &a.strength, &a.inner_radius, &a.outer_radius) != 6)
            graceful_exit("ERROR: bad GRAVITY CENTRAL command");
        a.position = vadd(a.position, r->origin);
        a.strength *= 0.5f;
        gravity_add_attractor(&r->physics->gravity, a);
    } else {
        graceful_exit("ERROR: bad GRAVITY command");
    }
}

void command_physics(room* r, const char* args)
{
    char word[WORD_BUFFER];
    if (std::sscanf(args, "%1023s", word) != 1)
        graceful_exit("ERROR: bad PHSYICS command");
    if (std::strcmp(word, "GRAVITY") == 0) {
        physics_gravity(r, args);
    } else if (std::strcmp(word, "AIRFRICTION") == 0) {
        float f;
        if (std::sscanf(args, "%*s %f", &f) != 1)
            graceful_exit("ERROR: bad AIRFRICTION command");
        if (f < 0)
            graceful_exit("ERROR: AIRFRICTION factor must be greater than 0");
        r->physics->air_friction = f;
    } else {
        graceful_exit("ERROR: bad PHSYICS command");
    }
}

void command_extralink(room* r, const char* args)
{
    char code[WORD_BUFFER];
    if (std::sscanf(args, "%1023s", code) != 1)
        graceful_exit("ERROR: bad room link");
    for (int bit = 0; bit < 30; ++bit) {
        if (std::strcmp(code, extralink_codes[bit]) == 0) {
            r->extralink_mask |= 1 << bit;
            return;
        }
    }
    graceful_exitf("ERROR: EXTRALINK parameter (%s)", code);
}

void command_innerlink(room* r, const char* args)
{
    static const char sides[] = "NSEWUD";
    char word[WORD_BUFFER];
    if (std::sscanf(args, "%1023s", word) != 1)
        graceful_exit("ERROR: bad room link");
    const char* side = std::strchr(sides, word[0]);
    if (!side)
        graceful_exitf("ERROR: INNERLINK parameter (%s)", word);
    r->innerlink_mask |= 1 << (side - sides);
}

void command_kludgelink(room* r, const char* args) { room_kludge_link(&r->kludge_links, args); }

void command_object(room* r, const char* args)
{
    object_base* object = object_spawn(args, r->origin);
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
}

void command_change_bounds(room* r, const char* args)
{
    vec3 low, high;
    if (std::sscanf(args, "%f %f %f  %f %f %f", &low.x, &low.y, &low.z, &high.x, &high.y,
                    &high.z) != 6)
        graceful_exit("ERROR: bad CHANGE_BOUNDS command");
    r->box_min = vadd(r->box_min, low);
    r->box_max = vadd(r->box_max, high);
}

void command_sound(room* r, const char* args)
{
    char name[WORD_BUFFER];
    float volume = 1.0f;
    int items = std::sscanf(args, "%1023s %f", name, &volume);
    if (items != 1 && items != 2)
        graceful_exit("ROOM SOUND def");
    size_t length = std::strlen(name);
    if (length > 0 && name[length - 1] == '!') {
        name[length - 1] = '\0';
        r->flags |= ROOM_MUSIC_CUT;
    }
    if (strcasecmp(name, "NULL") == 0) {
        r->sound = -2;
        return;
    }
    r->sound = sound_register(name, &vec3_zero, 52, volume, 0.0f, 10.0f);
    if (r->sound >= 0) {
        sound_slot& slot = sound_table[r->sound];
        slot.start_delay = MUSIC_START_DELAY;
        // Full volume in 0.5 s, both ways.
        slot.fade_in_rate = 1.0f / MUSIC_FADE_TIME;
        slot.fade_out_rate = 1.0f / MUSIC_FADE_TIME;
    }
}

void command_sound_attribute(room*, const char* args)
{
    char name[WORD_BUFFER];
    float value;
    (void)std::sscanf(args, "%1023s %f", name, &value);
}

}  // namespace

void room_kludge_link(list_node** list, const char* args)
{
    char name[WORD_BUFFER];
    vec3 origin;
    if (std::sscanf(args, "%1023s %f %f %f", name, &origin.x, &origin.y, &origin.z) != 4)
        graceful_exit("ERROR: bad kludge link");
    if (std::strlen(name) > ROOM_NAME_LEN)
        graceful_exitf("ERROR: kludge room name longer than %d chars: \"%s\"", ROOM_NAME_LEN, name);
    auto* kludge = static_cast<room*>(mem_calloc(1, sizeof(room)));
    if (!kludge)
        graceful_exit("room mem err");
    for (int i = 0; name[i]; ++i)
        kludge->name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    room_load_geometry(kludge, origin);
    list_append(list, kludge);
}

const room_command RAT_COMMANDS[ROOM_COMMAND_COUNT] = {
    {"PHYSICS", command_physics},
    {"EXTRALINK", command_extralink},
    {"INNERLINK", command_innerlink},
    {"KLUDGELINK", command_kludgelink},
    {"OBJECT", command_object},
    {"CHANGE_BOUNDS", command_change_bounds},
    {"SOUND", command_sound},
    {"SOUND_ATTRIBUTE", command_sound_attribute},
};
