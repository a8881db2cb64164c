// Reading and writing vurda.cfg: the R and L lines the setup owns, the
// other lines kept in their order, the new file written under a temporary
// name and renamed over the file vurda.cfg stands for.
#include "setup/config.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/data_files.h"
#include "host/text_lines.h"
#include "setup/setup.h"
#include "setup/texts.h"

config_state setup_config;

namespace {

constexpr const char* CONFIG_NAME = "vurda.cfg";
constexpr const char* CONFIG_NEW_NAME = "vurda.$$$";
constexpr const char* CR_LF = "\r\n";
// Links followed before a chain of them counts as a loop.
constexpr int MAX_LINK_STEPS = 40;

// The line end `line` closes with, or "" when it has none.
std::string line_end_of(const std::string& line)
{
    if (line.empty() || line.back() != '\n')
        return "";
    return line.size() >= 2 && line[line.size() - 2] == '\r' ? CR_LF : "\n";
}

// The file the name vurda.cfg stands for: itself, or the file at the end
// of its symbolic links (which need not exist yet); "" for a loop or a
// link that cannot be read.
std::filesystem::path config_target()
{
    namespace fs = std::filesystem;
    fs::path path = host_local_path(CONFIG_NAME);
    std::error_code error;
    for (int step = 0; fs::is_symlink(fs::symlink_status(path, error)); ++step) {
        const fs::path to = fs::read_symlink(path, error);
        if (error || step == MAX_LINK_STEPS)
            return {};
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

}  // namespace

bool setup_read_config()
{
    setup_config.config_lines.clear();
    setup_config.current_r_line.clear();
    setup_config.line_end = CR_LF;
    std::FILE* file = host_fopen(CONFIG_NAME, "r");
    if (!file) {
        setup_config.setup_language = 1;
        return setup_write_config();
    }
    setup_config.setup_language = 0;
    bool line_end_found = false;
    std::string line;
    while (host_read_line(file, line)) {
        if (!line_end_found && !line_end_of(line).empty()) {
            setup_config.line_end = line_end_of(line);
            line_end_found = true;
        }
        if (line[0] == 'R') {
            setup_config.current_r_line = line;
        } else if (line[0] == 'L') {
            setup_config.setup_language = line.size() > 1 ? line[1] - '0' : -'0';
        } else {
            setup_config.config_lines.push_back(line);
        }
    }
    // A name that opens but cannot be read (a folder) holds no settings,
    // and none can be saved under it.
    const bool read = !std::ferror(file);
    std::fclose(file);
    if (setup_config.setup_language != 0 && setup_config.setup_language != 1)
        setup_config.setup_language = 0;
    return read;
}

bool setup_write_config()
{
    // The new file is the setup's own, beside the file it replaces (the
    // current folder, unless vurda.cfg links elsewhere), under the one name
    // it is renamed or removed by.
    const std::filesystem::path target = config_target();
    if (target.empty())
        return false;
    const std::string temporary = (target.parent_path() / CONFIG_NEW_NAME).string();
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    const video_mode_choice& mode = setup_config.chosen_video_mode;
    const char* end = setup_config.line_end.c_str();
    // No mode chosen (none of the list matched the R line): the VGA mode
    // every card shows.
    if (mode.width != -1)
        std::fprintf(file, "R%ix%ix%i %i%s", mode.width, mode.height, mode.colours, mode.page_flip, end);
    else
        std::fprintf(file, "R320x200x256 0%s", end);
    std::fprintf(file, "L%d%s", setup_config.setup_language, end);
    for (const std::string& line : setup_config.config_lines)
        std::fwrite(line.data(), 1, line.size(), file);
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
