// The world record (the one global world state), the world object list
// and the world step that advances the simulation once per frame in ten
// substeps.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/maths.h"
#include "graphics/render/frame.h"
#include "world/events/event_queue.h"
#include "world/objects/object_types.h"
#include "world/ramp.h"

struct object_base;
struct player_object;
struct room;

constexpr int WORLD_SUBSTEPS = 10;
// As many rooms as the renderer draws in one frame.
constexpr int MAX_RENDERED_ROOMS = MAX_FRAME_ROOMS;

// Where a room mesh's CAMERA comment puts the player at the level start.
struct start_point_record {
    vec3 position;
    vec3 angles;  // (0, heading, 0)
};

// Where a text that made an object was read: its file and line.
struct object_source {
    const char* file = nullptr;  // null: made by code
    int line = 0;
};

struct world_record {
    // Rooms the renderer drew in the last frame, in drawing order; never
    // more than MAX_RENDERED_ROOMS (later rooms of a frame are dropped).
    room* rendered_rooms[MAX_RENDERED_ROOMS];
    mat34 camera_to_world;
    ramp bionic_ramp;             // slow-motion factor of the bionic cheat
    list_node* edit_objects;      // the level's EDIT_OBJECT objects
    object_base* current_object;  // whose tick or draw runs; null between calls
    int rendered_room_count;
    float substep_dt;   // frame time x 0.1
    int substep_count;  // substeps since the last world_reset
    float frame_dt;
    float substep_phase;  // 0.0, 0.1 ... 0.9 within a frame
    list_node* objects;   // the world object list, newest first
    int debug_value;      // shown by the debug overlay

    // The level's rooms in file order (the level file links them).
    room* room_list;
    // The first room given geometry since the level start cleared it.
    room* start_room;
    // The room that holds the eye.
    room* camera_room;
    start_point_record level_start_point;
    // The current player: set by player_create, null before it and after
    // player_destroy.
    player_object* current_player;
    // The description of the object being created (its OBJECT line or its
    // attribute file name), shown by placement errors; null otherwise.
    const char* current_object_text;
    // The file and line that description was read from; a null file when
    // code made it.
    object_source current_object_source;
    // The current parent transform: the identity, except while a body
    // creates its sub-objects (then the carrying part's matrix).
    const mat34* current_parent_transform = &mat34_identity;
    // Set while world_free_objects ends the level's objects.
    int objects_freeing;
    // The records object_alloc_record gave out to creations still under
    // way, newest first, and how many creations are under way: a refusal
    // that unwinds a creation leaves what it made so far here.
    list_node* objects_in_creation;
    int creations_under_way;
    // A class beyond object_type_table, searched after it: none in the
    // game (no constructor); a test installs its own class here.
    object_type_entry extra_object_type;
    queued_event event_queue[max_events];

    // The command-line cheats that change the simulation; the shell sets
    // them from its command line. cheat_speed doubles the simulated frame
    // time and cheat_bionic slows the first phase of the player's moves
    // (world_frame_dt); every contact friction is 0 while cheat_ice is set;
    // cheat_tough cancels the damage of the creatures' attacks and
    // doubles the player's blows.
    int cheat_speed;
    int cheat_bionic;
    int cheat_ice;
    int cheat_tough;

    // Read by sphere_hit_triangle: 0 normal; 1 every hit reports the face
    // normal (BUMPER); 2 only hits inside the face count (TOUCH_SENSOR).
    // The two classes set it around one call; it is 0 at all other times.
    uint8_t triangle_test_mode;

    // Set only while an EDIT_OBJECT builds its body.
    int body_nonuniform_scale_allowed;
    // The camera-facing matrices of sprite bodies (sprite_matrices_update).
    mat34 sprite_matrix_facing = mat34_identity;
    mat34 sprite_matrix_upright = mat34_identity;
};

extern world_record world;

// Puts the world's records (world with its event queue, level_state,
// active_objects) and the reached flag zone back as they are at program
// start, then world_clear, whose world_reset resets camera_follow_state.
// Frees neither rooms nor objects: free them first.
void world_state_reset();
void world_reset();
void world_clear();
void world_step(float dt);
// The shortest frame time the world simulates: a shorter frame is raised
// to it.
constexpr float WORLD_MIN_FRAME_DT = 1.0f / 120.0f;
// The frame time to simulate next, from the measured time of the frame
// just shown.
float world_frame_dt(float measured);
void draw_objects();
void world_free_objects();

// Appends a room the renderer drew to rendered_rooms (dropped beyond
// MAX_RENDERED_ROOMS); null empties the list. The renderer's drawn-room sink.
void world_add_rendered_room(room* r);
// Empties rendered_rooms; the renderer calls it at the start of each frame.
void world_clear_rendered_rooms();
// Hands the renderer the world's drawn-room sink, light selector and camera
// room (world_clear does this at every level start, after the renderer's own
// level start).
void world_render_hooks_install();
// Takes back what world_render_hooks_install handed the renderer and the
// model loader, for a program that loads models without a world.
void world_render_hooks_remove();
// Seeds rendered_rooms with a room and each of its six linked neighbours.
void world_seed_rendered_rooms(room* r);

// The passes of one substep, in order.
void world_substep(float dt);
void tick_objects(float dt);
void world_player_interactions(float dt);
void world_object_pairs(float dt);
