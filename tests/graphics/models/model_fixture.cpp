/*
 * Passes the tests' quads, boxes and rooms on to the vrx builders; a room is an inward-facing box
 * with several cells per face, a plain box has one.
 */
#include "tests/graphics/models/model_fixture.h"

void add_quad(vrx_object& o, vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 facing, int material, float uv_scale)
{
    vrx_add_quad(o, p0, p1, p2, p3, facing, material, uv_scale);
}

vrx_object grid_room(const std::string& name, vec3 low, vec3 high, int cells)
{
    return vrx_box(name, low, high, cells, true);
}

vrx_object box_object(const std::string& name, vec3 low, vec3 high, bool inward, int material)
{
    return vrx_box(name, low, high, 1, inward, material);
}
