// The HUD's panels: health and energy bars, air, treasures, score or
// time, lives; their display timers and the loading bar.
#include "shell/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"
#include "shell/audio_debug.h"
#include "shell/hud_art.h"
#include "shell/hud_values.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "shell/state_machine.h"
#include "world/draw_frame.h"

// Draws the HUD panels and keeps the game values tied to them. Health, treasures, score and lives
// are compared between level_state.live and level_state.shown, drawn when they differ or while a
// display timer runs, and then copied to shown. In a smaller view the panels stand on the tiled
// border and their rectangles are shown at once; over a full view a change brings them up for a
// while. Drawing also refills energy and awards bonus lives, so leaving out a call changes play.
// air_supply_update moves the air that hud_draw_air then displays.
hud_timers_record hud_timers;

namespace {

constexpr float BAR_BLINK_LEVEL = 0.25f;
// Per second: empty energy is full again after about 6.7 s.
constexpr float ENERGY_REFILL = 0.15f;
// The energy meter stands right of the health meter on the same row: at
// 320 wide 16 pixels, one fill width, so the two fills meet.
constexpr float ENERGY_BAR_X = 0.05f;
// A single fall in health greater than this turns the stars on.
constexpr float STARS_FALL = 0.11f;
constexpr int BONUS_LIFE_SCORE = 50000;
constexpr int MAX_LIVES = 5;
constexpr float BONUS_TEXT_TIME = 2.5f;
// Full air lasts 30 s under water; once it is gone, full health drains in 15 s more.
constexpr float AIR_SECONDS = 30.0f;
constexpr float DROWN_SECONDS = 15.0f;
constexpr float GASP_AIR = 0.3f;
constexpr float GASP_TIME = 1.0f;

const char* const bonus_life_texts[GAME_LANGUAGES] = {"BONUS LIFE", "EXTRA LEBEN", "BONUS LIFE",
                                                      "BONUS LIFE"};

// The score at which the last bonus life was given.
int bonus_life_mark = 0;
// The gasp display after surfacing: running flag and its clock.
bool gasp_running = false;
float gasp_clock = 0;

int screen_w() { return vidman_screen_width(); }
int screen_h() { return vidman_screen_height(); }
int px(float fraction) { return int(float(screen_w()) * fraction); }
int py(float fraction) { return int(float(screen_h()) * fraction); }

bool view_full() { return vidsys_view_is_full() != 0; }

// HUD drawing is in screen coordinates, with the whole screen's clip.
struct screen_clip {
    // The constructor is the whole effect: nothing is restored when the object goes out of scope.
    screen_clip() { vidsys_clip_to_view(0); }
};

void draw(const bitmap* b, int x, int y, float scale = 1.0f, int mirror = 0)
{
    draw_scaled_bitmap(b, nullptr, x, y, scale, 1, 1.0f, mirror, 0, 1);
}

// A null bitmap gives 0 by 0, so callers can work out their rectangles without testing the art
// first.
void drawn_size(const bitmap* b, float scale, int& w, int& h)
{
    w = h = 0;
    if (b)
        bitmap_scaled_size(b->width, b->height, &w, &h, scale, 1);
}

// Shows a changed rectangle unless the view fills the screen.
void show_rect(int x0, int y0, int x1, int y1)
{
    if (!view_full())
        vidsys_update_rect(x0, y0, x1, y1);
}

// The display-timer rule: a running timer forces the drawing and counts
// down; a change over a full view starts it.
bool panel_due(float& timer, bool changed)
{
    // The running timer is tested before the change, so a further change is drawn but does not
    // extend the display. The pass that brings the timer to 0 still draws.
    if (timer > 0) {
        timer = std::max(0.0f, timer - state_machine.frame_dt_previous);
        return true;
    }
    if (changed && view_full())
        timer = HUD_SHOW_TIME;
    return changed;
}

// Digits of the digit set, one pixel apart; leading zeros are blank and
// the places count from the left.
void draw_digits(int value, int places, int x, int y, bool trailing_sign = false)
{
    // The zero's width sets the spacing for the whole number, so nothing is drawn without it.
    const bitmap* zero = hud_art_set.digits[0];
    if (!zero)
        return;
    int cw = 0, ch = 0;
    drawn_size(zero, 1.0f, cw, ch);
    // Ends as 10 to the power of places, which limits places to 9 in an int. With 3 places, 1234
    // is held to 999, and 7 becomes two blanks and a 7 in the third place.
    int largest = 1;
    for (int i = 0; i < places; ++i)
        largest *= 10;
    char text[16];
    std::snprintf(text, sizeof text, "%*d", places, std::clamp(value, 0, largest - 1));
    for (int i = 0; i < places && text[i]; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            draw(hud_art_set.digits[size_t(text[i] - '0')], x + i * (cw + 1), y);
    if (trailing_sign)
        draw(hud_art_set.digits[DIGIT_PERCENT], x + places * (cw + 1), y);
}

}  // namespace

void hud_panels_reset()
{
    hud_timers = hud_timers_record{};
    // The mark must go back too: a score starting over from 0 would otherwise earn no bonus life
    // until it passed the old mark.
    bonus_life_mark = 0;
    gasp_running = false;
    gasp_clock = 0;
}

void hud_forget_drawn_values()
{
    // No drawn panel leaves -1 here, so the next comparison finds a change. The negative health
    // also keeps hud_update_health from taking the redraw for an injury, and the negative score
    // keeps hud_draw_score from giving a bonus life.
    level_values& shown = level_state.shown;
    shown.score = -1;
    shown.lives = -1;
    shown.treasures_found = -1;
    shown.health = -1;
    // The bars stand in the border, which a redraw has just tiled over.
    shown.energy = -1;
}

void blink_timer_update(float* timer)
{
    if (*timer > 0)
        *timer = std::max(0.0f, *timer - state_machine.frame_dt_previous);
}

void hud_show_panels_over_view()
{
    // Brings the panels up over a full view although no value changed. Energy has no timer of its
    // own and appears there only while it changes.
    hud_timers.lives = hud_timers.score = hud_timers.health = hud_timers.treasures = HUD_SHOW_TIME;
    actors_state.inventory_panel_timer = HUD_SHOW_TIME;
}

namespace {

// Where a bar's frame and fill stand on the screen, and the fill's size:
// the art is made for 320x200.
struct bar_place {
    int frame_x, frame_y;
    int fill_x, fill_y, fill_w, fill_h;
};

bar_place bar_place_at(float bx, float by, const bitmap* fill)
{
    const int w = screen_w(), h = screen_h();
    bar_place at{};
    // Positions are fractions of the screen, cut to whole pixels. At 320x200 with bx and by 0 the
    // frame stands at 8, 2 and the fill at 18, 5.
    at.frame_x = int(float(w) * (bx + 0.028f));
    at.frame_y = int(float(h) * (by - 0.002f + 0.015f));
    at.fill_x = int(float(w) * (bx + 0.058f));
    at.fill_y = int(float(h) * (by - 0.002f + 0.0295f));
    if (fill) {
        // The factors are 1/320 and 1/200, rounded to the nearest pixel: a fill 16 wide becomes 32
        // on a screen 640 wide. Without a fill the size stays 0.
        at.fill_w = int(std::floor(float(w) * float(fill->width) * 0.003125f + 0.5f));
        at.fill_h = int(std::floor(float(h) * float(fill->height) * 0.005f + 0.5f));
    }
    return at;
}

void bar_frame_draw(const bar_place& at, const bitmap* frame)
{
    if (frame)
        draw(frame, at.frame_x, at.frame_y);
}

// The fill shows as many of its columns as the value gives (none at 0 or
// below, all at 1); the rest of its area is erased, also what an earlier
// value left there. A blinking bar shows none in every other fifth of a
// second.
void bar_fill_draw(float value, const bar_place& at, const bitmap* fill, int blink)
{
    if (!fill)
        return;
    // The fill is drawn whole and its unused right part erased afterwards. With the fill at 18, 16
    // wide, a value of 0.25 erases columns 22 to 33; at 1 the start is 34, past the end, and
    // nothing is erased.
    if (value > 0)
        draw(fill, at.fill_x, at.fill_y);
    float shown = std::clamp(value, 0.0f, 1.0f);
    // The even fifths are the dark ones: from 0.0 to 0.2 s of play time the bar is empty, from 0.2
    // to 0.4 s it shows.
    if (blink && value <= BAR_BLINK_LEVEL && int(std::floor(level_state.live.play_time * 5.0f)) % 2 == 0)
        shown = 0;
    const int from = at.fill_x + int(float(at.fill_w) * shown);
    if (from <= at.fill_x + at.fill_w - 1)
        erase_rect(nullptr, from, at.fill_y, at.fill_x + at.fill_w - 1, at.fill_y + at.fill_h - 1, 0);
}

void bar_frame_show(const bar_place& at, const bitmap* frame)
{
    int frame_w = 0, frame_h = 0;
    drawn_size(frame, 1.0f, frame_w, frame_h);
    if (frame)
        show_rect(at.frame_x, at.frame_y, at.frame_x + frame_w - 1, at.frame_y + frame_h - 1);
}

}  // namespace

void hud_draw_bar(float value, float bx, float by, const bitmap* fill, const bitmap* frame, int full,
                  int blink)
{
    const bar_place at = bar_place_at(bx, by, fill);
    // A nonzero full leaves out the frame and the showing of its rectangle, so just the fill is
    // drawn.
    if (!full)
        bar_frame_draw(at, frame);
    bar_fill_draw(value, at, fill, blink);
    if (!full)
        bar_frame_show(at, frame);
}

void hud_draw_meters(int health, int energy, int blink)
{
    screen_clip clip;
    const level_values& live = level_state.live;
    const hud_art_record& art = hud_art_set;
    const bar_place health_at = bar_place_at(0, 0, art.health2);
    const bar_place energy_at = bar_place_at(ENERGY_BAR_X, 0, art.energy);
    // Over a full view the two flags choose which fill is drawn; in a smaller view both meters are
    // drawn whatever the flags say.
    if (view_full()) {
        if (health)
            bar_fill_draw(live.health, health_at, art.health2, blink);
        if (energy)
            bar_fill_draw(live.energy, energy_at, art.energy, blink);
        return;
    }
    // Both frames go before both fills. At 320 wide the energy frame starts at 24, inside the
    // health fill's columns 18 to 33, and would cover part of it if drawn later.
    bar_frame_draw(health_at, art.meterfr);
    bar_frame_draw(energy_at, art.meterfr);
    bar_fill_draw(live.health, health_at, art.health2, blink);
    bar_fill_draw(live.energy, energy_at, art.energy, blink);
    bar_frame_show(health_at, art.meterfr);
    bar_frame_show(energy_at, art.meterfr);
}

void hud_update_health(float dt)
{
    screen_clip clip;
    level_values& live = level_state.live;
    level_values& shown = level_state.shown;
    const bool changed = live.health != shown.health;
    // panel_due stands left of the || so that its timer counts down even while low health keeps
    // the bar drawn.
    const bool health_drawn = panel_due(hud_timers.health, changed) || live.health <= BAR_BLINK_LEVEL;

    // A dt of 0, as hud_redraw_all passes, refills nothing and also turns the blinking off below.
    if (live.energy < 1.0f)
        live.energy = std::min(1.0f, live.energy + dt * ENERGY_REFILL);
    const bool energy_changed = live.energy != shown.energy;
    if (health_drawn || energy_changed)
        hud_draw_meters(health_drawn, energy_changed, dt != 0);
    shown.energy = live.energy;

    hud_draw_air();

    if (changed) {
        // These tests need the old shown.health, so it is updated after them. Drowning makes no
        // hurt sound, as its loss comes in every frame. A fall from 0.9 to 0.7 is more than
        // STARS_FALL and brings the stars.
        if (shown.health >= 0 && live.health < shown.health) {
            if (!(player_motion_mode() == MOTION_SUBMERGED && live.air <= 0))
                player_hurt_sound();
            if (shown.health - live.health > STARS_FALL && live.health != 1.0f)
                player_stars_on();
        }
        shown.health = live.health;
    }
}

void hud_draw_treasures()
{
    screen_clip clip;
    level_values& live = level_state.live;
    level_values& shown = level_state.shown;
    // A kill brings the panel up too, though the number drawn is that of the treasures left.
    const bool changed =
        live.treasures_found != shown.treasures_found || live.enemies_killed != shown.enemies_killed;
    if (!panel_due(hud_timers.treasures, changed))
        return;
    const bitmap* frame = hud_art_set.tframe;
    const int x = px(0.57f), y = py(0.02f);
    int fw = 0, fh = 0;
    drawn_size(frame, 1.0f, fw, fh);
    if (!view_full()) {
        if (frame)
            vidsys_tile_rect(x, y, x + fw - 1, y + fh - 1);
        draw(frame, x, y);
    }
    const int left = level_state.treasures_total - live.treasures_found;
    // With no treasure left the frame stays without a number.
    if (left != 0)
        draw_digits(left, 3, left >= 100 ? px(0.585f) : px(0.58f), py(0.05f));
    show_rect(x, y, x + fw - 1, y + fh - 1);
    shown.treasures_found = live.treasures_found;
    shown.enemies_killed = live.enemies_killed;
}

void hud_draw_score()
{
    screen_clip clip;
    level_values& live = level_state.live;
    level_values& shown = level_state.shown;
    // A timed level redraws its clock on every call, without the display timer, and gives no bonus
    // lives.
    const bool timed = level_state.level_timer >= 0;
    char text[32];
    if (timed) {
        const int seconds = int(level_state.level_timer);
        char time[16];
        // Whole seconds, the fraction dropped: 125.7 prints as 2:05. The padding makes the text
        // ten characters, as wide as a score.
        std::snprintf(time, sizeof time, "%d:%2.2d", seconds / 60, seconds % 60);
        std::snprintf(text, sizeof text, "     %5.5s", time);
    } else {
        if (!panel_due(hud_timers.score, live.score != shown.score))
            return;
        // A remainder that falls shows that a multiple of 50000 was passed: from 49900 to 50100 it
        // goes from 49900 to 100. The mark keeps a score that dropped back from earning the same
        // life twice.
        if (shown.score > 0 && live.score % BONUS_LIFE_SCORE < shown.score % BONUS_LIFE_SCORE &&
            live.score > bonus_life_mark && live.lives < MAX_LIVES) {
            live.lives += 1;
            bonus_life_mark = live.score;
            world_show_text(bonus_life_texts[platform_common.game_language], BONUS_TEXT_TIME);
        }
        if (platform_common.record_mode == RECORD_RECORDING)
            std::snprintf(text, sizeof text, "     REC  ");
        else if (platform_common.record_mode == RECORD_PLAYBACK)
            std::snprintf(text, sizeof text, "     DEMO ");
        else
            std::snprintf(text, sizeof text, "%10.2d", live.score);
    }
    const bitmap* frame = hud_art_set.scorefr;
    const int fx = px(0.70f), fy = py(0.018f);
    const int tx = px(0.68f), ty = py(0.05f);
    int fw = 0, fh = 0;
    drawn_size(frame, 1.0f, fw, fh);
    const float threshold = text_large_threshold();
    // Set before the cell is measured and put back after the text is drawn, so the measured and
    // the drawn text share one setting.
    text_set_large_threshold(1.0f);
    const int cell = text_cell_width(1.0f);
    // The text reaches left of the frame: the background of both goes first.
    const int x0 = std::min(fx, tx), y0 = std::min(fy, ty);
    const int x1 = std::max(fx + fw, tx + int(std::strlen(text)) * cell) - 1;
    const int y1 = std::max(fy + fh, ty + cell) - 1;
    if (!view_full()) {
        vidsys_tile_rect(x0, y0, x1, y1);
        draw(frame, fx, fy);
    }
    text_draw(nullptr, tx, ty, text, 1.0f);
    text_set_large_threshold(threshold);
    show_rect(x0, y0, x1, y1);
    shown.score = live.score;
}

void hud_draw_lives()
{
    screen_clip clip;
    level_values& live = level_state.live;
    level_values& shown = level_state.shown;
    // Without lives the panel is left as it stands, and so is the last shown count.
    if (live.lives <= 0)
        return;
    if (!panel_due(hud_timers.lives, live.lives != shown.lives))
        return;
    const int x0 = 0, y0 = py(0.87f), x1 = screen_w() / 2, y1 = py(0.97f);
    if (!view_full())
        vidsys_tile_rect(x0, y0, x1, y1);
    const int s8 = int(8.0f * float(screen_w()) / 320.0f);
    const int s32 = int(32.0f * float(screen_w()) / 320.0f);
    // The life in play is not drawn: 3 lives give two hats, at x 8 and 40 on a screen 320 wide.
    for (int i = 0; i < live.lives - 1; ++i)
        draw(hud_art_set.hat, s8 + i * s32, py(0.85f));
    show_rect(x0, py(0.85f), x1, y1);
    shown.lives = live.lives;
}

void air_supply_update()
{
    level_values& live = level_state.live;
    float& shown_air = level_state.shown.air;
    // The shown air closes half the gap on each call, 0.4 to 0.2 to 0.1. Within 0.01 it is set
    // equal, since hud_draw_air stops drawing only on exact equality.
    shown_air += (live.air - shown_air) * 0.5f;
    if (std::fabs(live.air - shown_air) < 0.01f)
        shown_air = live.air;
    if (player_motion_mode() == MOTION_SUBMERGED) {
        gasp_running = false;
        live.air = std::max(0.0f, live.air - state_machine.frame_dt_previous / AIR_SECONDS);
        if (live.air <= 0)
            live.health -= state_machine.frame_dt / DROWN_SECONDS;
        return;
    }
    // Tested before the refill below, which makes the gasp start once per surfacing.
    if (live.air < GASP_AIR) {
        player_gasp_sound();
        gasp_running = true;
        gasp_clock = 0;
    }
    live.air = 1.0f;
}

void hud_draw_air()
{
    level_values& live = level_state.live;
    float& shown_air = level_state.shown.air;
    // Nothing to draw once the shown air has caught up and no gasp runs.
    if (shown_air == live.air && !gasp_running)
        return;
    int image;
    bool percent = false;
    if (gasp_running) {
        gasp_clock += state_machine.frame_dt;
        static const int gasp_sequence[6] = {3, 2, 1, 0, 1, 2};
        // Eighteen images a second through a loop of six: at 0.1 s the index is 1, image 2.
        image = gasp_sequence[int(std::floor(gasp_clock * 18.0f)) % 6];
        if (gasp_clock > GASP_TIME) {
            // Making the two values equal lets the test at the top stop the drawing.
            shown_air = live.air = 1.0f;
            gasp_running = false;
        }
    } else {
        // Fuller lungs have lower numbers: full air gives image 0, half gives 2, a fifth gives 3.
        image = std::clamp(3 - int(std::floor(shown_air * 3.5f)), 0, 3);
        percent = player_motion_mode() == MOTION_SUBMERGED && live.air > 0;
    }
    const bitmap* lung = hud_art_set.lungs[size_t(image)];
    const int x = px(0.02f), y = py(0.68f);
    int lw = 0, lh = 0;
    drawn_size(lung, 0.5f, lw, lh);
    int dw = 0, dh = 0;
    drawn_size(hud_art_set.digits[0], 1.0f, dw, dh);
    // The rectangle takes in the row above the lungs, where the percentage stands.
    if (!view_full())
        vidsys_tile_rect(x, y - dh - 1, x + 2 * lw - 1, y + lh - 1);
    draw(lung, x, y, 0.5f);
    // The same image mirrored makes the second lung.
    draw(lung, x + lw, y, 0.5f, 1);
    if (percent)
        draw_digits(int(shown_air * 100.0f), 4, x, y - dh - 1, true);
    show_rect(x, y - dh - 1, x + 2 * lw - 1, y + lh - 1);
}

void hud_draw_frame(float dt)
{
    float& health = level_state.live.health;
    // Drowning can take health below 0, so it is brought into range before the bars use it.
    health = std::clamp(health, 0.0f, 1.0f);
    hud_update_health(dt);
    hud_draw_treasures();
    hud_draw_score();
    if (level_state.level_timer < 0)
        hud_draw_lives();
    inventory_draw(dt);
    audio_debug_overlay();
}

void hud_draw_screen_text(int x, int y, const char* text)
{
    screen_clip clip;
    text_draw_if_fits(nullptr, x, y, text, 1.0f, 1);
}

void view_area_clear()
{
    erase_rect(nullptr, vidsys_get_view_x(), vidsys_get_view_y(),
               vidsys_get_view_x() + vidsys_get_view_width() - 1,
               vidsys_get_view_y() + vidsys_get_view_height() - 1, 0);
}

void hud_redraw_all()
{
    // Any positive timer makes panel_due draw; this one is used up by a single frame of 0.0001 s
    // or longer.
    constexpr float ONCE = 0.0001f;
    hud_timers.health = hud_timers.score = hud_timers.treasures = ONCE;
    if (level_state.level_timer < 0)
        hud_timers.lives = ONCE;
    hud_update_health(0);
    hud_draw_treasures();
    hud_draw_score();
    if (level_state.level_timer < 0)
        hud_draw_lives();
    screen_clip clip;
    // Comes after the panels, so whatever they drew inside the view is erased and the border keeps
    // the rest.
    view_area_clear();
}

void level_progress_draw(float fraction)
{
    vidsys_lock_page();
    {
        screen_clip clip;
        // The level's own loading art is used where it has some, the HUD's otherwise, bar and
        // frame chosen separately.
        const bitmap* bar = level_loading_bar() ? level_loading_bar() : hud_art_set.pbar;
        const bitmap* frame = level_loading_frame() ? level_loading_frame() : hud_art_set.healthfr;
        hud_draw_bar(fraction, 0.735f, 0.22f, bar, frame, 0, 0);
    }
    vidsys_unlock_page();
    vidsys_present(PRESENT_WHOLE_SCREEN);
}
