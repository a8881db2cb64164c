// The platform operations: everything the game code asks of the platform
// it runs on. Each platform layer defines all of them under these names
// (platform/dos for vurda, platform/win for winvurda, the fake platform
// for tests and benchmarks); a program binds them by linking its layer.
// The records they pass are declared in the headers of their areas,
// which include this one; the exit point, ExitProgram, and the exits'
// ExitTrace and ExitErrorBox are the core's (core/exit.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/exit.h"

struct game_platform_rules;
struct movie_file;
struct movie_platform_rules;
struct spare_page_record;
struct timer_stamp;
struct vidman_palette_range;
enum class audio_driver_source;
// An off-screen page of the screen's size (saves and restores the draw target).
using spare_page = spare_page_record*;

// ---- Video manager (platform/common/vidman.h) -------------------------------

// Sets a mode and fills vidman_mode_info. use_vesa 0: VGA 320x200x256 (the
// other values are ignored); 1: the VESA mode of exactly this size and
// depth. page_flip asks for page flipping; the last argument is ignored by
// the DOS back end. Returns 0 on success, non-zero when no mode fits.
int vidman_set_graphics(int use_vesa, int width, int height, int colour_code, int page_flip, int flag);
// Leaves graphics (text mode 3); mode_set becomes 0.
void vidman_shutdown();

// Fills the draw target and/or the displayed pages with 0.
void vidman_clear_screen(int clear_target, int clear_displayed);
// Shows the finished frame: the rectangle, or the whole screen when
// whole_screen is non-zero. With page flipping the next page becomes the
// draw target.
void vidman_page_flip(int whole_screen, int x0, int y0, int x1, int y1);
// Copies a rectangle of the draw target to the visible screen, no flip.
void vidman_unhide_area(int x0, int y0, int x1, int y1);

uint8_t* vidman_get_target_page();
// Bracket the drawing of a frame (no effect under DOS).
void vidman_start_render();
void vidman_end_render();
// Whether the draw target keeps its content from one frame to the next.
int vidman_target_persists();
// Whether frames are shown by page flipping.
int vidman_can_flip();
// DOS: 0. Windows: restores lost surfaces and returns 1.
int restore_lost_pages();

spare_page vidman_allocate_spare_page();
void vidman_free_spare_page(spare_page page);
void vidman_copy_target_to_spare_page(spare_page page);
void vidman_copy_spare_to_target_page(spare_page page);
uint8_t* vidman_get_spare_page_ptr(spare_page page);
int vidman_get_spare_page_pitch(spare_page page);

// ---- Colour tables (platform/common/colour_tables.h) ------------------------

// Uploads 256 colours (768 bytes, 0..255) to the display.
void set_hardware_palette(const uint8_t* palette, int keep_system_colours);
// Adjusts a palette for the display's reserved entries and returns the
// range the builders may use (DOS: 0..255, unchanged). storing: the
// palette is about to become the stored one (vidman_init_palette), and
// the Windows build refuses one that uses the entries the system keeps.
vidman_palette_range vidman_reserve_palette_entries(uint8_t* palette, int keep_system_colours, int storing);

// ---- Keyboard and joystick (platform/common/keyboard.h, actions.h) ----------

void InitKeyboard();
void DeinitKeyboard();
// Drains the waiting key events into key_state_table; records or plays
// back the frame's "UK" batch.
void UpdateKeyboard();
// UpdateKeyboard, then forgets every key state and waiting event.
void FlushKeyboard();
// One reading of the game port into joystick.
void input_read_joystick();

// ---- Timer (platform/common/timer.h) ----------------------------------------

// Once per run: measures the counter's rate (later calls do nothing).
void timer_init();
// Seconds since the previous call (the first call measures from counter 0).
float timer_frame_delta();
// Seconds since the stamp; renews the stamp.
float timer_elapsed(timer_stamp* stamp);
// Seconds since the stamp; the stamp is unchanged.
float timer_peek(const timer_stamp* stamp);
// Busy-waits until at least that many seconds have passed.
void timer_wait(float seconds);
// The counter itself and its rate (ticks per second).
uint64_t timer_read_tsc();
double timer_frequency();

// ---- Movies (platform/common/movie_file.h) ----------------------------------

// Finds the (upper-cased) name along the search path and opens it for
// reading: DOS through movie_open, Windows through its data-file opener.
movie_file movie_file_open(const char* name);
void movie_file_close(const movie_file& file);
movie_platform_rules movie_platform();

// ---- The level and the menus on the screen ----------------------------------

// The level's first frame is shown: tells the host, whose key script may
// wait for it (a headless run's "wait level").
void platform_level_shown();
// A menu or a question is shown ready for keys (first shown, or shown
// again after one of its lines was chosen; also the DOS exit text, which
// waits for a key): tells the host, whose key script may wait for it (a
// headless run's "wait menu").
void platform_menu_shown();

// ---- Start-up, sound devices and errors -------------------------------------

// Where the DOS and the Windows programs start, configure and end the game
// differently (platform/common/game_rules.h).
game_platform_rules game_platform();
// How the sound kit's drivers are opened (platform/common/audio_devices.h).
audio_driver_source platform_audio_driver_source();
// After the MIDI device is opened: brings the game's window back to the
// foreground when it lost it and re-acquires the keyboard (nothing to do
// where there is no window).
void reaquire();

// Shows "place: message" (DOS: in text mode on the screen and in the log)
// and ends the program through ExitProgram with code 1.
[[noreturn]] void FatalErrorMessageBox(const char* place, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same end for a fault of a file: "place: " and the message cut to
// FATAL_TEXT_LIMIT bytes, then `where` (a place as where_text writes it)
// whole on a line of its own (fatal_text_at).
[[noreturn]] void FatalErrorMessageBoxAt(const char* place, const std::string& message,
                                         const std::string& where);
// The same report without ending the program (Windows message box; the
// DOS program never calls it).
void ErrorMessageBox(const char* place, const char* format, ...) __attribute__((format(printf, 2, 3)));
