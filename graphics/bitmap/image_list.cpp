// Icon lists (.iil) and their cache.
#include "graphics/bitmap/image_list.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "graphics/video/vidsys_state.h"

namespace {

constexpr int IIL_LINE_SIZE = 200;
// Characters of a cached name.
constexpr size_t IIL_NAME_LEN = 9;

bitmap_list* first_of(image_list_entry& entry) { return entry.nodes.front().get(); }

// Adds the pictures the open list names to the entry. The list is named
// as being read, so every refusal ends with its line.
void read_entries(zfile* f, const char* file, image_list_entry& entry)
{
    std::string line;
    zfile_lines lines(f, file);
    while (lines.next(line)) {
        char word[IIL_LINE_SIZE];
        // A line whose first word opens with no letter is a comment,
        // however long.
        const std::size_t first = line.find_first_not_of(" \t\n\v\f\r");
        if (first == std::string::npos || !std::isalpha(static_cast<unsigned char>(line[first])))
            continue;
        reading_refuse_damaged(line, IIL_LINE_SIZE - 1);
        if (std::sscanf(line.c_str(), "%199s", word) != 1)
            continue;
        // Icons are drawn in the game's mode, but a level loads them while
        // its loading screen's 256-colour mode and palette may be up: they
        // are converted with the game's saved palette tables and pixel
        // format, not the live ones.
        bitmap* image = load_bitmap(word, 0, 1, 0, 1);
        if (!image)
            continue;
        auto node = std::make_unique<bitmap_list>();
        node->image = image;
        if (!entry.nodes.empty())
            entry.nodes.back()->next = node.get();
        entry.nodes.push_back(std::move(node));
    }
}

}  // namespace

bitmap_list* image_list_load(const char* name)
{
    const std::string key = std::string(name).substr(0, IIL_NAME_LEN);
    for (image_list_entry& entry : vidsys.image_lists)
        if (strcasecmp(entry.name.c_str(), key.c_str()) == 0)
            return first_of(entry);

    char file[64];
    std::snprintf(file, sizeof file, "%s.iil", key.c_str());
    const zfile_ptr f(zopen(file, "r"));
    if (!f)
        graceful_exitf("%s.iil not found", escaped_text(key).c_str());
    image_list_entry entry{key, {}};
    read_entries(f.get(), file, entry);
    if (entry.nodes.empty())
        graceful_exitf("%s.iil names no bitmap", escaped_text(key).c_str());
    entry.nodes.back()->next = entry.nodes.front().get();
    vidsys.image_lists.push_back(std::move(entry));
    return first_of(vidsys.image_lists.back());
}

void image_lists_free()
{
    for (image_list_entry& entry : vidsys.image_lists)
        for (auto& node : entry.nodes)
            free_bitmap(node->image);
    vidsys.image_lists.clear();
}
