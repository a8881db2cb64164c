// What the video front end and the BMP reader use of the shell's HUD and
// resource reads. The shell defines these.
#pragma once

#include "core/resource.h"

struct bitmap;

// HUD art loaded by hud_load and kept while the HUD is up (null otherwise):
// the border tile "backtile", the horizontal frame edge "topfr", the
// vertical frame edge "leftfr" and the frame corner "cornfr".
extern bitmap* hud_backtile;
extern bitmap* hud_topfr;
extern bitmap* hud_leftfr;
extern bitmap* hud_cornfr;

// Sets the four values the HUD remembers of what it last drew to -1, so
// that it draws all its panels again.
void hud_forget_drawn_values();

// zread that first ends the program through FatalErrorMessageBox with the
// place "spool_fread" and the text "ptr is NULL!\n" when buffer is null.
int spool_fread(void* buffer, int size, int count, zfile* handle);
