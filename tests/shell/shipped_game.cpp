// The shell tests' game run from its command line, in a folder of the
// shipped data.
#include "tests/shell/shipped_game.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "host/host.h"
#include "platform/common/common_state.h"
#include "platform/common/exit_landing.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "shell/shell_reset.h"
#include "shell/startup.h"
#include "shell/world_list.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

void make_folder(const shipped_game& game)
{
    std::vector<std::string> files = game.files;
    for (const auto& entry : fs::directory_iterator(VURDA_SHELL_DATA_DIR))
        if (entry.path().filename().string().back() == '_')
            files.push_back(entry.path().filename().string());
    link_files_here(VURDA_SHELL_DATA_DIR, files);
    if (!game.worlds.empty())
        write_file("vurda.gam", game.worlds + "\r\n");
    write_file("vurda.cfg", SHORT_RUN_SETTINGS);
}

void start_pc(const std::string& key_script)
{
    host_headless_options host;
    host.virtual_clock = true;
    host.key_script = key_script;
    pc_machine_config config;
    config.host = host_create_headless(host);
    ASSERT_TRUE(config.host);
    pc_machine_init(config);
    // A fresh program: no switch of a game before it stays.
    platform_common_reset();
    shell_reset();
    platform_dos_reset();
    frame_clock = {[] { return 1.0f / 30; }, [](float) {}};
}

void stop_pc()
{
    frame_clock = {};
    // The game's start installed the world's mesh comment reader; the
    // tests after this one load rooms without the world's surfaces.
    world_render_hooks_remove();
    platform_dos_reset();
    pc_machine_shutdown();
    // An empty world list again for the tests after this one.
    world_list_load();
}

}  // namespace

std::vector<std::string> shipped_archives()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VURDA_SHELL_DATA_DIR))
        if (entry.path().extension() == ".wpr")
            names.push_back(entry.path().filename().string());
    return names;
}

void shipped_game_run(const shipped_game& game, const std::function<void()>& play)
{
    temp_directory folder;
    make_folder(game);
    ASSERT_NO_FATAL_FAILURE(start_pc(game.key_script));
    exit_trap trap;
    std::vector<std::string> args = game.args;
    std::vector<char*> argv = {const_cast<char*>("vurda")};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    try {
        vurda_init(static_cast<int>(argv.size()) - 1, argv.data());
        play();
        level_end();
        vurda_deinit();
        resource_reset();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "the game ended in the fatal path: " << e.message;
    } catch (const platform_exit_landing& e) {
        // A recording and the game went apart (the log says where): the
        // game is shut down as its exit does, for the next game.
        ADD_FAILURE() << "the game ended in the fatal path with code " << e.code;
        level_end_if_active();
        vurda_deinit();
        resource_reset();
    }
    stop_pc();
}
