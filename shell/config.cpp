// vurda.cfg: the game's reader and writer.
#include "shell/config.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "base/whole_number.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "host/file_replace.h"
#include "host/text_lines.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/game_rules.h"
#include "shell/audio.h"
#include "shell/menus.h"
#include "shell/movie.h"
#include "shell/startup.h"
#include "shell/unfinished_saves.h"

game_config_record game_config;

namespace {

bool valid_width(int w) { return w >= 320 && w <= 800; }
bool valid_height(int h) { return h >= 200 && h <= 600; }
bool valid_colours(int c) { return c == 256 || c == 32768 || c == 65536; }

// The line is quoted whole, its line end (whichever it was) as a line feed.
[[noreturn]] void invalid_line(const std::string& line)
{
    const std::string message = "read_config_file: Invalid line: " + escaped_line(line) +
                                (host_line_end_of(line).empty() ? "\n" : "\n\n");
    graceful_exit(message.c_str());
}

// "WIDTHxHEIGHTxCOLOURS FLAG" after the line's letter: how many of the
// four numbers were read, as "%ix%ix%i %i" counts them. A number past
// the int range is read as the range's end, which no mode has.
int mode_numbers(const char* text, int numbers[4])
{
    for (int i = 0; i < 4; ++i) {
        const whole_number_read read =
            whole_number_at(text, INT_MIN, INT_MAX, whole_number_digits::c_prefixed);
        if (!read.end)
            return i;
        numbers[i] = int(read.value);
        if (i < 2 && *read.end != 'x')
            return i + 1;
        text = read.end + (i < 2 ? 1 : 0);
    }
    return 4;
}

void read_mode_line(const std::string& text)
{
    const char* line = text.c_str();
    int numbers[4] = {};
    if (mode_numbers(line + 1, numbers) < 3)
        invalid_line(text);
    const int width = numbers[0], height = numbers[1], colours = numbers[2];
    int flip = numbers[3];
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
    int numbers[4] = {};
    if (mode_numbers(line + 1, numbers) != 4 || numbers[0] == 0)
        return;
    const int width = numbers[0], height = numbers[1], colours = numbers[2], flag = numbers[3];
    if (!valid_width(width) || !valid_height(height) || colours != 256)
        invalid_line(text);
    movie_mode_set(width, height, flag);
}

// The number after the line's letter as "%i" reads it, held to
// low..high (0 without one).
int read_int(const char* line, int low = INT_MIN, int high = INT_MAX)
{
    return int(whole_number_at(line + 1, low, high, whole_number_digits::c_prefixed).value);
}

void read_path_line(const char* line)
{
    char path[SEARCH_PATH_SIZE] = "";
    if (std::strlen(line) > 5)
        std::sscanf(line + 5, "%255s", path);
    std::memcpy(resource_state.data_path, path, sizeof path);
}

// One whole line with its line feed, its first CONFIG_LINE_SIZE - 1
// bytes kept and the rest of it dropped (never read as the next line);
// false at the end of the file. The line ends
// at its line feed, whatever bytes come before it: a NUL inside a line
// cuts its text, never the next line. The file's line end is that of its
// first line that has one, whole ("" until then).
bool read_config_line(FILE* file, std::string& line, std::string& file_line_end)
{
    if (!host_read_line(file, line))
        return false;
    if (file_line_end.empty())
        file_line_end = host_line_end_of(line);
    if (line.size() > CONFIG_LINE_SIZE - 1)
        line.resize(CONFIG_LINE_SIZE - 1);
    return true;
}

// The lines the game writes before the kept ones, as the video front end
// and the writer print them (with LF), in the file's line end; "" when
// they cannot be printed.
std::string own_lines(const std::string& line_end)
{
    char* printed = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&printed, &size);
    if (!memory)
        return {};
    vidsys_write_config(memory);
    std::fprintf(memory, "M%d\n", game_config.music_volume);
    std::fprintf(memory, "S%d\n", game_config.sound_volume);
    std::fprintf(memory, "FMV=%s\n", game_config.movies_on ? "ON" : "OFF");
    std::fprintf(memory, "PATH=%s\n", resource_state.data_path);
    std::fprintf(memory, "L%d\n", game_config.language);
    const bool complete = std::ferror(memory) == 0;
    std::fclose(memory);
    std::string lines;
    for (size_t i = 0; complete && i < size; ++i)
        lines += printed[i] == '\n' ? line_end : std::string(1, printed[i]);
    std::free(printed);
    return lines;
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
    std::string text, line_end;
    // A refusal of a line names the file and the line.
    file_reading reading(CONFIG_FILE_NAME);
    long number = 0;
    while (read_config_line(file, text, line_end)) {
        reading.at(++number);
        const char* line = text.c_str();
        switch (std::toupper(static_cast<unsigned char>(line[0]))) {
        case 'R':
            read_mode_line(text);
            mode_seen = true;
            break;
        case 'V': read_movie_line(text); break;
        case 'M': game_config.music_volume = read_int(line, 0, MENU_SLIDER_MAX); break;
        case 'S': game_config.sound_volume = read_int(line, 0, MENU_SLIDER_MAX); break;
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
            std::printf("read_config_file: Ignoring line: '%s' in %s\n", escaped_line(text).c_str(),
                        CONFIG_FILE_NAME);
            game_config.kept_lines.emplace_back(line);
            break;
        }
    }
    reading.at(0);
    if (!mode_seen)
        graceful_exit("read_config_file: Outdated VURDA.CFG configuration file!\n");
    game_config.line_end = line_end.empty() ? DOS_LINE_END : line_end;
    platform_common.game_language = game_config.language;
    audio_set_music_volume(game_config.music_volume);
    audio_set_sound_volume(game_config.sound_volume);
}

void write_config_file()
{
    const std::string& end = game_config.line_end;
    std::string text = own_lines(end);
    if (text.empty()) {
        config_not_saved();
        return;
    }
    // A kept line whose end was cut off (at a NUL, or past the longest
    // line, maybe after its CR) gets the file's.
    for (std::string_view kept : game_config.kept_lines) {
        if (kept.ends_with('\n')) {
            text += kept;
            continue;
        }
        if (kept.ends_with('\r'))
            kept.remove_suffix(1);
        text += kept;
        text += end;
    }
    int width = 0, height = 0, flag = 0;
    movie_mode_get(&width, &height, &flag);
    char movie_line[64];
    std::snprintf(movie_line, sizeof movie_line, "V%03ix%03ix%03i %i", width, height, 256, flag);
    text += movie_line;
    // A new file renamed over the old one: a failed write never leaves a
    // half-written configuration. A vurda.cfg that is a symbolic link
    // stays one: the file it leads to is replaced.
    if (!host_save_file(CONFIG_FILE_NAME, UNFINISHED_SAVE_SUFFIX, text))
        config_not_saved();
}
