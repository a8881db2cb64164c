// Each shipped recording played back as the game plays one named on its
// command line, to the end of its level: the level counts every creature
// the recording kills (the tally's ENEMIES line), and only those. A kill
// counts as the creature's object is removed. A level without enemies is
// only started. And the kills of live play that no removal counts: a
// creature killed and left out of the hero's sight, whose lifetime stands
// still, is counted at the level's end, before its tally.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "actors/attack.h"
#include "actors/land_ai.h"
#include "actors/player.h"
#include "core/maths.h"
#include "shell/level.h"
#include "shell/state_machine.h"
#include "shell/tally.h"
#include "tests/shell/shipped_game.h"
#include "world/level_state.h"
#include "world/actions/object_id.h"
#include "world/classes/intelligent_actor.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// The enemies each recording kills before its level ends.
const std::map<std::string, int> kills_of_recording = {
    {"world0.rec", 0},  {"tour0.rec", 0},  {"forge.rec", 0},   {"rope.rec", 0},  {"gameover.rec", 0},
    {"loft.rec", 0},    {"depths.rec", 0}, {"nestkey.rec", 0}, {"hound.rec", 0}, {"ogre.rec", 1},
    {"chief.rec", 1},   {"arena.rec", 0},  {"pit.rec", 0},     {"spire.rec", 0}, {"mill.rec", 0},
    {"caverns.rec", 0}, {"grotto.rec", 0}, {"works.rec", 3},   {"pikes.rec", 0}, {"chasm.rec", 0},
    {"crypt.rec", 0},   {"bonus0.rec", 0}, {"bonus1.rec", 0},
};

// State machine steps, the recording's frames among them, until its
// level ends: the longest recording is well below.
constexpr int STEP_LIMIT = 6000;

// A line of the build's list of recordings: the recording, its archive,
// its level and its world list line.
struct recording_line {
    std::string recording, archive, level, worlds;
};

std::vector<recording_line> shipped_recordings()
{
    std::ifstream in(std::string(VURDA_SOURCE_DIR) + "/content/demos/recordings.cmake");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<recording_line> lines;
    const std::regex line("\"([^|\"]+)\\|([^|\"]+)\\|([^|\"]+)\\|([^|\"]+)\\|");
    for (std::sregex_iterator i(all.begin(), all.end(), line), end; i != end; ++i)
        lines.push_back({(*i)[1], (*i)[2], (*i)[3], (*i)[4]});
    return lines;
}

// Starts the game as one named on its command line (the switches, the
// level's name last) in a folder of the level's archive, the main one and
// the recording, if any, with the level's line as the world list; runs
// play and ends the level and the game.
template <typename Fn>
void in_game(const std::string& archive, const std::string& worlds, const std::string& recording,
             std::vector<std::string> args, Fn&& play)
{
    shipped_game game;
    game.files = {"main.wpr", archive};
    if (!recording.empty())
        game.files.push_back(recording);
    game.worlds = worlds;
    game.args = std::move(args);
    shipped_game_run(game, play);
}

// Plays the recording to its level's end (or the game's, for a recording
// that loses its last life).
void play_to_level_end(const recording_line& r)
{
    in_game(r.archive, r.worlds, r.recording, {"-P" + r.recording, "-W" + r.archive, r.level}, [] {
        int steps = 0;
        auto step_until = [&](auto done) {
            for (; steps < STEP_LIMIT && !done(); ++steps)
                game_state_step();
        };
        step_until([] { return state_machine.game_state == GAME_STATE_PLAYING; });
        // A level without enemies has none to kill: its play is left out.
        if (level_state.enemies_total > 0)
            step_until([] {
                return state_machine.game_state == GAME_STATE_LEVEL_OVER ||
                       state_machine.game_state == GAME_STATE_GAME_OVER;
            });
        EXPECT_LT(steps, STEP_LIMIT) << "the level never ended";
    });
}

TEST(recording_kills, each_recordings_kills_are_counted_by_its_level)
{
    std::set<std::string> played;
    for (const recording_line& r : shipped_recordings()) {
        SCOPED_TRACE(r.recording);
        played.insert(r.recording);
        const auto kills = kills_of_recording.find(r.recording);
        ASSERT_NE(kills, kills_of_recording.end()) << "a recording whose kills the test does not know";
        ASSERT_NO_FATAL_FAILURE(play_to_level_end(r));
        EXPECT_EQ(level_state.live.enemies_killed, kills->second);
    }
    EXPECT_EQ(played.size(), kills_of_recording.size()) << "a recording of the test is no longer shipped";
}

constexpr int BLOW_FRAMES = 45;   // frames between the hero's blows
constexpr int BLOW_LIMIT = 20;    // blows before the creature must be dead
constexpr int AWAY_FRAMES = 300;  // ten seconds: more than any dead creature's lifetime

object_base* object_with_id(const char* id)
{
    object_base* found = nullptr;
    objects_with_id(
        id, [](object_base* object, void* data) { *static_cast<object_base**>(data) = object; }, &found);
    return found;
}

// Puts the hero down at a place, at rest, as the game puts him back at a
// checkpoint.
void hero_to(const vec3& position)
{
    level_state.checkpoint_room = room_find(position);
    ASSERT_NE(level_state.checkpoint_room, nullptr);
    level_state.checkpoint_position = position;
    level_state.checkpoint_rotation = {0, 0, 0};
    player_respawn();
}

// The hero's blow lands on the creature, wherever he stands.
void strike(object_base* creature)
{
    player_object* hero = world.current_player;
    const vec3 at = creature->ops->get_phys(creature)->position;
    vec3 toward = vsub(at, hero->mover.phys.position);
    vec3_normalize(toward);
    player_attack_objects(hero, at, toward, 0.2f, -1);
}

void play(int frames)
{
    for (int i = 0; i < frames; ++i)
        game_state_step();
}

// The hero's blows at the creature of the ID, each a while after the last,
// until it dies (the frame it does) or the blows are spent; whether it
// died (its object may be removed by then).
bool strike_until_dead(const char* id, int blows)
{
    auto dead = [id] {
        const object_base* creature = object_with_id(id);
        return !creature || creature->has_died;
    };
    for (int blow = 0; blow < blows && !dead(); ++blow) {
        strike(object_with_id(id));
        for (int frame = 0; frame < BLOW_FRAMES && !dead(); ++frame)
            game_state_step();
    }
    return dead();
}

// Starts the level named on the command line and plays until it is under way.
void level_begins()
{
    for (int i = 0; i < STEP_LIMIT && state_machine.game_state != GAME_STATE_PLAYING; ++i)
        game_state_step();
    ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING);
}

// The level's end (its END action), and the tally after it.
void level_ends_with_its_tally()
{
    level_state.leave_level_request = 1;
    for (int i = 0; i < 2 && state_machine.game_state == GAME_STATE_PLAYING; ++i)
        game_state_step();
    ASSERT_EQ(state_machine.game_state, GAME_STATE_LEVEL_OVER);
    game_state_step();
}

// The ogre sleeps, deaf to blows, until the hero comes into the zone
// across its passage; awake, it soon backs off out of his reach: it is
// left one blow from death.
void wake_the_ogre_weak(object_base* ogre)
{
    hero_to({8.5f, 1, 3.5f});
    play(5);
    hero_to({8.5f, 1, 5});
    play(5);
    reinterpret_cast<landai_controller*>(reinterpret_cast<intelligent_actor*>(ogre)->ctrl)->health = 0.01f;
}

// A creature the hero strikes, and then the place he goes to where he
// sees its room no more.
struct out_of_sight_case {
    const char* name;
    const char* level;     // the level, and the base name of its archive
    const char* worlds;    // the world list's line
    const char* creature;  // its object ID
    vec3 beside;           // in its room
    vec3 away;             // out of sight of its room
    bool killed;           // struck until it dies; else one blow that only wounds it
    // Readies it for the blows, or null.
    void (*prepare)(object_base* creature);
};

const out_of_sight_case out_of_sight_cases[] = {
    // Its death fires its DIE_ACTIONS, which give it a lifetime (the land
    // creatures).
    {"the ogre", "depths", "depths DEPTHS", "OGRE", {8.5f, 1, 12}, {0, 1, 14}, true, wake_the_ogre_weak},
    // Its own death ends it by its fade and its lifetime.
    {"a rat", "depths", "depths DEPTHS", "RAT1", {24, 1, 0}, {0, 1, 14}, true, nullptr},
    // Its own death sets its lifetime.
    {"a cave bat", "spire", "spire SPIRE", "BAT2A", {0, 1, -14}, {-26, 1, 0}, true, nullptr},
    // Its health runs out (OBJECT_HEALTH).
    {"a pike", "grotto", "grotto GROTTO bonus1 0 0", "PIKE1", {14, 1, 0}, {0, 1, -13}, true, nullptr},
    // A wounded creature is no kill.
    {"a wounded rat", "depths", "depths DEPTHS", "RAT1", {24, 1, 0}, {0, 1, 14}, false, nullptr},
};

// A creature the hero kills and then leaves out of his sight lies in the
// level with its lifetime stood still, never removed: the level's end
// counts it, before the tally shows the count. One only wounded is not
// counted, nor any other creature of the level.
TEST(recording_kills, a_creature_killed_out_of_sight_is_counted_at_the_levels_end)
{
    for (const out_of_sight_case& c : out_of_sight_cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = std::string(c.level) + ".wpr";
        in_game(archive, c.worlds, "", {"-W" + archive, c.level}, [&] {
            ASSERT_NO_FATAL_FAILURE(level_begins());
            object_base* creature = object_with_id(c.creature);
            ASSERT_NE(creature, nullptr);
            if (c.prepare)
                c.prepare(creature);
            ASSERT_NO_FATAL_FAILURE(hero_to(c.beside));
            play(2);
            ASSERT_TRUE(creature->active) << "the hero does not see it";
            const int landed = level_state.live.attacks_landed;
            // Away as soon as it dies.
            ASSERT_EQ(strike_until_dead(c.creature, c.killed ? BLOW_LIMIT : 1), c.killed);
            EXPECT_GT(level_state.live.attacks_landed, landed) << "no blow landed";
            ASSERT_EQ(object_with_id(c.creature), creature) << "it was removed as it died";

            ASSERT_NO_FATAL_FAILURE(hero_to(c.away));
            play(AWAY_FRAMES);
            ASSERT_EQ(object_with_id(c.creature), creature) << "it was removed: the hero still saw it";
            EXPECT_FALSE(creature->active) << "the hero still sees it";
            EXPECT_EQ(level_state.live.enemies_killed, 0) << "counted before the level's end";

            ASSERT_NO_FATAL_FAILURE(level_ends_with_its_tally());
            EXPECT_EQ(level_state.live.enemies_killed, c.killed ? 1 : 0);
        });
    }
}

// Every enemy of the spire falls to the hero's blows, so that a hero who
// kills them all sees ENEMIES 100 % on its tally.
TEST(recording_kills, every_enemy_of_the_spire_can_be_killed)
{
    in_game("spire.wpr", "spire SPIRE", "", {"-Wspire.wpr", "spire"}, [&] {
        ASSERT_NO_FATAL_FAILURE(level_begins());
        std::vector<std::string> enemies;
        for (list_node* n = world.objects; n; n = n->next)
            if (auto* o = static_cast<object_base*>(n->data); o->is_enemy)
                enemies.push_back(o->id);
        ASSERT_EQ(int(enemies.size()), level_state.enemies_total);
        for (const std::string& id : enemies) {
            SCOPED_TRACE(id);
            const object_base* enemy = object_with_id(id.c_str());
            if (!enemy)
                continue;  // a blow at another killed it too, and it is gone
            ASSERT_NO_FATAL_FAILURE(hero_to({enemy->room->origin.x, 1, enemy->room->origin.z}));
            play(2);
            EXPECT_TRUE(strike_until_dead(id.c_str(), BLOW_LIMIT)) << "the hero's blows do not kill it";
        }
        ASSERT_NO_FATAL_FAILURE(level_ends_with_its_tally());
        EXPECT_EQ(tally_percent(level_state.live.enemies_killed, level_state.enemies_total), 100);
    });
}

}  // namespace
