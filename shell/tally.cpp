#include "shell/tally.h"

tally_hooks tally_screen;

void level_tally(int show)
{
    if (tally_screen.level_tally)
        tally_screen.level_tally(show);
}
