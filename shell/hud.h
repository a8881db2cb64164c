// The heads-up display: score or time, lives, health and energy bars,
// air, treasures still to find; its art, display timers and the loading
// bar.
#pragma once

#include "shell/text.h"

struct bitmap;

// The art, loaded once (for a level, or for the player shell) and freed
// by hud_free; both may run more than once.
constexpr int HUD_FOR_SHELL = 0;
constexpr int HUD_FOR_LEVEL = 1;
void hud_load(int for_level);
void hud_free();

// Display timers, bonus-life mark and gasp display back to their start.
void hud_panels_reset();

// The panels, drawn every frame by the world drawing in this order.
void hud_update_health(float dt);
void hud_draw_treasures();
void hud_draw_score();
void hud_draw_lives();
void hud_draw_air();
// What the world drawing draws of the HUD every frame: the level's health
// clamped to 0..1, then the panels in order (lives only in untimed
// levels) and the inventory bar.
void hud_draw_frame(float dt);
// The timed screen text, centred at (x, y) when it fits the view.
void hud_draw_screen_text(int x, int y, const char* text);
// One meter: frame and fill bitmaps at offsets (bx, by) of the screen.
// The fill shows exactly the value's share of its columns.
void hud_draw_bar(float value, float bx, float by, const bitmap* fill, const bitmap* frame, int view_full,
                  int blink);
// The health and energy meters at the level's values. Scaled to the
// screen, a meter's frame can reach over the other meter's fill, so both
// frames are drawn, then both fills. Over a full view only the fills
// asked for are drawn, without frames.
void hud_draw_meters(int health, int energy, int blink);
// The per-frame air rule (called by the frame step).
void air_supply_update();
// The display-timer rule for panels of other subsystems: a running timer
// counts down by the previous frame time, stopping at 0.
void blink_timer_update(float* timer);
// Every panel drawn once more (lives only in untimed levels), then the
// view area cleared.
void hud_redraw_all();
// The panels, the inventory's with them, shown over a full-screen view
// for 3.5 s.
void hud_show_panels_over_view();
// The loading bar at a fraction 0..1; shows the whole screen.
void level_progress_draw(float fraction);
// Clears the 3D view's rectangle.
void view_area_clear();

// Bitmaps of the art by name ("pbar", "healthfr", ...); null when not loaded.
const bitmap* hud_art(const char* name);

// Display timers of the panels (seconds; 0 when stopped).
struct hud_timers_record {
    float lives;
    float score;
    float health;
    float treasures;
};
extern hud_timers_record hud_timers;

// Seconds the panels stay over a full view after a change.
constexpr float HUD_SHOW_TIME = 3.5f;
