// Shared set-up of the content check: the built archives of the data
// directory opened as the game opens them (the world's archive as the
// level archive, main.wpr as the main archive), the level file read by
// the level loader's rules, and the model and texture state reset around
// every test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/maths.h"
#include "core/wpr_write.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "world/rooms/level_rooms.h"

constexpr const char* DEMO_WORLD = "world0";
constexpr const char* DEMO_LEVEL = "world0";

std::string content_source_dir();
std::string content_data_dir();
// Every member of an archive of the data directory.
std::vector<wpr_member> archive_members(const std::string& archive);
bool is_dos_name(const std::string& name);
// The attribute files (.OAT) of the demo worlds' source folders whose text
// holds one of the words.
std::vector<std::filesystem::path> attribute_files_holding(const std::vector<std::string>& words);
// Makes a palette of 256 {blue, green, red} entries the game palette in force.
void use_palette_bgr(const uint8_t (*palette)[3]);

class content_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The level's own archive, LEVEL.wpr of the data directory, as the
    // level archive (the world list names every level by its archive).
    void open_level_archive(const std::string& level);
    // The ROOM lines of a level file, read as the level loader reads them.
    std::vector<level_room_line> level_rooms(const std::string& level = DEMO_LEVEL);
    // The level's rooms as the level start makes them: records in file
    // order with their geometry, then the links.
    void make_level_rooms(const std::string& level = DEMO_LEVEL);
    // Frees the world's objects, the rooms and the level's surfaces.
    void free_level();
    // Text of a resource as the archives give it.
    std::string resource_text(const std::string& name);

    // Runs fn; a fatal exit inside it fails the test with its message.
    template <typename Fn> void expect_loads(const std::string& what, Fn&& fn)
    {
        exit_trap trap;
        try {
            fn();
        } catch (const trapped_exit& e) {
            ADD_FAILURE() << what << " ended in the fatal path: " << e.message;
        }
    }

private:
    // The archives are opened by their names in the current folder, as
    // the game opens them where it starts.
    current_folder data_folder_{content_data_dir()};
};
