// Icon lists (.iil): a circular list of bitmaps per name, cached in the
// video record until the level ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap/bitmap.h"

// One cached list: its name (cut to the cached length) and its frames,
// owned here and linked in a circle.
struct image_list_entry {
    std::string name;
    std::vector<std::unique_ptr<bitmap_list>> nodes;
};

// The list of NAME.iil (fatal when missing, or when it names no bitmap),
// its bitmaps in the game mode's pixel format (the saved tables).
bitmap_list* image_list_load(const char* name);
// Frees every cached list and its bitmaps (level end).
void image_lists_free();
