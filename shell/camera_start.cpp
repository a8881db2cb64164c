// Placing the camera at the checkpoint: its room, position and heading,
// the view matrices, and the default light that goes with the eye.
#include "shell/camera_start.h"

#include <cmath>

#include "graphics/render/render_state.h"
#include "graphics/render/lights.h"
#include "world/level_state.h"
#include "world/camera.h"
#include "world/world.h"

void camera_place_at_checkpoint()
{
    world.camera_room = level_state.checkpoint_room;
    const vec3 eye = level_state.checkpoint_position;
    const float heading = level_state.checkpoint_rotation.y;
    render.camera.eye = eye;
    render.camera.angles = {0, heading, 0};
    render.camera.parent = mat34_identity;
    mat34_view_from_angles(render.eye_matrix, eye, {0, heading, 0}, nullptr);
    mat34_invert_rigid(render.camera_to_world, render.eye_matrix);
    world.camera_to_world = render.camera_to_world;
    camera_follow_state.view_dir = {std::sin(heading), 0, -std::cos(heading)};
    if (light_node* light = render.default_light) {
        light->world_position = eye;
        mat34_transform_point(light->eye_position, eye, render.eye_matrix);
        light->world_direction = camera_follow_state.view_dir;
        mat34_rotate_vector(light->eye_direction, light->world_direction, render.eye_matrix);
    }
}
