// areagen LEVEL SOURCES_DIR ASSETS_DIR OUT_DIR
//
// Generates the path-finding areas that LEVEL.idx names, as the game does
// on a level's first load, and writes NAME.hdr and NAME.map into OUT_DIR.
// The rooms are the ROOM lines of LEVEL.lev with their links; their meshes
// and portal lists are found in ASSETS_DIR and SOURCES_DIR, with the
// texture list the meshes name. What the game's code logs on the way (the
// areas it generates) goes to OUT_DIR/areagen.log, as the game's own log
// goes to its log file; faults still reach stderr, a file that cannot be
// written with the system's reason. A run ends with status 0 only when
// every area's files were written through their close and the log
// through its flush.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "base/checked_file.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tools/areagen/level_rooms.h"

namespace {

// The game's log lines of a run.
constexpr const char* AREAGEN_LOG = "areagen.log";
// The texture list (and palette) every level reads.
constexpr const char* LEVEL_TEXTURES = "level001";

// OUT_DIR as named on the command line, and whether an area's files could
// not be written there.
std::filesystem::path out_dir;
bool areas_unwritten = false;

// Says on stderr that `file` in OUT_DIR could not be written, and why.
void cannot_write(const std::string& file, int error)
{
    std::fprintf(stderr, "areagen: %s: cannot be written: %s\n", (out_dir / file).c_str(), std::strerror(error));
}

// An area's files, written as the game writes them; a file that cannot be
// made or written is named with the system's reason, and the run goes on
// to the other areas.
bool write_area_saying_why(const mapman_area* area)
{
    const area_file_failure failure = write_area_files(area);
    if (failure.error == 0)
        return true;
    cannot_write(failure.file, failure.error);
    areas_unwritten = true;
    return false;
}

// The log flushed and checked, kept open for what the exit handlers may
// still log; false, with the reason on stderr, when any of it was lost.
bool log_written()
{
    if (flush_checked(stdout))
        return true;
    cannot_write(AREAGEN_LOG, errno);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: areagen LEVEL SOURCES_DIR ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    const std::string level = argv[1];
    const std::filesystem::path sources = std::filesystem::absolute(argv[2]);
    const std::filesystem::path assets = std::filesystem::absolute(argv[3]);
    try {
        out_dir = argv[4];
        std::filesystem::create_directories(out_dir);
        std::filesystem::current_path(out_dir);
        if (!std::freopen(AREAGEN_LOG, "w", stdout)) {
            cannot_write(AREAGEN_LOG, errno);
            return 1;
        }
        resource_state.loose_file_mode = 1;
        std::snprintf(resource_state.search_path, sizeof resource_state.search_path, "%s;%s;", assets.c_str(),
                      sources.c_str());
        model_arena_init(model_arena_capacity(0));
        // The meshes name their textures: with the list read, each name
        // resolves as in the game.
        if (std::filesystem::exists(assets / (std::string(LEVEL_TEXTURES) + ".txl")))
            textures_read(LEVEL_TEXTURES);
        clump_registry_clear();
        model_cache_reset();
        areagen_load_level(level);
        actors_state.mapman_progress_shown = 0;
        mapman_generate_areas_of(level.c_str(), AREAS_REGENERATE_ALL, write_area_saying_why);
        if (!areas_unwritten)
            std::printf("areagen: %d area(s) of %s\n", int(mapman_area_count()), level.c_str());
        mapman_free_areas();
        areagen_free_level();
        model_cache_free_all();
        clump_registry_clear();
        textures_free();
        model_arena_free();
        const bool logged = log_written();
        return !areas_unwritten && logged ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "areagen: %s\n", e.what());
        return 1;
    } catch (...) {
        // The game's fatal path: its message is already printed.
        return 1;
    }
}
