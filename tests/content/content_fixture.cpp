/*
 * Opens the archives of the data directory and puts a fresh model, animation and texture state
 * around a content test. SetUp opens main.wpr and the demo world's archive and empties the caches.
 * The test may then swap the level archive, read level lines or resource text from it, or build
 * rooms, which it gives back itself through free_level, as TearDown does not call that. The state
 * is global (resource_state, platform_common), and TearDown calls resource_reset last, after the
 * caches are freed.
 */
#include "tests/content/content_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/bitmap/image_list.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

std::string content_source_dir() { return std::string(VURDA_SOURCE_DIR) + "/content"; }
std::string content_data_dir() { return VURDA_CONTENT_DATA_DIR; }

std::vector<wpr_member> archive_members(const std::string& archive)
{
    std::vector<wpr_member> members;
    std::string error;
    EXPECT_TRUE(wpr_read_all((content_data_dir() + "/" + archive).c_str(), members, &error)) << error;
    return members;
}

bool is_dos_name(const std::string& name)
{
    // Splits at the first dot, so a second dot stays in the extension and fails below: "A.B.C"
    // gives "A" and "B.C". No dot, or a trailing one, gives an empty extension, which passes.
    const size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
        return false;
    // The cast matters: isalnum is undefined for a negative char.
    for (char c : stem + ext)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

std::vector<std::filesystem::path> attribute_files_holding(const std::vector<std::string>& words)
{
    std::vector<std::filesystem::path> found;
    for (const auto& folder : std::filesystem::directory_iterator(content_source_dir())) {
        if (!folder.is_directory())
            continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() != ".OAT")
                continue;
            const std::string text = read_file(file.path().string());
            for (const std::string& word : words)
                if (text.find(word) != std::string::npos) {
                    found.push_back(file.path());
                    // One hit is enough, so a file that holds several of the words is listed once.
                    break;
                }
        }
    }
    return found;
}

void content_test::SetUp()
{
    resources_from_archives("main.wpr", (std::string(DEMO_WORLD) + ".wpr").c_str());
    ASSERT_GT(resource_state.main_archive->count, 0);
    ASSERT_GT(resource_state.level_archive->count, 0);
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    anim_cache_free();
    texture_anim_free();
    textures_free();
}

void content_test::TearDown()
{
    // The pickups' icon lists, which the game frees at the level's end.
    image_lists_free();
    model_cache_free_all();
    model_cache_reset();
    clump_registry_clear();
    model_arena_free();
    anim_cache_free();
    texture_anim_free();
    textures_free();
    resource_reset();
}

void content_test::open_level_archive(const std::string& level)
{
    // Swaps the level archive alone; the main archive stays open, and nothing cached so far is
    // dropped here.
    wpr_close(resource_state.level_archive);
    resource_state.level_archive = wpr_open((level + ".wpr").c_str());
    ASSERT_GT(resource_state.level_archive->count, 0) << level;
}

std::vector<level_room_line> content_test::level_rooms(const std::string& level)
{
    return level_room_lines((level + ".lev").c_str());
}

void content_test::make_level_rooms(const std::string& level) { level_rooms_make(level_rooms(level)); }

void content_test::free_level()
{
    platform_common.record_mode = 2;  // no level-end dump
    world_free_objects();
    platform_common.record_mode = 0;
    room_list_free();
    phys_surfaces_free();
}

std::string content_test::resource_text(const std::string& name)
{
    zfile* f = zopen(name.c_str(), "r");
    EXPECT_NE(f, nullptr) << name;
    if (!f)
        return {};
    // Built from start and size, so the text needs no terminator, and copied before zclose ends
    // the use of the buffer.
    std::string text(f->start, f->start + f->size);
    zclose(f);
    return text;
}
