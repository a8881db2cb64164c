// Registration of an archive's sound members with the sound table.
#include <cstring>

#include "core/resource.h"

void wpr_preload_sounds(wpr_archive* archive, wpr_sound_register sound_register)
{
    if (!archive || !sound_register)
        return;
    static const struct {
        const char* suffix;  // in the lookup form
        char last;           // the real last character
    } kinds[] = {{".WA_", 'V'}, {".XM_", 'I'}};
    const vec3 far_away = {1e37f, 1e37f, 1e37f};
    for (const wpr_entry& entry : archive->entries) {
        const size_t length = std::strlen(entry.name);
        for (const auto& kind : kinds) {
            if (length < 4 || std::strcmp(entry.name + length - 4, kind.suffix) != 0)
                continue;
            char name[16];
            std::memcpy(name, entry.name, length + 1);
            name[length - 1] = kind.last;
            sound_register(name, &far_away, 1, 1.0f, 0.0f, 0.5f);
        }
    }
}
