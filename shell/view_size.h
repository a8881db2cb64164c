// The view-size steps the player takes with the ENLARGE and SHRINK keys,
// kept in the player's record (the signed count of steps from the default
// view) and applied at every level start.
#pragma once

// One step more (step > 0) or less in the current player's record.
void view_size_adjust(int step);
// The frame step's ENLARGE and SHRINK keys: a step of the view, or at the
// largest view the panels shown over it for a while.
void view_size_keys();
// The stored steps from the default view.
void view_size_apply();
// Back to the default view with the border, every panel and a cleared
// view drawn and the whole screen shown (before the tally, the pause menu
// and the bonus-round screen).
void view_size_full_redraw();
