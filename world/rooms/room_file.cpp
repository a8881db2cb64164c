// The room file NAME.RAT: its commands and its objects.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/reading.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/rooms/room_commands.h"
#include "world/world.h"

namespace {

// Reads a room's .RAT file and carries it out on a room whose name, box and origin are already
// set. room_load refuses a second room of the same name, reports overlapping boxes, creates the
// physics, then runs the command lines and creates the objects, in that order. run_command looks
// each command up in the RAT_COMMANDS table; create_object takes a record through a room-relative
// placement into world.objects. An overlap is only printed and loading goes on, while a duplicate
// name or an unknown command ends in graceful_exit.
bool corner_inside(const vec3& c, const room* other)
{
    // The 0.1 margin lets neighbouring rooms touch: against a box ending at x = 10, a corner at
    // 9.95 is not inside, since 10 > 10.05 fails, while one at 9.8 can be.
    return other->box_min.x < c.x - 0.1f && other->box_max.x > c.x + 0.1f && other->box_min.y < c.y - 0.1f &&
           other->box_max.y > c.y + 0.1f && other->box_min.z < c.z - 0.1f && other->box_max.z > c.z + 0.1f;
}

void report_overlaps(const room* r)
{
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner pick max or min for x, y and z: corner 5 (binary 101) is
        // max x, min y, max z.
        vec3 c{corner & 1 ? r->box_max.x : r->box_min.x, corner & 2 ? r->box_max.y : r->box_min.y,
               corner & 4 ? r->box_max.z : r->box_min.z};
        for (const room* other = world.room_list; other; other = other->next) {
            if (other == r || !corner_inside(c, other))
                continue;
            std::printf("ERROR: rooms %s ( %f %f %f  %f %f %f ) \n\tand %s ( %f %f %f  %f %f %f ) "
                        "intersect\n",
                        escaped_text(r->name).c_str(), r->box_min.x, r->box_min.y, r->box_min.z, r->box_max.x,
                        r->box_max.y, r->box_max.z, escaped_text(other->name).c_str(), other->box_min.x,
                        other->box_min.y, other->box_min.z, other->box_max.x, other->box_max.y,
                        other->box_max.z);
        }
    }
}

void run_command(room* r, oat_value* command_value)
{
    // An OBJECT command names this line in its placement errors, and any
    // refusal while the command runs ends with it.
    const current_object_naming naming(nullptr, {command_value->file, command_value->line});
    const oat_value_reading reading(command_value);
    const char* text = oat_value_string(command_value);
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // Blank lines and lines that begin with # do nothing. A # later in the line stays part of the
    // word or the arguments.
    if (*text == '\0' || *text == '#')
        return;
    const char* end = text;
    while (*end && !std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    std::string word(text, static_cast<size_t>(end - text));
    // Moves end to the first argument, so a command without arguments gets an empty string, not
    // null.
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    for (const room_command& command : RAT_COMMANDS) {
        if (word == command.keyword) {
            command.run(r, end);
            return;
        }
    }
    graceful_exit(("ERROR: parse error in file " + escaped_text(r->name) + " - can't understand " +
                   reading_quote(word))
                      .c_str());
}

void create_object(room* r, oat_scope* record)
{
    const char* objstr = oat_get_string(record, "OBJSTR", nullptr);
    const oat_value* objstr_value = oat_need_value(record, "OBJSTR");
    // The object's errors, its placement's included, name its OBJSTR line.
    const current_object_naming naming(objstr, {objstr_value->file, objstr_value->line});
    // Attributes may sit in a record of their own under OBJATTRIBS or directly beside OBJSTR.
    oat_scope* attributes = record;
    if (oat_field_kind(record, "OBJATTRIBS") != OAT_NONE)
        attributes = oat_need_record(record, "OBJATTRIBS");
    object_placement local, placement;
    // Extra groups after the numbers are read as on an OBJECT line.
    parse_object_objstr(&local, attributes, objstr);
    // OBJSTR places the object relative to the room. The matrix is the identity moved to
    // r->origin, so the room adds a shift and no rotation.
    mat34 at_origin = mat34_identity;
    mat34_translate(at_origin, r->origin);
    placement_transform(&placement, &local, at_origin);
    object_base* object = object_create_by_type(&placement, attributes);
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
}

}  // namespace

void room_load(room* r)
{
    // The room may already be in the list, so it is not compared with itself. Names that differ
    // only in case count as the same room.
    for (const room* other = world.room_list; other; other = other->next)
        if (other != r && strcasecmp(other->name, r->name) == 0)
            graceful_exitf("ERROR: room loaded twice:\"%s\"", escaped_text(r->name).c_str());
    report_overlaps(r);

    r->physics = new room_physics;
    room_physics_init(r->physics);

    oat_scope scope;
    oat_init(&scope);
    const oat_scope_freed freed(&scope);
    oat_load_optional(&scope, r->name, ".RAT", 0);
    // Lists run newest first: the last command of the file runs first.
    oat_list* commands = oat_get_list(&scope, "RAT_COMMANDS");
    for (int i = 0; i < commands->count; ++i)
        run_command(r, commands->entries[i].value);
    oat_list* objects = oat_get_list(&scope, "OBJECTS");
    for (int i = 0; i < objects->count; ++i)
        create_object(r, oat_value_record(objects->entries[i].value));
}
