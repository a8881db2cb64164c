// The world frame drawing.
#include "world/draw_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/escaped_text.h"
#include "core/list.h"
#include "graphics/render/render_state.h"
#include "graphics/render/frame.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/video/vidsys.h"
#include "platform/common/vidman.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/rooms/room.h"
#include "core/maths.h"
#include "world/world.h"

// Draws one frame of the world and keeps the timed text shown over it. The objects are drawn
// first, then the rooms gathered around the camera's room go to the renderer, and the view is
// rendered from both. Text and HUD follow through the hooks, so they land on top of the view, and
// presenting comes last. The hooks are tested before use because they may be empty.
world_draw_hooks_record world_draw_hooks;

namespace {


// A time of 0 means nothing is shown; the text itself stays in the buffer after it runs out. The
// extra char holds the terminator.
struct screen_text_record {
    char text[SCREEN_TEXT_LENGTH + 1];
    float time;
} screen_text;

// Fills the caller's array, which must have MAX_CANDIDATE_ROOMS entries. Rooms are not checked for
// duplicates.
struct candidate_list {
    room** rooms;
    int count = 0;

    void add(room* r)
    {
        // The renderer takes as many rooms as the list holds; more are
        // dropped here.
        if (count < MAX_CANDIDATE_ROOMS)
            rooms[count++] = r;
    }
};

// Grows the drawing box of r to the union with the box of n: x from 0 to 10 joined with 10 to 25
// gives 0 to 25.
void widen(room* r, const room* n)
{
    r->draw_box_min = {std::min(r->draw_box_min.x, n->box_min.x), std::min(r->draw_box_min.y, n->box_min.y),
                       std::min(r->draw_box_min.z, n->box_min.z)};
    r->draw_box_max = {std::max(r->draw_box_max.x, n->box_max.x), std::max(r->draw_box_max.y, n->box_max.y),
                       std::max(r->draw_box_max.z, n->box_max.z)};
}


}  // namespace

float dist_squared(const vec3& a, const vec3& b) { return vlength_sq(vsub(a, b)); }

int world_candidate_rooms(room* r, const vec3& eye, room* out[MAX_CANDIDATE_ROOMS])
{
    candidate_list list{out};
    list.add(r);
    // The drawing box starts afresh from the room's own box on each call, so widening from an
    // earlier frame does not pile up.
    r->draw_box_min = r->box_min;
    r->draw_box_max = r->box_max;
    room* neighbour[ROOM_SIDES];
    int flag[ROOM_SIDES];
    int unsorted_flag[ROOM_SIDES];
    for (int i = 0; i < ROOM_SIDES; ++i) {
        neighbour[i] = room_link(r, i);
        // A set bit in frame_link_mask takes that side out: a mask of 5 clears the flags of sides
        // 0 and 2.
        flag[i] = (r->frame_link_mask >> i) & 1 ? 0 : 1;
        unsorted_flag[i] = flag[i];
    }
    // Inner links go in right behind the room itself, ahead of the distance sort. Clearing their
    // flag keeps them from being added again, or widening the box, further down.
    for (int i = 0; i < ROOM_SIDES; ++i) {
        if (!((r->innerlink_mask >> i) & 1) || !flag[i])
            continue;
        if (!neighbour[i]) {
            std::printf("bad innerlink %c in %s", ROOM_SIDE_LETTERS[i], escaped_text(r->name).c_str());
            continue;
        }
        list.add(neighbour[i]);
        flag[i] = 0;
    }
    // Bubble sort by distance from the eye to the room centres. The flags travel with their rooms,
    // so after this an index no longer names a side.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i < ROOM_SIDES - 1; ++i) {
            if (!neighbour[i] || !neighbour[i + 1])
                continue;
            if (dist_squared(eye, neighbour[i + 1]->centre) < dist_squared(eye, neighbour[i]->centre)) {
                std::swap(neighbour[i], neighbour[i + 1]);
                std::swap(flag[i], flag[i + 1]);
                swapped = true;
            }
        }
    }
    for (int i = 0; i < ROOM_SIDES; ++i)
        if (neighbour[i] && flag[i]) {
            widen(r, neighbour[i]);
            list.add(neighbour[i]);
        }
    if (r->extralink_mask) {
        for (int code = 0; code < 30; ++code) {
            if (!((r->extralink_mask >> code) & 1))
                continue;
            const char* word = extralink_codes[code];
            int f = room_side_of_letter(word[0]);
            int s = room_side_of_letter(word[1]);
            if (f < 0 || s < 0)
                continue;
            if (!r->links[f]) {
                std::printf("bad extralink %cx in %s", word[0], escaped_text(r->name).c_str());
                continue;
            }
            // Needs the flags as they were per side, before the inner links cleared some and the
            // sort moved them. The second letter is a side of the neighbour, not of r.
            if (unsorted_flag[f] && r->links[f]->links[s])
                list.add(room_link(room_link(r, f), s));
        }
    }
    // These come last, so they are the first to be dropped when the list is full. They leave the
    // drawing box as it is.
    for (list_node* n = r->kludge_links; n; n = n->next)
        list.add(static_cast<room*>(n->data));
    for (list_node* n = r->frame_kludge_links; n; n = n->next)
        list.add(static_cast<room*>(n->data));
    return list.count;
}

void world_show_text(const char* text, float seconds)
{
    std::snprintf(screen_text.text, sizeof screen_text.text, "%s", text ? text : "");
    screen_text.time = seconds;
}

const char* world_screen_text() { return screen_text.text; }
float world_screen_text_time() { return screen_text.time; }

void world_draw_frame(float dt)
{
    vidsys_draw_border();
    tan_animate(dt);
    render_begin_frame();
    sprite_matrices_update();
    draw_objects();

    if (world.camera_room) {
        room* rooms[MAX_CANDIDATE_ROOMS];
        int count = world_candidate_rooms(world.camera_room, render.camera.eye, rooms);
        portal_room* candidates[MAX_CANDIDATE_ROOMS];
        // An array of room pointers can't be passed as an array of portal_room pointers; copying
        // converts them one by one.
        std::copy(rooms, rooms + count, candidates);
        render_add_visible_rooms(count, candidates);
    }
    render_view();

    if (screen_text.time != 0) {
        if (world_draw_hooks.draw_text)
            world_draw_hooks.draw_text(vidman_screen_width() / 2, vidman_screen_height() / 2,
                                       screen_text.text);
        // The text is drawn before its time is reduced, so even a time shorter than the frame
        // shows once: 0.01 s less a dt of 0.016 falls below zero and is set to 0, which ends it.
        screen_text.time -= dt;
        if (screen_text.time < 0)
            screen_text.time = 0;
    }
    if (world_draw_hooks.draw_hud)
        world_draw_hooks.draw_hud(dt);
    vidsys_present(PRESENT_VIEW);
}
