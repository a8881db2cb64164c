// The heads-up display and the bitmap-font text that the world drawing uses.
#pragma once

struct bitmap;
struct bitmap_list;

void hud_load(int for_level);
void hud_free();
void hud_update_health(float dt);
void hud_draw_treasures();
void hud_draw_score();
void hud_draw_lives();
// Draws a bitmap-font string only when it fits into the view width.
void text_draw_if_fits(bitmap* target, int x, int y, const char* text, float scale, int centred);
// NAME.iil, the icon list of a pickup; null when absent.
bitmap_list* image_list_load(const char* name);
