// The renderer's life per level and the order of one frame: candidate
// rooms are kept when visible through their portals, rigid models are
// grafted into the rooms' BSP trees, room geometry goes through the span
// buffer, skinned models through the z-buffer and translucent triangles
// last.
#pragma once

#include "core/maths.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/bsp_draw.h"

#include "graphics/render/portal_graph.h"
struct room_mesh;
struct model_instance;

inline constexpr int MAX_FRAME_ROOMS = 32;
inline constexpr int MAX_DRAWABLES = 1000;

struct room_draw_entry {
    portal_room* rm;
    room_mesh* geometry;
    registered_mesh* mesh;
    int light_count;
    room_light lights[MAX_ROOM_LIGHTS];
};

// Fills the active light list for a room (the world's LIGHT objects put the
// default light first). Without one, the default light alone lights every room.
using room_light_selector = void (*)(portal_room* r);
void render_set_light_selector(room_light_selector selector);

// The world's list of rooms drawn this frame: emptied at the start of
// every frame, appended to for every room drawn (the world installs
// world_add_rendered_room and a clear of its count).
using drawn_rooms_clear = void (*)();
using drawn_room_add = void (*)(portal_room* r);
void render_set_drawn_room_hooks(drawn_rooms_clear clear, drawn_room_add add);

// The room that holds the eye, as the world's camera knows it (null: none;
// every portal then counts as visible). The world installs it.
using camera_room_query = portal_room* (*)();
void render_set_camera_room_query(camera_room_query query);

// The level's graphics: maths tables, model arena, camera parent,
// textures, video mode and palette; and their release.
void graphics_level_load(const char* level_name);
void graphics_level_free();

void render_level_start();
void render_view_init();
void render_init();
// Installs the front end's services in the raster back end
// (raster_front_end); render_init does it.
void render_install_raster_hooks();
void render_level_end();
void render_shutdown();

void render_begin_frame();
void render_reset_lists();
model_instance* render_add_drawable(const mat34* matrix, void (*bone_callback)(mat34*, int, int),
                                    int callback_data, model_instance* instance);
int render_add_visible_rooms(int count, portal_room** rooms);
void render_view();
void render_frame();

int point_in_box(const vec3& lo, const vec3& hi, const vec3& p);
int sphere_in_box(const vec3& lo, const vec3& hi, const vec3& centre, float radius);
int room_index_of_point(const vec3& p);
int room_index_of_sphere(const vec3& centre, float radius);

// This frame's room draw entries, and what the frame dropped.
int render_room_entry_count();
const room_draw_entry* render_room_entries();
struct render_frame_drops {
    int rooms;
    int drawables;
};
render_frame_drops render_frame_dropped();
