// The HUD's panels drawn from tables of level values on the DOS video
// manager and the headless host, compared with the pictures under
// golden/ (320x200x8, and one case in 640x480x16). The art comes from
// the build's data directory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "core/resource.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/render/frame.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "shell/hud.h"
#include "shell/hud_art.h"
#include "shell/player_links.h"
#include "shell/shell_hooks.h"
#include "shell/state_machine.h"
#include "shell/text.h"
#include "shell/view_size.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "tests/support/test_files.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

// The player as the HUD reads it: only its motion mode counts, and its
// sounds are none.
player_object hud_player;

void player_in_mode(int mode)
{
    hud_player = player_object{};
    hud_player.motion.current_mode = uint8_t(mode);
    for (int& sound : hud_player.sounds)
        sound = -1;
    world.current_player = &hud_player;
}

struct hud_case {
    const char* name;
    int score, shown_score;  // shown: what the HUD drew last (-1: nothing yet)
    int lives;
    float health, energy, air;
    int found, total;
    float timer;
    float play_time;
    int motion_mode;
    int lives_after;
};

const hud_case hud_cases[] = {
    {"untimed", 12345, -1, 3, 0.6f, 1.0f, 1.0f, 3, 9, -1.0f, 0, 1, 3},
    {"bonus_life", 50100, 49900, 3, 1.0f, 0.5f, 1.0f, 9, 9, -1.0f, 0, 1, 4},
    {"bonus_life_at_five", 50100, 49900, 5, 1.0f, 1.0f, 1.0f, 0, 120, -1.0f, 0, 1, 5},
    {"health_blink_hidden", 0, -1, 2, 0.2f, 1.0f, 1.0f, 0, 4, -1.0f, 0.1f, 1, 2},
    {"health_blink_shown", 0, -1, 2, 0.2f, 1.0f, 1.0f, 0, 4, -1.0f, 0.3f, 1, 2},
    {"health_steady", 0, -1, 2, 0.26f, 1.0f, 1.0f, 0, 4, -1.0f, 0.1f, 1, 2},
    {"air_under_water", 700, -1, 3, 0.9f, 1.0f, 0.5f, 1, 4, -1.0f, 0, 2, 3},
    {"timed", 0, -1, 1, 1.0f, 1.0f, 1.0f, 2, 6, 83.4f, 0, 1, 1},
};

struct mode_case {
    const char* name;
    int width, height, colours;
};

class Hud : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_dos_start();
        fresh_video();
        actors_reset();
        world.current_player = nullptr;
        // The border's redraw makes the HUD draw its panels again.
        shell_hooks_install();
    }
    void TearDown() override
    {
        world.current_player = nullptr;
        actors_reset();
        platform_dos_reset();
        pc_machine_shutdown();
        fresh_video();
    }
    static void fresh_video() { vidsys_reset(); }
    void start(const mode_case& mode)
    {
        resource_state.loose_file_mode = 0;
        search_path_default();
        search_path_set_level("world0");
        resource_state.main_archive = wpr_open("main.wpr");
        resource_state.level_archive = wpr_open("world0.wpr");
        vidsys_init_screen(mode.width, mode.height, mode.colours, 0);
        graphics_level_load("level001");
        vidsys_unlock_page();
        hud_load(HUD_FOR_LEVEL);
        vidsys_default_view();
    }
    // The next mode on a fresh machine.
    void restart(const mode_case& mode)
    {
        TearDown();
        SetUp();
        start(mode);
    }
    void stop()
    {
        hud_free();
        graphics_level_free();
        wpr_close(resource_state.level_archive);
        wpr_close(resource_state.main_archive);
        resource_state.level_archive = resource_state.main_archive = nullptr;
        search_path_default();
        vidman_shutdown();
    }
    // Border, then the panels as the world drawing calls them.
    void draw(const hud_case& c)
    {
        level_state = level_record{};
        level_values& live = level_state.live;
        live.score = c.score;
        live.lives = c.lives;
        live.health = c.health;
        live.energy = c.energy;
        live.air = c.air;
        live.treasures_found = c.found;
        live.play_time = c.play_time;
        level_state.treasures_total = c.total;
        level_state.level_timer = c.timer;
        level_state.shown = live;
        level_state.shown.score = c.shown_score;
        level_state.shown.lives = -1;
        level_state.shown.treasures_found = -1;
        level_state.shown.health = -1;
        // Under water the shown air trails the air, so the lungs are drawn.
        if (c.motion_mode == 2)
            level_state.shown.air = c.air + 0.01f;
        player_in_mode(c.motion_mode);
        hud_panels_reset();
        state_machine.frame_dt = state_machine.frame_dt_previous = 1.0f / 30;
        vidsys_lock_page();
        vidsys_invalidate();
        vidsys_draw_border();
        level_state.shown.score = c.shown_score;
        hud_draw_frame(state_machine.frame_dt);
        vidsys_unlock_page();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        pc_video_present();
    }
    // What the meters and the lives panel show.
    struct panel_values {
        float health, energy;
        int lives;  // 0: the lives panel is not drawn
    };
    // The border, the meters and the lives panel at `first`, then at
    // `then` on the same screen: a panel whose value is the same is not
    // drawn again. Returns the picture.
    static host_rgb_image panels_drawn_twice(panel_values first, panel_values then)
    {
        level_state = level_record{};
        level_values& live = level_state.live;
        live.air = level_state.shown.air = 1.0f;
        level_state.shown.health = level_state.shown.energy = -1;
        player_in_mode(MOTION_GROUND);
        hud_panels_reset();
        state_machine.frame_dt = state_machine.frame_dt_previous = 1.0f / 30;
        vidsys_lock_page();
        vidsys_invalidate();
        vidsys_draw_border();
        for (const panel_values& values : {first, then}) {
            live.health = values.health;
            live.energy = values.energy;
            live.lives = values.lives;
            hud_update_health(0);
            hud_draw_lives();
        }
        vidsys_unlock_page();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        pc_video_present();
        return pc_host().last_frame();
    }
    current_folder data_folder{VURDA_SHELL_DATA_DIR};
};

TEST_F(Hud, PanelsMatchTheGoldens)
{
    const mode_case mode{"320x200x8", 320, 200, 256};
    exit_trap trap;
    try {
        start(mode);
        for (const hud_case& c : hud_cases) {
            SCOPED_TRACE(c.name);
            draw(c);
            EXPECT_EQ(level_state.live.lives, c.lives_after);
            EXPECT_EQ(golden_compare(std::string(c.name) + "_" + mode.name, pc_host().last_frame()), "");
        }
        stop();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

TEST_F(Hud, PanelsInHighColour)
{
    const mode_case mode{"640x480x16", 640, 480, 65536};
    exit_trap trap;
    try {
        start(mode);
        draw(hud_cases[0]);
        EXPECT_EQ(golden_compare(std::string(hud_cases[0].name) + "_" + mode.name, pc_host().last_frame()),
                  "");
        draw(hud_cases[6]);
        EXPECT_EQ(golden_compare(std::string(hud_cases[6].name) + "_" + mode.name, pc_host().last_frame()),
                  "");
        stop();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

// The score's text, 8 rows of small glyphs at 0.05 of the height, stands
// inside the rows of its frame, drawn at 0.018 of the height.
TEST_F(Hud, ScoreTextLiesInsideItsFrame)
{
    const mode_case modes[] = {{"320x200x8", 320, 200, 256}, {"640x480x16", 640, 480, 65536}};
    exit_trap trap;
    try {
        for (const mode_case& mode : modes) {
            SCOPED_TRACE(mode.name);
            restart(mode);
            const bitmap* frame = hud_art_set.scorefr;
            const bitmap* glyph = hud_art_set.small[0];
            ASSERT_TRUE(frame && glyph);
            int frame_h = 0, glyph_h = 0;
            bitmap_scaled_size(frame->width, frame->height, nullptr, &frame_h, 1.0f, 1);
            bitmap_scaled_size(glyph->width, glyph->height, nullptr, &glyph_h, 1.0f, 1);
            const int frame_top = int(float(mode.height) * 0.018f);
            const int text_top = int(float(mode.height) * 0.05f);
            EXPECT_GE(text_top, frame_top);
            EXPECT_LE(text_top + glyph_h, frame_top + frame_h);
            stop();
        }
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

// The health and energy fills stand side by side on one row, each 16
// pixels wide at 320, at every size the card offers: the pixels a meter's
// value changes are those of its fill and no others, and a meter drawn
// again alone (the other unchanged) leaves the picture of both drawn
// afresh, whatever the frames, scaled to the screen, reach over. Each
// fill shows exactly its value: that share of its columns as its bitmap
// shows them, from the left, and black after them, nothing of a fuller
// value drawn before, nothing of a frame over it.
TEST_F(Hud, MetersStandSideBySide)
{
    using pixel_rect = std::array<int, 4>;  // x0, y0, x1, y1
    struct meters_case {
        mode_case mode;
        pixel_rect health, energy;
    };
    const meters_case cases[] = {
        {{"320x200x8", 320, 200, 256}, {18, 5, 33, 10}, {34, 5, 49, 10}},
        {{"320x240x8", 320, 240, 256}, {18, 6, 33, 12}, {34, 6, 49, 12}},
        {{"400x300x8", 400, 300, 256}, {23, 8, 42, 16}, {43, 8, 62, 16}},
        {{"512x384x8", 512, 384, 256}, {29, 10, 54, 21}, {55, 10, 80, 21}},
        {{"640x400x8", 640, 400, 256}, {37, 11, 68, 22}, {69, 11, 100, 22}},
        {{"640x480x16", 640, 480, 65536}, {37, 13, 68, 26}, {69, 13, 100, 26}},
        {{"800x600x8", 800, 600, 256}, {46, 16, 85, 33}, {86, 16, 125, 33}},
    };
    struct meters {
        float health, energy;
    };
    // Both meters at `first`, then at `then`, without the lives panel.
    auto picture = [](meters first, meters then) {
        return panels_drawn_twice({first.health, first.energy, 0}, {then.health, then.energy, 0});
    };
    auto fresh = [&picture](meters now) { return picture(now, now); };
    // The smallest rectangle holding every pixel that differs.
    auto changed = [](const host_rgb_image& a, const host_rgb_image& b) {
        pixel_rect r{a.width, a.height, -1, -1};
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
                if (std::memcmp(&a.rgb[at], &b.rgb[at], 3) != 0)
                    r = {std::min(r[0], x), std::min(r[1], y), std::max(r[2], x), std::max(r[3], y)};
            }
        return r;
    };
    // One meter changes, the other stays as drawn.
    const struct {
        meters before, now;
    } redraws[] = {
        {{1.0f, 1.0f}, {0.5f, 1.0f}}, {{1.0f, 0.3f}, {0.1f, 0.3f}}, {{0.5f, 1.0f}, {1.0f, 1.0f}},
        {{1.0f, 1.0f}, {1.0f, 0.5f}}, {{0.3f, 0.0f}, {0.3f, 1.0f}},
    };
    // Both fill bitmaps alone over the border, at the fills' places.
    auto fills_alone = [](const pixel_rect& health, const pixel_rect& energy) {
        vidsys_lock_page();
        vidsys_invalidate();
        vidsys_draw_border();
        vidsys_clip_to_view(0);
        draw_scaled_bitmap(hud_art_set.health2, nullptr, health[0], health[1], 1.0f, 1, 1.0f, 0, 0, 1);
        draw_scaled_bitmap(hud_art_set.energy, nullptr, energy[0], energy[1], 1.0f, 1, 1.0f, 0, 0, 1);
        vidsys_unlock_page();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        pc_video_present();
        return pc_host().last_frame();
    };
    // Where the fill in `r` of `shown` differs from a fill showing `value`
    // (the bitmap's pixels of `bitmap_alone` in its first columns, black in
    // the rest); "" when it does not.
    auto fill_difference = [](const host_rgb_image& shown, const host_rgb_image& bitmap_alone,
                              const pixel_rect& r, float value) -> std::string {
        const int lit_columns = int(float(r[2] - r[0] + 1) * value);
        static const uint8_t black[3] = {0, 0, 0};
        for (int y = r[1]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[2]; ++x) {
                const size_t at = (size_t(y) * size_t(shown.width) + size_t(x)) * 3;
                const uint8_t* wanted = x - r[0] < lit_columns ? &bitmap_alone.rgb[at] : black;
                if (std::memcmp(&shown.rgb[at], wanted, 3) != 0)
                    return "at x " + std::to_string(x) + ", y " + std::to_string(y);
            }
        return "";
    };
    // Values each meter shows, drawn over meters that were full or empty.
    const float values[] = {0.0f, 0.5f, 1.0f};
    const meters befores[] = {{1.0f, 1.0f}, {0.0f, 0.0f}};
    exit_trap trap;
    try {
        for (const meters_case& c : cases) {
            SCOPED_TRACE(c.mode.name);
            restart(c.mode);
            const pixel_rect nothing{c.mode.width, c.mode.height, -1, -1};
            const host_rgb_image full = fresh({1.0f, 1.0f});
            EXPECT_EQ(changed(full, fresh({0.0f, 1.0f})), c.health);
            EXPECT_EQ(changed(full, fresh({1.0f, 0.0f})), c.energy);
            for (const auto& r : redraws) {
                const pixel_rect left = changed(fresh(r.now), picture(r.before, r.now));
                EXPECT_EQ(left, nothing) << "health " << r.before.health << " to " << r.now.health
                                         << ", energy " << r.before.energy << " to " << r.now.energy;
            }
            const host_rgb_image alone = fills_alone(c.health, c.energy);
            for (const meters& before : befores)
                for (const float health : values)
                    for (const float energy : values) {
                        const host_rgb_image now = picture(before, {health, energy});
                        const std::string from = "from health " + std::to_string(before.health) +
                                                 ", energy " + std::to_string(before.energy);
                        EXPECT_EQ(fill_difference(now, alone, c.health, health), "")
                            << "health " << health << " (energy " << energy << "), " << from;
                        EXPECT_EQ(fill_difference(now, alone, c.energy, energy), "")
                            << "energy " << energy << " (health " << health << "), " << from;
                    }
            stop();
        }
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

// What one panel leaves on the screen must not depend on what it drew
// before: the health meter drawn after the energy meter covers none of
// it and its frame hides a fill that empties at once; the lives panel,
// going from 3 lives to 1, leaves nothing of the hats it took away (the
// tally redraws both panels so).
TEST_F(Hud, PanelsRedrawnLeaveNothingOfTheirPast)
{
    const mode_case modes[] = {{"320x200x8", 320, 200, 256}, {"640x480x16", 640, 480, 65536}};
    struct step {
        float health;
        int lives;
    };
    struct history_case {
        const char* name;
        step before, now;
    };
    const history_case cases[] = {
        {"health falls", {1.0f, 1}, {0.3f, 1}},
        {"health emptied", {1.0f, 1}, {0.0f, 1}},
        {"two lives taken", {0.3f, 3}, {0.3f, 1}},
    };
    // The panels at `first`, then at `then`, the energy full.
    auto picture = [](step first, step then) {
        return panels_drawn_twice({first.health, 1.0f, first.lives}, {then.health, 1.0f, then.lives}).rgb;
    };
    exit_trap trap;
    try {
        for (const mode_case& mode : modes) {
            restart(mode);
            for (const history_case& c : cases) {
                SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
                EXPECT_TRUE(picture(c.before, c.now) == picture(c.now, c.now));
            }
            stop();
        }
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

// Under water the air lasts 30 s and drowning then takes health at 1/15
// per second; out of water the air is full again at once.
TEST_F(Hud, AirSupply)
{
    level_state = level_record{};
    level_state.live.health = level_state.live.air = 1.0f;
    player_in_mode(MOTION_SUBMERGED);
    state_machine.frame_dt = state_machine.frame_dt_previous = 0.05f;
    for (int i = 0; i < 400; ++i)
        air_supply_update();
    EXPECT_NEAR(level_state.live.air, 1.0f - 20.0f / 30.0f, 1e-3f);
    for (int i = 0; i < 400; ++i)
        air_supply_update();
    EXPECT_EQ(level_state.live.air, 0.0f);
    EXPECT_NEAR(level_state.live.health, 1.0f - 10.0f / 15.0f, 4e-3f);
    player_in_mode(MOTION_GROUND);
    air_supply_update();
    EXPECT_EQ(level_state.live.air, 1.0f);
}

// Keypad + at the largest view shows every panel over the view for
// 3.5 s, the inventory's with them; the inventory counts its time down as
// the HUD's panels do, by the previous frame's time. (A suite of its own:
// the game's links for the characters stay installed.)
class HudOverFullView : public Hud {};

TEST_F(HudOverFullView, EnlargingTheLargestViewShowsTheInventoryToo)
{
    exit_trap trap;
    try {
        start({"320x200x8", 320, 200, 256});
        shell_players_install();
        while (vidsys_resize_view(0, +1)) {
        }
        ASSERT_TRUE(vidsys_view_is_full());
        hud_panels_reset();
        key_state_clear();
        key_state_apply(platform_common.key_bindings[ACTION_ENLARGE_VIEW], 1);
        view_size_keys();
        key_state_clear();
        EXPECT_EQ(hud_timers.lives, HUD_SHOW_TIME);
        EXPECT_EQ(hud_timers.score, HUD_SHOW_TIME);
        EXPECT_EQ(hud_timers.health, HUD_SHOW_TIME);
        EXPECT_EQ(hud_timers.treasures, HUD_SHOW_TIME);
        EXPECT_EQ(actors_state.inventory_panel_timer, HUD_SHOW_TIME);

        state_machine.frame_dt_previous = 0.5f;
        inventory_draw(0.1f);
        EXPECT_EQ(actors_state.inventory_panel_timer, HUD_SHOW_TIME - 0.5f);
        inventory_hud = inventory_hud_hooks{};
        stop();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "fatal: " << e.message;
    }
}

}  // namespace
