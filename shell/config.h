// The machine settings of vurda.cfg: video mode, movie mode, volumes,
// movies on or off, data path, language and texture memory. The reader
// and the writer are declared with the start-up (shell/startup.h).
#pragma once

#include <string>
#include <vector>

#include "host/text_lines.h"

// In the current directory (a symbolic link there is followed); the
// messages name it in upper case.
inline constexpr const char* CONFIG_FILE_NAME = "vurda.cfg";
// Longest line the reader takes, line feed included.
inline constexpr int CONFIG_LINE_SIZE = 256;

struct game_config_record {
    int music_volume = 9;  // 0..10
    int sound_volume = 9;  // 0..10
    int movies_on = 1;
    int language = 0;  // 0..3
    // Lines the game does not write (K and unknown keys), in file order,
    // each with its line end; the writer keeps them.
    std::vector<std::string> kept_lines;
    // The line end the writer ends its own lines with: the file's (that
    // of its first line that has one), CR LF as the shipped file's when
    // it shows none.
    std::string line_end = DOS_LINE_END;
};

extern game_config_record game_config;

// The settings as before any file was read: the record's defaults and the
// movie mode of the video mode.
void game_config_reset();
