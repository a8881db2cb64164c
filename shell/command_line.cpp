// The command line: switches, the world archive and the level name.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "base/whole_number.h"
#include "core/resource.h"
#include "platform/common/common_state.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/level.h"
#include "shell/startup.h"

namespace {

// Copies a name into a fixed field; a name that does not fit is refused
// and the field left unchanged. The refusal is said in the log and on
// standard error: the user learns there why no recording was made, or
// why a live game started in place of a playback. Returns whether the
// name was copied.
bool copy_bounded(char* field, size_t size, const char* name, const char* what)
{
    if (std::strlen(name) >= size) {
        const std::string shown = escaped_text(name);
        std::printf("%s too long, ignored: %s\n", what, shown.c_str());
        std::fprintf(stderr, "%s too long, ignored: %s\n", what, shown.c_str());
        return false;
    }
    std::strcpy(field, name);
    return true;
}

struct cheat_word {
    const char* word;
    int* flag;
};

const cheat_word cheat_words[] = {
    {"god", &shell_cheats.cheat_god}, {"tough", &world.cheat_tough},   {"speed", &world.cheat_speed},
    {"ice", &world.cheat_ice},        {"bionic", &world.cheat_bionic},
};

// The six characters after the switch letter ("cheat_") are skipped unread.
constexpr size_t CHEAT_PREFIX = 6;

void parse_cheat(const char* text)
{
    if (std::strlen(text) <= CHEAT_PREFIX)
        return;
    const char* word = text + CHEAT_PREFIX;
    for (const cheat_word& cheat : cheat_words)
        if (strcasecmp(word, cheat.word) == 0)
            *cheat.flag = 1;
}

}  // namespace

void parse_switch(const char* text)
{
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'C': parse_cheat(text); break;
    case 'M': startup_flags.texture_memory_kb = int(whole_number_at(text + 1, INT_MIN, INT_MAX).value); break;
    case 'P':
        if (copy_bounded(startup_flags.record_file_name, sizeof startup_flags.record_file_name, text + 1,
                         "playback file")) {
            platform_common.playback_requested = 1;
            startup_flags.playback_from_command_line = 1;
        }
        break;
    case 'R':
        if (copy_bounded(startup_flags.record_file_name, sizeof startup_flags.record_file_name, text + 1,
                         "record file"))
            startup_flags.record_requested = 1;
        break;
    case 'S': {
        int& enabled = audio_manager_get().sound_enabled;
        enabled = !enabled;
        break;
    }
    default: break;
    }
}

int parse_command_line(start_record* rec, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' && arg[0] != '/')
            continue;
        if (std::toupper(static_cast<unsigned char>(arg[1])) == 'W') {
            const char* name = arg + 2;
            if (name[0] != '-' && copy_bounded(rec->archive, sizeof rec->archive, name, "world archive"))
                resource_state.loose_file_mode = 0;
        } else if (arg[1]) {
            parse_switch(arg + 1);
        }
    }
    int named = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' || arg[0] == '/')
            continue;
        if (copy_bounded(rec->level, sizeof rec->level, arg, "level name"))
            named = 1;
    }
    // A level named without its world archive is looked for in the
    // archive of the same base name.
    if (named && !rec->archive[0]) {
        const std::string archive = std::string(rec->level) + ".wpr";
        if (archive.size() < sizeof rec->archive)
            std::memcpy(rec->archive, archive.c_str(), archive.size() + 1);
    }
    return named;
}
