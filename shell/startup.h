// Start-up and shut-down of the game shell: what the core's exit paths
// and the entry points call. The shell implements these; tests that link
// the core without the shell use stand-ins.
#pragma once

// Start-up, called once by the entry points: resets the search path,
// reads vurda.cfg, rebuilds the search path with the configured data path
// and, unless loose_file_mode is on, opens main_archive ("main.wpr",
// declared with the resource files in core/resource.h). Always returns 1.
int vurda_init(int argc, char** argv);

// Shut-down of everything start-up set up: prints "vurda_deinit\n",
// flushes both standard streams, shuts the audio manager down, returns
// the screen to text mode and removes the keyboard handler. May run more
// than once (the fatal path, the normal exit and the entry point's exit
// path); reports no fatal error of its own.
void vurda_deinit();

// Reads "vurda.cfg" of the current directory: video mode, movie mode,
// volumes, movie flag, data path (PATH= line into data_path), language
// and texture memory. A missing or bad file is fatal.
void read_config_file();

// Rewrites "vurda.cfg" from the settings in force; silent when the file
// cannot be opened for writing.
void write_config_file();

// Logs the camera room's links, its bounds in world and room coordinates
// and the camera position; nothing when there is no camera room. Called
// by shutdown_exit.
void room_debug_dump();

// level_end when a level is active, else nothing. Called by shutdown_exit.
void level_end_if_active();
