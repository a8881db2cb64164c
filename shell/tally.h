// The end-of-level tally. It comes with its own work; until then it shows
// nothing and keeps no records. Tests watch it through tally_screen.
#pragma once

// show: the tally screen (1) or the records only (0).
void level_tally(int show);

struct tally_hooks {
    void (*level_tally)(int show);
};
extern tally_hooks tally_screen;
