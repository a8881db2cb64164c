// Start-up and shut-down of the game shell, the command line and its
// flags: what the entry points and the core's exit paths call.
#pragma once

// playback_requested and movie_playing live with the platform layers that
// read them.
#include "platform/common/game_links.h"

struct start_record;

// ---- Flags of the command line and the configuration ----------------------

// Characters of record_file_name, its terminator included; a longer name
// of a P or R switch is refused (the switch is ignored).
constexpr int RECORD_FILE_NAME_SIZE = 20;

struct startup_flags_record {
    // Set by the record switch R / the playback switch P (or the shell's demo).
    int record_requested = 0;
    // The playback was asked for by the P switch, not by the shell's demo.
    int playback_from_command_line = 0;
    char record_file_name[RECORD_FILE_NAME_SIZE] = "";
    // Texture memory in kilobytes (the K line or the M switch; 0: the default).
    int texture_memory_kb = 0;
    // The player shell runs around the levels (set by world_list_load; 0
    // when a level is named on the command line).
    int shell_mode = 0;
};
extern startup_flags_record startup_flags;

// ---- Start-up and shut-down ------------------------------------------------

// The archive every level shares; a folder that holds it holds the game's
// data.
inline constexpr const char* MAIN_ARCHIVE_NAME = "main.wpr";

// Start-up, called once by the entry points: configuration, keyboard,
// command line, video mode, main.wpr, the world list and, unless a level
// was named, the player shell. Leaves the state machine in "start level".
// Always returns 1.
int vurda_init(int argc, char** argv);

// Shut-down of everything start-up set up: prints "vurda_deinit\n",
// flushes both standard streams, shuts the audio manager down, returns
// the screen to text mode (the Windows program first waits 0.6 s when no
// exit is under way) and removes the keyboard handler. May run more
// than once (the fatal path, the normal exit and the entry point's exit
// path); reports no fatal error of its own.
void vurda_deinit();

// Two passes over argv[1..]: switches (-X or /X; W names the world
// archive), then plain words (the last names the level). Returns 1 when
// a level was named.
int parse_command_line(start_record* rec, int argc, char** argv);
// One switch without its leading '-' or '/'.
void parse_switch(const char* text);

// Reads "vurda.cfg" of the current directory: video mode, movie mode,
// volumes, movie flag, data path (PATH= line into data_path), language
// and texture memory. A missing or bad file is fatal.
void read_config_file();

// Rewrites "vurda.cfg" from the settings in force, keeping the lines it
// does not write; silent when the file cannot be written.
void write_config_file();

// Waits up to steps periods of 0.1 s for Esc or Space; 1 when one was hit.
int wait_for_key(int steps);

// Logs the camera room's links, its bounds in world and room coordinates
// and the camera position; nothing when there is no camera room. Called
// by shutdown_exit.
void room_debug_dump();

// level_end when a level is active, else nothing. Called by shutdown_exit.
void level_end_if_active();
