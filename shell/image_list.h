// Icon lists (.iil): a circular list of bitmaps per name, cached until
// the level ends.
#pragma once

#include "graphics/bitmap/bitmap.h"

// The list of NAME.iil (fatal when missing, or when it names no bitmap).
bitmap_list* image_list_load(const char* name);
// Frees every cached list (level end).
void image_lists_free();
