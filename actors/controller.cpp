// The controller type table and controller_create.
#include "actors/controller.h"

#include "actors/bat2.h"
#include "actors/cobra.h"
#include "actors/fish.h"
#include "actors/land_ai.h"
#include "actors/rat.h"
#include "actors/simple_controllers.h"

#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/oat.h"

// Maps type names to the functions that build controllers. controller_create works out the name
// and the scope holding the parameters from CONTROLLER_TYPE, searches the table and calls the
// matching builder; bad values and unknown names end in oat_error. null_controller_create gives a
// zeroed record and is what an absent attribute leads to.
controller* null_controller_create(oat_scope*)
{
    return static_cast<controller*>(mem_calloc(1, sizeof(controller)));
}

// Several names may share a builder, as DAGGER and BULLET do. The array size is fixed, so an entry
// added here needs CONTROLLER_TYPE_COUNT raised too; a count that is too high would leave zeroed
// entries with a null builder.
const controller_type_entry controller_type_table[CONTROLLER_TYPE_COUNT] = {
    {"NULL", null_controller_create},
    {"FROG", frog_controller_create},
    {"FISH", fishai_create},
    {"SPIDER", spider_controller_create},
    {"BUBBLE", bubble_controller_create},
    {"PLATFORM", platform_controller_create},
    {"CATAPULT", catapult_controller_create},
    {"PLAYER_RELATIVE", player_relative_controller_create},
    {"SKULL", skull_controller_create},
    {"SHARK", shark_controller_create},
    {"LEGS", player_relative_controller_create},
    {"DEMO", demo_controller_create},
    {"DEMO2", demo2_controller_create},
    {"TARGETED_LAND", targeted_land_controller_create},
    {"BAT", bat_controller_create},
    {"DAGGER", projectile_controller_create},
    {"BULLET", projectile_controller_create},
    {"RAT", rat_create},
    {"COBRA", cobra_create},
    {"BAT2", batai_create},
    {"FIRE_BALL", fire_ball_controller_create},
    {"LAND", landai_create},
};

controller* controller_create(oat_scope* scope)
{
    const char* type_name = "NULL";
    // Stays the object's own scope for the string form and is replaced by the nested record for
    // the record form.
    oat_scope* params = scope;
    // The line that names the type, for the refusals.
    const oat_value* type_value = nullptr;
    switch (oat_field_kind(scope, "CONTROLLER_TYPE")) {
    case OAT_NONE: break;
    case OAT_STRING:
        type_name = oat_get_string(scope, "CONTROLLER_TYPE", nullptr);
        type_value = oat_need_value(scope, "CONTROLLER_TYPE");
        break;
    case OAT_RECORD:
        params = oat_need_record(scope, "CONTROLLER_TYPE");
        type_name = oat_get_string(params, "TYPE", nullptr);
        type_value = oat_need_value(params, "TYPE");
        break;
    // This refusal and the one at the end rely on oat_error not returning: the function has no
    // return statement after the search.
    default: oat_error("ERROR: bad CONTROLLER_TYPE value", nullptr, oat_need_value(scope, "CONTROLLER_TYPE"));
    }
    // The comparison is exact and case-sensitive, so "Frog" does not find FROG.
    for (const controller_type_entry& entry : controller_type_table)
        if (std::strcmp(entry.name, type_name) == 0) {
            // The land AI drives its body through the body's animations:
            // without them it would stop at its first state with a message
            // that names no file.
            if (entry.create == landai_create && oat_field_kind(scope, "BODY_ANIM") == OAT_NONE)
                oat_error("ERROR: CONTROLLER_TYPE LAND needs its body's animations (BODY_ANIM)", nullptr,
                          type_value);
            // The builder gets params, while the animation check above looks at the object's
            // scope, since BODY_ANIM belongs to the object and not to the controller's record.
            return entry.create(params);
        }
    const std::string message = "ERROR: CONTROLLER_TYPE \"" + escaped_text(type_name) + "\" not found";
    oat_error(message.c_str(), nullptr, type_value);
}
