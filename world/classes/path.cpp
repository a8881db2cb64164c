// Paths.
#include "world/classes/path.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/escaped_text.h"
#include "core/keywords.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/message.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "core/maths.h"
#include "world/objects/object_naming.h"

namespace {

// Moves things along chains of links, each turning a parameter that runs with time into a position
// and a rotation. path_create finds the type in path_types, path_init reads what all types share,
// and the type's create function adds its own values and its evaluate and reset functions.
// path_evaluate runs a link that is on, or repeats the last output of one that is off, and then
// adds its child's output in the link's turned frame. path_advance keeps parameters in range by
// play mode. path_message changes the control state, and path_reset restores what path_create
// saved.
constexpr quat IDENTITY{0, 0, 0, 1};

// Must follow the order of Path_Message_Type, as apply switches on the looked-up number.
enum path_message_type {
    PATH_TURN_ON,
    PATH_TURN_OFF,
    PATH_RESET,
    PATH_DIR_FORWARD,
    PATH_DIR_BACKWARD,
    PATH_DIR_REVERSE
};

// Beyond high: mirrored back below it, but not below low; below low:
// mirrored back above it, but not above high.
float reflect_into_range(float value, float low, float high)
{
    // In a range of 0 to 10, 12 comes back as 8, while 25 would come back as -5 and is held at 0.
    if (value > high) {
        const float r = high - (value - high);
        return r < low ? low : r;
    }
    if (value < low) {
        const float r = low + (low - value);
        return r > high ? high : r;
    }
    return value;
}

// The upper half turn of an oscillation's phase: a forward or backward swing.
bool upper_half(float x) { return x > PI / 2 && x <= 3 * PI / 2; }

vec3 read_axis(oat_scope* r)
{
    vec3 axis = *oat_get_vector(r, "AXIS", nullptr);
    // Unit length makes the amplitudes and parameters multiplied by it true distances.
    vec3_normalize(axis);
    return axis;
}

// ANGULAR_VELOCITY, or 2 pi / PERIOD; exactly one of them. A PERIOD of 0
// gives a link that stands still.
float read_angular_rate(oat_scope* r)
{
    const bool velocity = oat_find(r, "ANGULAR_VELOCITY") != nullptr;
    const bool period = oat_find(r, "PERIOD") != nullptr;
    if (!velocity && !period)
        refuse_where("ERROR: no ANGULAR_VELOCITY or PERIOD specified", scope_where(r));
    if (velocity && period)
        refuse_where("ERROR: both ANGULAR_VELOCITY or PERIOD specified",
                     with_where(field_where(r, "ANGULAR_VELOCITY").c_str(), field_where(r, "PERIOD")));
    if (velocity)
        return oat_need_real(r, "ANGULAR_VELOCITY");
    const float seconds = oat_need_real(r, "PERIOD");
    // A PERIOD of 2 seconds gives pi radians per second.
    return seconds != 0.0f ? TWO_PI / seconds : 0.0f;
}

void start(sound_list& list, int skip_busy) { sound_list_start(&list, skip_busy); }

// Restores the parameter alone; path_reset puts back the control state and the outputs.
void reset_parameter(path* p) { p->parameter = p->initial_parameter; }
// OFFSET has no running parameter, but path_reset calls the pointer without a test, so it needs a
// function.
void reset_nothing(path*) {}

// The types' motions.
void eval_linear_sin(path* p, vec3* position, quat* rotation, float dt)
{
    const float old = p->parameter;
    p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    *position = vscale(p->axis, std::sin(p->parameter) * p->amplitude);
    *rotation = IDENTITY;
    // The half changes at pi/2 and 3 pi/2, where the sine peaks and the motion turns round. The
    // switch is read after the advance, as PATH_STOP may just have cleared it.
    if (p->control.on && upper_half(p->parameter) != upper_half(old)) {
        start(p->sounds, 1);
        start(upper_half(p->parameter) ? p->forward_sounds : p->backward_sounds, 1);
    }
}

void eval_linear(path* p, vec3* position, quat* rotation, float dt)
{
    p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    *position = vscale(p->axis, p->parameter);
    *rotation = IDENTITY;
    if (p->control.on) {
        start(p->sounds, 1);
        // Picked by the direction alone; the sign of the rate plays no part.
        start(p->control.direction < 0 ? p->backward_sounds : p->forward_sounds, 1);
    }
}

void eval_uniform_rotation(path* p, vec3* position, quat* rotation, float dt)
{
    p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    *position = {0, 0, 0};
    quat_from_axis_angle(*rotation, p->axis, p->parameter);
    if (p->control.on)
        start(p->sounds, 1);
}

void eval_rocking_rotation(path* p, vec3* position, quat* rotation, float dt)
{
    const float old = p->parameter;
    // While the timer runs the phase stands still. The tick that brings the timer to 0 does not
    // move it either; motion goes on with the next one.
    if (p->pause_timer != 0.0f) {
        p->pause_timer -= dt;
        if (p->pause_timer < 0.0f)
            p->pause_timer = 0.0f;
    } else {
        p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    }
    const float g = std::sin(p->parameter) * p->amplitude + p->centre_angle;
    *position = {0, 0, 0};
    quat_from_axis_angle(*rotation, p->axis, g);
    if (p->pause_delay != 0.0f && p->control.on) {
        const float f = std::sin(old) * p->amplitude + p->centre_angle;
        const float at = p->pause_angle;
        // The pause starts when the swing passes the pause angle between two ticks: at 0.5, a step
        // from 0.48 to 0.53 does it. During a pause the two angles are equal, so it cannot start
        // itself again.
        if ((f > at && g < at) || (f < at && g > at))
            p->pause_timer = p->pause_delay;
    }
    // A resting link starts no sounds, not even in the tick where the pause begins.
    if (!p->control.on || p->pause_timer != 0.0f)
        return;
    if (upper_half(p->parameter) != upper_half(old)) {
        start(p->reverse_sounds, 1);
        start(upper_half(p->parameter) ? p->forward_sounds : p->backward_sounds, 1);
    }
    start(p->sounds, 1);
}

void eval_offset(path* p, vec3* position, quat* rotation, float)
{
    *position = p->offset;
    // create_offset reads an axis only for an angle other than 0, so without one there is none to
    // turn about.
    if (p->offset_angle != 0.0f)
        quat_from_axis_angle(*rotation, p->axis, p->offset_angle);
    else
        *rotation = IDENTITY;
}

void eval_bounce(path* p, vec3* position, quat* rotation, float dt)
{
    p->previous_phase = p->parameter;
    p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    // Folds the phase into one turn, as the arc below is a single parabola from 0 to 2 pi and
    // RANGE_LOW and RANGE_HIGH may reach beyond that.
    const float t = fmod_positive(p->parameter, TWO_PI);
    *position = vscale(p->axis, p->bounce_a * t * t + p->bounce_b * t);
    *rotation = IDENTITY;
    if (!p->control.on)
        return;
    start(p->sounds, 1);
    const float heading = p->control.direction * p->rate;
    const float previous = p->previous_phase;
    // A parameter that moved against its heading has wrapped round the end of the range, as from
    // 6.2 to 0.1 while rising. A wrap while rising starts the backward sounds, one while falling
    // the forward sounds.
    if ((heading > 0 && p->parameter < previous) || (heading < 0 && p->parameter > previous)) {
        start(p->reverse_sounds, 0);
        if (p->parameter > previous)
            start(p->forward_sounds, 0);
        else if (p->parameter < previous)
            start(p->backward_sounds, 0);
    }
}

void eval_simple_conveyor(path* p, vec3* position, quat* rotation, float dt)
{
    // The parameter is a distance round a closed loop: a half turn at CENTER_A, a straight run, a
    // half turn at CENTER_B and the straight run back.
    const float v = p->parameter = path_advance(p->parameter, p->rate, dt, &p->control);
    const float R = p->rotate_radius, M = p->move_radius, L = p->length, C = p->loop_length;
    // Ends of the first three stretches. With R = 1 and L = 10 they are about 3.14, 13.14 and
    // 16.28, and the whole loop is 26.28.
    const float c1 = PI * R, c2 = c1 + L, c3 = c2 + c1;
    float x, y, theta;
    if (v < c1) {
        // The angle comes from the rotate radius, but the place on the arc from the move radius,
        // so the two may differ. Over this stretch x goes from M to -M.
        theta = v / R;
        x = M * std::cos(theta);
        y = -M * std::sin(theta);
    } else if (v < c2) {
        x = -M;
        y = v - c1;
        theta = PI;
    } else if (v < c3) {
        // Starts at pi, where the straight run left off, and reaches 2 pi at c3, so neither place
        // nor turn jumps.
        theta = (v - c2) / R + PI;
        x = M * std::cos(theta);
        y = L - M * std::sin(theta);
    } else {
        x = M;
        // Falls from L at c3 to 0 at the loop's end, where the first arc begins: in the example
        // above, a parameter of 20 gives 6.28.
        y = C - v;
        theta = 0.0f;
    }
    *position = vadd(p->centre_a, vadd(vscale(p->side_dir, x), vscale(p->length_dir, y)));
    if (p->rotate) {
        quat turn;
        quat_from_axis_angle(turn, p->axis, theta);
        // base_rotation stands where path_evaluate puts a child's rotation: it is taken within the
        // turn.
        quat_mul(*rotation, turn, p->base_rotation);
    } else {
        *rotation = IDENTITY;
    }
}

// The types' attributes.
void create_linear_sin(path* p, oat_scope* r)
{
    p->evaluate = eval_linear_sin;
    p->reset = reset_parameter;
    p->amplitude = oat_need_real(r, "AMPLITUDE");
    p->axis = read_axis(r);
    p->initial_parameter = oat_need_real(r, "ANGULAR_POSITION");
    p->rate = read_angular_rate(r);
}

void create_linear(path* p, oat_scope* r)
{
    p->evaluate = eval_linear;
    p->reset = reset_parameter;
    p->axis = read_axis(r);
    p->initial_parameter = oat_need_real(r, "POSITION");
    p->rate = oat_need_real(r, "VELOCITY");
}

void create_uniform_rotation(path* p, oat_scope* r)
{
    p->evaluate = eval_uniform_rotation;
    p->reset = reset_parameter;
    p->axis = read_axis(r);
    p->initial_parameter = oat_need_real(r, "ANGULAR_POSITION");
    p->rate = read_angular_rate(r);
}

void create_rocking_rotation(path* p, oat_scope* r)
{
    p->evaluate = eval_rocking_rotation;
    p->reset = reset_parameter;
    p->centre_angle = oat_need_real(r, "CENTER_ANGULAR_POSITION");
    p->amplitude = oat_need_real(r, "AMPLITUDE");
    p->axis = read_axis(r);
    p->pause_delay = oat_get_real(r, "ANGULAR_POSITION_DELAY", 0.0f);
    p->pause_angle = oat_get_real(r, "ANGULAR_POSITION_DELAY_POSITION", 0.0f);
    p->pause_timer = 0.0f;
    p->initial_parameter = oat_need_real(r, "ANGULAR_POSITION");
    p->rate = read_angular_rate(r);
}

void create_offset(path* p, oat_scope* r)
{
    p->evaluate = eval_offset;
    p->reset = reset_nothing;
    p->offset = *oat_get_vector(r, "POSITION", nullptr);
    p->offset_angle = oat_get_real(r, "ANGULAR_POSITION", 0.0f);
    // The axis is asked for only when there is an angle to turn by.
    if (p->offset_angle != 0.0f)
        p->axis = read_axis(r);
}

void create_bounce(path* p, oat_scope* r)
{
    p->evaluate = eval_bounce;
    p->reset = reset_parameter;
    p->axis = read_axis(r);
    const float amplitude = oat_need_real(r, "AMPLITUDE");
    // With these two factors the arc is 0 at phases 0 and 2 pi and peaks at pi with the amplitude:
    // for 4, that is -4 + 8 = 4.
    p->bounce_a = -amplitude / (PI * PI);
    p->bounce_b = 2.0f * amplitude / PI;
    p->initial_parameter = oat_need_real(r, "ANGULAR_POSITION");
    p->rate = read_angular_rate(r);
}

void create_simple_conveyor(path* p, oat_scope* r)
{
    p->evaluate = eval_simple_conveyor;
    p->reset = reset_parameter;
    p->centre_a = *oat_get_vector(r, "CENTER_A", nullptr);
    const vec3 centre_b = *oat_get_vector(r, "CENTER_B", nullptr);
    p->rotate_radius = oat_need_real(r, "ROTATE_RADIUS");
    p->move_radius = oat_need_real(r, "MOVE_RADIUS");
    const vec3 axis = *oat_get_vector(r, "AXIS", nullptr);
    p->rate = oat_need_real(r, "VELOCITY");
    p->rotate = oat_need_bool(r, "ROTATE");
    // ORIENT_ALONG_LENGTH is required with ROTATE set and not looked at otherwise.
    const int orient_along = p->rotate ? oat_need_bool(r, "ORIENT_ALONG_LENGTH") : 0;
    p->initial_parameter = oat_need_real(r, "POSITION");

    const vec3 d = vsub(centre_b, p->centre_a);
    p->length = std::sqrt(vlength_sq(d));
    // Written as a negation so that a length that is not a number is refused too; the next step
    // divides by it.
    if (!(p->length > 0.0f))
        refuse_where("ERROR: SIMPLE_CONVEYOR with CENTER_A equal to CENTER_B",
                     with_where(field_where(r, "CENTER_A").c_str(), field_where(r, "CENTER_B")));
    p->length_dir = vscale(d, 1.0f / p->length);
    // Takes out the part of the axis that runs along the length, leaving the two square to each
    // other: (0, 1, 1) with a length direction of (0, 0, 1) becomes (0, 1, 0).
    p->axis = vsub(axis, vscale(p->length_dir, vdot(axis, p->length_dir)));
    if (vec3_normalize(p->axis) <= 0.0001f)
        refuse_where("ERROR: SIMPLE_CONVEYOR with its AXIS along its length", field_where(r, "AXIS"));
    // Needs no scaling, being the product of two unit vectors at right angles.
    p->side_dir = vcross(p->axis, p->length_dir);
    p->loop_length = TWO_PI * p->rotate_radius + 2.0f * p->length;
    // Replaces the range path_init read, as the parameter has to run over exactly one loop. Both
    // copies are set, or path_reset would bring the old range back.
    p->control.range_low = p->initial_control.range_low = 0.0f;
    p->control.range_high = p->initial_control.range_high = p->loop_length;
    p->base_rotation = IDENTITY;
    if (p->rotate && orient_along) {
        mat33 frame;
        mat33_set_columns(frame, p->length_dir, p->side_dir, p->axis);
        quat q;
        quat_from_mat33(q, frame);
        quat_conjugate(p->base_rotation, q);
    }
}

struct path_type_entry {
    const char* name;
    void (*create)(path* p, oat_scope* record);
};

// A new type needs a row here and a create function that sets evaluate and reset, as both are
// called without a test.
constexpr path_type_entry path_types[] = {
    {"LINEAR_SIN", create_linear_sin},
    {"LINEAR", create_linear},
    {"UNIFORM_ROTATION", create_uniform_rotation},
    {"ROCKING_ROTATION", create_rocking_rotation},
    {"OFFSET", create_offset},
    {"BOUNCE", create_bounce},
    {"SIMPLE_CONVEYOR", create_simple_conveyor},
};

// Releases what the link holds, with the chain below it through path_free; the link's own record
// is left to the caller.
void path_destroy(path* p)
{
    for (sound_list* list : {&p->sounds, &p->reverse_sounds, &p->forward_sounds, &p->backward_sounds})
        sound_list_free(list);
    path_free(p->child);
    p->child = nullptr;
}

// The attributes every link reads, its CHILD chain included.
void path_init(path* p, oat_scope* r)
{
    p->destroy = path_destroy;
    path_control& c = p->initial_control;
    c.on = oat_get_bool(r, "ON", 1);
    const char* direction = oat_get_string(r, "DIRECTION", "FORWARD");
    // Any text but the two forward spellings means backward.
    c.direction =
        std::strcmp(direction, "FORWARD") == 0 || std::strcmp(direction, "FORWARDS") == 0 ? 1.0f : -1.0f;
    c.range_low = oat_get_real(r, "RANGE_LOW", 0.0f);
    // The default range is one full turn in radians, which suits the angular types; a LINEAR link
    // gets the same 0 to 2 pi as a distance.
    c.range_high = oat_get_real(r, "RANGE_HIGH", TWO_PI);
    const bool mode = oat_find(r, "PLAY_MODE") != nullptr;
    const bool end_stop = oat_find(r, "END_STOP") != nullptr;
    if (mode && end_stop)
        refuse_where("ERROR: can't use PLAY_MODE and END_STOP at the same time",
                     with_where(field_where(r, "PLAY_MODE").c_str(), field_where(r, "END_STOP")));
    c.play_mode = PATH_WRAP;
    if (mode)
        c.play_mode =
            static_cast<uint8_t>(enum_lookup_field(Path_Play_Mode, r, "PLAY_MODE", "Path_Play_Mode"));
    else if (end_stop)
        c.play_mode = oat_need_bool(r, "END_STOP") ? PATH_STOP : PATH_WRAP;
    // control is the working copy that messages and play modes change; initial_control stays as
    // read, for path_reset.
    p->control = c;
    // path_create builds the child completely, its own chain and saved outputs included, before
    // this link goes on.
    if (oat_find(r, "CHILD"))
        p->child = path_create(oat_need_record(r, "CHILD"));
    sound_list_parse(&p->sounds, r, "SOUND", "SOUNDS", PATH_SOUND_FLAGS);
    sound_list_parse(&p->reverse_sounds, r, "PATH_REVERSE_SOUND", "PATH_REVERSE_SOUNDS", PATH_SOUND_FLAGS);
    sound_list_parse(&p->forward_sounds, r, "PATH_FORWARD_SOUND", "PATH_FORWARD_SOUNDS", PATH_SOUND_FLAGS);
    sound_list_parse(&p->backward_sounds, r, "PATH_BACKWARD_SOUND", "PATH_BACKWARD_SOUNDS", PATH_SOUND_FLAGS);
}

void save_initial_outputs(path* p)
{
    for (; p; p = p->child) {
        p->initial_position = p->position;
        p->initial_rotation = p->rotation;
    }
}

void apply(path* p, int contents)
{
    switch (contents) {
    case PATH_TURN_ON: p->control.on = 1; break;
    case PATH_TURN_OFF: p->control.on = 0; break;
    // Resets this link and those below it. When a message goes to the whole chain the lower links
    // are reset repeatedly, with the same result.
    case PATH_RESET: path_reset(p); break;
    case PATH_DIR_FORWARD: p->control.direction = 1.0f; break;
    case PATH_DIR_BACKWARD: p->control.direction = -1.0f; break;
    // Takes PATH_DIR_REVERSE, turning whichever direction is current.
    default: p->control.direction = -p->control.direction; break;
    }
}

}  // namespace

// Moves a parameter on by one step and, once it leaves the range, lets the play mode decide. It
// may change the control as well, so callers read the switch and the direction afterwards.
float path_advance(float value, float rate, float dt, path_control* c)
{
    float n = value + dt * rate * c->direction;
    if (n >= c->range_low && n <= c->range_high)
        return n;
    switch (c->play_mode) {
    case PATH_WRAP: {
        const float span = c->range_high - c->range_low;
        // In a range of 2 to 5, 6 wraps to 3. An empty range gives its low end, as there is no
        // span to divide by.
        return span > 0.0f ? fmod_positive(n - c->range_low, span) + c->range_low : c->range_low;
    }
    // Switches the link off at the end it ran into; from the next evaluation path_evaluate repeats
    // this last output.
    case PATH_STOP: c->on = 0; return n < c->range_low ? c->range_low : c->range_high;
    // The direction turns with the value, so the next step leads away from the end.
    case PATH_BOUNCE: c->direction = -c->direction; return reflect_into_range(n, c->range_low, c->range_high);
    default: return n;
    }
}

path* path_create(oat_scope* record)
{
    const char* type = oat_get_string(record, "TYPE", nullptr);
    const path_type_entry* entry = nullptr;
    for (const path_type_entry& e : path_types)
        if (!entry && std::strcmp(e.name, type) == 0)
            entry = &e;
    if (!entry) {
        char message[128];
        // The type text is cut at 80 characters so that the closing words still fit in the buffer.
        std::snprintf(message, sizeof message, "ERROR: path TYPE \"%.80s\" not found",
                      escaped_text(type).c_str());
        refuse_where(message, field_where(record, "TYPE"));
    }
    auto* p = static_cast<path*>(mem_calloc(1, sizeof(path)));
    path_init(p, record);
    // Runs after path_init, as a type may replace shared values: SIMPLE_CONVEYOR sets its own
    // range.
    entry->create(p, record);
    // The outputs saved below are those of the initial parameter: a path
    // that starts off (or is reset) holds that place, not the one of 0.
    p->reset(p);
    // A link that is off would only repeat its stored output, which has not been worked out yet.
    // All are switched on for one evaluation with no time passing.
    for (path* link = p; link; link = link->child)
        link->control.on = 1;
    vec3 position;
    quat rotation;
    path_evaluate(p, &position, &rotation, 0.0f);
    path_sounds(p);
    save_initial_outputs(p);
    // Takes back the forced switching on and anything the evaluation changed, so that links read
    // with ON false start off.
    path_reset(p);
    return p;
}

void path_free(path* p)
{
    if (!p)
        return;
    // Has to come first, as it reads the child and the sound lists from the record freed next.
    p->destroy(p);
    mem_free(p);
}

void path_evaluate(path* p, vec3* position, quat* rotation, float dt)
{
    if (p->control.on) {
        p->evaluate(p, position, rotation, dt);
    } else {
        *position = p->position;
        *rotation = p->rotation;
    }
    // Stored before the child's share is added: these fields hold the link's own output, which an
    // off link repeats while its child may still be moving.
    p->position = *position;
    p->rotation = *rotation;
    if (!p->child)
        return;
    vec3 child_position;
    quat child_rotation;
    path_evaluate(p->child, &child_position, &child_rotation, dt);
    mat33 turn;
    quat_to_mat33(turn, p->rotation);
    mat34 frame;
    mat34_from_mat33(frame, turn, {0, 0, 0});
    vec3 turned;
    mat34_rotate_vector(turned, child_position, frame);
    *position = vadd(*position, turned);
    // The child's position was turned by this link's rotation before being added, and its rotation
    // is joined on in the same way. So a child moves in its parent's frame: under a parent that
    // only turns, a fixed offset travels round a circle.
    quat_mul(*rotation, p->rotation, child_rotation);
}

void path_update(path* p, vec3* position, quat* rotation, float dt)
{
    path_evaluate(p, position, rotation, dt);
    // Looks at the top link alone; links below start their sounds only from their own evaluate
    // functions.
    path_sounds(p);
}

void path_reset(path* p)
{
    for (; p; p = p->child) {
        p->position = p->initial_position;
        p->rotation = p->initial_rotation;
        // Undoes what messages and play modes did to the switch, the direction and the rest.
        p->control = p->initial_control;
        p->reset(p);
    }
}

void path_sounds(path* p)
{
    if (p->control.on) {
        sound_list_start(&p->sounds, 1);
        return;
    }
    for (int i = 0; i < p->sounds.count; ++i) {
        // The list holds sound indices, and a slot may be missing. A sound already fading out is
        // left to finish its fade rather than being stopped again.
        const int index = p->sounds.indices[i];
        const sound_slot* slot = audio_slot_at(index);
        if (slot && slot->play_state != SOUND_IDLE && slot->fade_state != SOUND_FADE_OUT)
            sound_stop(index);
    }
}

void path_message(path* p, const object_message* message)
{
    oat_scope* params = message->params;
    const int contents = enum_lookup_field(Path_Message_Type, params, "CONTENTS", "Path_Message_Type");
    // Without a PATH_LEVEL the message goes to every link of the chain.
    if (!oat_find(params, "PATH_LEVEL")) {
        for (path* link = p; link; link = link->child)
            apply(link, contents);
        return;
    }
    const int level = oat_need_int(params, "PATH_LEVEL", INT_MIN, INT_MAX);
    int depth = 0;
    // Level 0 is the top link, 1 its child. A negative level, or one past the end of the chain,
    // matches no link and changes nothing.
    for (path* link = p; link; link = link->child, ++depth)
        if (depth == level) {
            apply(link, contents);
            return;
        }
}
