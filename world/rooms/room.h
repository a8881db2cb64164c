// Rooms: the box-shaped parts of a level with their geometry, links,
// masks, kludge links, physics, music and portals; the room file (.RAT)
// with its commands and objects; the lookups of a room by point and name.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/maths.h"
#include "graphics/render/portal_graph.h"

struct room_physics;
struct oat_scope;

// flags bit 0: switch the music at once when the camera enters.
constexpr uint8_t ROOM_MUSIC_CUT = 0x01;

// A room: its portal graph node (name, box, origin, mesh, links, extra
// links and portals) and what the world adds.
struct room : portal_room {
    vec3 centre;
    vec3 draw_box_max;
    vec3 draw_box_min;
    vec3 scale;
    int innerlink_mask;             // bits 0..5 in side order
    list_node* kludge_links;        // extra room records drawn with this room
    int frame_link_mask;            // neighbours hidden this frame
    list_node* frame_kludge_links;  // borrowed from a LINKMASK_ZONE for this frame
    int sound;                      // music slot; -1 none, -2 silence
    uint8_t flags;
    room_physics* physics;
    room* next;  // next room of the room list
};

// The room behind a side (null: none).
inline room* room_link(const room* r, int side) { return static_cast<room*>(r->links[side]); }
// A room of the portal graph as the world's room: every room of the graph is one.
inline room* room_of(portal_room* r) { return static_cast<room*>(r); }

void room_load_geometry(room* r, const vec3& origin);
void room_load(room* r);
room* room_find(const vec3& point);
room* room_step(room* r, const vec3& point);
room* room_by_name(const char* name);
void room_free(room* r);
// A new room, all zero; the caller links it into the room list. Rooms come
// from here so that room_list_free can free them.
room* room_alloc();
// Frees every room of the room list with what it holds; empties the list
// and start_room.
void room_list_free();

// The KLUDGELINK command on a given kludge list (LINKMASK_ZONE builds its
// own list with it).
void room_kludge_link(list_node** list, const char* arguments);
// Frees the kludge rooms of a list and the list.
void room_kludge_list_free(list_node** list);
