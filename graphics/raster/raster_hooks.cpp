// The back end's state that the front end fills (the view, the current
// polygon, the frame counter) and the front-end services, with the
// stand-ins they hold until the front end installs its own.
#include "graphics/raster/raster_interface.h"

raster_state raster;

void raster_state_reset() { raster = raster_state{}; }

namespace {

void no_lights(polygon_lights* out, const float*, const float normal[3], float ambient, float)
{
    *out = {};
    for (int i = 0; i < 3; ++i)
        out->normal[i] = normal[i];
    out->ambient = ambient;
}

int row_zero(const float*, const polygon_lights*) { return 0; }

void at_eye(float out[3], float, float, float) { out[0] = out[1] = out[2] = 0.0f; }

}  // namespace

raster_front_end_hooks raster_front_end = {
    .polygon_lights_setup = no_lights,
    .block_shade = row_zero,
    .screen_to_eye = at_eye,
};
