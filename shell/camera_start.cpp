#include "shell/camera_start.h"

#include <cmath>

#include "graphics/render/camera_record.h"
#include "graphics/render/frame.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/skinned_draw.h"
#include "world/level_state.h"
#include "world/camera.h"
#include "world/world.h"

void camera_place_at_checkpoint()
{
    camera_room = level_state.checkpoint_room;
    const vec3 eye = level_state.checkpoint_position;
    const float heading = level_state.checkpoint_rotation.y;
    render_camera.eye = eye;
    render_camera.angles = {0, heading, 0};
    render_camera.parent = mat34_identity;
    mat34_view_from_angles(render_eye_matrix, eye, {0, heading, 0}, nullptr);
    mat34_invert_rigid(render_camera_to_world, render_eye_matrix);
    world.camera_to_world = render_camera_to_world;
    world.view_dir = {std::sin(heading), 0, -std::cos(heading)};
    if (light_node* light = render_default_light) {
        light->world_position = eye;
        mat34_transform_point(light->eye_position, eye, render_eye_matrix);
        light->world_direction = world.view_dir;
        mat34_rotate_vector(light->eye_direction, light->world_direction, render_eye_matrix);
    }
}
