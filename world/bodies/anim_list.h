// A body's animations (Geom_Anim_List): its named keyframe animations,
// played either plainly (one current animation that wraps, holds or moves
// on; the creature controllers drive this) or through a ring of queued
// entries refilled from default entries (level data drives this through
// BODY_ANIM messages). Every tick yields one sample, which the body
// cross-fades with the previous one. A separate integer, the animation
// mode, carries numbers from the animation data to the controllers.
#pragma once

#include <vector>

#include "core/maths.h"
#include "world/bodies/anim_entry.h"

struct kip_anim;
struct model_instance;
struct oat_list;
struct oat_scope;
struct object_message;

constexpr int MAX_ANIM_QUEUE = 10;  // ring slots; one stays free
constexpr int MAX_DEFAULT_ANIMS = 10;
constexpr int ANIM_NAME_LEN = 16;  // 15 characters and the terminator
// Seconds over which a change of animation is blended.
constexpr float ANIM_BLEND_TIME = 0.3f;
// How close to a frame number counts as on it.
constexpr float ANIM_FRAME_MARGIN = 0.001f;

// v held within [low, high] (low wins when they cross).
inline float anim_hold(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// Body_Anim_Message_Type values.
enum body_anim_message : int {
    QUEUE_ADD = 0,
    QUEUE_MODIFY = 1,
    QUEUE_ADD_CLEAR = 2,
    QUEUE_ADD_RANDOM = 3,
    QUEUE_CLEAR = 4,
    QUEUE_CLEAR_DEFAULT = 5,
    QUEUE_INSERT = 6,
    SET_DEFAULT = 7,
};

// One animation of the list, in BODY_ANIM order.
struct anim_node {
    char name[ANIM_NAME_LEN];
    int last_frame;       // the file's frame count minus 1; frames run over [0, last_frame)
    kip_anim* animation;  // owned by the animation cache
    anim_node* next;
    float rate;  // frames per second of plain playback; the entries' default FPS
};

// What a tick shows: a null node means no animation this tick.
struct anim_sample {
    anim_node* node;
    float frame;
};

struct Geom_Anim_List {
    anim_node* nodes;
    anim_node* current;
    float frame;
    int queue_mode;  // 0 plain playback, 1 queue playback
    int wrap;        // plain playback wraps at the end
    int next;        // plain playback moves on to the next animation at the end
    int clamp;       // plain playback holds the end frame
    anim_queue_entry queue[MAX_ANIM_QUEUE];
    int head;
    int tail;
    int default_count;
    anim_queue_entry defaults[MAX_DEFAULT_ANIMS];
    anim_node* last_default;
    int repeat_count;
    int mode;
    int mode_changed;
    int mode_set;
    // Every sound array read for an entry of this list, freed at deinit.
    std::vector<anim_sound*> sound_arrays;
};

// The previous and the newest sample and the time since they changed.
struct anim_blend_state {
    anim_node* previous_node;
    float previous_frame;
    anim_node* current_node;
    float current_frame;
    float clock;  // 1e37 when smoothing is off
};

void Geom_Anim_List_init(oat_scope* scope, Geom_Anim_List* list);
void Geom_Anim_List_deinit(Geom_Anim_List* list);
// One step; position is where the entries' sounds play.
void Geom_Anim_List_tick(anim_sample* out, const vec3& position, Geom_Anim_List* list, float dt);
void Extended_Geom_Anim_List_tick(const vec3& position, Geom_Anim_List* list, float dt);
void body_anim_handle_message(Geom_Anim_List* list, const object_message* message);
void anim_queue_message(Geom_Anim_List* list, int type, oat_list* records);

// The controllers' access.
void anim_list_select(Geom_Anim_List* list, int n);
int anim_list_get_mode(Geom_Anim_List* list, int* changed, int* set);
void anim_list_set_mode(Geom_Anim_List* list, int mode);
void anim_list_set_fps(Geom_Anim_List* list, float fps);
float anim_list_get_fps(const Geom_Anim_List* list);

// The ring.
int queue_count(const Geom_Anim_List* list);
anim_queue_entry* queue_add(Geom_Anim_List* list, oat_scope* record);
void Queue_Insert(Geom_Anim_List* list, oat_list* records);
void Add_Random_Entry(Geom_Anim_List* list, oat_list* records);
void queue_pick_default(Geom_Anim_List* list);
void queue_reset(Geom_Anim_List* list);
anim_queue_entry* queue_pop(Geom_Anim_List* list);
void queue_enter_top(Geom_Anim_List* list);
void queue_exit_top(Geom_Anim_List* list);
anim_queue_entry* queue_find_entry(Geom_Anim_List* list, const char* name);
int queue_entry_finished(const anim_queue_entry* entry);
anim_node* anim_node_find(Geom_Anim_List* list, const char* name);
anim_node* Pick_Random_Anim(Geom_Anim_List* list);
// The distance from the start of the step to the target frame when the
// step from..to passes it, else -1.
float Did_Pass_Frame(float from, float to, int frames, float target);

// Blending.
void anim_blend_clear(anim_blend_state* state);
void anim_blend_track(anim_blend_state* state, const anim_sample& sample, float dt, int smooth);
void anim_blend_apply(model_instance* instance, const anim_blend_state* state);
// The share of the current sample in the blend: 1 when there is nothing
// to blend from or the blend time has passed.
float anim_blend_weight(const anim_blend_state* state);
// Sets the list's mode, noting a change.
void anim_list_write_mode(Geom_Anim_List* list, int mode);
