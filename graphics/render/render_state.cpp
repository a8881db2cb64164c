// The renderer's state and its reset, which frees the frame pool and the
// default light and sets the frustum up again.
#include "graphics/render/render_state.h"

#include "graphics/render/lights.h"

render_state render;

void render_state_reset()
{
    stallocator_free(&render.frame_pool);
    light_node_free(render.default_light);
    render = render_state{};
    // The copy's plane pointer points into the temporary.
    frustum_reset();
}
