// Called once per frame by the frame step with the frame time; a place
// for per-frame work of the core, which has none.
#pragma once

void frame_time_hook(float dt);
