// The state the platform layers share with the game: the flags the game
// sets, the action keys and the joystick, the key state table, the
// recording's mode, the current video mode and the colour tables. One
// record, read and written directly by the game's code and the layers
// alike; platform_common_reset brings every field back to its start.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/common/actions.h"
#include "platform/common/colour_tables.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"

struct platform_common_record {
    // Play back the recording instead of live input.
    int playback_requested = 0;
    // 1 while a movie plays.
    int movie_playing = 0;

    // 0 English, 1 German; 2 and 3 use the English texts.
    int game_language = 0;
    // The user's key per action (the player shell saves it with the player).
    int key_bindings[KEY_ACTIONS] = {
        KEY_PAD_PLUS, KEY_PAD_MINUS, KEY_LEFT,    KEY_RIGHT,     KEY_UP,        KEY_DOWN,       KEY_LEFT_CTRL,
        KEY_Z,        KEY_X,         KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_CAPS_LOCK, KEY_LEFT_SHIFT, KEY_SPACE,
    };
    joystick_reading joystick{};
    joystick_calibration_record joystick_calibration{};

    // KEY_STATE_* bits per key code.
    uint8_t key_state_table[KEY_CODES]{};
    // The presses since the hits were last cleared, in order.
    key_press_queue key_presses{};
    // A record_mode_kind.
    int record_mode = RECORD_NONE;
    // The recording or playback's open file and its frame counter.
    std::FILE* record_file = nullptr;
    int record_frame_counter = 0;
    // The playback's file as it was given, for its faults' messages (a
    // longer name is cut there).
    char record_name[256] = "";
    // While recording: the file's length before the last frame start, the
    // end a recording cut short by a quit request keeps.
    long record_whole_frames_end = 0;
    // The cut at a quit request could not write the recording's last
    // bytes (said at once): the program's end is then a failed write's.
    bool record_end_failed = false;
    // A playback asked for: whether a menu has been shown since it was
    // asked for or played, and whether one was asked for at the last look
    // (playback_runs_without_user).
    bool menu_since_playback = false;
    bool playback_was_asked = false;

    vidman_mode_record vidman_mode_info{};
    vidman_palette_record palette{};

    // {red, green, blue, 0} per entry; the fourth byte is never written.
    uint8_t game_palette[PALETTE_ENTRIES][4]{};
    uint8_t shade_table[SHADE_TABLE_SIZE]{};
    uint16_t shade_table16[SHADE_TABLE_SIZE]{};
    uint8_t inverse_colormap[INVERSE_COLORMAP_SIZE]{};
};

extern platform_common_record platform_common;

// Every field back to its start value (tests, before a new run); an open
// recording's file is closed.
void platform_common_reset();
