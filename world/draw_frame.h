// The world frame drawing: what the active objects register, the rooms
// that may be seen from the camera's room, the timed screen text, the
// HUD, and the frame shown.
#pragma once

#include "core/maths.h"

struct room;

constexpr int MAX_CANDIDATE_ROOMS = 31;
constexpr int SCREEN_TEXT_LENGTH = 40;

// What the drawing needs of the game shell and the characters; installed
// by them, empty entries draw nothing.
struct world_draw_hooks_record {
    // The bitmap-font text, centred at (x, y), when it fits the view.
    void (*draw_text)(int x, int y, const char* text);
    // The HUD panels and the inventory, after the level's health is clamped.
    void (*draw_hud)(float dt);
};
extern world_draw_hooks_record world_draw_hooks;

void world_draw_frame(float dt);
// Keeps the first 40 characters of the text and shows it for the time.
void world_show_text(const char* text, float seconds);
// The text on screen and its remaining time (0: none).
const char* world_screen_text();
float world_screen_text_time();
float dist_squared(const vec3& a, const vec3& b);
// The candidate rooms of the camera room for this frame, camera room
// first; also widens its drawing box. Returns the count.
int world_candidate_rooms(room* r, const vec3& eye, room* out[MAX_CANDIDATE_ROOMS]);
