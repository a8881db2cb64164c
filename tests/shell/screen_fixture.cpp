/*
 * Brings up a headless PC with the game's video, HUD and keyboard for a screen test, and takes it
 * all down again. A start first stops whatever run is still open, and a stop without an open run
 * does nothing, so the destructor may follow an explicit stop. The video page is left locked for
 * drawing between the two.
 */
#include "tests/shell/screen_fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/memory.h"
#include "core/resource.h"
#include "graphics/bmp/bmp.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/menus.h"
#include "shell/player_files.h"
#include "shell/world_list.h"
#include "tests/support/test_resources.h"
#include "world/level_state.h"

int shell_screen::sounds[2];

namespace fs = std::filesystem;

void shell_screen::start(const screen_options& options)
{
    stop();
    started_ = true;
    host_headless_options host;
    host.virtual_clock = true;
    host.key_script = options.key_script;
    host.keys_grace_ns = 30'000'000'000u;
    pc_machine_config config;
    config.host = host_create_headless(host);
    ASSERT_TRUE(config.host) << "key script";
    pc_machine_init(config);
    platform_dos_reset();
    platform_common_reset();
    timer_init();
    vidsys_reset();
    if (options.scratch_folder) {
        // The scratch folder has to be current before the archives are linked, since they are
        // linked into the current folder.
        scratch_.emplace();
        link_files_here(VURDA_SHELL_DATA_DIR, {"main.wpr", "world0.wpr"});
    } else {
        data_folder_.emplace(VURDA_SHELL_DATA_DIR);
    }
    resources_from_archives("main.wpr");
    vidsys_init_screen(options.width, options.height, 256, 0);
    // The game's colours, as a level has them (the title pictures carry them).
    uint8_t* palette = load_palette("titles");
    vidsys_set_palette(palette, 1);
    mem_free(palette);
    vidsys_set_graphics(1, 1);
    hud_load(HUD_FOR_SHELL);
    InitKeyboard();
    audio_manager_reset();
    audio_manager_get().menu_cursor_sound = 0;
    audio_manager_get().menu_buzz_sound = 1;
    sounds[0] = sounds[1] = 0;
    // The low bit keeps the index within the two counters: 0 counts as cursor, 1 as buzz, matching
    // the numbers set above.
    menu_sounds.sound_play = [](int index) { ++sounds[index & 1]; };
    level_state.leave_level_request = 0;
    profile = profile_state{};
    vidsys_lock_page();
}

void shell_screen::stop()
{
    if (!started_)
        return;
    started_ = false;
    // The screen under test may have unlocked the page itself.
    if (vidsys_get_draw_pointer())
        vidsys_unlock_page();
    DeinitKeyboard();
    menu_sounds = {};
    hud_free();
    profile = profile_state{};
    if (scratch_) {
        // No worlds again for the tests after this one.
        fs::remove(WORLD_LIST_NAME);
        // Reloaded while the scratch folder, now without a list, is still current; after the reset
        // below another folder would be read.
        world_list_load();
    }
    resource_reset();
    vidman_shutdown();
    platform_dos_reset();
    pc_machine_shutdown();
    scratch_.reset();
    data_folder_.reset();
    platform_common_reset();
}

// The reference points into the host's own image, so read it before stop() shuts the machine down.
const host_rgb_image& shell_screen::frame() const { return pc_host().last_frame(); }
