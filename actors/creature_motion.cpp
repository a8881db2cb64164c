// The motion-driven creatures: a brain and one mode of the motion
// controller, run like the player's keyboard and motion.

#include "actors/simple_controllers.h"
#include "core/memory.h"

namespace {

// Builds creatures that move through the motion controller and ticks them by running it. Each
// public function has creature_new allocate one record holding brain, slot, motion and runner,
// then initialises the brain and returns the record's base. On a tick the runner asks the brain
// for input and the motion slot for the movement.
template <typename Brain>
void creature_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    // The cast back from the base pointer requires base to be the first member of motion_creature.
    auto* c = reinterpret_cast<motion_creature<Brain>*>(self);
    motion_run(&c->runner.base, out, body, dt);
}

enum class slot_kind { ground, underwater };

// The record with its operations and the runner wired; the brain is
// initialised by the caller.
template <typename Brain>
motion_creature<Brain>* creature_new(slot_kind kind, const jump_params& jumps, float turn_rate)
{
    // The zeroed block is a single allocation, so freeing the returned base pointer frees the
    // brain, slot and runner with it.
    auto* c = static_cast<motion_creature<Brain>*>(mem_calloc(1, sizeof(motion_creature<Brain>)));
    c->base.tick = creature_tick<Brain>;
    if (kind == slot_kind::ground)
        motion_slot_ground_init(&c->slot, &jumps, turn_rate);
    else
        motion_slot_underwater_init(&c->slot, &jumps, turn_rate);
    // Wired from the inside out: the motion gets the slot, the runner gets the brain and the
    // motion. These are addresses inside the record, so it must not be copied or moved afterwards.
    motion_single_slot_init(&c->motion, &c->slot);
    motion_runner_init(&c->runner, &c->brain.base, &c->motion.base);
    return c;
}

jump_params jumps_from(oat_scope* params)
{
    jump_params jumps{};
    motion_read_jumps(&jumps, params);
    return jumps;
}

jump_params default_jumps()
{
    jump_params jumps{};
    motion_default_jumps(&jumps);
    return jumps;
}

}  // namespace

controller* demo_controller_create(oat_scope* params)
{
    auto* c = creature_new<demo_brain>(slot_kind::ground, jumps_from(params), 8 * PI);
    // The brain must be set up before the first tick, because creature_new passes its address to
    // the runner while it is still zeroed.
    demo_brain_init(&c->brain);
    return &c->base;
}

controller* frog_controller_create(oat_scope* params)
{
    auto* c = creature_new<frog_brain>(slot_kind::ground, jumps_from(params), 8 * PI);
    frog_brain_init(&c->brain);
    return &c->base;
}

controller* targeted_land_controller_create(oat_scope* params)
{
    auto* c = creature_new<seeker_brain>(slot_kind::ground, jumps_from(params), 8 * PI);
    // The seeker reads TARGET from the same scope that supplied the jumps.
    seeker_brain_init(&c->brain, params);
    return &c->base;
}

controller* shark_controller_create(oat_scope*)
{
    // The shark takes no attributes. Its turn rate is 1/32 of the 8 * PI given to the ground
    // creatures.
    auto* c = creature_new<shark_brain>(slot_kind::underwater, default_jumps(), PI / 4);
    shark_brain_init(&c->brain);
    return &c->base;
}

controller* spider_controller_create(oat_scope*)
{
    // Attributes are ignored here as well; the jumps are the defaults.
    auto* c = creature_new<spider_brain>(slot_kind::ground, default_jumps(), 8 * PI);
    spider_brain_init(&c->brain);
    return &c->base;
}
