// The view at the level's checkpoint: where the level starts, and where
// the camera goes back on a respawn.
#pragma once

// The camera's room becomes the checkpoint room; the eye stands at the
// checkpoint position looking along its heading, and the default light
// with it. The camera follow takes over from there while a player exists.
void camera_place_at_checkpoint();
