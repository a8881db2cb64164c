// The level file (.lev): rooms with their origins and links, loose
// objects, the time limit and the movies around the level; then the
// rooms' own files.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include <vector>

#include "actors/pathfind/mapman.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/reading.h"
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
#include "world/rooms/level_rooms.h"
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

// Copies a playlist name; one that does not fit is refused.
void set_playlist(char* out, const char* name)
{
    if (std::strlen(name) >= PLAYLIST_NAME_SIZE) {
        std::printf("playlist name too long, ignored: %s\n", escaped_text(name).c_str());
        return;
    }
    std::strcpy(out, name);
}

void add_room(const level_room_line& line, int loading_screen)
{
    if (!world.room_list && loading_screen) {
        title_screen(0, 1);
        loading_bar = load_bitmap("pbar", 0, 1, 0, 0);
        loading_frame = load_bitmap("healthfr", 0, 1, 0, 0);
        level_progress_draw(0);
    }
    room* r = level_room_add(line);
    // The first room's mesh places the level's start point.
    if (!level_state.checkpoint_room) {
        level_state.checkpoint_room = r;
        level_state.checkpoint_position = world.level_start_point.position;
        level_state.checkpoint_rotation = world.level_start_point.angles;
    }
}

// The keywords whose line needs a value after them, and what it is.
constexpr struct {
    const char* keyword;
    const char* value;
} valued_keywords[] = {
    {"FLIC", "the name of its playlist"},
    {"PREFLIC", "the name of its playlist"},
    {"PREFLICL", "the name of its playlist"},
    {"TIMER", "its seconds"},
};

// A line of these keywords without its value would be taken as an empty
// name or 0 s: it is refused with the file and the line.
void check_value(const char* keyword, const char* value, const char* file, int number)
{
    for (const auto& k : valued_keywords) {
        if (!value[0] && strcasecmp(keyword, k.keyword) == 0)
            graceful_exit_at(std::string("a ") + k.keyword + " line needs " + k.value,
                             where_text(file, number));
    }
}

// The longest time limit: the HUD shows the time left as minutes and
// seconds in five places ("99:59"), and the float level timer holds every
// whole second up to it exactly.
constexpr int LEVEL_TIMER_MAX = 99 * 60 + 59;

// A TIMER's seconds: digits only, 0 to LEVEL_TIMER_MAX, and nothing
// after them on the line. Anything else (a fraction, an exponent, a sign,
// even on 0, a trailing word, a number past the bound) would be counted
// as some other time or none, so it is refused with the file and the
// line. `value` is the rest of the line after the keyword.
float timer_seconds(std::string_view value, const char* file, int number)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && blank(value.back()))
        value.remove_suffix(1);
    int seconds = -1;
    const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (!digits || error != std::errc{} || seconds > LEVEL_TIMER_MAX)
        graceful_exit_at("TIMER " + reading_quote(value) + " is not a whole number of seconds from 0 to " +
                             std::to_string(LEVEL_TIMER_MAX),
                         where_text(file, number));
    return float(seconds);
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

}  // namespace

int level_file_read(char* pre_movie, const char* file, int loading_screen)
{
    int flic_played = 0;
    // The rooms are linked once all of them are made.
    std::vector<level_room_line> rooms;
    level_file_lines(file, [&](const char* line, int number) {
        level_room_line room_line;
        if (level_room_line_read(line, file, number, &room_line)) {
            add_room(room_line, loading_screen);
            rooms.push_back(room_line);
            return;
        }
        char keyword[LEVEL_LINE_SIZE] = "", name[LEVEL_LINE_SIZE] = "";
        if (std::sscanf(line, "%299s %299s", keyword, name) < 1)
            return;
        check_value(keyword, name, file, number);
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
            const char* rest = line;
            while (*rest == ' ' || *rest == '\t')
                ++rest;
            rest += std::strlen("TIMER");
            level_state.level_timer = timer_seconds(rest, file, number);
        } else if (strcasecmp(keyword, "OBJECT") == 0) {
            add_object(line, file, number);
        }
    });
    for (const level_room_line& line : rooms)
        level_room_link(line);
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
        graceful_exit_at("ERROR: bad level starting position", where_text(file, 0));
    mapman_generate_areas(AREAS_AS_STORED);
    if (loading_screen)
        free_loading_art();
}

bitmap* level_loading_bar() { return loading_bar; }
bitmap* level_loading_frame() { return loading_frame; }
