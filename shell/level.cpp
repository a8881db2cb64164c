// The level's life: start, restart and end, the start record, and the
// player's death and respawn.
#include "shell/level.h"

#include <cstdio>
#include <cstring>

#include "actors/attack.h"
#include "actors/fish.h"
#include "actors/inventory.h"
#include "actors/pathfind/mapman.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/resource.h"
#include "graphics/bitmap/image_list.h"
#include "graphics/render/frame.h"
#include "graphics/render/portals.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/camera_start.h"
#include "shell/hud.h"
#include "world/level_state.h"
#include "shell/movie.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "world/camera.h"
#include "world/classes/light.h"
#include "world/events/event_queue.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"
#include "world/zones/zone_classes.h"

namespace {

// Every level reads its palette and texture list under this name.
constexpr const char* LEVEL_GRAPHICS = "level001";
// Both generators get this same seed in level_systems_init, so each start or restart of a level
// begins from the same random sequence.
constexpr uint32_t LEVEL_RANDOM_SEED = 1001;
constexpr float LEVEL_END_PAUSE = 0.6f;

// The level's archive is not there: one line on the screen and in the log.
void level_report_missing_archive(const char* archive)
{
    const char* format = "level_start: can't open the archive %s; its files are looked for as loose files\n";
    std::printf(format, archive);
    std::fprintf(stderr, format, archive);
}
constexpr int START_LIVES = 3;

// Overwrites the whole record, so it has to run before level_load, which then fills in the timer
// and the checkpoint.
void level_state_reset(const start_record* rec, int loading_screen)
{
    level_record& s = level_state;
    s = level_record{};
    std::memcpy(s.level_name, rec->level, sizeof s.level_name);
    // A name as long as the array would be copied without its terminator, so the last byte is
    // forced to 0.
    s.level_name[sizeof s.level_name - 1] = 0;
    s.loading_screen = loading_screen;
    // Negative means untimed; a TIMER line replaces it with 0 or more.
    s.level_timer = -1.0f;
    s.live.lives = START_LIVES;
    s.live.health = 1.0f;
    s.live.energy = 1.0f;
    s.live.air = 1.0f;
    s.shown = s.live;
    // Live lives start at 3 and player_death stops them at 0, so -1 makes the shown count differ
    // from the start.
    s.shown.lives = -1;
    // add_room takes the first room as checkpoint only while this is null.
    s.checkpoint_room = nullptr;
}

// The camera room points into the list, so it is cleared along with it.
void free_rooms()
{
    room_list_free();
    world.camera_room = nullptr;
}

}  // namespace

void start_record_store(const start_record* rec, int loading_screen)
{
    state_machine.stored_start = *rec;
    state_machine.stored_loading_screen = loading_screen;
}

void start_record_set_next(const start_record* rec)
{
    start_record_store(rec, WITH_LOADING_SCREEN);
    state_machine.game_state = GAME_STATE_END_LEVEL;
}

// The level's name selects only the texture animations and surfaces here; the graphics come from
// LEVEL_GRAPHICS.
void level_systems_init(const char* level)
{
    textures.model_memory_kb = startup_flags.texture_memory_kb;
    graphics_level_load(LEVEL_GRAPHICS);
    crt_srand(LEVEL_RANDOM_SEED);
    random_seed(LEVEL_RANDOM_SEED);
    hud_load(HUD_FOR_LEVEL);
    render_level_start();
    tan_load(level);
    audio_init();
    phys_surfaces_load(level);
}

void level_start(start_record* rec, int loading_screen)
{
    search_path_set_level(rec->level);
    if (!resource_state.loose_file_mode) {
        resource_state.level_archive = wpr_open(rec->archive);
        // Its members are looked for as loose files from here on; say so
        // before a missing one ends the start.
        if (!resource_state.level_archive->file)
            level_report_missing_archive(rec->archive);
    }
    level_systems_init(rec->level);
    // Waits until level_systems_init has run audio_init, since the sounds are handed to
    // sound_register.
    if (resource_state.level_archive)
        wpr_preload_sounds(resource_state.level_archive, sound_register);

    level_state.death_movie_request = nullptr;
    // This one lives outside level_state, so level_state_reset would not clear it.
    state_machine.death_movie_pending = nullptr;
    player_stars_reset();
    flag_zone_reset();
    attack_list_init();
    lights_reset();
    fishai_reset();
    playerfx_reset();
    world_clear();

    level_state_reset(rec, loading_screen);
    inventory_init();

    // Filled while the level file is read, but played only once the level is built. It stays empty
    // without a PREFLIC or PREFLICL line, or with movies off.
    char pre_movie[PLAYLIST_NAME_SIZE] = "";
    level_load(pre_movie, rec->level, loading_screen);
    // Needs the timer that level_load has just read. TIMER 90 gives 90 and a single life; without
    // a TIMER line the value stays -1 and the 3 lives stand.
    if (level_state.level_timer >= 0)
        level_state.live.lives = 1;
    object_placement start{};
    start.position = level_state.checkpoint_position;
    start.angles = level_state.checkpoint_rotation;
    start.scale = {1, 1, 1};
    placement_matrix(&start.transform, &start);
    player_create(&start, level_state.checkpoint_rotation.y);
    camera_place_at_checkpoint();
    world_seed_rendered_rooms(world.camera_room);
    if (pre_movie[0])
        fli_play(pre_movie);
    vidsys_end_title_screen();
    vidsys_default_view();
    level_state.level_active = 1;
}

void level_restart()
{
    // level_start takes a non-const record, so it gets a copy and the stored one stays as it was
    // for the next restart.
    start_record rec = state_machine.stored_start;
    level_start(&rec, state_machine.stored_loading_screen);
}

void level_end()
{
    events_flush();
    sounds_stop_all();
    timer_wait(LEVEL_END_PAUSE);
    world_free_objects();
    mapman_free_areas();
    free_rooms();
    image_lists_free();
    sounds_free_all();
    inventory_free();
    phys_surfaces_free();
    render_level_end();
    audio_shutdown();
    hud_free();
    graphics_level_free();
    wpr_close(resource_state.level_archive);
    // In loose file mode level_start opens no archive and tests this pointer, so a closed one must
    // not remain in it.
    resource_state.level_archive = nullptr;
    level_state.level_active = 0;
    search_path_default();
}

// level_active is set at the very end of level_start and cleared by level_end, so a repeated call
// does nothing.
void level_end_if_active()
{
    if (level_state.level_active)
        level_end();
}

void player_death()
{
    // The movie draws over the screen, so the current picture is kept aside and put back
    // afterwards.
    spare_page saved = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(saved);
    // A requested movie plays once and is then forgotten; without one, the player's motion mode
    // decides between drowning and fainting.
    if (state_machine.death_movie_pending) {
        cutscene_play(state_machine.death_movie_pending);
        state_machine.death_movie_pending = nullptr;
    } else {
        cutscene_play(player_motion_mode() == MOTION_SUBMERGED ? "vekdrown.flm" : "vekfaint.flm");
    }
    vidman_copy_spare_to_target_page(saved);
    vidman_free_spare_page(saved);
    level_state.live.health = 0;
    if (level_state.live.lives > 0)
        level_state.live.lives -= 1;
}

void player_respawn()
{
    room* checkpoint = level_state.checkpoint_room;
    room* current = player_room();
    // Compared before player_place moves the player, and kept because the answer is needed again
    // after the move.
    const bool elsewhere = checkpoint != current;
    if (elsewhere)
        events_flush();
    camera_place_at_checkpoint();
    player_place(checkpoint, level_state.checkpoint_position, level_state.checkpoint_rotation.y);
    // The queue is flushed before the move and cleared after it; a respawn within the same room
    // leaves it alone.
    if (elsewhere)
        events_clear();
    level_state.death_movie_request = nullptr;
    // A request left from the old life would otherwise choose the movie of the next death.
    state_machine.death_movie_pending = nullptr;
    player_life_reset();
    world_seed_rendered_rooms(world.camera_room);
    world_reset();
    level_state.live.health = 1.0f;
    level_state.live.energy = 1.0f;
    level_state.live.air = 1.0f;
    // Runs after the refill, so that whatever a touch does to the meters is not overwritten.
    player_touch_others();
}
