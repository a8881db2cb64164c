// The class table.
#include "world/objects/object_types.h"

#include <cstring>
#include <exception>
#include <string>

#include "base/escaped_text.h"
#include "core/list.h"
#include "core/oat.h"
#include "world/bodies/body_object.h"
#include "world/classes/factory.h"
#include "world/classes/intelligent_actor.h"
#include "world/classes/light.h"
#include "world/classes/sound_objects.h"
#include "world/objects/object_naming.h"
#include "world/physics/bumper_rope.h"
#include "world/world.h"
#include "world/zones/zone_classes.h"

const object_type_entry object_type_table[OBJECT_TYPE_COUNT] = {
    {"BODY_OBJECT", body_object_create},
    {"BODY", body_object_create},
    {"EDIT_OBJECT", edit_object_create},
    {"EDIT", edit_object_create},
    {"INTELLIGENT_ACTOR", intelligent_actor_create},
    {"BUMPER", bumper_create},
    {"FACTORY", factory_create},
    {"LIGHT", light_create},
    {"WATER_ZONE", water_zone_create},
    {"LINKMASK_ZONE", linkmask_zone_create},
    {"FLAG_ZONE", flag_zone_create},
    {"POWER_ZONE", power_zone_create},
    {"FLIC_ZONE", flic_zone_create},
    {"ROPE", rope_create},
    {"WATER_SURFACE_ZONE", water_surface_zone_create},
    {"BOYANCY_ZONE", boyancy_zone_create},
    {"COLOR_ZONE", color_zone_create},
    {"FORCE_ZONE", force_zone_create},
    {"ACTION_ZONE", action_zone_create},
    {"WEAPON_ZONE", weapon_zone_create},
    {"NORMAL_WATER_ZONE", normal_water_zone_create},
    {"POINT_SOUND", point_sound_create},
    {"PLAYPEN_ZONE", playpen_zone_create},
    {"COUNTER_ACTION", counter_action_create},
    {"SOUND_ZONE", sound_zone_create},
    {"UP_FROM_SURFACE_ZONE", up_from_surface_zone_create},
    {"DEATH_ZONE", death_zone_create},
    {"TOUCH_SENSOR", touch_sensor_create},
    {"LINEAR_DRIVER", linear_driver_create},
    {"DAMAGE_ZONE", damage_zone_create},
};

namespace {

// A creation under way. One that ends normally leaves the records it
// allocated to their owners; one that a refusal unwinds leaves them
// listed in the world, as the fatal end leaves every object the world
// holds: half made, they are not destroyed, and nothing is lost from
// sight at the end.
class creation_under_way {
public:
    creation_under_way() : first_(world.objects_in_creation), unwinding_(std::uncaught_exceptions())
    {
        ++world.creations_under_way;
    }
    ~creation_under_way()
    {
        --world.creations_under_way;
        if (std::uncaught_exceptions() > unwinding_)
            return;
        while (world.objects_in_creation != first_)
            list_remove(&world.objects_in_creation, world.objects_in_creation->data);
    }
    creation_under_way(const creation_under_way&) = delete;
    creation_under_way& operator=(const creation_under_way&) = delete;

private:
    list_node* first_;
    int unwinding_;
};

}  // namespace

object_base* object_create_by_type(const object_placement* placement, oat_scope* scope)
{
    const creation_under_way creation;
    const char* name = oat_get_string(scope, "OBJECT_TYPE", nullptr);
    for (const object_type_entry& entry : object_type_table)
        if (std::strcmp(entry.name, name) == 0)
            return entry.create(placement, scope);
    const object_type_entry& extra = world.extra_object_type;
    if (extra.create && std::strcmp(extra.name, name) == 0)
        return extra.create(placement, scope);
    // Named with the object's placement and the OBJECT_TYPE line, when
    // they come from files.
    std::string message = "ERROR: OBJECT_TYPE \"" + escaped_text(name) + "\" not found";
    const std::string where = current_object_where();
    if (!where.empty())
        message += "\n" + where;
    refuse_value_where(message, oat_need_value(scope, "OBJECT_TYPE"));
}
