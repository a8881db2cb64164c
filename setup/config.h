// The setup's side of vurda.cfg: it owns the R (video mode) and L
// (language) lines and keeps every other line in its order.
#pragma once

#include <string>
#include <vector>

constexpr int MAX_CONFIG_LINES = 80;
constexpr int CONFIG_LINE_SIZE = 300;

struct video_mode_choice {
    int width = -1;  // -1: none chosen
    int height = 0;
    int colours = 0;
    int page_flip = 0;
};

// vurda.cfg as the setup read it and will write it.
struct config_state {
    // The kept lines as read (line ends included); empty ones are not written.
    std::vector<std::string> config_lines;
    // The R line as found (with its line end), "" when the file has none.
    std::string current_r_line;
    // The line end the R and L lines are written with: the file's own (that
    // of its first line that has one), CR LF as the shipped file's when it
    // shows none.
    std::string line_end = "\r\n";
    // 0 English, 1 German; any other value shows English.
    int setup_language = 0;
    video_mode_choice chosen_video_mode;
};
extern config_state setup_config;

// False when the file was missing and could not be created, or is there
// but cannot be read (a folder, say): its settings cannot be saved.
bool setup_read_config();
// False when the file could not be written (the old one is left as it
// was). A vurda.cfg that is a symbolic link stays one: the file it leads
// to is written.
bool setup_write_config();
// Removes the new file that a killed save left beside the file vurda.cfg
// stands for.
void setup_remove_unfinished_config_save();
