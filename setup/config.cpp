// Reading and writing vurda.cfg: the R and L lines the setup owns, the
// other lines kept in their order, the new file written under a temporary
// name and renamed over the file vurda.cfg stands for.
#include "setup/config.h"

#include <cstdio>
#include <string>

#include "host/data_files.h"
#include "host/file_replace.h"
#include "host/text_lines.h"
#include "setup/setup.h"
#include "setup/texts.h"

config_state setup_config;

namespace {

constexpr const char* CONFIG_NAME = "vurda.cfg";
constexpr const char* CONFIG_NEW_NAME = "vurda.$$$";

}  // namespace

bool setup_read_config()
{
    setup_config.config_lines.clear();
    setup_config.current_r_line.clear();
    setup_config.line_end = DOS_LINE_END;
    std::FILE* file = host_fopen(CONFIG_NAME, "r");
    if (!file) {
        setup_config.setup_language = 1;
        return setup_write_config();
    }
    setup_config.setup_language = 0;
    bool line_end_found = false;
    std::string line;
    while (host_read_line(file, line)) {
        if (!line_end_found && !host_line_end_of(line).empty()) {
            setup_config.line_end = host_line_end_of(line);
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
    const video_mode_choice& mode = setup_config.chosen_video_mode;
    const std::string& end = setup_config.line_end;
    // No mode chosen (none of the list matched the R line): the VGA mode
    // every card shows.
    std::string text = "R320x200x256 0";
    if (mode.width != -1) {
        char line[64];
        std::snprintf(line, sizeof line, "R%ix%ix%i %i", mode.width, mode.height, mode.colours,
                      mode.page_flip);
        text = line;
    }
    text += end + "L" + std::to_string(setup_config.setup_language) + end;
    for (const std::string& line : setup_config.config_lines)
        text += line;
    // The new file is the setup's own, beside the file it replaces (the
    // current folder, unless vurda.cfg links elsewhere), under the one name
    // it is renamed or removed by.
    return host_replace_file(host_linked_file(CONFIG_NAME), CONFIG_NEW_NAME, text);
}

void setup_remove_unfinished_config_save() { host_remove_new_file(CONFIG_NAME, CONFIG_NEW_NAME); }
