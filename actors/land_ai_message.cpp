// Messages to a land creature: wake up, throw, and the hero's blows. They
// only set flags and queue throws; the states act on them next substep.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/whole_number.h"
#include "core/oat.h"
#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/physics/phys_object.h"

namespace {

void queue_throw(throw_queue& q, int number)
{
    if ((q.write + 1) % THROW_QUEUE_SIZE == q.read)
        return;  // full: the throw is dropped
    q.entries[q.write] = number;
    q.write = (q.write + 1) % THROW_QUEUE_SIZE;
}

void get_hit(landai_controller* c, oat_scope* params)
{
    const vec3 position = *oat_get_vector(params, "POSITION", nullptr);
    const vec3 impulse = *oat_get_vector(params, "IMPULSE", nullptr);
    const phys_object* p = c->phys;
    vec3 h = vsub(p->position, position);
    float len = vec3_length(h);
    // A blow from the creature's very centre has no direction: it counts
    // as one from the side.
    h = len > 0 ? vscale(h, 1.0f / len) : vec3{0, 0, 0};
    c->hit_dir = h;
    c->hit_pending = 1;
    vec3 f{0, 0, -1};
    if (p->orient)
        orient_get_axes(nullptr, &f, nullptr, p->orient, 0);
    float d = vdot(f, h);
    bool back = d >= 0;
    float a = std::min(std::fabs(d), 1.0f);
    float factor = c->p.side_damage * a + (1 - c->p.side_damage);
    if (back)
        factor *= c->p.back_damage;
    float r = std::fabs(impulse.y) >= 0.0001f
                  ? std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y) / std::fabs(impulse.y)
                  : LANDAI_FAR;
    r = std::clamp(r, 1.0f, 4.0f);
    float mult = 0.5f + 0.5f * (r - 1) / 3;
    c->hit_damage = factor * mult;
    c->hit_timer = 0.5f;
    c->retreat_timer = 0;
    c->hit_count += 1;
}

}  // namespace

void landai_message(controller* self, const object_message* message)
{
    auto* c = reinterpret_cast<landai_controller*>(self);
    if (c->not_started)
        return;
    const char* contents = oat_get_string(message->params, "CONTENTS", nullptr);
    if (std::strcmp(contents, "WAKE_UP") == 0) {
        c->wake_up_request = 1;
    } else if (std::strncmp(contents, "THROW", 5) == 0) {
        const whole_number_read number = whole_number_at(contents + 5, 0, 2, whole_number_digits::c_prefixed);
        if (number.in_range)
            queue_throw(c->throws, int(number.value));
    } else if (std::strcmp(contents, "GET_HIT") == 0) {
        get_hit(c, message->params);
    }
}
