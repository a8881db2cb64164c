// The land creature's test bench.
#include "tests/actors/land_ai_fixture.h"

#include <fstream>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "core/memory.h"
#include "core/oat.h"
#include "graphics/raster/raster_interface.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// Builds one land creature from attribute text and steps it by hand together with the hero.
// make_creature must run before the stepping and sending helpers, which work on the shared
// creature_ and c_. Controller messages go from send through creature_message to the controller,
// while body animation messages end there and are recorded in sent. The casts between object_base
// and land_creature rely on base being the first member.
land_creature* as_creature(object_base* o) { return reinterpret_cast<land_creature*>(o); }

void creature_tick(object_base*, float) {}
phys_object* creature_phys(object_base* o) { return &as_creature(o)->mover.phys; }
body* creature_body(object_base* o) { return &as_creature(o)->bdy; }

void creature_message(object_base* o, const object_message* message)
{
    land_creature* cr = as_creature(o);
    if (message->kind == TARGET_BODY_ANIM) {
        cr->sent.emplace_back(oat_get_string(message->params, "NAME", "?"));
        // An entry that starts with a mode shows it at once.
        if (oat_field_kind(message->params, "INIT_MODE") != OAT_NONE)
            anim_list_set_mode(&cr->anims, static_cast<int>(oat_get_real(message->params, "INIT_MODE", 0)));
    } else if (message->kind == TARGET_CONTROLLER && cr->mover.ctrl && cr->mover.ctrl->message)
        cr->mover.ctrl->message(cr->mover.ctrl, message);
}

// The tick is empty because substep calls phys_step for the creature directly.
const object_ops creature_ops = {
    .tick = creature_tick,
    .draw = nullptr,
    .get_phys = creature_phys,
    .get_body = creature_body,
    .find_contacts = nullptr,
    .touched = nullptr,
    .interact_with_player = nullptr,
    .receive = nullptr,
    .enabled_changed = nullptr,
    .for_each_child = nullptr,
    .message = creature_message,
    .active_changed = nullptr,
};

}  // namespace

const std::vector<std::string>& required_lists()
{
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> lists = {"STAND_MESSAGES", "WALK0_MESSAGES", "WALK1_MESSAGES",
                                                   "WALK2_MESSAGES", "WALK3_MESSAGES"};
    return lists;
}

// Each record is named after its list, so last_sent tells which list was used. The extra lines go
// before the message list block, and extra_list_lines go inside it.
std::string land_creature_lines(const std::string& extra, const std::vector<std::string>& lists,
                                const std::string& extra_list_lines)
{
    std::string s = "LAND_AI_VERSION 2.6\n" + extra + "\nLANDAI_MESSAGE_LIST {\n";
    for (const std::string& key : lists)
        s += "  " + key + " {\n    ? {\n      CONTENTS QUEUE_ADD\n      NAME " + key + "\n    }\n  }\n";
    s += extra_list_lines + "\n}\n";
    return s;
}

void land_ai_test::SetUp()
{
    actors_test::SetUp();
    raster.frame_counter = 1;
    make_player({0, 0.5f, 0});
}

// Can be called repeatedly: c_ becomes null and the body is zeroed, so its mass of 0 makes the
// next call skip phys_free.
void land_ai_test::free_creature()
{
    if (c_) {
        landai_destroy(&c_->base);
        mem_free(c_);
        c_ = nullptr;
    }
    if (creature_.mover.phys.mass != 0)
        phys_free(&creature_.mover.phys);
    creature_.mover.phys = {};
}

void land_ai_test::TearDown()
{
    free_creature();
    mapman_free_areas();
    actors_test::TearDown();
}

landai_controller* land_ai_test::build(const std::string& lines)
{
    oat_scope* scope = scope_from_lines("CONTROLLER_TYPE LAND\nBODY_ANIM STAND\n" + lines);
    controller* made = nullptr;
    // The scope is released on both paths, so a fatal error thrown during creation does not leak
    // it.
    try {
        made = controller_create(scope);
    } catch (...) {
        scope_release(scope);
        throw;
    }
    scope_release(scope);
    return reinterpret_cast<landai_controller*>(made);
}

// The recorded messages and the animation mode are not reset here; they carry over from the
// creature before.
landai_controller* land_ai_test::make_creature(const std::string& lines, vec3 position, float yaw)
{
    free_creature();  // a test may make several in turn
    c_ = build(lines);
    oat_scope empty;
    oat_init(&empty);
    object_base_init(&creature_.base, &empty, &creature_ops);
    // The frame an actor gets: its angles turn freely within their ranges.
    object_placement placement{};
    placement.angles.y = -yaw;
    orient_init(&creature_.orient, &placement, &empty);
    oat_free(&empty);
    phys_params params{};
    params.mass = 2;
    params.radius = 0.5f;
    params.flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV;
    params.gravity_accel_factor = 1;
    params.surface_friction_factor = 1;
    shape_init_sphere(&params.shape, {0, 0, 0}, 0.5f);
    phys_init(&creature_.mover.phys, position, {0, 0, 0}, &creature_.orient, &params);
    creature_.mover.ctrl = &c_->base;
    creature_.base.position = position;
    creature_.bdy.anims = &creature_.anims;
    return c_;
}

// The inner block closes the index file, so its text is on disk before the generator runs.
void land_ai_test::load_area()
{
    {
        std::ofstream out("LANDT.idx", std::ios::binary);
        out << "AREAT 0 0.5 0 : ROOMA\r\n";
    }
    actors_state.mapman_progress_shown = 0;
    mapman_generate_areas_of("LANDT", AREAS_REGENERATE_ALL);
    ASSERT_TRUE(mapman_areas_loaded());
}

// The phase is the fraction of the frame already done: with ten substeps a frame, count 23 gives
// 0.3. The creature moves first, so it sees the hero where the previous substep left him.
void land_ai_test::substep()
{
    world.substep_phase = static_cast<float>(world.substep_count % WORLD_SUBSTEPS) / WORLD_SUBSTEPS;
    world.current_object = &creature_.base;
    phys_step(&creature_.mover, dt_);
    creature_.base.position = creature_.mover.phys.position;
    world.current_object = player_as_object(world.current_player);
    phys_step(&world.current_player->mover, dt_);
    world.current_object = nullptr;
    world.substep_count += 1;
    if (world.substep_count % WORLD_SUBSTEPS == 0)
        ++raster.frame_counter;
}

void land_ai_test::frames(int n)
{
    for (int i = 0; i < n * WORLD_SUBSTEPS; ++i)
        substep();
}

bool land_ai_test::run_until_state(int state, int limit)
{
    // The state is tested before each step, so a state already reached costs no substep.
    for (int i = 0; i < limit; ++i) {
        if (c_->state == state)
            return true;
        substep();
    }
    return c_->state == state;
}

// The reference points into sent, so it must not be kept across further messages.
const std::string& land_ai_test::last_sent() const
{
    static const std::string none;
    return creature_.sent.empty() ? none : creature_.sent.back();
}

void land_ai_test::send(const std::string& contents_lines)
{
    oat_scope* scope = scope_from_lines(contents_lines);
    object_message message{};
    message_init(&message, TARGET_CONTROLLER, scope);
    scope_release(scope);
    object_handle_message(&creature_.base, &message);
    message_free(&message);
}

// The object position is set as well, because substep copies the physics position back only for
// the creature.
void land_ai_test::hero_at(vec3 position)
{
    phys_object* hero = world_player_phys();
    hero->position = position;
    hero->velocity = {0, 0, 0};
    player_as_object(world.current_player)->position = position;
}
