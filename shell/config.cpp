// vurda.cfg: the game's reader and writer.
#include "shell/config.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "host/text_lines.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/game_rules.h"
#include "shell/audio.h"
#include "shell/movie.h"
#include "shell/startup.h"
#include "shell/unfinished_saves.h"

game_config_record game_config;

namespace {

bool valid_width(int w) { return w >= 320 && w <= 800; }
bool valid_height(int h) { return h >= 200 && h <= 600; }
bool valid_colours(int c) { return c == 256 || c == 32768 || c == 65536; }

// A line's text for a message: its bytes escaped, whatever they are, and
// its line end (LF or CR LF) left out.
std::string quoted_line(std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return escaped_text(line);
}

// The line is quoted whole, with its line feed as it was read.
[[noreturn]] void invalid_line(const std::string& line)
{
    const std::string message =
        "read_config_file: Invalid line: " + quoted_line(line) + (line.ends_with('\n') ? "\n\n" : "\n");
    graceful_exit(message.c_str());
}

void read_mode_line(const std::string& text)
{
    const char* line = text.c_str();
    int width = 0, height = 0, colours = 0, flip = 0;
    if (std::sscanf(line + 1, "%ix%ix%i %i", &width, &height, &colours, &flip) < 3)
        invalid_line(text);
    if (!valid_width(width) || !valid_height(height) || !valid_colours(colours))
        invalid_line(text);
    // The DOS game shows its pages by copying; it never flips them.
    if (!game_platform().page_flip_kept) {
        std::printf("ignoring page flip option.\n");
        flip = 0;
    }
    vidsys_init_screen(width, height, colours, flip);
}

void read_movie_line(const std::string& text)
{
    const char* line = text.c_str();
    int width = 0, height = 0, colours = 0, flag = 0;
    if (std::sscanf(line + 1, "%ix%ix%i %i", &width, &height, &colours, &flag) != 4 || width == 0)
        return;
    if (!valid_width(width) || !valid_height(height) || colours != 256)
        invalid_line(text);
    movie_mode_set(width, height, flag);
}

int read_int(const char* line)
{
    int value = 0;
    std::sscanf(line + 1, "%i", &value);
    return value;
}

void read_path_line(const char* line)
{
    char path[SEARCH_PATH_SIZE] = "";
    if (std::strlen(line) > 5)
        std::sscanf(line + 5, "%255s", path);
    std::memcpy(resource_state.data_path, path, sizeof path);
}

// One line with its line feed, its first CONFIG_LINE_SIZE - 1 bytes
// kept and the rest dropped; false at the end of the file. The line ends
// at its line feed, whatever bytes come before it: a NUL inside a line
// cuts its text, never the next line.
bool read_config_line(FILE* file, std::string& line)
{
    if (!host_read_line(file, line))
        return false;
    if (line.size() > CONFIG_LINE_SIZE - 1)
        line.resize(CONFIG_LINE_SIZE - 1);
    return true;
}

void config_not_saved() { std::printf("configuration not saved: %s\n", CONFIG_FILE_NAME); }

}  // namespace

void game_config_reset()
{
    game_config = game_config_record{};
    movie_mode_set(0, 0, 1);
}

void read_config_file()
{
    game_config_reset();

    const file_ptr owned(file_open(CONFIG_FILE_NAME, "r"));
    FILE* file = owned.get();
    if (!file)
        graceful_exit("read_config_file: VURDA.CFG configuration file not found!");
    bool mode_seen = false;
    std::string text;
    while (read_config_line(file, text)) {
        const char* line = text.c_str();
        switch (std::toupper(static_cast<unsigned char>(line[0]))) {
        case 'R':
            read_mode_line(text);
            mode_seen = true;
            break;
        case 'V': read_movie_line(text); break;
        case 'M': game_config.music_volume = read_int(line); break;
        case 'S': game_config.sound_volume = read_int(line); break;
        case 'K':
            startup_flags.texture_memory_kb = read_int(line);
            game_config.kept_lines.emplace_back(line);
            break;
        case 'F': game_config.movies_on = std::strlen(line) > 5 && line[5] == 'N'; break;
        case 'P': read_path_line(line); break;
        case 'L': {
            const int language = read_int(line);
            game_config.language = language >= 0 && language < GAME_LANGUAGES ? language : 0;
            break;
        }
        default:
            std::printf("read_config_file: Ignoring line: '%s' in %s\n", quoted_line(text).c_str(),
                        CONFIG_FILE_NAME);
            game_config.kept_lines.emplace_back(line);
            break;
        }
    }
    if (!mode_seen)
        graceful_exit("read_config_file: Outdated VURDA.CFG configuration file!\n");
    platform_common.game_language = game_config.language;
    audio_set_music_volume(game_config.music_volume);
    audio_set_sound_volume(game_config.sound_volume);
}

void write_config_file()
{
    // A new file renamed over the old one: a failed write never leaves a
    // half-written configuration.
    const std::string target = dos_local_path(CONFIG_FILE_NAME);
    const std::string temporary = target + UNFINISHED_SAVE_SUFFIX;
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) {
        config_not_saved();
        return;
    }
    vidsys_write_config(file);
    std::fprintf(file, "M%d\n", game_config.music_volume);
    std::fprintf(file, "S%d\n", game_config.sound_volume);
    std::fprintf(file, "FMV=%s\n", game_config.movies_on ? "ON" : "OFF");
    std::fprintf(file, "PATH=%s\n", resource_state.data_path);
    std::fprintf(file, "L%d\n", game_config.language);
    for (const std::string& kept : game_config.kept_lines) {
        std::fputs(kept.c_str(), file);
        if (kept.empty() || kept.back() != '\n')
            std::fputc('\n', file);
    }
    int width = 0, height = 0, flag = 0;
    movie_mode_get(&width, &height, &flag);
    std::fprintf(file, "V%03ix%03ix%03i %i", width, height, 256, flag);
    const bool written = std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        config_not_saved();
    }
}
