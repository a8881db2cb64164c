// The zone classes driven by a scripted activator: the order of enter,
// inside, exit and outside, activators, inventory conditions, surfaces,
// sounds, and each class's behaviour.
#include <cmath>
#include <cstring>

#include "actors/inventory.h"
#include "actors/player.h"
#include "core/list.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "platform/common/common_state.h"
#include "shell/level.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "shell/movie.h"
#include "graphics/video/vidsys_state.h"
#include "tests/support/exit_trap.h"
#include "tests/world/classes_fixture.h"
#include "graphics/render/render_state.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/physics/physics.h"
#include "world/physics/surfaces.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/rooms/room.h"
#include "world/world.h"
#include "world/zones/zone_classes.h"

namespace {

// Moves a body in and out of zones spawned from the CLASSES data and checks what the zones do to
// it and to the level. step takes the zone, the body, where the body was and where it is now; the
// pair of positions decides between entering, staying inside, leaving and staying out, so the
// tests leave a zone before they enter it again. Effects are read from global state such as the
// score, inventory, motion modes, view hues, sounds and level_state.
constexpr vec3 OUT{10, 0, 0};
constexpr vec3 IN{0, 0, 0};
constexpr vec3 IN_TOO{0.5f, 0, 0};

class zones : public classes_test {
protected:
    // Mass, drag factor and gravity are fixed here because the forces expected in the water tests
    // are worked out from them; make_sound lets entry sounds play.
    void SetUp() override
    {
        classes_test::SetUp();
        player_ = make_player(OUT);
        player_->phys.make_sound = 1;
        player_->phys.mass = 2.0f;
        player_->phys.air_resistance_factor = 0.01f;
        player_->phys.flags = GRAVITY_AFFECTED;
        player_->phys.gravity_accel_factor = 1.0f;
    }
    // What gravity pulls a body down with.
    static float weight(const phys_object& body)
    {
        vec3 g;
        phys_gravity_force(&g, &body);
        return -g.y;
    }
    void TearDown() override
    {
        world.camera_room = nullptr;
        classes_test::TearDown();
    }
    int score() const { return level_state.live.score; }

    stand_in_player* player_ = nullptr;
};

TEST_F(zones, entering_runs_enter_then_inside_and_leaving_runs_exit_then_outside)
{
    // This zone adds 1 to the score on entry and 100 on leaving, so 101 means one of each. Its two
    // sounds take slots 0 and 1 and are started on the same two occasions, at the body's new
    // position.
    object_base* zone = spawn("ACTIONS_AT_ORIGIN");
    const audio_manager& sounds = audio_manager_get();
    ASSERT_EQ(sounds.used, 2);  // SPLASH, DRIP
    step(zone, player_, OUT, OUT);
    EXPECT_EQ(score(), 0);
    step(zone, player_, OUT, IN);
    EXPECT_EQ(score(), 1);
    ASSERT_EQ(fake_sound_output.started, std::vector<int>{0});
    EXPECT_EQ(sounds.sound_table[0].position.x, IN.x);
    step(zone, player_, IN, IN_TOO);  // staying inside enters nothing
    EXPECT_EQ(score(), 1);
    step(zone, player_, IN_TOO, OUT);
    EXPECT_EQ(score(), 101);
    EXPECT_EQ(fake_sound_output.started, (std::vector<int>{0, 1}));
    EXPECT_EQ(sounds.sound_table[1].position.x, OUT.x);
    // The zone's sounds are non-positional and are released with it.
    EXPECT_EQ(sounds.sound_table[0].flags, SOUND_NON_POSITIONAL);
    // destroy gives back what the zone holds, here its two sounds, and a second call frees the
    // record. The order cannot be turned round, as destroy is reached through the record.
    zone->destroy(zone);
    object_free_record(zone);
    EXPECT_EQ(sounds.sound_table[0].play_state, SOUND_FREE);
    EXPECT_EQ(sounds.sound_table[1].play_state, SOUND_FREE);
}

TEST_F(zones, the_zone_follows_its_moved_shape_from_one_substep_to_the_next)
{
    object_base* zone = spawn("ACTIONS_AT_ORIGIN");
    step(zone, player_, OUT, OUT);
    // The zone slides onto a body that stands still.
    mat34_translate(*zone->parent_transform, {10, 0, 0});
    // The body stays at OUT, yet this is an entry: its old position is judged against the shape of
    // the substep before and its new one against the moved shape. In the next step both are judged
    // against the moved shape, so it counts as staying inside.
    step(zone, player_, OUT, OUT);
    EXPECT_EQ(score(), 1);
    EXPECT_FLOAT_EQ(zone->position.x, 10.0f);
    step(zone, player_, OUT, OUT);
    EXPECT_EQ(score(), 1);
}

TEST_F(zones, only_the_player_or_the_listed_activators_count)
{
    object_base* anyone = spawn("ACTIONS_AT_ORIGIN");
    object_base* rocks = spawn("FOR_ROCKS");
    // The cast works because object_base is the first member of test_object.
    auto* rock1 = reinterpret_cast<test_object*>(spawn("ROCK1", OUT));
    auto* rock2 = reinterpret_cast<test_object*>(spawn("ROCK2", OUT));
    step(anyone, rock1, OUT, IN);
    EXPECT_EQ(score(), 0);  // an empty list means the player only
    step(rocks, rock2, OUT, IN);
    EXPECT_EQ(score(), 0);
    // A list of activators replaces the default: the player, who counts for a zone without a list,
    // does not set off this one.
    step(rocks, player_, OUT, IN);
    EXPECT_EQ(score(), 0);
    step(rocks, rock1, OUT, IN);
    EXPECT_EQ(score(), 1);
}

TEST_F(zones, an_inventory_condition_is_needed_on_entry_and_consumed)
{
    object_base* zone = spawn("LOCKED");
    const int key = item_name_hash("KEY");
    // Two keys meet the condition and entry takes one. The one left over does not meet it, and
    // stays in the inventory when the second entry fails.
    world_deps.inventory[key] = 2;
    step(zone, player_, OUT, IN);
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(world_deps.inventory[key], 1);
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
    sounds_stop_all();  // a second start would be heard
    step(zone, player_, IN, OUT);
    step(zone, player_, OUT, IN);  // one key is not enough
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(world_deps.inventory[key], 1);
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
    // Enough keys again, but the condition is looked at on entry, so a player already inside has
    // to go out and come back to score.
    world_deps.inventory[key] = 2;
    step(zone, player_, IN, IN_TOO);  // not entered again while inside
    EXPECT_EQ(score(), 1);
    step(zone, player_, IN_TOO, OUT);
    step(zone, player_, OUT, IN);
    EXPECT_EQ(score(), 2);
}

TEST_F(zones, a_condition_without_a_count_never_holds_and_a_count_of_zero_needs_one)
{
    object_base* name_only = spawn("NAME_ONLY");
    object_base* count_zero = spawn("COUNT_ZERO");
    world_deps.inventory[item_name_hash("KEY")] = 5;
    step(name_only, player_, OUT, IN);
    EXPECT_EQ(score(), 0);
    step(count_zero, player_, OUT, IN);
    EXPECT_EQ(score(), 1);
}

TEST_F(zones, a_surface_condition_needs_a_contact_with_a_surface)
{
    object_base* zone = spawn("ON_MUD");
    step(zone, player_, OUT, IN);
    EXPECT_EQ(score(), 0);
    // Out first, so that the second try is an entry again; what has changed by then is a contact
    // that has a surface.
    step(zone, player_, IN, OUT);
    player_->phys.contacts.count = 1;
    player_->phys.contacts.contacts[0].surface = surface_by_name("LAVA");
    step(zone, player_, OUT, IN);
    EXPECT_EQ(score(), 1);
}

TEST_F(zones, entry_sounds_with_a_trigger_speed_play_only_for_a_fast_fall)
{
    object_base* zone = spawn("FAST_SPLASH");
    // The trigger speed of the zone lies between 3, which stays silent, and 6, which is heard.
    player_->phys.velocity = {0, -3, 0};
    step(zone, player_, OUT, IN);
    EXPECT_TRUE(fake_sound_output.started.empty());
    step(zone, player_, IN, OUT);
    player_->phys.velocity = {0, -6, 0};
    step(zone, player_, OUT, IN);
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
    // A body that makes no sound stays silent at any speed.
    sounds_stop_all();  // a second start would be heard
    step(zone, player_, IN, OUT);
    player_->phys.make_sound = 0;
    step(zone, player_, OUT, IN);
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
}

TEST_F(zones, a_flag_zone_sets_the_checkpoint_once_and_the_next_one_reverses_it)
{
    object_base* a = spawn("FLAG_A", {5, 0, 0});
    object_base* b = spawn("FLAG_B", {-5, 0, 0});
    object_base* door_a = spawn("DOOR_A");
    object_base* door_b = spawn("DOOR_B");
    step(a, player_, OUT, {5, 0, 0});
    EXPECT_TRUE(door_a->enabled);
    EXPECT_FALSE(door_b->enabled);
    EXPECT_FLOAT_EQ(level_state.checkpoint_position.x, 5.0f);
    EXPECT_FLOAT_EQ(level_state.checkpoint_position.y, 1.0f);
    // The angle 7.0 is brought into one turn: 7.0 - 2 pi is about 0.717.
    EXPECT_NEAR(level_state.checkpoint_rotation.y, 7.0f - 6.2831855f, 1e-5f);
    EXPECT_EQ(level_state.checkpoint_room, world.room_list);
    // Reached twice in a row: nothing happens the second time.
    object_set_enabled(door_b, 1);
    step(a, player_, {5, 0, 0}, OUT);
    step(a, player_, OUT, {5, 0, 0});
    EXPECT_TRUE(door_b->enabled);
    // Another flag zone first undoes the first one, then applies its own.
    object_set_enabled(door_b, 0);
    step(b, player_, OUT, {-5, 0, 0});
    EXPECT_TRUE(door_b->enabled);
    EXPECT_FALSE(door_a->enabled);
    EXPECT_FLOAT_EQ(level_state.checkpoint_position.x, -5.0f);
    // Back to the first: reached again, since it was forgotten.
    step(a, player_, OUT, {5, 0, 0});
    EXPECT_TRUE(door_a->enabled);
    EXPECT_FALSE(door_b->enabled);
}

TEST_F(zones, normal_water_is_four_boxes_of_tint_water_surface_and_lift)
{
    object_base* pool = spawn("POOL");
    player_->phys.velocity = {1, 0, 0};
    const float w = weight(player_->phys);
    ASSERT_GT(w, 0.0f);
    // Deep: the water carries the body's weight and drags it.
    step(pool, player_, {0, -2, 0}, {0, -2, 0});
    EXPECT_NEAR(player_->phys.force_accum.x, -1.8f, 1e-5f);
    EXPECT_NEAR(player_->phys.force_accum.y, w, 1e-4f);
    EXPECT_EQ(world_deps.motion_modes, std::vector<int>{2});
    // In the surface band: drag, the surface mode and a lift of
    // 1 + 2.5 x depth below the lift box's top (-0.4) times the weight.
    player_->phys.force_accum = {0, 0, 0};
    // -0.6 is above the water box, whose top is -0.8, and 0.2 below the lift box's top: 1 + 2.5 x
    // 0.2 = 1.5. force_accum was cleared first because a zone adds to what is already there.
    step(pool, player_, {0, -0.6f, 0}, {0, -0.6f, 0});
    EXPECT_NEAR(player_->phys.force_accum.x, -1.8f, 1e-5f);
    EXPECT_NEAR(player_->phys.force_accum.y, w * 1.5f, 1e-4f);
    EXPECT_EQ(world_deps.motion_modes.back(), 3);
    // Diving in tints the view, coming out untints it.
    vidsys.hue_red = vidsys.hue_green = vidsys.hue_blue = 1.0f;
    step(pool, player_, {0, 1, 0}, {0, -1, 0});
    EXPECT_FLOAT_EQ(vidsys.hue_blue, 1.0f);
    EXPECT_FLOAT_EQ(vidsys.hue_red, 0.8f);
    step(pool, player_, {0, -1, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(vidsys.hue_red, 1.0f);
    // A player on a rope is not asked to swim.
    const size_t modes = world_deps.motion_modes.size();
    // Any non-null rope will do here, so the player's address serves; it is cleared again below,
    // as it points to no rope_record.
    player_->phys.rope = reinterpret_cast<rope_record*>(player_);
    step(pool, player_, {0, -2, 0}, {0, -2, 0});
    EXPECT_EQ(world_deps.motion_modes.size(), modes);
    player_->phys.rope = nullptr;
    // Its reference point is the water's centre.
    EXPECT_NEAR(pool->position.y, (-4.0f - 0.8f) / 2, 1e-5f);
}

TEST_F(zones, normal_water_without_its_parts_does_nothing_and_needs_a_box)
{
    object_base* dry = spawn("DRY_POOL");
    player_->phys.velocity = {1, 0, 0};
    vidsys.hue_red = vidsys.hue_green = vidsys.hue_blue = 1.0f;
    // A move like this would tint the view and lift the body in POOL; here the hue and the
    // vertical force stay as they were.
    step(dry, player_, {0, 1, 0}, {0, -0.6f, 0});
    EXPECT_FLOAT_EQ(player_->phys.force_accum.y, 0.0f);
    EXPECT_FLOAT_EQ(vidsys.hue_red, 1.0f);
    EXPECT_FATAL(spawn("ROUND_POOL"), "NORMAL_WATER can only use ZONE box\nfile CLASSES.OAT line 124");
}

TEST_F(zones, water_surface_and_lift_zones_push_their_activators)
{
    object_base* water = spawn("WATER");
    auto* rock = reinterpret_cast<test_object*>(spawn("ROCK1", OUT));
    // The rock needs by hand what SetUp gives the player. The assertion that it has weight
    // matters: at zero weight the check on the upward force would pass with no lift.
    rock->phys.mass = 1.0f;
    rock->phys.flags |= GRAVITY_AFFECTED;
    rock->phys.gravity_accel_factor = 1.0f;
    rock->phys.room = world.room_list;
    ASSERT_GT(weight(rock->phys), 0.0f);
    step(water, rock, IN, IN);
    EXPECT_FLOAT_EQ(rock->phys.force_accum.y, weight(rock->phys));  // weightless; at rest, no drag
    EXPECT_TRUE(world_deps.motion_modes.empty());                   // a rock does not swim

    object_base* surface = spawn("SURFACE");
    player_->phys.velocity = {0, 0, 2};
    step(surface, player_, IN, IN);
    // Speed 2 gives twice the drag seen in the pool: 3.6 against the motion.
    EXPECT_NEAR(player_->phys.force_accum.z, -2.0f * 180.0f * 0.01f, 1e-4f);
    EXPECT_EQ(world_deps.motion_modes, std::vector<int>{3});

    object_base* lift = spawn("LIFT");
    player_->phys.force_accum = {0, 0, 0};
    step(lift, player_, IN, IN);
    EXPECT_FLOAT_EQ(player_->phys.force_accum.y, weight(player_->phys) * 1.4f);
}

TEST_F(zones, weapon_zone_arms_the_player_inside_and_disarms_on_exit)
{
    object_base* zone = spawn("WEAPON");
    step(zone, player_, OUT, IN);
    EXPECT_EQ(level_state.live.weapon_mode, 3);
    EXPECT_FLOAT_EQ(level_state.live.weapon_timer, 0.001f);
    // Changed by hand so that a restart of the timer would show as 0.001.
    level_state.live.weapon_timer = 0.5f;
    step(zone, player_, IN, IN);  // already armed: the timer runs on
    EXPECT_FLOAT_EQ(level_state.live.weapon_timer, 0.5f);
    step(zone, player_, IN, OUT);
    EXPECT_EQ(level_state.live.weapon_mode, 0);
    EXPECT_FLOAT_EQ(level_state.live.weapon_timer, 0.001f);
}

TEST_F(zones, a_power_up_lasts_fifteen_seconds_and_only_then_fires_again)
{
    object_base* zone = spawn("POWER");
    step(zone, player_, OUT, IN);
    EXPECT_FLOAT_EQ(level_state.live.power_time, 15.0f);
    EXPECT_EQ(world_deps.cutscenes, std::vector<std::string>{"POWER.FLC"});
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
    EXPECT_FLOAT_EQ(vidsys.hue_blue, 0.0f);
    step(zone, player_, IN, OUT);
    step(zone, player_, OUT, IN);  // still powered up
    EXPECT_EQ(world_deps.cutscenes.size(), 1u);
    // The events run for 9.5, 5.0 and 0.6 seconds. At 14.5 the power still reads a full 15.0, as
    // power_time does not count down with the events but drops to zero at the end; at 15.1 it is
    // over and the view is plain again.
    events_advance(9.5f);
    EXPECT_NEAR(vidsys.hue_red, 0.92f, 1e-5f);  // the third fade step
    EXPECT_NEAR(vidsys.hue_blue, 0.6f, 1e-5f);
    events_advance(5.0f);
    EXPECT_FLOAT_EQ(level_state.live.power_time, 15.0f);
    events_advance(0.6f);
    EXPECT_FLOAT_EQ(vidsys.hue_red, 1.0f);
    EXPECT_FLOAT_EQ(vidsys.hue_blue, 1.0f);
    EXPECT_FLOAT_EQ(level_state.live.power_time, 0.0f);
    step(zone, player_, IN, OUT);
    step(zone, player_, OUT, IN);
    EXPECT_EQ(world_deps.cutscenes.size(), 2u);
}

TEST_F(zones, movie_zones_kill_with_a_movie_or_leave_one_for_the_death)
{
    object_base* deadly = spawn("DEADLY_MOVIE");
    object_base* later = spawn("DEATH_MOVIE");
    level_state.live.health = 1.0f;
    platform_common.movie_playing = 1;
    step(deadly, player_, OUT, IN);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f);
    platform_common.movie_playing = 0;
    step(deadly, player_, IN, OUT);
    step(deadly, player_, OUT, IN);
    EXPECT_FLOAT_EQ(level_state.live.health, 0.0f);
    EXPECT_STREQ(level_state.death_movie_request, "FALL.FLC");
    level_state.live.health = 1.0f;
    // Staying inside is enough for this zone. It takes over the pending request from FALL.FLC and
    // leaves the health alone, which was put back to 1 to show it.
    step(later, player_, IN, IN);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f);
    EXPECT_STREQ(level_state.death_movie_request, "DROWN.FLC");
    // A zone that goes takes its pending movie with it.
    later->destroy(later);
    object_free_record(later);
    EXPECT_EQ(level_state.death_movie_request, nullptr);
    EXPECT_FATAL(spawn("NO_MOVIE"), "FLICMASK with no NAME\nfile CLASSES.OAT line 169");
    // The name has 16 letters and a 4-character ending, 20 in all, one over the limit.
    EXPECT_FATAL(spawn("LONG_MOVIE"),
                 "ERROR: FLIC name longer than 19 chars: \"ABCDEFGHIJKLMNOP.FLC\"\nfile CLASSES.OAT line 174");
}

TEST_F(zones, a_death_zone_ends_the_players_life_and_tells_others_to_die)
{
    object_base* death = spawn("PLAYER_DEATH");
    level_state.live.health = 0.7f;
    step(death, player_, OUT, IN);
    EXPECT_FLOAT_EQ(level_state.live.health, 0.0f);
    EXPECT_EQ(world.current_player, reinterpret_cast<player_object*>(player_));  // the player stays
    object_base* rocks = spawn("DEATH");
    auto* rock = reinterpret_cast<test_object*>(spawn("ROCK1", OUT));
    step(rocks, rock, OUT, IN);
    // The same 0.001 that object_die sets for an object without DIE_ACTIONS: the rock is still
    // there and is left to run out of lifetime.
    EXPECT_FLOAT_EQ(rock->base.lifetime, 0.001f);
}

TEST_F(zones, a_sound_zone_stops_the_music_and_asks_for_its_own)
{
    object_base* zone = spawn("MUSIC");
    audio_manager& sounds = audio_manager_get();
    // Registered after the zone is spawned, so the zone's own tune has slot 0 and can be told from
    // old_tune. Entry ends the old tune and leaves the request for the new one in next_music.
    const int old_tune = sound_register("OLD.XMI", &vec3_zero, SOUND_NON_POSITIONAL, 1.0f, 0.0f, 10.0f);
    sound_play(old_tune);
    sounds.current_music = old_tune;
    step(zone, player_, OUT, IN);
    EXPECT_EQ(fake_sound_output.ended, std::vector<int>{old_tune});
    EXPECT_EQ(sounds.sequence_slot, nullptr);
    EXPECT_EQ(sounds.next_music, 0);
}

TEST_F(zones, a_linkmask_zone_lends_its_links_to_the_camera_room_while_the_player_is_in)
{
    // The storage for models has to stand before the zone is spawned, as the zone names a further
    // room, ROOMK. The teardown at the end runs the other way, with the arena last.
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    world.camera_room = world.room_list;
    object_base* zone = spawn("MASK");
    step(zone, player_, OUT, OUT);
    EXPECT_EQ(world.room_list->frame_link_mask, 0);
    step(zone, player_, OUT, IN);
    EXPECT_EQ(world.room_list->frame_link_mask, 0b000111);  // every letter counts: N, S and E of NORTH_EAST
    ASSERT_NE(world.room_list->frame_kludge_links, nullptr);
    EXPECT_STREQ(static_cast<room*>(world.room_list->frame_kludge_links->data)->name, "ROOMK");
    zone->destroy(zone);
    object_free_record(zone);
    EXPECT_EQ(world.room_list->frame_kludge_links, nullptr);
    EXPECT_FATAL(spawn("NO_MASK"), "LINKMASK with no ROOMLINKs\nfile CLASSES.OAT line 201");
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
}

TEST_F(zones, a_color_zone_tints_on_entry_and_untints_on_exit)
{
    object_base* zone = spawn("TINT");
    step(zone, player_, OUT, IN);
    EXPECT_FLOAT_EQ(vidsys.hue_green, 0.8f);
    EXPECT_FLOAT_EQ(vidsys.hue_blue, 1.0f);
    step(zone, player_, IN, OUT);
    EXPECT_FLOAT_EQ(vidsys.hue_green, 1.0f);
}

TEST_F(zones, force_playpen_and_damage_zones_act_on_what_is_inside_or_outside)
{
    object_base* wind = spawn("WIND", {5, 0, 0});
    step(wind, player_, OUT, {5, 0, 0});
    EXPECT_FLOAT_EQ(player_->phys.force_accum.x, 3.0f);

    object_base* pen = spawn("PEN", {5, 0, 0});
    step(pen, player_, {5, 0, 0}, {5, 0, 0});
    EXPECT_FLOAT_EQ(player_->phys.velocity.x, 0.0f);  // inside: left alone
    // The body ends 10 beyond the pen's centre along z, so it is sent back along -z at speed 2; x
    // stays 0 because it has not strayed that way.
    step(pen, player_, {5, 0, 0}, {5, 0, 10});
    EXPECT_NEAR(player_->phys.velocity.z, -2.0f, 1e-5f);
    EXPECT_NEAR(player_->phys.velocity.x, 0.0f, 1e-5f);

    object_base* burn = spawn("BURN");
    auto* rock = reinterpret_cast<test_object*>(spawn("ROCK1", OUT));
    step(burn, rock, IN, IN, 0.01f);
    EXPECT_NEAR(rock->base.object_health, 0.9f, 1e-5f);
}

TEST_F(zones, up_from_surface_turns_a_character_towards_its_motion)
{
    object_base* zone = spawn("CLIMB_OUT");
    orient_frame frame{};
    orient_reset(&frame);
    // Null beforehand, so that finding up_fun_gravity after the exit shows that leaving the zone
    // set it.
    frame.up_fun = nullptr;
    player_->phys.orient = &frame;
    player_->phys.velocity = {2, 0, 0};  // a quarter turn from its facing (-z)
    camera_follow_state.view_turn_rate = 6.2831855f;
    render.camera.angles.x = 0.4f;
    step(zone, player_, OUT, IN);
    // This is 0.3 times the 6.2831855 set above; leaving the zone puts the full rate back.
    EXPECT_NEAR(camera_follow_state.view_turn_rate, 1.88496f, 1e-5f);
    EXPECT_NEAR(frame.yaw.value, 0.25f * 1.5707964f, 1e-5f);  // a quarter of the turn
    EXPECT_FLOAT_EQ(render.camera.angles.x, 0.0f);
    player_->phys.velocity = {0.5f, 0, 0};  // too slow to turn
    step(zone, player_, IN, IN);
    EXPECT_NEAR(frame.yaw.value, 0.25f * 1.5707964f, 1e-5f);
    player_->phys.orient = nullptr;  // a body without a frame is left alone
    step(zone, player_, IN, IN);
    // The frame is handed back before the exit, which has to write up_fun into it.
    player_->phys.orient = &frame;
    step(zone, player_, IN, OUT);
    EXPECT_EQ(frame.up_fun, up_fun_gravity);
    EXPECT_FLOAT_EQ(camera_follow_state.view_turn_rate, 6.2831855f);
}

}  // namespace
