// FACTORY: makes copies of one object description, on a clock (with
// optional randomness) or on request, each placed relative to the
// factory and scaled by a random factor between two bounds.
#include "world/classes/factory.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/keywords.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/random.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "core/maths.h"
#include "world/world.h"

namespace {

enum factory_message_type { FACTORY_PRODUCE, FACTORY_TURN_ON, FACTORY_TURN_OFF };

// The base comes first for the cast in as_factory. The attributes, the text and the action list
// belong to the factory and are released in factory_free; the products do not, and outlive it.
struct factory {
    object_base base;
    object_placement product_placement;  // FACTORY_PRODUCT
    oat_scope* product_attributes;       // FACTORY_PRODUCT_ATTRIBS, owned copy
    char* product_text;                  // FACTORY_PRODUCT, for error messages
    char product_file[16];               // and the file and line it was read from
    int product_line;
    vec3 offset;                         // the factory's placement position
    vec3 scale_low;
    vec3 scale_high;
    float period;
    int randomness;
    float timer;  // seconds to the next production
    int sound;
    int on;
    action_list* actions;
};

factory* as_factory(object_base* o) { return reinterpret_cast<factory*>(o); }

// A production clock that could not move on (a period too short for its
// time to add up, or more productions owed at the start than a tick
// should make) is refused with the value, its file and its line.
void check_clock(oat_scope* scope, float period, float delay)
{
    char message[160];
    // A period of 0 or less passes both tests: it turns the clock off, and the factory then
    // produces only on request.
    if (period > 0.0f && period < FACTORY_MIN_PERIOD) {
        std::snprintf(message, sizeof message, "ERROR: FACTORY_PERIOD %g is shorter than %g s",
                      double(period), double(FACTORY_MIN_PERIOD));
        oat_error(message, nullptr, oat_need_value(scope, "FACTORY_PERIOD"));
    }
    // A negative delay starts the timer below 0, and the first tick makes up for it in one go. A
    // delay of -10 with a period of 2 owes 5 periods, and it is this number that is held against
    // the limit.
    if (period > 0.0f && -delay > period * float(FACTORY_MAX_CATCH_UP)) {
        std::snprintf(message, sizeof message,
                      "ERROR: FACTORY_DELAY %g owes more than %d productions of FACTORY_PERIOD %g at once",
                      double(delay), FACTORY_MAX_CATCH_UP, double(period));
        oat_error(message, nullptr, oat_need_value(scope, "FACTORY_DELAY"));
    }
}

vec3 placed_offset(const factory* f)
{
    vec3 p;
    mat34_transform_point(p, f->offset, *f->base.parent_transform);
    return p;
}

void produce(factory* f)
{
    // Works on a copy, since the stored placement is the starting point of every later product.
    // The offset is added before the parent transform, so it counts in the parent's space.
    object_placement p = f->product_placement;
    p.position = vadd(p.position, f->offset);
    object_placement placed;
    placement_transform(&placed, &p, *f->base.parent_transform);
    // One draw serves all three axes, so they move between their bounds together: low (1, 1, 1),
    // high (2, 3, 1) and a fraction of 0.5 give factors of 1.5, 2 and 1.
    const float fraction = static_cast<float>(crt_rand()) / static_cast<float>(CRT_RAND_MAX);
    placed.scale.x *= f->scale_low.x + (f->scale_high.x - f->scale_low.x) * fraction;
    placed.scale.y *= f->scale_low.y + (f->scale_high.y - f->scale_low.y) * fraction;
    placed.scale.z *= f->scale_low.z + (f->scale_high.z - f->scale_low.z) * fraction;
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the object is created.
    const current_object_naming naming(f->product_text, {f->product_file, f->product_line});
    object_base* made = object_create_by_type(&placed, f->product_attributes);
    made->owning_list = &world.objects;
    list_push(&world.objects, made);
    action_list_fire(f->actions);
    sound_set_position(f->sound, &p.position);
    sound_play(f->sound);
}

void factory_tick(object_base* self, float dt)
{
    factory* f = as_factory(self);
    // While off, the timer stands still and goes on from the same value once the factory is turned
    // on; the factory is not moved either.
    if (!f->on)
        return;
    if (f->period > 0.0f) {
        f->timer -= dt;
        // A long step can owe several products. With a period of 0.5, a timer of 0.1 and a dt of
        // 1.2, the timer falls to -1.1, three rounds follow and it ends at 0.4. Adding the period
        // instead of restarting the timer keeps the rhythm. The loop ends only because the period
        // is above 0.
        while (f->timer < 0.0f) {
            // With a randomness above 0, a product is made only when the draw is 0; a failed draw
            // still uses up its period.
            if (f->randomness == 0 || random_int(f->randomness) == 0)
                produce(f);
            f->timer += f->period;
        }
    }
    object_move(self, placed_offset(f));
}

void factory_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_FACTORY)
        return;
    factory* f = as_factory(self);
    switch (enum_lookup_field(Factory_Message_Type, message->params, "CONTENTS", "Factory_Message_Type")) {
    case FACTORY_PRODUCE:
        // A request skips both the clock and the random draw and leaves the timer alone, but an
        // inactive factory ignores it.
        if (f->on)
            produce(f);
        break;
    case FACTORY_TURN_ON: f->on = 1; break;
    default: f->on = 0; break;
    }
}

void factory_free(object_base* self)
{
    factory* f = as_factory(self);
    if (f->product_attributes) {
        // oat_free is given the scope first and delete then releases the scope object itself, so
        // the order cannot be swapped.
        oat_free(f->product_attributes);
        delete f->product_attributes;
        f->product_attributes = nullptr;
    }
    mem_free(f->product_text);
    f->product_text = nullptr;
    action_list_free(f->actions);
    f->actions = nullptr;
    object_base_free(self);
}

const object_ops factory_ops = {
    .tick = factory_tick,
    .message = factory_message,
};

}  // namespace

object_base* factory_create(const object_placement* placement, oat_scope* scope)
{
    auto* f = static_cast<factory*>(object_alloc_record(sizeof(factory)));
    object_base_init(&f->base, scope, &factory_ops);
    f->base.destroy = factory_free;
    // produce and placed_offset dereference this without a test, so it must be set before the
    // object_place call at the end.
    f->base.parent_transform = object_copy_parent_transform();
    const char* product = oat_get_string(scope, "FACTORY_PRODUCT", nullptr);
    oat_value* product_value = oat_need_value(scope, "FACTORY_PRODUCT");
    parse_object_value(&f->product_placement, product_value);
    // Copied because each production reads the attributes again, long after this call has
    // returned.
    f->product_attributes = oat_copy(oat_need_record(scope, "FACTORY_PRODUCT_ATTRIBS"));
    f->product_text = mem_strdup(product);
    // Copies the full 16 bytes whatever the name's length, so the source must be at least that
    // large.
    std::memcpy(f->product_file, product_value->file, sizeof f->product_file);
    f->product_line = product_value->line;
    f->offset = placement->position;
    f->scale_low = *oat_get_vector(scope, "SCALE_FACTOR_LOW", &vec3_one);
    f->scale_high = *oat_get_vector(scope, "SCALE_FACTOR_HIGH", &vec3_one);
    f->period = oat_need_real(scope, "FACTORY_PERIOD");
    f->randomness = oat_get_int(scope, "FACTORY_PERIOD_RANDOMNESS", 0, INT_MIN, INT_MAX);
    // Without FACTORY_DELAY the first product comes one period after the start; a delay of 0
    // brings it on the first tick that takes any time.
    f->timer = oat_get_real(scope, "FACTORY_DELAY", f->period);
    check_clock(scope, f->period, f->timer);
    f->sound = sound_from_attributes(scope, "SOUND", ZONE_SOUND_FLAGS);
    f->on = oat_get_bool(scope, "ON", 1);
    f->actions = action_list_create(oat_get_list(scope, "ACTIONS"));
    object_place(&f->base, placed_offset(f));
    return &f->base;
}
