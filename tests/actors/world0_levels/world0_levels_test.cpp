// The demo world's levels, each started as the game starts a level named
// on its command line (world archive and level name into the start
// record, then the state machine's steps), played headless. The deeper
// levels play for a few hundred frames with every creature ticking: each
// placed creature is driven by its own creature's controller, the
// treasures are counted, a level with a land creature has its
// path-finding area, the rats, bats and cobras go for the hero who comes
// to their places, the hero who drops into the level's end zone ends the
// level, the lake's deadly fish makes run after run at a hero swimming
// there, and the hound of the den hurts the hero of its recording with
// each of its moves. In the halls, the shaft's lift carries a hero who
// walks onto it from the loft down the shaft, and its button rings the
// hall's counter once a press.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/bat2.h"
#include "actors/cobra.h"
#include "actors/fish.h"
#include "actors/land_ai.h"
#include "actors/pathfind/mapman.h"
#include "actors/rat.h"
#include "core/list.h"
#include "core/resource.h"
#include "host/host.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/config.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "tests/support/exit_trap.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "tests/support/test_files.h"
#include "tools/writers/recording_writer.h"
#include "world/actions/object_id.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/body.h"
#include "world/classes/intelligent_actor.h"
#include "world/draw_frame.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr int PLAY_FRAMES = 300;
constexpr float FRAME_TIME = 1.0f / 30;
constexpr int STEP_LIMIT = 20;  // state machine steps until play begins

using controller_tick = void (*)(controller*, controller_output*, phys_object*, float);

// Whether a creature's controller shows it going for the hero.
using engaged_test = bool (*)(const controller* c);

bool rat_engaged(const controller* c)
{
    const int32_t state = reinterpret_cast<const rat*>(c)->state;
    return state == RAT_HUNT || state == RAT_LEAP || state == RAT_PAIN;
}

bool bat_engaged(const controller* c)
{
    const uint8_t state = reinterpret_cast<const bat2*>(c)->state;
    return state >= BAT2_ATTACK_ENTRY && state <= BAT2_BACKTRACK;
}

bool cobra_engaged(const controller* c)
{
    const auto* cobra_record = reinterpret_cast<const struct cobra*>(c);
    const float off = std::fabs(std::remainder(cobra_record->target_yaw - cobra_record->default_yaw, 2 * PI));
    return off > 0.1f;
}

// The creatures of a kind are the objects whose IDs begin with its prefix.
struct creature_kind {
    const char* id_prefix;
    controller_tick tick;
    int count;
    bool moves;            // leaves its placement within the run
    engaged_test engaged;  // null: not checked
};

// The hero stands at a place for a number of frames.
struct visit {
    vec3 position;
    int frames;
};

struct level_case {
    const char* level;
    std::vector<creature_kind> creatures;
    int treasures;
    int areas;
    std::vector<visit> visits;  // after the first frames at the start
    vec3 before_end;            // a point beside the level's end zone
    vec3 above_end;             // a point above it, from where the hero drops into it
};

const level_case levels[] = {
    {"depths",
     {{"FISH", fishai_tick, 4, true, nullptr},
      {"RAT", rat_tick, 3, true, rat_engaged},
      {"BRUTE", landai_update, 1, false, nullptr},
      {"HOUND", landai_update, 1, false, nullptr},
      {"OGRE", landai_update, 2, false, nullptr}},
     4,
     3,
     {{{19.5f, 1, 0}, 150}},  // the rats' nest
     {0, 1, 14},
     {0, 4.5f, 17}},
    {"spire",
     {{"BAT2", batai_tick, 2, true, bat_engaged}, {"COBRA", cobra_tick, 2, false, cobra_engaged}},
     4,
     0,
     {{{0, 1, -14}, 100}, {{-12, 1, 0}, 50}},  // the tower, the snake pit
     {-26, 1, 0},
     {-29, 5, 0}},
};

struct actor_seen {
    intelligent_actor* actor;
    vec3 start;
    bool engaged = false;
};

class world0_levels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On the real clock: the end zone's fade waits on the time (on the
        // virtual clock it would redraw the screen for every tick it reads).
        headless_dos_start(pc_card_default(), false);
        // Every frame takes a thirtieth of a second of game time.
        frame_clock = {[] { return FRAME_TIME; }, [](float) {}};
    }

    void TearDown() override
    {
        frame_clock = {};
        platform_dos_reset();
        pc_machine_shutdown();
    }

    // The objects of a kind, each an actor whose controller must tick
    // with the kind's own tick.
    static std::vector<actor_seen> actors_of(const creature_kind& kind)
    {
        std::vector<actor_seen> found;
        const std::string prefix = kind.id_prefix;
        for (list_node* n = world.objects; n; n = n->next) {
            auto* object = static_cast<object_base*>(n->data);
            if (std::string(object->id).rfind(prefix, 0) != 0)
                continue;
            auto* actor = reinterpret_cast<intelligent_actor*>(object);
            EXPECT_TRUE(actor->ctrl && actor->ctrl->tick == kind.tick)
                << object->id << " is not driven by its creature's controller";
            found.push_back({actor, actor->mover.phys.position, false});
        }
        return found;
    }

    // Starts the level as the game starts one named on its command line,
    // and plays until the level is under way.
    // A recording named plays back as the level runs.
    static void level_begin(const char* name, const char* recording = nullptr)
    {
        std::string archive_switch = std::string("-W") + name + ".wpr";
        std::string level = name;
        std::string playback = recording ? std::string("-P") + recording : std::string();
        std::vector<char*> argv = {const_cast<char*>("vurda"), archive_switch.data()};
        if (recording)
            argv.push_back(playback.data());
        argv.push_back(level.data());
        argv.push_back(nullptr);
        vurda_init(static_cast<int>(argv.size()) - 1, argv.data());
        // The end zone's movie is not played here (its fade is): the run
        // checks that the zone ends the level.
        game_config.movies_on = 0;
        for (int i = 0; i < STEP_LIMIT && state_machine.game_state != GAME_STATE_PLAYING; ++i)
            game_state_step();
        ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING);
    }

    // Starts the level (with a recording), runs play in it and ends it as
    // the game ends a level; a fatal exit fails the test with its message.
    template <typename Fn> static void in_level(const char* name, const char* recording, Fn&& play)
    {
        exit_trap trap;
        try {
            ASSERT_NO_FATAL_FAILURE(level_begin(name, recording));
            play();
            level_end();
            vurda_deinit();
            resource_reset();
        } catch (const trapped_exit& e) {
            ADD_FAILURE() << name << " ended in the fatal path: " << e.message;
        }
    }

    static object_base* object_with_id(const char* id)
    {
        object_base* found = nullptr;
        objects_with_id(
            id, [](object_base* object, void* data) { *static_cast<object_base**>(data) = object; }, &found);
        return found;
    }

    // Puts the hero down at a place, at rest, as the game puts him back at
    // a checkpoint: his body, his object and the camera in the room that
    // holds the place.
    static void hero_to(const vec3& position)
    {
        level_state.checkpoint_room = room_find(position);
        level_state.checkpoint_position = position;
        level_state.checkpoint_rotation = {0, 0, 0};
        player_respawn();
    }

    current_folder data_{VURDA_DEMO_DATA_DIR};
};

TEST_F(world0_levels, each_level_starts_and_plays_with_its_creatures_and_ends_at_its_end_zone)
{
    for (const level_case& c : levels) {
        SCOPED_TRACE(c.level);
        exit_trap trap;
        try {
            ASSERT_NO_FATAL_FAILURE(level_begin(c.level));
            EXPECT_STREQ(level_state.level_name, c.level);
            EXPECT_EQ(level_state.treasures_total, c.treasures);
            EXPECT_EQ(mapman_area_count(), c.areas);

            std::vector<std::vector<actor_seen>> seen;
            for (const creature_kind& kind : c.creatures) {
                seen.push_back(actors_of(kind));
                EXPECT_EQ(seen.back().size(), size_t(kind.count)) << kind.id_prefix;
            }
            // Half the run at the start, then the creatures' places.
            int frames = PLAY_FRAMES / 2;
            auto play = [&](int count) {
                for (int frame = 0; frame < count; ++frame) {
                    game_state_step();
                    ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING) << "frame " << frame;
                    for (size_t k = 0; k < c.creatures.size(); ++k)
                        for (actor_seen& s : seen[k])
                            if (c.creatures[k].engaged && c.creatures[k].engaged(s.actor->ctrl))
                                s.engaged = true;
                }
            };
            play(frames);
            for (const visit& v : c.visits) {
                hero_to(v.position);
                play(v.frames);
                frames += v.frames;
            }
            EXPECT_NEAR(level_state.live.play_time, float(frames) * FRAME_TIME, 0.5f);
            for (size_t k = 0; k < c.creatures.size(); ++k) {
                const creature_kind& kind = c.creatures[k];
                int engaged = 0;
                for (const actor_seen& s : seen[k]) {
                    engaged += s.engaged;
                    if (!kind.moves)
                        continue;
                    const vec3& now = s.actor->mover.phys.position;
                    const float moved = std::hypot(now.x - s.start.x, now.z - s.start.z);
                    EXPECT_GT(moved, 0.3f) << s.actor->base.id << " stayed where it was placed";
                }
                if (kind.engaged) {
                    EXPECT_GT(engaged, 0) << "no " << kind.id_prefix << " went for the hero";
                }
            }

            // The hero who drops into the end zone ends the level (a zone
            // acts when the hero crosses into it).
            EXPECT_EQ(level_state.leave_level_request, 0);
            hero_to(c.before_end);
            for (int frame = 0; frame < 30; ++frame)
                game_state_step();
            EXPECT_EQ(level_state.leave_level_request, 0);
            hero_to(c.above_end);
            for (int frame = 0; frame < 60 && !level_state.leave_level_request; ++frame)
                game_state_step();
            EXPECT_EQ(level_state.leave_level_request, 1);

            level_state.leave_level_request = 0;
            level_end();
            vurda_deinit();
            resource_reset();
        } catch (const trapped_exit& e) {
            ADD_FAILURE() << c.level << " ended in the fatal path: " << e.message;
        }
    }
}

// The lake's deadly fish makes run after run at a player swimming there:
// a close run (at the point just in front of the player) ends as the far
// ones do, and the next begins.
TEST_F(world0_levels, the_deadly_fishs_close_run_at_a_swimmer_ends)
{
    in_level("depths", nullptr, [&] {
        const std::vector<actor_seen> fishes = actors_of({"FISH4", fishai_tick, 1, true, nullptr});
        ASSERT_EQ(fishes.size(), 1u);
        const auto* deadly = reinterpret_cast<const fish*>(fishes[0].actor->ctrl);
        hero_to({0, -2, -14});  // in the lake
        // Frames of the first close run and of its end.
        int close_from = -1, close_to = -1;
        for (int frame = 0; frame < 900 && close_to < 0; ++frame) {
            game_state_step();
            const bool close = deadly->state == FISH_ATTACK && deadly->close_pass;
            if (close && close_from < 0)
                close_from = frame;
            else if (!close && close_from >= 0)
                close_to = frame;
        }
        ASSERT_GE(close_from, 0) << "the fish made no close run";
        EXPECT_GE(close_to, 0) << "the close run that began at frame " << close_from << " never ended";
    });
}

// hound.rec plays the depths into the hound's den, where the hound,
// roused from its guard, goes for the hero until he dies of its blows:
// each of its moves but the cat leap (which carries no blow) hurts him;
// the bite hurts him in the hunt itself (it has no state of its own).
// His punch stuns it once: the stun's animation, which its list puts at
// the head of the queue (QUEUE_INSERT), plays in the hit state to the
// frame whose mode ends the stun.
TEST_F(world0_levels, the_hound_of_its_recording_hurts_the_hero_with_each_of_its_moves)
{
    in_level("depths", "hound.rec", [&] {
        const std::vector<actor_seen> hounds = actors_of({"HOUND", landai_update, 1, false, nullptr});
        ASSERT_EQ(hounds.size(), 1u);
        const auto* hound = reinterpret_cast<const landai_controller*>(hounds[0].actor->ctrl);
        // The states it was in (by their entry numbers), the health the
        // hero lost in each, and the bites that went home.
        std::set<int> entered;
        std::map<int, float> hurt_in;
        int bites = 0;
        object_base* hound_object = &hounds[0].actor->base;
        const Geom_Anim_List* anims = hound_object->ops->get_body(hound_object)->anims;
        int stun_frames = 0;
        bool stun_ended = false;
        float health = level_state.live.health;
        const int lives = level_state.live.lives;
        int frame = 0;
        // Until the hero's death costs him a life (and he starts again).
        for (; frame < 1500 && level_state.live.lives == lives; ++frame) {
            game_state_step();
            ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING) << "frame " << frame;
            // States 0 to 15 enter on the odd number, the later ones on
            // the even one.
            const int index = hound->state >> 1;
            const int entry = index < 16 ? 2 * index + 1 : 2 * index;
            entered.insert(entry);
            if (level_state.live.health < health)
                hurt_in[entry] += health - level_state.live.health;
            bites = std::max(bites, hound->bites_done);
            if (entry == ENTER_HIT && anims->current && std::string(anims->current->name) == "HNDSTUN") {
                ++stun_frames;
                stun_ended = stun_ended || anims->mode == 44;
            }
            health = level_state.live.health;
        }
        EXPECT_EQ(level_state.live.lives, lives - 1) << "the hero lived through " << frame << " frames";
        EXPECT_EQ(entered.count(ENTER_GUARD), 1u) << "it never stood guard";
        EXPECT_EQ(entered.count(ENTER_CLEAP), 1u) << "it never cat-leapt";
        const std::pair<int, const char*> blows[] = {{ENTER_JUMPING, "jump"}, {ENTER_LEAP, "leap"},
                                                     {ENTER_CBITE, "chucky bite"}, {ENTER_POUND, "pound"},
                                                     {ENTER_PUNCH, "swipe"}, {ENTER_ATTACK, "bite"}};
        for (const auto& [move, name] : blows)
            EXPECT_GT(hurt_in[move], 0.0f) << "its " << name << " never hurt the hero";
        EXPECT_GE(bites, 1) << "no bite went home";
        EXPECT_GT(stun_frames, 0) << "it was never stunned";
        EXPECT_TRUE(stun_ended) << "its stun never played to its end";
    });
}

// The halls as loft.rec plays them up to the hero's walk back onto the
// lift from the loft, which he holds for 24 frames without the step back
// that stops him on it: he steps onto the lift as it rises to the loft,
// is thrown a little as it turns back down at the top, lands on the rim
// of the loft's hole, slides off it and drops onto the lift going down.
// The lift keeps moving while the camera is in the loft, with the shaft
// in sight or not: stopped there while the hero sank onto it, it would
// have started again deep inside him, whose way out of it threw him up
// to the loft's roof and down the shaft.
const char* const LIFT_FROM_THE_LOFT = "FRAME_TIME 0.033333335\n"
                                       "10 down Up\n+32 up Up\n+2 down Right\n+15 up Right\n"
                                       "+2 down Up\n+180 up Up\n"
                                       "300 down Left\n+30 up Left\n590 down Up\n+30 up Up\n"
                                       "650 down Right\n+30 up Right\n840 tap LShift\n850 tap LShift\n"
                                       "1290 down Up\n+24 up Up\n"
                                       "END 1650\n";

TEST_F(world0_levels, the_hero_who_walks_onto_the_lift_from_the_loft_rides_it_down)
{
    // The build's data, and the recording beside it.
    temp_directory scratch;
    std::vector<std::string> data_files;
    for (const auto& entry : std::filesystem::directory_iterator(VURDA_DEMO_DATA_DIR))
        data_files.push_back(entry.path().filename().string());
    link_files_here(VURDA_DEMO_DATA_DIR, data_files);
    write_file("lift.rec", demo_recording_bytes(demo_script_parse(LIFT_FROM_THE_LOFT)));
    in_level("world0", "lift.rec", [&] {
        const object_base* lift = object_with_id("LIFT");
        ASSERT_NE(lift, nullptr);
        const phys_object* hero = world_game.player_get_phys(world.current_player);
        // The lift moves at 2 units a second; the hero leaves its top a
        // little faster as it turns back down under him.
        constexpr float FASTEST_RISE = 3.0f;
        float fastest = 0;
        int fastest_frame = 0, rings_frame = -1, frame = 0;
        for (; frame < 1640 && state_machine.game_state == GAME_STATE_PLAYING; ++frame) {
            game_state_step();
            if (hero->velocity.y > fastest) {
                fastest = hero->velocity.y;
                fastest_frame = frame;
            }
            if (rings_frame < 0 && std::strcmp(world_screen_text(), "THREE RINGS") == 0)
                rings_frame = frame;
        }
        EXPECT_EQ(frame, 1640) << "the level ended";
        EXPECT_LT(fastest, FASTEST_RISE) << "thrown up in frame " << fastest_frame;
        // The button was pressed once, at the start.
        EXPECT_EQ(rings_frame, -1) << "THREE RINGS in frame " << rings_frame;
        // Riding the lift down the shaft, standing on its floor (its
        // position is its top; the hero's sphere has a radius of 0.9).
        EXPECT_STREQ(hero->room->name, "SHAFT");
        EXPECT_NEAR(hero->position.y - lift->position.y, 0.9f, 0.05f);
        EXPECT_LT(hero->position.y, 12.0f);
    });
}

// loft.rec presses the shaft's button three times: on its way onto the
// lift at the start, riding the lift down to the bottom, and stepping
// back onto the bare button after the lift has gone up again. Each press
// rings the hall's counter once, which shows THREE RINGS at the third.
TEST_F(world0_levels, the_shafts_button_rings_once_a_press_in_loft_rec)
{
    in_level("world0", "loft.rec", [&] {
        const object_base* button = object_with_id("LIFT_BUTTON");
        ASSERT_NE(button, nullptr);
        const phys_object* hero = world_game.player_get_phys(world.current_player);
        // The hero touches the button (a sphere of 0.4) with his own
        // sphere (0.9).
        const vec3 centre = button->position;
        int presses = 0;
        bool touching = false;
        int rings_frame = -1, rings_press = 0;
        for (int frame = 0; frame < 2800 && state_machine.game_state == GAME_STATE_PLAYING; ++frame) {
            game_state_step();
            const bool now = vlength_sq(vsub(hero->position, centre)) < 1.3f * 1.3f;
            presses += now && !touching;
            touching = now;
            if (rings_frame < 0 && std::strcmp(world_screen_text(), "THREE RINGS") == 0) {
                rings_frame = frame;
                rings_press = presses;
            }
        }
        EXPECT_EQ(presses, 3);
        EXPECT_EQ(rings_press, 3) << "THREE RINGS in frame " << rings_frame;
    });
}

}  // namespace
