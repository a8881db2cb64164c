// Reading and writing vurda.cfg: the R and L lines the setup owns, the
// other lines kept in their order, the new file written under a temporary name.
#include "setup/config.h"

#include <cstdio>
#include <string>

#include "host/data_files.h"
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
    std::FILE* file = host_fopen(CONFIG_NAME, "r");
    if (!file) {
        setup_config.setup_language = 1;
        return setup_write_config();
    }
    setup_config.setup_language = 0;
    std::string line;
    while (host_read_line(file, line)) {
        if (line[0] == 'R') {
            setup_config.current_r_line = line;
        } else if (line[0] == 'L') {
            setup_config.setup_language = line.size() > 1 ? line[1] - '0' : -'0';
        } else {
            setup_config.config_lines.push_back(line);
        }
    }
    std::fclose(file);
    if (setup_config.setup_language != 0 && setup_config.setup_language != 1)
        setup_config.setup_language = 0;
    return true;
}

bool setup_write_config()
{
    // The new file is the setup's own, in the current folder, under the
    // one name it is renamed or removed by.
    std::FILE* file = std::fopen(CONFIG_NEW_NAME, "w");
    if (!file)
        return false;
    const video_mode_choice& mode = setup_config.chosen_video_mode;
    // No mode chosen (none of the list matched the R line): the VGA mode
    // every card shows.
    if (mode.width != -1)
        std::fprintf(file, "R%ix%ix%i %i\n", mode.width, mode.height, mode.colours, mode.page_flip);
    else
        std::fputs("R320x200x256 0\n", file);
    std::fprintf(file, "L%d\n", setup_config.setup_language);
    for (const std::string& line : setup_config.config_lines)
        std::fwrite(line.data(), 1, line.size(), file);
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written ||
        std::rename(CONFIG_NEW_NAME, host_local_path(CONFIG_NAME).c_str()) != 0) {
        std::remove(CONFIG_NEW_NAME);
        return false;
    }
    return true;
}
