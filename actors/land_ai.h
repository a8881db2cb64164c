// The land AI: the controller of the walking, running, jumping and
// fighting creatures. One record per creature holds its tuning read from
// the attribute file, its animation message lists, its punches and stuns,
// and the state of a machine of 26 states that runs every substep.
#pragma once

#include <cmath>
#include <cstdint>

#include "actors/controller.h"
#include "actors/pathfind/mapman.h"
#include "core/maths.h"
#include "world/actions/message.h"

struct action_list;
struct attack;
struct Geom_Anim_List;
struct oat_scope;
struct phys_object;

constexpr float LAND_AI_VERSION = 2.6f;
constexpr int LANDAI_ANIM_KINDS = 43;
constexpr int MAX_PUNCHES = 5;
constexpr int MAX_STUNS = 4;
constexpr int MAX_PUNCH_PARTS = 4;
constexpr int PUNCH_PART_LEN = 12;   // 11 characters and the terminator
constexpr int THROW_QUEUE_SIZE = 6;  // one slot stays free
constexpr int LANDAI_PATH_MAX = 30;
constexpr int LANDAI_MAX_STATE_CHANGES = 1024;
constexpr float LANDAI_FAR = 1e37f;
// The largest count (of bites, of pounds) and pick weight a creature's
// file may give, either sign: their sums and differences stay within
// the int range.
constexpr int LANDAI_MAX_COUNT = 1000000;
constexpr int LANDAI_MAX_WEIGHT = 32767;

// Rows of the animation message table; the gait driver's kinds.
enum landai_anim : uint8_t {
    ANIM_STAND = 0,
    ANIM_STD2WLKR = 1,
    ANIM_STD2WLKL = 2,
    ANIM_WALK0 = 3,
    ANIM_WALK1 = 4,
    ANIM_WALK2 = 5,
    ANIM_WALK3 = 6,
    ANIM_RWLK2STD = 7,
    ANIM_LWLK2STD = 8,
    ANIM_LDWLK2RUN = 9,
    ANIM_RDWLK2RUN = 10,
    ANIM_RUN0 = 11,
    ANIM_RUN1 = 12,
    ANIM_RUN2 = 13,
    ANIM_RUN3 = 14,
    ANIM_FRUN2WLK = 15,
    ANIM_LRUN2WLK = 16,
    ANIM_POUND_CHEST = 17,
    ANIM_LOOK = 18,
    ANIM_JUMP = 19,
    ANIM_GUARD = 20,
    ANIM_TURN_LEFT = 21,
    ANIM_TURN_RIGHT = 22,
    ANIM_SLEEP = 23,
    ANIM_WAKE_UP = 24,
    ANIM_LEAP_START = 25,
    ANIM_LEAP_GLIDE = 26,
    ANIM_LEAP_END = 27,
    ANIM_WALK_LEFT = 28,
    ANIM_WALK_RIGHT = 29,
    ANIM_CATLEAP = 30,
    ANIM_RUN_PUNCH = 31,
    ANIM_SWALK_LEFT = 32,
    ANIM_SWALK_RIGHT = 33,
    ANIM_DEATH = 34,
    ANIM_DODGE_LEFT = 35,
    ANIM_DODGE_RIGHT = 36,
    ANIM_CHUCKY_BITE = 37,
    ANIM_POUND = 38,
    ANIM_THROW0 = 39,
    ANIM_THROW1 = 40,
    ANIM_THROW2 = 41,
    ANIM_STOMP = 42,
    ANIM_NONE = 255,
};

struct landai_anim_info {
    uint8_t kind;     // equal to the row number
    const char* key;  // in LANDAI_MESSAGE_LIST
    int required;
};
extern const landai_anim_info landai_anim_message_table[LANDAI_ANIM_KINDS];

// Entry numbers of the states: each state k owns 2k and 2k+1, one to
// enter it and the other to run it (entry ^ 1).
enum landai_state_number : int {
    ENTER_LURKING = 1,
    ENTER_RETRAIN = 3,
    ENTER_FALLING = 5,
    ENTER_ATTACK = 7,
    ENTER_PUNCH = 9,
    ENTER_PCHEST = 11,
    ENTER_LOOK = 13,
    ENTER_JUMPING = 15,
    ENTER_HIT = 17,
    ENTER_DIE = 19,
    ENTER_GUARD = 21,
    ENTER_ITURN = 23,
    ENTER_TURN = 25,
    ENTER_SLEEP = 27,
    ENTER_WAKE_UP = 29,
    ENTER_ANIMTST = 31,
    ENTER_LEAP = 32,
    ENTER_WTURN = 34,
    ENTER_CLEAP = 36,
    ENTER_WFORWD = 38,
    ENTER_ESCAPE = 40,
    ENTER_DODGE = 42,
    ENTER_CBITE = 44,
    ENTER_RETREAT = 46,
    ENTER_POUND = 48,
    ENTER_MBOSS = 50,
};
constexpr int LANDAI_STATE_COUNT = 26;

// What the states ask of the gait driver.
enum landai_gait_request : int8_t {
    GAIT_NOTHING = 0,
    GAIT_STOP = 1,
    GAIT_WALK = 2,
    GAIT_RUN = 3,
    GAIT_RUN_PUNCH = 4,
};

enum landai_behavior : uint8_t {
    BEHAVIOR_NORMAL = 0,
    BEHAVIOR_SCARED = 1,
    BEHAVIOR_HESITANT = 2,
};

struct anim_message_list {
    int count;                 // 0: the list is absent
    object_message* messages;  // kind BODY_ANIM, file order
    int last;                  // index sent last; -1 when none yet
    int first;                 // index of the PLAY_FIRST message sent
    int in_order;
};

struct punch_parts {
    int count;
    char names[MAX_PUNCH_PARTS][PUNCH_PART_LEN];
};

struct landai_punch {
    int weight;  // at least 1
    anim_message_list anim_messages;
    float init_dist;
    float yaw_tol;     // radians
    float min_health;  // fractions of the initial health
    float max_health;
    punch_parts part;
    action_list* punch_action;  // null when absent
    float punch_up_impulse;
};

struct landai_stun {
    anim_message_list anim_messages;
    float damage_threshold;
};

struct throw_queue {
    int entries[THROW_QUEUE_SIZE];
    int write;
    int read;
};

// Tuning read from the attribute file; angles in radians unless noted.
struct landai_params {
    int area_plane;
    float max_attack_dist;  // squared at the first tick
    float walk_max_velocity;
    float run_max_velocity;
    float walk_base_speed;
    float walk_base_fps;
    float run_base_speed;
    float run_base_fps;
    float min_walk_fps;
    float min_run_fps;
    float max_force;
    float very_near_speed;
    float near_speed;
    int very_near_cell_dist2;
    int very_near_cell_count;  // spiral cells within very_near_cell_dist2
    float slow_turn_threshold;
    float turn_90_slowdown;
    float near_target_slowdown;
    float turn_delay;
    float init_punch_dist;
    float punch_yaw_tol;
    float walk_to_run_delay;
    float walk_to_run_moving_towards;
    float walk_to_run_moving_away;
    float walk_to_run_vurda_still;
    float run_to_walk_moving_towards;
    float run_to_walk_moving_away;
    float run_to_walk_vurda_still;
    float walk_to_run_max_velocity;
    int ai_debug;
    int print_health;
    int print_damage;
    int draw_map;
    int anim_test;
    float min_run_forward_dist;
    float forward_dist_threshold;
    float stand_to_walk_speed;
    int jump;
    float jump_dist_lo;
    float jump_dist_hi;
    float jump_head_room;
    float min_jump_forward_dist;
    float jump_impulse;
    float jump_yaw_tol;
    punch_parts jump_part;
    float jump_for_impulse;
    float jump_travel_less_dist;
    float jump_delay_time;
    float yaw_velocity;         // degrees a second
    float attack_yaw_velocity;  // degrees a second
    float lurk_after_punch;
    float punch_delay_lo;
    float punch_delay_hi;
    float lurk_time_lo;
    float lurk_time_hi;
    float pound_chest_dist_init;
    float pound_chest_rate;
    float turn_in_place_dist;
    float stun_turn_in_place_dist;
    float attack_yaw_velocity_dist;
    float side_damage;
    float back_damage;
    float retrain_timeout;
    float direct_attack_dist;
    int mboss_mode;
    int guard_mode;
    int start_asleep;
    float turn_frames;
    float walking_turn_frames;
    int alt_run_code;
    int instant_turning;
    float instant_turning_frames;  // whole number
    float iturn_delay;
    float iturn_max_yaw;
    int indirect_targeting;
    float wall_radius;
    int pop_to_walk;
    uint8_t behavior;  // landai_behavior
    float scared_retreat_dist;
    float hesitant_attack_health;
    int stun_while_punching;
    float stand_cycle_fps;
    float mboss_max_dist_from_start;
    float bite_damage_lo;
    float bite_damage_hi;
    float bite_max_dist;
    float bite_yaw_tol;
    int num_bites_lo;
    int num_bites_hi;
    float lurk_after_bite_time_lo;
    float lurk_after_bite_time_hi;
    punch_parts bite_part;
    float leap_dist_lo;
    float leap_dist_hi;
    float leap_yaw_tol;
    float leap_impulse;
    float leap_max_velocity;
    float leap_hit_dist;
    float leap_forward_dist;
    float leap_start_pitch;  // degrees
    float leap_end_pitch;    // degrees
    float leap_up_time;
    float leap_down_time;
    punch_parts leap_part;
    int predict_pos_when_attacking;
    float predict_pos_ahead_time;
    float pound_up_impulse;
    action_list* pound_action;
    float time_between_pounds;
    int num_pounds_min;
    int num_pounds_max;
    float force_pound_dist;
    action_list* throw_actions[3];
    float throw_timer_min;
    float throw_timer_max;
    float init_health;
    int retract_punches;
    int stop_before_punching;
    float max_dist_from_line;  // squared
    float min_dist_to_target;
    float arrival_dist2;             // (own radius + MIN_DIST_TO_TARGET) squared
    float dist_to_target_threshold;  // squared at the first tick
    float run_path_average_dist;
    int kick_evading;
    float cbite_up_impulse;
    float cbite_forward_impulse;
    float cbite_min_forward_dist;
    float cbite_min_dist;
    int cbite_sync_walk;
    int cbite_pop_to_walk2;
    int cbite_stop_on_land;
    float cbite_delay_lo;
    float cbite_delay_hi;
    punch_parts chucky_bite_part;
    int bite_sound;
    float cbite_yaw_tol;  // degrees
    int retreating;
    float always_retreat_health;
    float retreat_time_lo;
    float retreat_time_hi;
    float retreat_yaw_velocity;
    int random_dodge;
    int dodge;
    float dodge_min_forward_dist;
    float dodge_up_impulse;  // learned: changes with each dodge
    float dodge_forward_impulse;
    float random_dodge_time_lo;
    float random_dodge_time_hi;
    float dodge_min_dist;
    float run_punch_init_dist;
    punch_parts run_punch_part;
};

struct landai_controller {
    controller base;  // landai_destroy, landai_update, landai_message
    landai_params p;

    float health;
    float initial_health;
    int invulnerable;  // INIT_HEALTH <= 0

    anim_message_list anims[LANDAI_ANIM_KINDS];
    int stun_count;
    landai_stun stuns[MAX_STUNS];
    int punch_count;
    landai_punch punches[MAX_PUNCHES];
    throw_queue throws;
    attack* active_attack;  // null when none
    const punch_parts* attack_parts;

    // The update's senses and bookkeeping.
    phys_object* phys;
    int not_started;
    vec3 target;
    int target_set;  // the target was set this substep
    float yaw;
    float target_yaw;
    float speed;
    int state;
    int last_frame;
    int new_frame;
    float own_radius;
    float hero_radius;
    int hero_on_ground;
    float hero_air_time;
    int hero_level;
    float hero_level_time;
    int on_ground;
    float air_time;
    int hero_jumped;
    int touching_hero;
    float touch_time;
    vec3 dir_to_hero;
    float dist_to_vurda;
    float last_dist;
    int dist_trend;
    float trend_time;
    int stable_trend;
    int hero_moving;
    vec3 hero_anchor;
    float forward_dist;
    int drop_ahead;
    float probe_yaw;
    vec3 stuck_anchor;
    float stuck_time;
    float floor_dist;
    int against_wall;
    int wall_now;
    float wall_time;
    int hit_pending;
    vec3 hit_dir;
    float hit_damage;
    float hit_timer;
    int hit_count;
    int map_done;
    int hero_map_done;

    // Count-down timers.
    float lurk_timer;
    float punch_delay_timer;
    float evade_timer;
    float dodge_timer;
    float random_dodge_timer;
    float retreat_timer;
    float jump_timer;
    float pound_timer;
    float scared_timer;
    float hesitant_timer;
    float cbite_timer;
    float boss_timer;
    int boss_timer_expired;
    float hit_clock;

    // Gait driver.
    uint8_t gait_kind;    // landai_anim; ANIM_NONE when none
    int8_t gait_request;  // landai_gait_request
    float time_in_kind;
    int last_mode;
    float speed_measure;
    float yaw_gap;
    float yaw_sign;

    // States at rest.
    vec3 home;
    mapman_area* home_area;
    int home_cell[2];
    float home_yaw;
    int wake_up_request;
    float look_timer;
    int turning;
    float turn_goal;
    float turn_gap;
    float turn_sign;
    int iturn_steps;
    int iturn_count;
    float iturn_step;
    float iturn_timer;
    int pushing;

    // Map positions and paths.
    mapman_area* area;
    int cell[2];
    int raw_cell[2];
    vec3 area_anchor;
    int near_wall;
    mapman_area* hero_area;
    int hero_cell[2];
    int hero_raw_cell[2];
    vec3 hero_anchor2;
    mapman_area* last_area;
    int last_cell[2];
    path_point path[LANDAI_PATH_MAX];
    int path_count;
    int path_index;
    mapman_area* path_area;
    int goal_cell[2];
    mapman_area* dest_area;
    int dest_cell[2];
    float leg_dist2;
    vec3 path_anchor;
    int going_home;
    float path_pause;
    int wander;
    vec3 wander_target;
    int was_on_ground;

    // Chase.
    int direct;
    vec3 los_anchor;
    vec3 goal_point;
    int attack_path;
    float escape_heading;  // -1 none
    float path_average;
    float approach_time;
    int chosen_punch;  // -1 none
    int recent_hits;
    int blows_landed;
    int boss_phase;
    float boss_last_gap;
    int throw_pending;

    // Attack moves.
    int landed;
    int pounds_left;
    int jump_launched;
    int jump_phase;
    float jump_air_time;
    float jump_flight_time;
    int leap_phase;
    float leap_clock;
    int cbite_phase;
    float cbite_clock;
    int cbite_flying;
    int bites_done;
    int bites_wanted;
    float bite_timer;
    float bite_time;
    float bite_rearm;

    // Reactions.
    vec3 flee_start;
    vec3 flee_point;
    float flee_length;
    int flee_found;
    float flee_heading;
    float flee_goal;
    float escape_clock;
    int escape_turning;
    float dodge_angle;
    float dodge_heading;
    int dodge_started;
    float dodge_air;
    int dodge_provoked;
};

using landai_handler = int (*)(landai_controller* c, controller_output* out, phys_object* p, float dt);

struct landai_state_info {
    landai_handler handler;
    char name[8];  // 7 characters, blank padded
};
extern const landai_state_info landai_state_table[LANDAI_STATE_COUNT];

// Constructor, messages and destroy.
controller* landai_create(oat_scope* scope);
void landai_destroy(controller* self);
void landai_message(controller* self, const object_message* message);
void landai_read_anim_messages(oat_scope* scope, anim_message_list* list, const char* key, int required);
void make_punch_parts(punch_parts* parts, oat_scope* scope, const char* key);
void anim_message_list_free(anim_message_list* list);
// The PUNCHES, STUNS and THROW%i_ACTION records of LANDAI_MESSAGE_LIST.
void landai_read_punches(landai_controller* c, oat_scope* messages);
void landai_read_stuns(landai_controller* c, oat_scope* messages);
void landai_read_throws(landai_controller* c, oat_scope* messages);
inline bool has_messages(const anim_message_list& list) { return list.count > 0; }

// The per-step update and the first tick.
void landai_update(controller* self, controller_output* out, phys_object* body, float dt);
int landai_run(landai_controller* c, controller_output* out, phys_object* p, float dt);
void landai_start(landai_controller* c, phys_object* p);
void landai_forward_probe(landai_controller* c, phys_object* p);

// A uniform value in [0, 1] from the 15-bit generator.
float landai_random();

// The hero.
phys_object* landai_hero();

// Locomotion.
Geom_Anim_List* landai_anims();
int landai_mode();
void landai_set_mode(int mode);
void Send_Message_List(landai_controller* c, anim_message_list* list);
void landai_play_kind(landai_controller* c, int kind);
void landai_stop_anim(landai_controller* c);
void landai_gait_update(landai_controller* c, float dt);
void landai_pop_to_walk(landai_controller* c, float fraction);
bool landai_is_walking(const landai_controller* c);
bool landai_is_running(const landai_controller* c);
void landai_move_to_target(landai_controller* c, controller_output* out, float dt, float yaw_velocity,
                           int turn_when_moving, int running, int may_turn);
void landai_turn_to_hero(landai_controller* c, float dt, float yaw_velocity);
void landai_drive(landai_controller* c, controller_output* out, phys_object* p, float fraction,
                  float max_velocity, float max_force);
void landai_angle_gap(float from, float to, float* magnitude, float* sign);
float landai_dist(const vec3& a, const vec3& b);
float landai_dist2(const vec3& a, const vec3& b);
float landai_flat_dist2(const vec3& a, const vec3& b);
float landai_segment_dist2(const vec3& a, const vec3& b, const vec3& p);
// The heading into the orient frame (pitch 0).
void landai_set_yaw(landai_controller* c, float yaw);
// Stop: gait_request 1, and STAND at speed 0 when nothing was asked before.
void landai_stop(landai_controller* c);
// Stop at once: gait_request 1, STAND, speed 0.
void landai_stop_now(landai_controller* c);
// The impulse that stops the body dead.
void landai_halt_impulse(controller_output* out, const phys_object* p);
// Halts where it stands, turning as it may.
void landai_halt(landai_controller* c, controller_output* out, float dt);
// The signed yaw from the facing to the hero.
float landai_yaw_to_hero(const landai_controller* c);

// Map positions, paths and wandering.
void landai_map_locate(landai_controller* c);
void landai_hero_locate(landai_controller* c);
int landai_hero_reachable(landai_controller* c);
void landai_pick_destination(landai_controller* c);
float landai_path_average(const landai_controller* c);
int landai_turn_check(landai_controller* c, float dt);
// The world point of a cell of an area.
vec3 landai_cell_point(mapman_area* area, const int cell[2]);
vec3 landai_path_point(const landai_controller* c, int index);
// Free map distance from the creature's cell along a heading, up to dist.
float landai_free_distance(landai_controller* c, const int reference[2], float heading, float dist);
int landai_areas_loaded();
// Path following (common walk): 1 when the path's last cell was reached.
int landai_path_offline_test(landai_controller* c);
int landai_path_advance(landai_controller* c);
int landai_path_start(landai_controller* c, const int goal[2]);
void landai_path_drop(landai_controller* c);
void landai_plan_attack_path(landai_controller* c);
void landai_draw_map(landai_controller* c);

// Chase and decisions.
int landai_retreat_check(landai_controller* c);
int landai_evade_check(landai_controller* c);
int landai_dodge_check(landai_controller* c);
int landai_random_dodge_check(landai_controller* c);
int landai_cbite_check(landai_controller* c);
int landai_pound_check(landai_controller* c);
int landai_leap_check(landai_controller* c);
int landai_punch_check(landai_controller* c);
int landai_jump_check(landai_controller* c);
int landai_pound_chest_check(landai_controller* c);
void landai_choose_punch(landai_controller* c);

// Attack moves.
void landai_start_attack(landai_controller* c, const punch_parts* parts, int hit_sound);
void landai_end_attack(landai_controller* c);
int landai_attack_has_hit(const landai_controller* c);
void landai_bite_check(landai_controller* c, float dt);
void landai_bite_update(landai_controller* c, float dt);
int landai_hero_sound(int which);
// Take a pending hit: 1 when it killed the creature (state DIE).
int landai_take_hit(landai_controller* c, float factor);

// Reactions.
float landai_flee_score(const vec3& p, const vec3& q, const vec3& h);
void landai_choose_retreat(landai_controller* c);

// The state handlers.
int lurking_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int retrain_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int falling_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int attack_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int punch_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int pchest_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int look_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int jumping_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int hit_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int die_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int guard_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int iturn_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int turn_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int sleep_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int wake_up_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int animtst_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int leap_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int wturn_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int cleap_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int wforwd_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int escape_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int dodge_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int cbite_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int retreat_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int pound_state(landai_controller* c, controller_output* out, phys_object* p, float dt);
int mboss_state(landai_controller* c, controller_output* out, phys_object* p, float dt);

// Enters a state: stores its entry number; the handler returns 1.
inline int landai_go(landai_controller* c, int entry)
{
    c->state = entry;
    return 1;
}

// True once, when the handler is called with its entry number: the state
// then runs under its other number.
inline bool landai_entering(landai_controller* c, int entry)
{
    if (c->state != entry)
        return false;
    c->state = entry ^ 1;
    return true;
}

// The flat unit vector of a heading (0 faces -z, positive turns to +x).
inline vec3 landai_facing(float yaw) { return {std::sin(yaw), 0, -std::cos(yaw)}; }
