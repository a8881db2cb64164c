// A body's animations: building the list, plain and queued playback, the
// messages that drive the queue, the controllers' access.
#include "world/bodies/anim_list.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/keywords.h"
#include "core/oat.h"
#include "graphics/anim/kip_anim.h"
#include "world/actions/message.h"
#include "world/objects/object_naming.h"

namespace {

// Plays a body's animations in one of two ways. Plain playback steps list->frame through
// list->current, while queue mode lets the head entry decide the frame and copies it into those
// two fields. Either way Geom_Anim_List_tick hands them out as a sample, which anim_blend_track
// follows and anim_blend_apply poses the model with. Geom_Anim_List_init has to run first; a
// message later turns queue mode on and anim_list_select turns it off.
bool queue_empty(const Geom_Anim_List* list) { return list->head == list->tail; }

anim_queue_entry* head_entry(Geom_Anim_List* list) { return &list->queue[list->head]; }

bool another_follows(const Geom_Anim_List* list) { return queue_count(list) > 1; }

// The frame clamped into the loop range after a loop, else into the animation.
void clamp_frame(anim_queue_entry* e, float end_frame)
{
    if (e->has_looped)
        e->frame = anim_hold(e->frame, e->loop_start, e->loop_end);
    else
        e->frame = anim_hold(e->frame, 0, end_frame);
}

// Carries the overshoot into the loop so playback keeps its pace. With has_looped set and a loop
// of 10 to 20, frame 23 becomes 13 and, going backwards, frame 8 becomes 18. Frames outside the
// loop play only until the first wrap, which sets has_looped.
void wrap_frame(anim_queue_entry* e, float end_frame, int last_frame)
{
    const float span = e->loop_end - e->loop_start;
    if (span <= 0) {
        // A loop range of one point holds that point.
        e->frame = e->loop_start;
        e->has_looped = 1;
        return;
    }
    if (e->has_looped) {
        if (e->frame > e->loop_end)
            e->frame = e->loop_start + fmod_positive(e->frame - e->loop_start, span);
        else if (e->frame < e->loop_start)
            e->frame = e->loop_end - fmod_positive(e->loop_start - e->frame, span);
        return;
    }
    if (e->frame >= float(last_frame))
        e->frame = e->loop_start + fmod_positive(e->frame - end_frame, span);
    else if (e->frame < 0)
        e->frame = e->loop_end - fmod_positive(-e->frame, span);
    e->has_looped = 1;
}

// The queue ran dry after an entry that asked for the default animation:
// the default starts with its sounds and actions (null when there is none).
anim_queue_entry* start_default(const vec3& position, Geom_Anim_List* list)
{
    queue_pick_default(list);
    if (queue_empty(list))
        return nullptr;
    anim_queue_entry* e = head_entry(list);
    // settle_head returns this entry without another pass of its loop, so its sounds and actions
    // start here.
    anim_sounds_fire(position, list, e);
    enter_actions_fire(e);
    return e;
}

// Steps 1 to 5 of a queued tick: the head's sounds and actions, pauses,
// interruptions and spent entries. Returns the entry to play, or null when
// the tick ends here.
anim_queue_entry* settle_head(const vec3& position, Geom_Anim_List* list, float dt)
{
    anim_queue_entry* e = head_entry(list);
    for (;;) {
        anim_sounds_fire(position, list, e);
        enter_actions_fire(e);
        if (e->delay > 0) {
            e->delay = std::fmax(e->delay - dt, 0.0f);
            if (e->delay > 0)
                return nullptr;
            const int keep = e->play_default_when_done;
            queue_pop(list);
            if (queue_empty(list))
                return keep ? start_default(position, list) : nullptr;
            e = head_entry(list);
        }
        // CUT gives way as soon as another entry waits, SYNC once it has also run past its end,
        // and IGNORE only when its repeats or seconds are spent.
        if (another_follows(list) && e->interrupt_type == ANIM_CUT) {
            e = queue_pop(list);
            continue;
        }
        if (another_follows(list) && e->interrupt_type == ANIM_SYNC && queue_entry_finished(e)) {
            e = queue_pop(list);
            continue;
        }
        if (e->repeat_value == 0 && e->play_type != ANIM_INDEF) {
            const int keep = e->play_default_when_done;
            queue_pop(list);
            if (!queue_empty(list)) {
                e = head_entry(list);
                continue;
            }
            return keep ? start_default(position, list) : nullptr;
        }
        return e;
    }
}

void apply_set_modes(Geom_Anim_List* list, const anim_queue_entry* e, float dt)
{
    const float next = e->frame + dt * e->fps;
    float best = 0;
    int best_mode = 0;
    bool found = false;
    for (int i = 0; i < e->set_mode_count; ++i) {
        // Did_Pass_Frame returns how far above the low end of the step the frame lies, or -1.
        // Stepping from 4 to 8 with pairs at 5 and 7 gives 1 and 3, so the mode at 7 is written.
        const float d = Did_Pass_Frame(e->frame, next, e->animation->last_frame, e->set_modes[i].frame);
        if (d > best) {
            best = d;
            best_mode = e->set_modes[i].mode;
            found = true;
        }
    }
    if (found)
        anim_list_write_mode(list, best_mode);
}

}  // namespace

void Geom_Anim_List_init(oat_scope* scope, Geom_Anim_List* list)
{
    *list = Geom_Anim_List{};
    const std::string names = oat_get_string(scope, "BODY_ANIM", "");
    const float rate = oat_get_real(scope, "BODY_ANIM_RATE", 30.0f);
    if (names != "NULL") {
        std::istringstream words(names);
        std::string name;
        // Appending through tail keeps the order of BODY_ANIM, which anim_list_select counts by.
        anim_node** tail = &list->nodes;
        while (words >> name) {
            // Named with the BODY_ANIM line.
            const auto refuse = [&](const char* message) {
                const std::string text = std::string(message) + " \"" + escaped_text(name) + "\"";
                refuse_where(text, field_where(scope, "BODY_ANIM"));
            };
            if (name.size() >= ANIM_NAME_LEN)
                refuse("ANIM: animation name too long");
            int last_frame = 0;
            kip_anim* kip = anim_get(&last_frame, name.c_str());
            if (!kip)
                refuse("ANIM: Can't find animation");
            auto* node = new anim_node{};
            std::strcpy(node->name, name.c_str());
            node->last_frame = last_frame;
            node->animation = kip;
            node->rate = rate;
            *tail = node;
            tail = &node->next;
        }
    }
    list->frame = 0;
    list->wrap = 1;
    list->current = list->nodes;
    list->default_count = 1;
    // Needs the nodes built above, as it copies from the first one. CUT, set next, lets an entry
    // queued behind this default take over.
    queue_entry_defaults(list, &list->defaults[0]);
    list->defaults[0].interrupt_type = ANIM_CUT;
    list->mode = oat_get_int(scope, "INITIAL_ANIMATION_MODE", -1, INT_MIN, INT_MAX);
    // Both flags start at 1 so that the first anim_list_get_mode reports the starting mode.
    list->mode_changed = 1;
    list->mode_set = 1;
    // The field's presence alone turns queue mode on; an empty list also removes the built-in
    // default, leaving none to fall back on.
    if (oat_field_kind(scope, "DEFAULT_ANIMATION_LIST") != OAT_NONE) {
        list->queue_mode = 1;
        oat_list* defaults = oat_get_list(scope, "DEFAULT_ANIMATION_LIST");
        if (defaults->count > 0) {
            anim_queue_message(list, SET_DEFAULT, defaults);
            queue_pick_default(list);
        } else {
            list->default_count = 0;
        }
    }
}

void Geom_Anim_List_deinit(Geom_Anim_List* list)
{
    // Entries are released before the sound arrays, because they point into them and several may
    // share one array.
    queue_reset(list);
    for (int i = 0; i < list->default_count; ++i)
        queue_entry_deinit(&list->defaults[i]);
    list->default_count = 0;
    while (list->nodes) {
        anim_node* next = list->nodes->next;
        delete list->nodes;
        list->nodes = next;
    }
    list->current = nullptr;
    for (anim_sound* array : list->sound_arrays)
        delete[] array;
    list->sound_arrays.clear();
}

void Geom_Anim_List_tick(anim_sample* out, const vec3& position, Geom_Anim_List* list, float dt)
{
    if (list->queue_mode) {
        Extended_Geom_Anim_List_tick(position, list, dt);
        anim_sounds_follow(position, list);
    } else if (anim_node* current = list->current) {
        list->frame += dt * current->rate;
        const float end = float(current->last_frame) - ANIM_FRAME_MARGIN;
        if (list->frame < 0 || list->frame >= end) {
            // The cases run by priority. Taking end as 30, frame 32 becomes 30 with clamp and 2
            // with wrap; otherwise the list moves to the next animation, going round after the
            // last, or stops when next is 0. An animation too short to step stays at frame 0.
            if (end <= 0)
                list->frame = 0;
            else if (list->clamp)
                list->frame = list->frame < 0 ? 0 : end;
            else if (list->wrap)
                list->frame = fmod_positive(list->frame, end);
            else {
                list->frame = 0;
                list->current = list->next ? (current->next ? current->next : list->nodes) : nullptr;
            }
        }
    }
    *out = list->current ? anim_sample{list->current, list->frame} : anim_sample{nullptr, 0};
}

// Each tick first corrects the frame the last one left, then checks it, publishes it and only then
// steps it. The frame shown is thus in range, while e->frame may lie outside between ticks.
void Extended_Geom_Anim_List_tick(const vec3& position, Geom_Anim_List* list, float dt)
{
    if (queue_empty(list))
        return;
    anim_queue_entry* e = settle_head(position, list, dt);
    if (!e)
        return;
    e->previous_frame = e->frame;
    const int last_frame = e->animation ? e->animation->last_frame : 0;
    const float end_frame = float(last_frame) - ANIM_FRAME_MARGIN;
    if (queue_entry_finished(e)) {
        // With a repeat_value of 2 the first finish leaves 1 and wraps; the second leaves 0 and
        // holds the frame at the end for this tick, and settle_head drops the entry in the next.
        if (e->play_type == ANIM_TIMES && e->repeat_value > 0)
            e->repeat_value -= 1;
        if (e->play_type == ANIM_TIMES && e->repeat_value == 0)
            clamp_frame(e, end_frame);
        else if (e->loop_type == ANIM_LOOP)
            wrap_frame(e, end_frame, last_frame);
        else
            clamp_frame(e, end_frame);
    }
    // Written as a negated test so that a NaN frame fails too. An entry without an animation also
    // ends here, so apply_set_modes can rely on e->animation.
    if (!(e->frame >= 0 && e->frame < float(last_frame)))
        graceful_exitf("ANIM: invalid frame %f (loop_start: %f loop_end: %f has_looped: %i maxframes: %i)\n",
                       double(e->frame), double(e->loop_start), double(e->loop_end), e->has_looped,
                       last_frame);
    list->current = e->animation;
    list->frame = e->frame;
    apply_set_modes(list, e, dt);
    e->frame += dt * e->fps;
    // Held at exactly 0, the value settle_head compares with.
    if (e->play_type == ANIM_SECONDS)
        e->repeat_value = std::fmax(e->repeat_value - dt, 0.0f);
}

int queue_entry_finished(const anim_queue_entry* e)
{
    if (e->has_looped)
        return e->frame < e->loop_start || e->frame > e->loop_end;
    const int last_frame = e->animation ? e->animation->last_frame : 0;
    return e->frame < 0 || e->frame >= float(last_frame);
}

// Lifts target into the lap the step ends in, then back one lap if that overshoots. With 30 frames
// and a step from 28 to 32, target 1 becomes 31 and gives 3, while target 29 becomes 59, drops to
// 29 and gives 1. A target equal to the lower end does not count, so adjoining steps report a
// frame once.
float Did_Pass_Frame(float from, float to, int frames, float target)
{
    const float a = std::fmin(from, to);
    const float b = std::fmax(from, to);
    // Whole laps counted as a real: a frame far along lies past the int range.
    const float k = frames > 0 ? std::floor(b / float(frames)) : 0.0f;
    float t = k * float(frames) + target;
    if (t >= float(frames) && t > b)
        t -= float(frames);
    return a < t && t <= b ? t - a : -1.0f;
}

void body_anim_handle_message(Geom_Anim_List* list, const object_message* message)
{
    // A body without animations ignores the message. Otherwise the first message leaves plain
    // playback, showing the first animation at frame 0 until an entry supplies a frame.
    if (!list->nodes)
        return;
    if (!list->queue_mode) {
        list->queue_mode = 1;
        list->current = list->nodes;
        list->frame = 0;
    }
    const int type =
        enum_lookup_field(Body_Anim_Message_Type, message->params, "CONTENTS", "Body_Anim_Message_Type");
    anim_queue_message(list, type, oat_get_list(message->params, "ANIMATION_LIST"));
}

// Leaves queue mode, so queued entries stop playing until a message turns it on again. n counts
// from 0, and a number outside the list is fatal.
void anim_list_select(Geom_Anim_List* list, int n)
{
    anim_node* node = list->nodes;
    for (int i = 0; i < n && node; ++i)
        node = node->next;
    if (n < 0 || !node)
        graceful_exitf("ANIM: no animation %d to select", n);
    list->current = node;
    list->frame = 0;
    list->clamp = 0;
    list->queue_mode = 0;
}

int anim_list_get_mode(Geom_Anim_List* list, int* changed, int* set)
{
    if (changed)
        *changed = list->mode_changed;
    if (set)
        *set = list->mode_set;
    list->mode_changed = 0;
    list->mode_set = 0;
    return list->mode;
}

void anim_list_set_mode(Geom_Anim_List* list, int mode)
{
    list->mode = mode;
    // Unlike anim_list_write_mode this lowers the flags, so the caller's own setting is not
    // reported back as a change.
    list->mode_changed = 0;
    list->mode_set = 0;
}

void anim_list_set_fps(Geom_Anim_List* list, float fps)
{
    if (!queue_empty(list))
        head_entry(list)->fps = fps;
}

float anim_list_get_fps(const Geom_Anim_List* list)
{
    return queue_empty(list) ? 1e37f : list->queue[list->head].fps;
}

void anim_blend_clear(anim_blend_state* state)
{
    state->previous_node = nullptr;
    state->current_node = nullptr;
    state->clock = 0;
}

void anim_blend_track(anim_blend_state* state, const anim_sample& sample, float dt, int smooth)
{
    // Only a change of node starts a blend. The old frame is saved before current_frame is
    // overwritten, and 1e37 puts the clock past ANIM_BLEND_TIME so that no blend happens.
    if (sample.node != state->current_node) {
        state->previous_node = state->current_node;
        state->previous_frame = state->current_frame;
        state->clock = smooth ? 0.0f : 1e37f;
    }
    state->current_node = sample.node;
    state->current_frame = sample.frame;
    state->clock += dt;
}

void anim_blend_apply(model_instance* instance, const anim_blend_state* state)
{
    if (!state->current_node && !state->previous_node) {
        anim_apply_none(instance);
    } else if (!state->current_node) {
        anim_apply(instance, state->previous_node->animation, state->previous_frame);
    } else if (!state->previous_node || state->clock > ANIM_BLEND_TIME) {
        anim_apply(instance, state->current_node->animation, state->current_frame);
    } else {
        anim_apply_blend(instance, state->previous_node->animation, state->previous_frame,
                         state->current_node->animation, state->current_frame, anim_blend_weight(state));
    }
}

float anim_blend_weight(const anim_blend_state* state)
{
    if (!state->previous_node || state->clock > ANIM_BLEND_TIME)
        return 1.0f;
    // The curve starts and ends gently: a quarter of the way gives about 0.156, half gives 0.5.
    const float w = state->clock / ANIM_BLEND_TIME;
    return 3 * w * w - 2 * w * w * w;
}

// mode_set goes up on every write, mode_changed only when the number differs. Neither is lowered
// here, so a change stays noted until anim_list_get_mode or anim_list_set_mode clears it.
void anim_list_write_mode(Geom_Anim_List* list, int mode)
{
    if (list->mode != mode)
        list->mode_changed = 1;
    list->mode = mode;
    list->mode_set = 1;
}
