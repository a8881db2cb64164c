#include "setup/config.h"

#include <cstdio>
#include <string>

#include "setup/setup.h"
#include "setup/texts.h"

std::vector<std::string> config_lines;
std::string current_r_line;
video_mode_choice chosen_video_mode;

namespace {

constexpr const char* CONFIG_NAME = "vurda.cfg";
constexpr const char* CONFIG_NEW_NAME = "vurda.$$$";

// The L line as read, written back as it was when its language is
// neither 0 nor 1 (the setup then shows English).
std::string language_line;

// One whole line with its line end; false at the end of the file.
bool read_line(std::FILE* file, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

// Kept lines go back byte for byte, a NUL inside one included.
void write_kept(std::FILE* file, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), file);
    if (line.back() != '\n')
        std::fputc('\n', file);
}

bool valid_r_line(const std::string& line)
{
    int width, height, colours, flip;
    char end;
    return std::sscanf(line.c_str(), "R%dx%dx%d %d%c", &width, &height, &colours, &flip, &end) >= 4;
}

}  // namespace

bool setup_read_config()
{
    config_lines.clear();
    current_r_line.clear();
    language_line.clear();
    std::FILE* file = std::fopen(CONFIG_NAME, "r");
    if (!file) {
        setup_language = 1;
        return setup_write_config();
    }
    setup_language = 0;
    std::string line;
    while (read_line(file, line)) {
        if (line[0] == 'R') {
            current_r_line = line;
        } else if (line[0] == 'L') {
            setup_language = line.size() > 1 ? line[1] - '0' : -'0';
            language_line = line;
        } else {
            config_lines.push_back(line);
        }
    }
    std::fclose(file);
    return true;
}

bool setup_write_config()
{
    std::FILE* file = std::fopen(CONFIG_NEW_NAME, "w");
    if (!file)
        return false;
    const video_mode_choice& mode = chosen_video_mode;
    if (mode.width != -1) {
        std::fprintf(file, "R%ix%ix%i %i\n", mode.width, mode.height, mode.colours, mode.page_flip);
    } else if (valid_r_line(current_r_line)) {
        // A mode the list does not offer stays as the user's file has it.
        write_kept(file, current_r_line);
    } else {
        std::fputs("R320x200x256 0\n", file);
    }
    if (setup_language == 0 || setup_language == 1) {
        std::fprintf(file, "L%d\n", setup_language);
    } else {
        write_kept(file, language_line);
    }
    for (const std::string& line : config_lines)
        std::fwrite(line.data(), 1, line.size(), file);
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written || std::rename(CONFIG_NEW_NAME, CONFIG_NAME) != 0) {
        std::remove(CONFIG_NEW_NAME);
        return false;
    }
    return true;
}
