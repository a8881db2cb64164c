// load_palette: the colour table of a BMP file as a palette, its pixels
// left unread.
#include <cstdint>
#include <cstring>

#include "core/memory.h"
#include "graphics/bmp/bmp.h"
#include "graphics/bmp/bmp_file.h"
#include "graphics/bmp/bmp_header.h"

uint8_t* load_palette(const char* name)
{
    bmp_file file(name, "load_palette");
    const bmp_header h = bmp_read_header(file.handle(), file.file_name());
    bmp_check_header(h, file.file_name(), "load_palette");
    const int entries = h.table_entries();
    uint8_t table[MAX_BMP_COLOURS * 4];
    file.read(table, entries * 4);
    auto* palette = static_cast<uint8_t*>(calloc_or_die(BMP_PALETTE_BYTES));
    for (int i = 0; i < entries; ++i)
        std::memcpy(palette + 3 * i, table + 4 * i, 3);  // blue, green, red
    return palette;
}
