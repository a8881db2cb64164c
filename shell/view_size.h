// The view-size steps the player takes with the ENLARGE and SHRINK keys,
// kept in the player's record (the signed count of steps from the default
// view) and applied at every level start.
#pragma once

// The most steps a player file keeps either way: more than any screen's
// view can take (one up to the full screen, three down), so a file holds
// a count the steps of another mode can use, and no count runs past the
// int range.
constexpr int VIEW_STEPS_MAX = 8;

// One step more (step > 0) or less in the current player's record.
void view_size_adjust(int step);
// The frame step's ENLARGE and SHRINK keys: a step of the view, or at the
// largest view the panels shown over it for a while.
void view_size_keys();
// The stored steps from the default view, as many as the view can take.
void view_size_apply();
// Back to the default view with the border, every panel and a cleared
// view drawn and the whole screen shown (before the tally, the pause menu
// and the bonus-round screen).
void view_size_full_redraw();
