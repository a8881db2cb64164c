// The end-of-level tally: what the player achieved, remaining health and
// lives counted into points, and new bests kept in the player file.
#pragma once

// show: the tally screen (1) or the records only (0: no drawing, no
// counting of health and lives).
void level_tally(int show);

// A treasure or enemy share in whole percent (100 when there are none).
int tally_percent(int part, int total);
