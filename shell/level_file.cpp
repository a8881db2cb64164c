// The level file (.lev): rooms with their origins and links, loose
// objects, the time limit and the movies around the level; then the
// rooms' own files.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "actors/pathfind/mapman.h"
#include "core/exit.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/resource.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/hud.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "shell/menus.h"
#include "shell/movie.h"
#include "world/camera.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// The loading screen's two bitmaps, loaded at the first ROOM line.
bitmap* loading_bar = nullptr;
bitmap* loading_frame = nullptr;

void free_loading_art()
{
    free_bitmap(loading_bar);
    free_bitmap(loading_frame);
    loading_bar = loading_frame = nullptr;
}

zfile* open_level_file(const char* file)
{
    zfile* f = zopen(file, "r");
    if (!f)
        graceful_exitf("file not found:%s", file);
    return f;
}

bool skipped_line(const char* line) { return line[0] == '#' || std::strlen(line) <= 4; }

// A ROOM line names the room, its origin x y z and its six links, or no
// links at all; anything short of that is a damaged line.
void check_room_line(const char* line, const char* file, int number)
{
    char keyword[LEVEL_LINE_SIZE], name[LEVEL_LINE_SIZE], links[ROOM_SIDES][LEVEL_LINE_SIZE];
    float x, y, z;
    const int fields =
        std::sscanf(line, "%299s %299s %f %f %f %299s %299s %299s %299s %299s %299s", keyword, name, &x, &y,
                    &z, links[0], links[1], links[2], links[3], links[4], links[5]);
    if (fields < 5 || (fields > 5 && fields < 5 + ROOM_SIDES))
        graceful_exitf("%s line %d: a ROOM line needs a name, x y z and six links or none", file, number);
}

// Copies a playlist name; one that does not fit is refused.
void set_playlist(char* out, const char* name)
{
    if (std::strlen(name) >= PLAYLIST_NAME_SIZE) {
        std::printf("playlist name too long, ignored: %s\n", name);
        return;
    }
    std::strcpy(out, name);
}

void add_room(const char* name, const vec3& origin, int loading_screen)
{
    const size_t length = std::strlen(name);
    if (length == 0 || length > ROOM_NAME_LEN)
        graceful_exit("room name syntax");
    if (!world.room_list && loading_screen) {
        title_screen(0, 1);
        loading_bar = load_bitmap("pbar", 0, 1, 0, 0);
        loading_frame = load_bitmap("healthfr", 0, 1, 0, 0);
        level_progress_draw(0);
    }
    room* r = room_alloc();
    for (size_t i = 0; i < length; ++i)
        r->name[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    r->sound = -1;
    room** tail = &world.room_list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = r;
    room_load_geometry(r, origin);
    // The first room's mesh places the level's start point.
    if (!level_state.checkpoint_room) {
        level_state.checkpoint_room = r;
        level_state.checkpoint_position = world.level_start_point.position;
        level_state.checkpoint_rotation = world.level_start_point.angles;
    }
}

void add_object(const char* line, const char* file, int number)
{
    const current_object_naming naming(nullptr, {file, number});
    // The placement is the rest of the line after the keyword.
    const char* rest = line;
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    rest += std::strlen("OBJECT");
    object_base* object = object_spawn(rest, vec3{0, 0, 0});
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
}

void read_links(const char* file)
{
    zfile* f = open_level_file(file);
    char line[LEVEL_LINE_SIZE];
    while (zgets(line, sizeof line, f)) {
        if (skipped_line(line))
            continue;
        char keyword[LEVEL_LINE_SIZE], name[LEVEL_LINE_SIZE], links[ROOM_SIDES][LEVEL_LINE_SIZE];
        float x, y, z;
        if (std::sscanf(line, "%299s %299s %f %f %f %299s %299s %299s %299s %299s %299s", keyword, name, &x,
                        &y, &z, links[0], links[1], links[2], links[3], links[4], links[5]) != 11 ||
            strcasecmp(keyword, "ROOM") != 0)
            continue;
        room* r = room_by_name(name);
        if (!r)
            continue;
        for (int side = 0; side < ROOM_SIDES; ++side) {
            r->links[side] = nullptr;
            if (strcasecmp(links[side], "NULL") == 0)
                continue;
            r->links[side] = room_by_name(links[side]);
            if (!r->links[side])
                std::printf("link to room %s not found\n", links[side]);
        }
    }
    zclose(f);
}

}  // namespace

int level_file_read(char* pre_movie, const char* file, int loading_screen)
{
    zfile* f = open_level_file(file);
    int flic_played = 0;
    char line[LEVEL_LINE_SIZE];
    int number = 0;
    bool line_start = true;
    while (zgets(line, sizeof line, f)) {
        // A line longer than the buffer comes in pieces; they count once.
        number += line_start;
        line_start = std::strchr(line, '\n') != nullptr;
        if (skipped_line(line))
            continue;
        char keyword[LEVEL_LINE_SIZE] = "", name[LEVEL_LINE_SIZE] = "";
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line, "%299s %299s %f %f %f", keyword, name, &x, &y, &z) < 1)
            continue;
        if (strcasecmp(keyword, "FLIC") == 0) {
            if (!flic_played && name[0]) {
                fli_play_level(name);
                flic_played = 1;
            }
        } else if (strcasecmp(keyword, "PREFLIC") == 0) {
            if (game_config.movies_on)
                set_playlist(pre_movie, name);
        } else if (strcasecmp(keyword, "PREFLICL") == 0) {
            if (game_config.movies_on) {
                char localised[LEVEL_LINE_SIZE + 16];
                std::snprintf(localised, sizeof localised, "%d%s", platform_common.game_language, name);
                set_playlist(pre_movie, localised);
            }
        } else if (strcasecmp(keyword, "TIMER") == 0) {
            level_state.level_timer = float(std::atoi(name));
        } else if (strcasecmp(keyword, "OBJECT") == 0) {
            add_object(line, file, number);
        } else if (strcasecmp(keyword, "ROOM") == 0) {
            check_room_line(line, file, number);
            add_room(name, {x, y, z}, loading_screen);
        }
    }
    zclose(f);
    read_links(file);
    return flic_played;
}

void level_rooms_load(int loading_screen)
{
    int count = 0;
    for (room* r = world.room_list; r; r = r->next)
        ++count;
    int n = 0;
    for (room* r = world.room_list; r; r = r->next) {
        ++n;
        if (loading_screen)
            level_progress_draw(float(n) / float(count));
        room_load(r);
    }
}

void level_load(char* pre_movie, const char* level, int loading_screen)
{
    world.room_list = nullptr;
    world.start_room = nullptr;
    world.level_start_point = {};
    char file[LEVEL_LINE_SIZE];
    std::snprintf(file, sizeof file, "%s.lev", level);
    level_file_read(pre_movie, file, loading_screen);
    audio_manager_get().sounds_blocked = 1;
    level_rooms_load(loading_screen);
    audio_manager_get().sounds_blocked = 0;
    world.camera_room = level_state.checkpoint_room;
    if (!world.camera_room)
        graceful_exit("ERROR: bad level starting position");
    mapman_generate_areas(AREAS_AS_STORED);
    if (loading_screen)
        free_loading_art();
}

bitmap* level_loading_bar() { return loading_bar; }
bitmap* level_loading_frame() { return loading_frame; }
