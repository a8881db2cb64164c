// The land AI's constructor: its version check, its tuning attributes,
// its animation message lists, punches, stuns and throws; and its destroy.
#include "actors/land_ai.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "actors/attack.h"
#include "actors/creature_anim.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/action.h"
#include "world/objects/object_naming.h"

namespace {

// The parameters' degrees are converted with this rounded value, not
// PI / 180: the defaults of existing attribute files depend on it.
constexpr float DEFAULT_DEGREE = 0.0174533f;

// Names the record that holds the animation lists and the punches, stuns and throws. landai_create
// refuses a scope in which this key is not a record, so the readers below can take the record for
// granted.
const char* const MESSAGE_LIST_KEY = "LANDAI_MESSAGE_LIST";

}  // namespace

// Indexed by animation kind: row i must hold kind i, because landai_create reads row i's key into
// c->anims[i] and exits on a mismatch. Adding or moving a kind in the enum means moving its row
// here too. The last column marks the lists that may not be empty: standing and the four walks,
// which the gait driver falls back on. The dodge and CHUCKY_BITE keys carry no _MESSAGES suffix,
// so a key can't be built from its kind's name.
const landai_anim_info landai_anim_message_table[LANDAI_ANIM_KINDS] = {
    {ANIM_STAND, "STAND_MESSAGES", 1},
    {ANIM_STD2WLKR, "STD2WLKR_MESSAGES", 0},
    {ANIM_STD2WLKL, "STD2WLKL_MESSAGES", 0},
    {ANIM_WALK0, "WALK0_MESSAGES", 1},
    {ANIM_WALK1, "WALK1_MESSAGES", 1},
    {ANIM_WALK2, "WALK2_MESSAGES", 1},
    {ANIM_WALK3, "WALK3_MESSAGES", 1},
    {ANIM_RWLK2STD, "RWLK2STD_MESSAGES", 0},
    {ANIM_LWLK2STD, "LWLK2STD_MESSAGES", 0},
    {ANIM_LDWLK2RUN, "LDWLK2RUN_MESSAGES", 0},
    {ANIM_RDWLK2RUN, "RDWLK2RUN_MESSAGES", 0},
    {ANIM_RUN0, "RUN0_MESSAGES", 0},
    {ANIM_RUN1, "RUN1_MESSAGES", 0},
    {ANIM_RUN2, "RUN2_MESSAGES", 0},
    {ANIM_RUN3, "RUN3_MESSAGES", 0},
    {ANIM_FRUN2WLK, "FRUN2WLK_MESSAGES", 0},
    {ANIM_LRUN2WLK, "LRUN2WLK_MESSAGES", 0},
    {ANIM_POUND_CHEST, "POUND_CHEST_MESSAGES", 0},
    {ANIM_LOOK, "LOOK_MESSAGES", 0},
    {ANIM_JUMP, "JUMP_MESSAGES", 0},
    {ANIM_GUARD, "GUARD_MESSAGES", 0},
    {ANIM_TURN_LEFT, "TURN_LEFT_MESSAGES", 0},
    {ANIM_TURN_RIGHT, "TURN_RIGHT_MESSAGES", 0},
    {ANIM_SLEEP, "SLEEP_MESSAGES", 0},
    {ANIM_WAKE_UP, "WAKE_UP_MESSAGES", 0},
    {ANIM_LEAP_START, "LEAP_START_MESSAGES", 0},
    {ANIM_LEAP_GLIDE, "LEAP_GLIDE_MESSAGES", 0},
    {ANIM_LEAP_END, "LEAP_END_MESSAGES", 0},
    {ANIM_WALK_LEFT, "WALK_LEFT_MESSAGES", 0},
    {ANIM_WALK_RIGHT, "WALK_RIGHT_MESSAGES", 0},
    {ANIM_CATLEAP, "CATLEAP_MESSAGES", 0},
    {ANIM_RUN_PUNCH, "RUN_PUNCH_MESSAGES", 0},
    {ANIM_SWALK_LEFT, "SWALK_LEFT_MESSAGES", 0},
    {ANIM_SWALK_RIGHT, "SWALK_RIGHT_MESSAGES", 0},
    {ANIM_DEATH, "DEATH_MESSAGES", 0},
    {ANIM_DODGE_LEFT, "DODGE_LEFT", 0},
    {ANIM_DODGE_RIGHT, "DODGE_RIGHT", 0},
    {ANIM_CHUCKY_BITE, "CHUCKY_BITE", 0},
    {ANIM_POUND, "POUND_MESSAGES", 0},
    {ANIM_THROW0, "THROW0_MESSAGES", 0},
    {ANIM_THROW1, "THROW1_MESSAGES", 0},
    {ANIM_THROW2, "THROW2_MESSAGES", 0},
    {ANIM_STOMP, "STOMP_MESSAGES", 0},
};

// Overwrites *list without freeing what it held, so it must be given a list that is still empty.
// The messages then belong to the list until anim_message_list_free. A count of 0 is accepted
// unless required is set, and Send_Message_List later treats such a list as nothing to play.
void landai_read_anim_messages(oat_scope* scope, anim_message_list* list, const char* key, int required)
{
    anim_messages read;
    anim_messages_read(&read, scope, key);
    if (read.count == 0 && required) {
        const std::string message = std::string("landai: Need animation message '") + key + "'!\n";
        refuse_where(message, field_where(scope, key));
    }
    *list = anim_message_list{read.count, read.messages, -1, 0, 0};
    // One message is enough to make the whole list play in order, and PLAY_IN_ORDER defaults to 1.
    // The weighted random choice therefore needs a 0 on every message: of three messages with 0, 0
    // and no value, the third alone turns in_order on.
    for (int i = 0; i < list->count; ++i)
        if (oat_get_bool(list->messages[i].params, "PLAY_IN_ORDER", 1))
            list->in_order = 1;
}

// Frees the messages and their array but not the list itself, which is a member of the controller.
// Resetting count and pointer leaves an empty list, so a later pass finds no message to free
// twice.
void anim_message_list_free(anim_message_list* list)
{
    for (int i = 0; i < list->count; ++i)
        message_free(&list->messages[i]);
    mem_free(list->messages);
    list->count = 0;
    list->messages = nullptr;
}

// Splits the key's text at spaces into parts->names: "ab  cd " gives a count of 2 with "ab" and
// "cd". A null scope or a missing key gives an empty set, so part fields are optional. Just the
// space character separates; a tab would become part of a name.
void make_punch_parts(punch_parts* parts, oat_scope* scope, const char* key)
{
    *parts = punch_parts{};
    const char* text = scope ? oat_get_string(scope, key, "") : "";
    const std::string where = scope ? field_where(scope, key) : "";
    const char* s = text;
    while (*s) {
        while (*s == ' ')
            ++s;
        // Trailing spaces end the loop here, before the limit is tested, so a full set followed by
        // blanks is not refused.
        if (!*s)
            break;
        const char* end = s;
        while (*end && *end != ' ')
            ++end;
        size_t len = static_cast<size_t>(end - s);
        // Tested before the copy, since names has a fixed number of slots and count is the next
        // free one.
        if (parts->count == MAX_PUNCH_PARTS) {
            const std::string message =
                std::string("make_punch_parts: Too many punch parts! key: '") + key + "'";
            refuse_where(message, where);
        }
        // The terminator needs a byte too, so a name of exactly PUNCH_PART_LEN characters is
        // already refused; the longest accepted has one less.
        if (len >= PUNCH_PART_LEN) {
            // The part is a slice of a longer text with no terminator of its own, so it is copied
            // out and closed before it goes into the message.
            char name[OAT_MAX_STRING + 1];
            std::memcpy(name, s, len);
            name[len] = 0;
            const std::string message = std::string("make_punch_parts: Punch part too long! key: '") + key +
                                        "' part: '" + escaped_text(name) + "'";
            refuse_where(message, where);
        }
        std::memcpy(parts->names[parts->count], s, len);
        parts->names[parts->count][len] = 0;
        parts->count += 1;
        s = end;
    }
}

namespace {

// Returns null when the scope or the field is absent, which makes each action optional. A list
// that is returned belongs to the field it is stored in and is released in landai_destroy, so a
// new action field needs its own action_list_free there.
action_list* read_action_list(oat_scope* scope, const char* key)
{
    if (!scope || oat_field_kind(scope, key) == OAT_NONE)
        return nullptr;
    return action_list_create(oat_need_list(scope, key));
}

void check_version(oat_scope* s)
{
    // Named with the version's line, or the record that lacks it.
    const std::string where = field_where(s, "LAND_AI_VERSION");
    char message[200];
    // Absence is tested by kind first. Otherwise the default of 0 given to oat_get_real would be
    // reported as a version that the record never stated.
    if (oat_field_kind(s, "LAND_AI_VERSION") == OAT_NONE) {
        std::snprintf(message, sizeof message,
                      "landai: LAND_AI_VERSION not found, please update your OAT file.\nNeed version %f.\n",
                      static_cast<double>(LAND_AI_VERSION));
        refuse_where(message, where);
    }
    float version = oat_get_real(s, "LAND_AI_VERSION", 0);
    // Versions are floats read from data, so they are compared with a tolerance instead of for
    // equality: a difference of 0.00005 passes, one of 0.001 is refused.
    if (std::fabs(version - LAND_AI_VERSION) >= 0.0001f) {
        std::snprintf(message, sizeof message,
                      "landai: LAND_AI_VERSION is invalid, please update your OAT file.\n"
                      "Need version %f, found version %f.\n",
                      static_cast<double>(LAND_AI_VERSION), static_cast<double>(version));
        refuse_where(message, where);
    }
}

// The controller-scope attributes read before the message list.
void read_motion_params(landai_params& p, oat_scope* s)
{
    p.area_plane = oat_get_int(s, "AREA_PLANE", 2, INT_MIN, INT_MAX);
    p.walk_max_velocity = oat_get_real(s, "WALK_MAX_VELOCITY", 2.5f);
    p.run_max_velocity = oat_get_real(s, "RUN_MAX_VELOCITY", 3.0f);
    p.yaw_velocity = oat_get_real(s, "YAW_VELOCITY", 160);
    p.attack_yaw_velocity = oat_get_real(s, "ATTACK_YAW_VELOCITY", 180);
    p.walk_base_speed = oat_get_real(s, "WALK_BASE_SPEED", 1.02f);
    p.walk_base_fps = oat_get_real(s, "WALK_BASE_FPS", 25);
    p.run_base_speed = oat_get_real(s, "RUN_BASE_SPEED", 2.7f);
    p.run_base_fps = oat_get_real(s, "RUN_BASE_FPS", 25);
    p.max_force = oat_get_real(s, "MAX_FORCE", 11000);
    p.min_walk_fps = oat_get_real(s, "MIN_WALK_FPS", 9);
    p.min_run_fps = oat_get_real(s, "MIN_RUN_FPS", 9);
    p.very_near_speed = oat_get_real(s, "VERY_NEAR_SPEED", 0.5f);
    p.near_speed = oat_get_real(s, "NEAR_SPEED", 0.85f);
    p.very_near_cell_dist2 = oat_get_int(s, "VERY_NEAR_CELL_DIST2", 4, INT_MIN, INT_MAX);
    // Derived once from the value just read, so the two must change together.
    p.very_near_cell_count = spiral_count_within(p.very_near_cell_dist2);
    // Stored in radians: the default of 30 becomes 30 * 0.0174533 = 0.523599. The defaults on
    // these lines are in degrees, as the attribute is.
    p.slow_turn_threshold = oat_get_real(s, "SLOW_TURN_THRESHOLD", 30) * DEFAULT_DEGREE;
    p.turn_90_slowdown = oat_get_real(s, "TURN_90_SLOWDOWN", 0.5f);
    p.near_target_slowdown = oat_get_real(s, "NEAR_TARGET_SLOWDOWN", 0.35f);
    p.turn_delay = oat_get_real(s, "TURN_DELAY", 0.14f);
    p.init_punch_dist = oat_get_real(s, "INIT_PUNCH_DIST", 0.2f);
    p.punch_yaw_tol = oat_get_real(s, "PUNCH_YAW_TOL", 20);  // converted after the punches
    p.walk_to_run_delay = oat_get_real(s, "WALK_TO_RUN_DELAY", 1.0f);
    p.walk_to_run_moving_towards = oat_get_real(s, "WALK_TO_RUN_MOVING_TOWARDS", 8);
    p.walk_to_run_moving_away = oat_get_real(s, "WALK_TO_RUN_MOVING_AWAY", 2);
    p.walk_to_run_vurda_still = oat_get_real(s, "WALK_TO_RUN_VURDA_STILL", 4);
    p.run_to_walk_moving_towards = oat_get_real(s, "RUN_TO_WALK_MOVING_TOWARDS", 4);
    p.run_to_walk_moving_away = oat_get_real(s, "RUN_TO_WALK_MOVING_AWAY", 0.5f);
    p.run_to_walk_vurda_still = oat_get_real(s, "RUN_TO_WALK_VURDA_STILL", 1.8f);
    // Falls back on the walking limit, so WALK_MAX_VELOCITY has to be read first. A record that
    // sets that to 3 and leaves this key out gets 3 here as well, not 2.5.
    p.walk_to_run_max_velocity = oat_get_real(s, "WALK_TO_RUN_MAX_VELOCITY", p.walk_max_velocity);
    p.min_run_forward_dist = oat_get_real(s, "MIN_RUN_FORWARD_DIST", 5.5f);
    p.forward_dist_threshold = oat_get_real(s, "FORWARD_DIST_THRESHOLD", 1.3f);
    p.ai_debug = oat_get_bool(s, "AI_DEBUG", 0);
    p.print_health = oat_get_bool(s, "PRINT_HEALTH", 0);
    p.print_damage = oat_get_bool(s, "PRINT_DAMAGE", 0);
    p.anim_test = oat_get_bool(s, "ANIM_TEST", 0);
    // AI_DEBUG wins over DRAW_MAP: with it on, the overlay stays off whatever the record says.
    p.draw_map = !p.ai_debug && oat_get_bool(s, "DRAW_MAP", 0);
    p.stand_to_walk_speed = oat_get_real(s, "STAND_TO_WALK_SPEED", 0.8f);
    p.jump = oat_get_bool(s, "JUMP", 0);
    p.jump_dist_lo = oat_get_real(s, "JUMP_DIST_LO", 3.0f);
    p.jump_dist_hi = oat_get_real(s, "JUMP_DIST_HI", 3.4f);
    p.jump_head_room = oat_get_real(s, "JUMP_HEAD_ROOM", 3.0f);
    p.min_jump_forward_dist = oat_get_real(s, "MIN_JUMP_FORWARD_DIST", 5.0f);
    p.jump_impulse = oat_get_real(s, "JUMP_IMPULSE", 4.9f);
    p.jump_yaw_tol = oat_get_real(s, "JUMP_YAW_TOL", 5) * DEFAULT_DEGREE;
    p.jump_for_impulse = oat_get_real(s, "JUMP_FOR_IMPULSE", 2.0f);
    p.jump_travel_less_dist = oat_get_real(s, "JUMP_TRAVEL_LESS_DIST", 0);
    p.jump_delay_time = oat_get_real(s, "JUMP_DELAY_TIME", 0.5f);
}

// The attributes read after the message list, in the file's reading order.
void read_behaviour_params(landai_controller* c, oat_scope* s, oat_scope* m)
{
    landai_params& p = c->p;
    p.init_health = oat_get_real(s, "INIT_HEALTH", 45);
    c->health = c->initial_health = p.init_health;
    // An INIT_HEALTH of 0 or below does not mean a creature that starts dead; it marks one that
    // can't be hurt.
    c->invulnerable = p.init_health <= 0;
    p.punch_delay_lo = oat_get_real(s, "PUNCH_DELAY_LO", 0.05f);
    p.punch_delay_hi = oat_get_real(s, "PUNCH_DELAY_HI", 0.15f);
    p.lurk_after_punch = oat_get_real(s, "LURK_AFTER_PUNCH", 0);
    p.lurk_time_lo = oat_get_real(s, "LURK_TIME_LO", 3);
    p.lurk_time_hi = oat_get_real(s, "LURK_TIME_HI", 8);
    p.pound_chest_dist_init = oat_get_real(s, "POUND_CHEST_DIST_INIT", 1.0f);
    p.pound_chest_rate = oat_get_real(s, "POUND_CHEST_RATE", 0.25f);
    p.turn_in_place_dist = oat_get_real(s, "TURN_IN_PLACE_DIST", 0.3f);
    p.stun_turn_in_place_dist = oat_get_real(s, "STUN_TURN_IN_PLACE_DIST", 0.9f);
    p.attack_yaw_velocity_dist = oat_get_real(s, "ATTACK_YAW_VELOCITY_DIST", 3.5f);
    p.side_damage = oat_get_real(s, "SIDE_DAMAGE", 0.6f);
    p.back_damage = oat_get_real(s, "BACK_DAMAGE", 0.75f);
    p.retrain_timeout = oat_get_real(s, "RETRAIN_TIMEOUT", 25);
    p.direct_attack_dist = oat_get_real(s, "DIRECT_ATTACK_DIST", 1.5f);
    p.max_attack_dist = oat_get_real(s, "MAX_ATTACK_DIST", LANDAI_FAR);
    p.guard_mode = oat_get_bool(s, "GUARD_MODE", 0);
    p.start_asleep = oat_get_bool(s, "START_ASLEEP", 0);
    // Read from m, the message list record, while most keys here come from s, the controller's own
    // scope. The two are not interchangeable: a key looked up in the other record would not be
    // found there and would silently take its default.
    p.turn_frames = oat_get_real(m, "TURN_FRAMES", 0);
    p.bite_damage_lo = oat_get_real(s, "BITE_DAMAGE_LO", 0);
    p.bite_damage_hi = oat_get_real(s, "BITE_DAMAGE_HI", 0);
    p.bite_max_dist = oat_get_real(s, "BITE_MAX_DIST", 0);
    p.bite_yaw_tol = oat_get_real(s, "BITE_YAW_TOL", 15) * DEFAULT_DEGREE;
    p.num_bites_lo = oat_get_int(s, "NUM_BITES_LO", 0, -LANDAI_MAX_COUNT, LANDAI_MAX_COUNT);
    p.num_bites_hi = oat_get_int(s, "NUM_BITES_HI", 0, -LANDAI_MAX_COUNT, LANDAI_MAX_COUNT);
    p.lurk_after_bite_time_lo = oat_get_real(s, "LURK_AFTER_BITE_TIME_LO", 0);
    p.lurk_after_bite_time_hi = oat_get_real(s, "LURK_AFTER_BITE_TIME_HI", 0);
    make_punch_parts(&p.bite_part, m, "BITE_PART");
    p.leap_dist_lo = oat_get_real(s, "LEAP_DIST_LO", 1.2f);
    p.leap_dist_hi = oat_get_real(s, "LEAP_DIST_HI", 1.5f);
    p.leap_yaw_tol = oat_get_real(s, "LEAP_YAW_TOL", 15) * DEFAULT_DEGREE;
    p.leap_impulse = oat_get_real(s, "LEAP_IMPULSE", 4.8f);
    p.leap_max_velocity = oat_get_real(s, "LEAP_MAX_VELOCITY", 3.0f);
    p.leap_hit_dist = oat_get_real(s, "LEAP_HIT_DIST", 0.2f);
    p.leap_forward_dist = oat_get_real(s, "LEAP_FORWARD_DIST", 3.0f);
    p.leap_start_pitch = oat_get_real(s, "LEAP_START_PITCH", 20);
    p.leap_end_pitch = oat_get_real(s, "LEAP_END_PITCH", 13);
    p.leap_up_time = oat_get_real(s, "LEAP_UP_TIME", 0.3f);
    p.leap_down_time = oat_get_real(s, "LEAP_DOWN_TIME", 0.8f);
    make_punch_parts(&p.leap_part, m, "LEAP_PART");
    p.run_path_average_dist = oat_get_real(s, "RUN_PATH_AVERAGE_DIST", 12);
    p.dist_to_target_threshold = oat_get_real(s, "DIST_TO_TARGET_THRESHOLD", 0.2f);
    p.walking_turn_frames = oat_get_real(m, "WALKING_TURN_FRAMES", 30);
    p.alt_run_code = oat_get_bool(s, "ALT_RUN_CODE", 0);
    p.run_punch_init_dist = oat_get_real(m, "RUN_PUNCH_INIT_DIST", -1);
    make_punch_parts(&p.run_punch_part, m, "RUN_PUNCH_PART");
    p.kick_evading = oat_get_bool(s, "KICK_EVADING", 1);
    p.cbite_up_impulse = oat_get_real(s, "CBITE_UP_IMPULSE", 3.0f);
    p.cbite_forward_impulse = oat_get_real(s, "CBITE_FORWARD_IMPULSE", 2.0f);
    p.cbite_min_forward_dist = oat_get_real(s, "CBITE_MIN_FORWARD_DIST", 5.0f);
    p.cbite_min_dist = oat_get_real(s, "CBITE_MIN_DIST", 2.0f);
    p.cbite_sync_walk = oat_get_bool(s, "CBITE_SYNC_WALK", 0);
    p.cbite_pop_to_walk2 = oat_get_bool(s, "CBITE_POP_TO_WALK2", 0);
    p.cbite_stop_on_land = oat_get_bool(s, "CBITE_STOP_ON_LAND", 0);
    p.random_dodge = oat_get_bool(s, "RANDOM_DODGE", 1);
    p.dodge = oat_get_bool(s, "DODGE", 1);
    p.dodge_min_forward_dist = oat_get_real(s, "DODGE_MIN_FORWARD_DIST", 6.0f);
    p.dodge_up_impulse = oat_get_real(s, "DODGE_UP_IMPULSE", 3.0f);
    p.dodge_forward_impulse = oat_get_real(s, "DODGE_FORWARD_IMPULSE", 2.0f);
    p.random_dodge_time_lo = oat_get_real(s, "RANDOM_DODGE_TIME_LO", 0.5f);
    p.random_dodge_time_hi = oat_get_real(s, "RANDOM_DODGE_TIME_HI", 2.5f);
    p.dodge_min_dist = oat_get_real(s, "DODGE_MIN_DIST", 0.85f);
    p.instant_turning = oat_get_bool(s, "INSTANT_TURNING", 1);
    // Cut down to whole frames: 5.9 counts as 5.
    p.instant_turning_frames = std::floor(oat_get_real(s, "INSTANT_TURNING_FRAMES", 5));
    p.iturn_delay = oat_get_real(s, "ITURN_DELAY", 0.25f);
    p.iturn_max_yaw = oat_get_real(s, "ITURN_MAX_YAW", LANDAI_FAR) * DEFAULT_DEGREE;
    p.retreating = oat_get_bool(s, "RETREATING", 0);
    p.always_retreat_health = oat_get_real(s, "ALWAYS_RETREAT_HEALTH", -LANDAI_FAR);
    p.retreat_time_lo = oat_get_real(s, "RETREAT_TIME_LO", 9);
    p.retreat_time_hi = oat_get_real(s, "RETREAT_TIME_HI", 17);
    p.min_dist_to_target = oat_get_real(s, "MIN_DIST_TO_TARGET", 0.35f);
    float line = oat_get_real(s, "MAX_DIST_FROM_LINE", 0.35f);
    // Kept squared, so it must be compared with a squared distance: the default of 0.35 is held as
    // 0.1225.
    p.max_dist_from_line = line * line;
    p.retract_punches = oat_get_bool(s, "RETRACT_PUNCHES", 1);
    p.indirect_targeting = oat_get_bool(s, "INDIRECT_TARGETING", 1);
    p.wall_radius = oat_get_real(s, "WALL_RADIUS", 0);
    p.time_between_pounds = oat_get_real(m, "TIME_BETWEEN_POUNDS", 3.0f);
    p.pound_up_impulse = oat_get_real(m, "POUND_UP_IMPULSE", 0);
    // Null when the record has no POUND_ACTION. The controller owns the list and landai_destroy
    // frees it.
    p.pound_action = read_action_list(m, "POUND_ACTION");
    p.predict_pos_when_attacking = oat_get_bool(s, "PREDICT_POS_WHEN_ATTACKING", 0);
    p.predict_pos_ahead_time = oat_get_real(m, "PREDICT_POS_AHEAD_TIME", 0.25f);
    p.pop_to_walk = oat_get_bool(s, "POP_TO_WALK", 1);
    make_punch_parts(&p.chucky_bite_part, m, "CHUCKY_BITE_PART");
    p.bite_sound = oat_get_bool(m, "BITE_SOUND", 1);
    p.cbite_yaw_tol = oat_get_real(s, "CBITE_YAW_TOL", 10);
    p.cbite_delay_lo = oat_get_real(s, "CBITE_DELAY_LO", 3.0f);
    p.cbite_delay_hi = oat_get_real(s, "CBITE_DELAY_HI", 6.0f);
    p.stop_before_punching = oat_get_bool(s, "STOP_BEFORE_PUNCHING", 0);
    const char* behavior = oat_get_string(s, "BEHAVIOR", "");
    // An exact comparison: any other spelling is the normal behaviour.
    p.behavior = std::strcmp(behavior, "SCARED") == 0     ? BEHAVIOR_SCARED
                 : std::strcmp(behavior, "HESITANT") == 0 ? BEHAVIOR_HESITANT
                                                          : BEHAVIOR_NORMAL;
    p.scared_retreat_dist = oat_get_real(s, "SCARED_RETREAT_DIST", 1.5f);
    p.hesitant_attack_health = oat_get_real(s, "HESITANT_ATTACK_HEALTH", 3);
    p.stun_while_punching = oat_get_bool(s, "STUN_WHILE_PUNCHING", 0);
    p.mboss_mode = oat_get_bool(s, "MBOSS_MODE", 0);
    p.mboss_max_dist_from_start = oat_get_real(s, "MBOSS_MAX_DIST_FROM_START", 1.6f);
    p.stand_cycle_fps = oat_get_real(m, "STAND_CYCLE_FPS", 15);
    landai_read_throws(c, m);
    p.num_pounds_min = oat_get_int(m, "NUM_POUNDS_MIN", 1, -LANDAI_MAX_COUNT, LANDAI_MAX_COUNT);
    p.num_pounds_max = oat_get_int(m, "NUM_POUNDS_MAX", 1, -LANDAI_MAX_COUNT, LANDAI_MAX_COUNT);
    p.force_pound_dist = oat_get_real(m, "FORCE_POUND_DIST", 3.0f);
    // The default of 650 degrees becomes about 11.34 radians.
    p.retreat_yaw_velocity = oat_get_real(s, "RETREAT_YAW_VELOCITY", 650) * DEFAULT_DEGREE;
    // Relies on init_punch_dist and punch_yaw_tol, which read_motion_params has filled in by now,
    // as the defaults of each punch. It also has to run before the constructor converts
    // punch_yaw_tol to radians.
    landai_read_punches(c, m);
    landai_read_stuns(c, m);
}

}  // namespace

void landai_read_punches(landai_controller* c, oat_scope* messages)
{
    // PUNCH_YAW_TOL is still in degrees here; the constructor converts it after.
    const float punch_yaw_tol_degrees = c->p.punch_yaw_tol;
    // Set before the early return, so a record without PUNCHES leaves a controller with no
    // punches.
    c->punch_count = 0;
    if (oat_field_kind(messages, "PUNCHES") == OAT_NONE)
        return;
    oat_list* list = oat_need_list(messages, "PUNCHES");
    // Checked before anything is stored, because c->punches is a fixed array that the loop indexes
    // up to the list's count.
    if (list->count > MAX_PUNCHES)
        refuse_where("landai: Increase MAX_PUNCHES!\n", field_where(messages, "PUNCHES"));
    // Held in the attribute list's order, the reverse of the file's.
    for (int i = 0; i < list->count; ++i) {
        oat_scope* s = oat_value_record(list->entries[static_cast<size_t>(i)].value);
        landai_punch& punch = c->punches[i];
        // Raised before the entry is read, not after. If a field of the third punch is refused,
        // punch_count is already 3 and landai_destroy frees what that punch holds so far; its
        // unread fields are still zero from the calloc. Raising it at the end of the loop would
        // leak the half-read punch.
        c->punch_count = i + 1;
        landai_read_anim_messages(s, &punch.anim_messages, "ANIM_MESSAGES", 1);
        // A weight of 0 or less counts as 1, so a punch can't be switched off through its weight.
        punch.weight = std::max(1, oat_get_int(s, "WEIGHT", 1, INT_MIN, LANDAI_MAX_WEIGHT));
        punch.init_dist = oat_get_real(s, "INIT_DIST", c->p.init_punch_dist);
        // The tolerance is cut to whole degrees before the conversion, and the default goes the
        // same way: 20.7 becomes 20, then 0.349066 radians, and anything below 1 becomes 0. This
        // is why the default must arrive in degrees.
        punch.yaw_tol = std::trunc(oat_get_real(s, "YAW_TOL", punch_yaw_tol_degrees)) * DEFAULT_DEGREE;
        punch.min_health = oat_get_real(s, "MIN_HEALTH", 0);
        punch.max_health = oat_get_real(s, "MAX_HEALTH", 1.0f);
        const std::string health_where = fields_where(s, {"MIN_HEALTH", "MAX_HEALTH"});
        // Equal bounds pass. The test runs on the defaults too, so a punch that sets just
        // MIN_HEALTH 0.5 gets the range 0.5 to 1.
        if (punch.min_health > punch.max_health)
            refuse_where("landai: MAX_HEALTH must be greater than MIN_HEALTH!\n", health_where);
        if (punch.min_health > 1.0f || punch.max_health > 1.0f)
            refuse_where("landai: MIN_HEALTH and MAX_HEALTH must range from 0-1\n", health_where);
        make_punch_parts(&punch.part, s, "PART");
        punch.punch_action = read_action_list(s, "PUNCH_ACTION");
        punch.punch_up_impulse = oat_get_real(s, "PUNCH_UP_IMPULSE", 0);
    }
}

// Follows the same pattern as the punches: no STUNS field means no stuns, the limit is checked
// before the fixed array is written, and the count goes up ahead of each read so that a refusal
// leaves nothing behind.
void landai_read_stuns(landai_controller* c, oat_scope* messages)
{
    c->stun_count = 0;
    if (oat_field_kind(messages, "STUNS") == OAT_NONE)
        return;
    oat_list* list = oat_need_list(messages, "STUNS");
    if (list->count > MAX_STUNS)
        refuse_where("landai: Increase MAX_STUNS!\n", field_where(messages, "STUNS"));
    for (int i = 0; i < list->count; ++i) {
        oat_scope* s = oat_value_record(list->entries[static_cast<size_t>(i)].value);
        c->stun_count = i + 1;
        landai_read_anim_messages(s, &c->stuns[i].anim_messages, "ANIM_MESSAGES", 1);
        // One threshold for every stun, from the message list record.
        c->stuns[i].damage_threshold = oat_get_real(messages, "DAMAGE_THRESHOLD", 0.5f);
    }
}

// Fills the three throw actions, null where the record has none, and the timer bounds. The bounds
// are cut to whole numbers, so a THROW_TIMER_MAX of 3.9 acts as 3.
void landai_read_throws(landai_controller* c, oat_scope* messages)
{
    const char* const keys[3] = {"THROW0_ACTION", "THROW1_ACTION", "THROW2_ACTION"};
    for (int i = 0; i < 3; ++i)
        c->p.throw_actions[i] = read_action_list(messages, keys[i]);
    c->p.throw_timer_min = std::trunc(oat_get_real(messages, "THROW_TIMER_MIN", 0));
    c->p.throw_timer_max = std::trunc(oat_get_real(messages, "THROW_TIMER_MAX", 3.0f));
}

// Builds the controller in a fixed order: version, motion attributes, animation lists, then
// behaviour with throws, punches and stuns, each step using values from the ones before. The
// caller receives the base member and owns the controller.
controller* landai_create(oat_scope* scope)
{
    // Ended with what it holds when a refusal unwinds the reading.
    const auto end_unfinished = [](landai_controller* unfinished) {
        // landai_destroy releases what the controller holds but not its memory, so the block is
        // freed separately and after it.
        landai_destroy(&unfinished->base);
        mem_free(unfinished);
    };
    // The zeroed block is what makes an early end possible: counts are 0 and pointers null, so
    // landai_destroy can run after any step of the reading. A field whose empty state is not zero
    // has to be set by hand below, before the first read that can refuse.
    std::unique_ptr<landai_controller, decltype(end_unfinished)> held(
        static_cast<landai_controller*>(mem_calloc(1, sizeof(landai_controller))), end_unfinished);
    landai_controller* c = held.get();
    c->base.destroy = landai_destroy;
    c->base.tick = landai_update;
    c->base.message = landai_message;
    c->not_started = 1;
    c->gait_kind = ANIM_NONE;
    // Zero is a valid punch index, so "none chosen" has to be -1.
    c->chosen_punch = -1;
    c->escape_heading = -1;
    // -1 stands for a list that has sent nothing yet; Send_Message_List looks for a PLAY_FIRST
    // message in that state.
    for (anim_message_list& list : c->anims)
        list.last = -1;

    // Comes first so that an outdated record is answered with the version message and not with a
    // complaint about some attribute that has changed since.
    check_version(scope);
    read_motion_params(c->p, scope);

    // Covers both a missing key and one of another kind, before the record is fetched.
    if (oat_field_kind(scope, MESSAGE_LIST_KEY) != OAT_RECORD)
        refuse_where("landai: Need LANDI_MESSAGE_LIST", field_where(scope, MESSAGE_LIST_KEY));
    oat_scope* messages = oat_need_record(scope, MESSAGE_LIST_KEY);
    make_punch_parts(&c->p.jump_part, messages, "JUMP_PART");
    for (int i = 0; i < LANDAI_ANIM_KINDS; ++i) {
        const landai_anim_info& row = landai_anim_message_table[i];
        // The rest of the AI picks lists as c->anims[kind], so a table out of step with the enum
        // would play the wrong animations without any other sign.
        if (row.kind != i)
            graceful_exitf("landai: anim_message_info type bad at entry %i\n", i);
        landai_read_anim_messages(messages, &c->anims[i], row.key, row.required);
    }
    read_behaviour_params(c, scope, messages);
    // Has to stay after read_behaviour_params. Converted earlier, the default of 20 would reach
    // the punches as 0.349 and be truncated to 0, leaving them no yaw tolerance.
    c->p.punch_yaw_tol *= DEFAULT_DEGREE;
    c->active_attack = nullptr;
    // release() takes the controller out of the guard's hands; without it the finished object
    // would be destroyed on return.
    return &held.release()->base;
}

// Frees the lists and actions the controller owns and ends a running attack, but leaves the
// controller's own memory to the caller. It also serves half-built controllers from landai_create,
// so it may not assume that any read took place. The cast back from the base needs base to stay
// the first member.
void landai_destroy(controller* self)
{
    auto* c = reinterpret_cast<landai_controller*>(self);
    for (anim_message_list& list : c->anims)
        anim_message_list_free(&list);
    landai_end_attack(c);
    for (int i = 0; i < c->punch_count; ++i) {
        anim_message_list_free(&c->punches[i].anim_messages);
        action_list_free(c->punches[i].punch_action);
        c->punches[i].punch_action = nullptr;
    }
    for (int i = 0; i < c->stun_count; ++i)
        anim_message_list_free(&c->stuns[i].anim_messages);
    // With the counts at 0 and the pointers null, the controller no longer refers to anything
    // freed above.
    c->punch_count = 0;
    c->stun_count = 0;
    action_list_free(c->p.pound_action);
    c->p.pound_action = nullptr;
    // Taken by reference so that the null lands in the controller's array and not in a copy.
    for (action_list*& list : c->p.throw_actions) {
        action_list_free(list);
        list = nullptr;
    }
}
