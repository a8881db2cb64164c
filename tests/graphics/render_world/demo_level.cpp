#include "tests/graphics/render_world/demo_level.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

#include "core/exit.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/render/frame.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/render_state.h"
#include "graphics/render/skinned_draw.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "shell/audio.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/draw_frame.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/rooms/level_rooms.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr const char* WORLD_ARCHIVE = "world0.wpr";
constexpr const char* LEVEL = "world0";
constexpr const char* LEVEL_GRAPHICS = "level001";
// Fuse tolerance of a body's model, as the content check loads them.
constexpr float BODY_FUSE_TOLERANCE = 0.05f;
// Frame of the creature's idle animation it is drawn in.
constexpr float CREATURE_IDLE_FRAME = 10.0f;
constexpr int MAX_CANDIDATES = 31;

std::string start_directory;
std::vector<demo_placed> placed;
int rooms_loaded;

// ---- Objects -----------------------------------------------------------------

// An object's placement: position (relative to its room's origin),
// velocity, angles, angular velocity and scale, then the name of its
// attribute file when the text has one.
struct placement {
    vec3 position, angles, scale;
    std::string file;
};

placement read_placement(const char* text)
{
    float v[15] = {};
    char name[64] = "";
    const int got =
        std::sscanf(text, "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %63s", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], name);
    if (got < 15)
        graceful_exitf("render_world: bad placement \"%s\"", text);
    return {{v[0], v[1], v[2]}, {v[6], v[7], v[8]}, {v[12], v[13], v[14]}, name};
}

// A body where its placement puts it: scale, then the placement's angles,
// then its position.
void place_body(room* r, const placement& p, const char* body)
{
    if (!body || strcasecmp(body, "NULL") == 0)
        return;
    model_instance* instance = model_get_instance(body, BODY_FUSE_TOLERANCE);
    if (!instance)
        graceful_exitf("render_world: body %s did not load", body);
    mat34 world;
    mat34_from_scale_rot_pos(
        world, {p.scale,
                p.angles,
                {p.position.x + r->origin.x, p.position.y + r->origin.y, p.position.z + r->origin.z}});
    instance->world = world;
    if (strcasecmp(body, "CRITTER") == 0) {
        int last_frame = 0;
        const kip_anim* idle = anim_get(&last_frame, "CRITIDLE");
        if (idle)
            anim_apply(instance, idle, std::fmod(CREATURE_IDLE_FRAME, float(last_frame + 1)));
    }
    placed.push_back({body, r, instance});
}

// The link bits of an INNERLINK side letter or an EXTRALINK code.
void add_link_bits(room* r, const char* word, const char* args)
{
    char code[8] = "";
    if (std::sscanf(args, "%7s", code) < 1)
        return;
    if (std::strcmp(word, "INNERLINK") == 0) {
        if (const int side = room_side_of_letter(code[0]); side >= 0)
            r->innerlink_mask |= 1 << side;
        return;
    }
    for (int bit = 0; bit < EXTRALINK_CODES; ++bit)
        if (std::strcmp(extralink_codes[bit], code) == 0)
            r->extralink_mask |= 1 << bit;
}

// KLUDGELINK name x y z: a copy of the room NAME placed at (x, y, z),
// drawn whenever r holds the camera (not in the room list, no links).
void add_kludge_room(room* r, const char* args)
{
    char name[64] = "";
    float x, y, z;
    if (std::sscanf(args, "%63s %f %f %f", name, &x, &y, &z) != 4)
        graceful_exit("ERROR: bad kludge link");
    room* kludge = static_cast<room*>(mem_calloc(1, sizeof(room)));
    for (size_t i = 0; name[i] && i < ROOM_NAME_LEN; ++i)
        kludge->name[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    room_load_geometry(kludge, {x, y, z});
    list_append(&r->kludge_links, kludge);
}

// The room commands that shape what is drawn (INNERLINK, EXTRALINK,
// KLUDGELINK) and
// the bodies that OBJECT commands and OBJECTS records place. Sound and
// physics commands are left out, and the objects' classes are not made.
void load_room_file(room* r)
{
    oat_scope scope;
    oat_init(&scope);
    oat_load_optional(&scope, r->name, ".RAT", 0);
    oat_list* commands = oat_get_list(&scope, "RAT_COMMANDS");
    // Lists come newest first: the file's order is the list's reverse.
    for (int i = commands->count - 1; i >= 0; --i) {
        const char* text = oat_value_string(commands->entries[i].value);
        char word[64] = "";
        int used = 0;
        if (std::sscanf(text, " %63s %n", word, &used) < 1)
            continue;
        const char* args = text + used;
        if (std::strcmp(word, "INNERLINK") == 0 || std::strcmp(word, "EXTRALINK") == 0) {
            add_link_bits(r, word, args);
        } else if (std::strcmp(word, "KLUDGELINK") == 0) {
            add_kludge_room(r, args);
        } else if (std::strcmp(word, "OBJECT") == 0) {
            const placement p = read_placement(args);
            oat_scope attributes;
            oat_init(&attributes);
            oat_load(&attributes, p.file.c_str());
            place_body(r, p, oat_get_string(&attributes, "BODY", "NULL"));
            oat_free(&attributes);
        }
    }
    oat_list* objects = oat_get_list(&scope, "OBJECTS");
    for (int i = objects->count - 1; i >= 0; --i) {
        oat_scope* record = oat_value_record(objects->entries[i].value);
        std::string objstr = oat_get_string(record, "OBJSTR", "");
        if (objstr.rfind("OBJECT", 0) == 0)
            objstr.erase(0, 6);
        const placement p = read_placement(objstr.c_str());
        oat_scope* attributes = record;
        if (oat_field_kind(record, "OBJATTRIBS") != OAT_NONE)
            attributes = oat_need_record(record, "OBJATTRIBS");
        place_body(r, p, oat_get_string(attributes, "BODY", "NULL"));
    }
    oat_free(&scope);
}

// Rooms are loaded by the room file reader of the world (objects made by
// their classes) instead of the reading above.
bool world_objects = false;
void (*room_file_loader)(room* r) = nullptr;

void load_rooms()
{
    // The ROOM lines as the level loader reads them.
    level_rooms_make(level_room_lines((std::string(LEVEL) + ".lev").c_str()));
    rooms_loaded = 0;
    for (room* each = world.room_list; each; each = each->next) {
        if (world_objects)
            room_file_loader(each);
        else
            load_room_file(each);
        ++rooms_loaded;
    }
}

void free_rooms()
{
    room_list_free();
    world.camera_room = nullptr;
}

// ---- Camera ------------------------------------------------------------------

// The rooms that may be seen from the camera's room, camera room first,
// as the world's frame drawing chooses them: INNERLINK sides, the other
// neighbours nearest first, the EXTRALINK second steps, the kludge rooms.
int candidate_rooms(room* r, const vec3& eye, room** out)
{
    int count = 0;
    out[count++] = r;
    room* side_room[ROOM_SIDES];
    int flag[ROOM_SIDES], unsorted_flag[ROOM_SIDES];
    for (int i = 0; i < ROOM_SIDES; ++i) {
        side_room[i] = room_link(r, i);
        flag[i] = unsorted_flag[i] = (r->frame_link_mask & (1 << i)) ? 0 : 1;
    }
    for (int i = 0; i < ROOM_SIDES; ++i)
        if ((r->innerlink_mask & (1 << i)) && flag[i] && side_room[i]) {
            out[count++] = side_room[i];
            flag[i] = 0;
        }
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < ROOM_SIDES; ++i)
            if (side_room[i] && side_room[i + 1] &&
                dist_squared(eye, side_room[i + 1]->centre) < dist_squared(eye, side_room[i]->centre)) {
                std::swap(side_room[i], side_room[i + 1]);
                std::swap(flag[i], flag[i + 1]);
                swapped = true;
            }
    }
    for (int i = 0; i < ROOM_SIDES; ++i)
        if (side_room[i] && flag[i] && count < MAX_CANDIDATES)
            out[count++] = side_room[i];
    for (int bit = 0; bit < EXTRALINK_CODES; ++bit) {
        if (!(r->extralink_mask & (1 << bit)))
            continue;
        const int f = room_side_of_letter(extralink_codes[bit][0]);
        const int s = room_side_of_letter(extralink_codes[bit][1]);
        if (r->links[f] && unsorted_flag[f] && r->links[f]->links[s] && count < MAX_CANDIDATES)
            out[count++] = room_link(room_link(r, f), s);
    }
    for (list_node* n = r->kludge_links; n && count < MAX_CANDIDATES; n = n->next)
        out[count++] = static_cast<room*>(n->data);
    for (list_node* n = r->frame_kludge_links; n && count < MAX_CANDIDATES; n = n->next)
        out[count++] = static_cast<room*>(n->data);
    return count;
}

// The camera's part of the frame: eye matrix, its inverse, the camera's
// room and the default light at the eye looking along the view.
void set_camera(const demo_camera& c)
{
    mat34_view_from_angles(render.eye_matrix, c.eye, {c.pitch, c.yaw, 0}, nullptr);
    mat34_invert_rigid(render.camera_to_world, render.eye_matrix);
    frustum_reset();
    room* r = room_find(c.eye);
    world.camera_room = r ? r : world.start_room;
    render_set_camera_room_query([]() -> portal_room* { return world.camera_room; });
    if (light_node* light = render.default_light) {
        light->world_position = c.eye;
        mat34_transform_point(light->eye_position, c.eye, render.eye_matrix);
        light->world_direction = {std::cos(c.pitch) * std::sin(c.yaw), std::sin(c.pitch),
                                  -std::cos(c.pitch) * std::cos(c.yaw)};
        mat34_rotate_vector(light->eye_direction, light->world_direction, render.eye_matrix);
    }
}

}  // namespace

// Eye heights are the player's (about 1.8 above the floor); the rooms are
// those of world0.lev.
const demo_camera demo_cameras[5] = {
    // The start point of the hall, looking north into the garden past the crates.
    {"hall_start", {0, 1.8f, 4}, 0, 0},
    // The hall's west side looking east along the corridor into the shaft with the lift.
    {"hall_east", {-6, 1.8f, 1}, 1.5707964f, -0.05f},
    // Inside the shaft, looking down at the lift from a corner with the loft's opening above.
    {"shaft_lift", {21, 4.5f, 3}, 0.7853982f, -0.45f},
    // The west corridor looking into the vault at the creature.
    {"vault_creature", {-13, 1.6f, 0.5f}, -1.5707964f, -0.08f},
    // The south corridor looking down into the pool and its water.
    {"pool", {0, 2.6f, 11}, 3.1415927f, -0.35f},
};

demo_camera demo_camera_path(int i, int count)
{
    // Three legs of equal length: a turn on the spot at the hall's start
    // point, a walk east through the corridor into the shaft, a climb up
    // the shaft.
    const float t = count > 0 ? float(i) / float(count) : 0;
    const float two_pi = 6.2831853f;
    if (t < 1.0f / 3) {
        const float u = t * 3;
        return {"path", {0, 1.8f, 4}, u * two_pi, 0.1f * std::sin(u * two_pi)};
    }
    if (t < 2.0f / 3) {
        const float u = (t - 1.0f / 3) * 3;
        return {"path", {-2 + u * 24, 1.8f, 0.5f * std::sin(u * 6)}, 1.5707964f + 0.4f * std::sin(u * 4), 0};
    }
    // Round the shaft's axis, looking across it and more and more up
    // towards the loft's opening.
    const float u = (t - 2.0f / 3) * 3;
    const float a = u * two_pi;
    return {"path", {24 + 2.5f * std::cos(a), 2 + u * 18, 2.5f * std::sin(a)}, a - 1.5707964f, u - 0.2f};
}

void demo_machine_start(const std::string& data_dir)
{
    headless_dos_start();
    vidsys_reset();
    start_directory = std::filesystem::current_path().string();
    std::filesystem::current_path(data_dir);
}

void demo_machine_stop()
{
    platform_dos_reset();
    pc_machine_shutdown();
    std::filesystem::current_path(start_directory);
}

void demo_level_start(int width, int height, int colours, void (*before_rooms)())
{
    // The archives as the game opens them where it starts.
    resource_reset();
    search_path_set_level(LEVEL);
    resource_state.main_archive = wpr_open("main.wpr");
    resource_state.level_archive = wpr_open(WORLD_ARCHIVE);
    // The level start's order: the configured mode, the level's graphics
    // (mode set, page locked, palette installed), the renderer, the
    // texture animations, then the rooms with their objects.
    vidsys_init_screen(width, height, colours, 0);
    graphics_level_load(LEVEL_GRAPHICS);
    vidsys_unlock_page();
    render_level_start();
    tan_load(LEVEL);
    if (world_objects)
        phys_surfaces_load(LEVEL);
    if (before_rooms)
        before_rooms();
    load_rooms();
}

void demo_level_end()
{
    if (world_objects) {
        phys_surfaces_free();
        world_objects = false;
    }
    for (demo_placed& p : placed)
        model_instance_free(p.instance);
    placed.clear();
    free_rooms();
    render_level_end();
    graphics_level_free();
    resource_reset();
    vidman_shutdown();
    vidsys_reset();
}

void demo_level_start_world(int width, int height, int colours, void (*load_room_file)(room* r))
{
    world_objects = true;
    room_file_loader = load_room_file;
    world_clear();
    demo_level_start(width, height, colours);
    world_seed_rendered_rooms(world.start_room);
}

int demo_draw_world(const demo_camera& camera)
{
    set_camera(camera);
    world.camera_to_world = render.camera_to_world;
    vidsys_lock_page();
    render_begin_frame();
    sprite_matrices_update();
    for (list_node* n = world.objects; n; n = n->next) {
        auto* object = static_cast<object_base*>(n->data);
        if (object->ops->draw) {
            world.current_object = object;
            object->ops->draw(object);
            world.current_object = nullptr;
        }
    }
    room* candidates[MAX_CANDIDATES];
    portal_room* visible[MAX_CANDIDATES];
    const int count = candidate_rooms(world.camera_room, camera.eye, candidates);
    std::copy(candidates, candidates + count, visible);
    render_add_visible_rooms(count, visible);
    render_view();
    vidsys_unlock_page();
    return render_room_entry_count();
}

void demo_set_world_camera(const demo_camera& camera)
{
    set_camera(camera);
    render.camera.eye = camera.eye;
    render.camera.angles = {camera.pitch, camera.yaw, 0};
    render.camera.parent = mat34_identity;
    world.camera_to_world = render.camera_to_world;
}

int demo_draw(const demo_camera& camera)
{
    set_camera(camera);
    vidsys_lock_page();
    render_begin_frame();
    for (demo_placed& p : placed) {
        const mat34 world = p.instance->world;
        render_add_drawable(&world, nullptr, 0, p.instance);
    }
    room* candidates[MAX_CANDIDATES];
    portal_room* visible[MAX_CANDIDATES];
    const int count = candidate_rooms(world.camera_room, camera.eye, candidates);
    std::copy(candidates, candidates + count, visible);
    render_add_visible_rooms(count, visible);
    render_view();
    vidsys_unlock_page();
    return render_room_entry_count();
}

void demo_present()
{
    vidsys_present(PRESENT_WHOLE_SCREEN);
    pc_video_present();
}

unsigned char* demo_page() { return vidman_get_target_page(); }

int demo_page_bytes() { return platform_common.vidman_mode_info.page_size; }

const std::vector<demo_placed>& demo_instances() { return placed; }

int demo_room_count() { return rooms_loaded; }
