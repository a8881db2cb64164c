// The level palette and texture store, read from "%sm.pal" and "%s.txl".
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/models/text_scan.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"

textures_state textures;

namespace {

// Characters of a palette line.
constexpr std::size_t PALETTE_LINE_LIMIT = 255;

void palette_read(const char* level_name)
{
    std::string name = std::string(level_name) + "m.pal";
    zfile_ptr f(zopen(name.c_str(), "r"));
    if (!f) {
        f.reset(zopen("mappal.pal", "r"));
        if (!f)
            graceful_exitf("ERROR: %s and mappal.pal not found", escaped_text(name).c_str());
        name = "mappal.pal";
    }
    // The palette is named as the file being read: its faults end with
    // it and the line of the fault (the file as a whole when empty).
    file_reading reading(name);
    std::string line;
    char word[PALETTE_LINE_LIMIT + 1] = "";
    int count = 0;
    if (zgetline(f.get(), line)) {
        reading.at(1);
        reading_refuse_damaged(line, PALETTE_LINE_LIMIT);
        text_scanf(line.c_str(), "%s %d", word, &count);
    }
    if (std::strcmp(word, "PAL") != 0)
        graceful_exit("ERROR\nMapping palette not found.\n");
    if (count != PALETTE_ENTRIES)
        graceful_exit("ERROR\nDisagreement in the number of colors.\n");
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        // Every entry has its line of three numbers: a file cut short
        // would leave the entries after the cut black.
        int c[3] = {0, 0, 0};
        const bool got = zgetline(f.get(), line);
        reading.at(i + 2);
        if (got)
            reading_refuse_damaged(line, PALETTE_LINE_LIMIT);
        if (!got || text_scanf(line.c_str(), "%d %d %d", &c[0], &c[1], &c[2]) != 3)
            graceful_exitf("ERROR: palette entry %d missing", i);
        textures.palette[i][0] = static_cast<uint8_t>(c[2]);
        textures.palette[i][1] = static_cast<uint8_t>(c[1]);
        textures.palette[i][2] = static_cast<uint8_t>(c[0]);
    }
}

struct txl_record {
    char name[TEXTURE_NAME_SIZE];
    uint32_t header;
};

bool read_record(zfile* f, txl_record* r)
{
    if (zread(r->name, 1, TEXTURE_NAME_SIZE, f) != TEXTURE_NAME_SIZE)
        return false;
    uint8_t h[4] = {0, 0, 0, 0};
    zread(h, 1, 4, f);
    r->header = static_cast<uint32_t>(h[0]) | static_cast<uint32_t>(h[1]) << 8 |
                static_cast<uint32_t>(h[2]) << 16 | static_cast<uint32_t>(h[3]) << 24;
    return true;
}

int side_log2(uint32_t header) { return static_cast<int>(header & 31); }

// Bytes of the whole file (an in-memory resource or a plain stream).
long long file_length(zfile* f)
{
    if (!f->stream)
        return f->size;
    const long here = std::ftell(f->stream);
    std::fseek(f->stream, 0, SEEK_END);
    const long end = std::ftell(f->stream);
    std::fseek(f->stream, here, SEEK_SET);
    return end;
}

}  // namespace

void textures_state_reset()
{
    texture_anim_free();
    textures = textures_state{};
}

void textures_free() { textures.store = texture_store{}; }

void textures_read(const char* level_name)
{
    palette_read(level_name);
    textures_free();
    std::string name = std::string(level_name) + ".txl";
    zfile* f = zopen(name.c_str(), "rb");
    if (!f)
        graceful_exitf("ERROR: %s not found", escaped_text(name).c_str());

    // Pass 1: names and sizes.
    texture_store& s = textures.store;
    size_t total = 0;
    // The texels of every record must lie inside the file before the
    // block that holds them all is made.
    const long long length = file_length(f);
    long long end = 0;
    txl_record r;
    while (read_record(f, &r)) {
        int log2 = side_log2(r.header);
        // Sides beyond 2^12 cannot come from a texture list; they would
        // overflow the size arithmetic.
        if (log2 > 12) {
            zclose(f);
            graceful_exitf("ERROR: texture %s in %s is too large",
                           escaped_text(std::string_view(r.name, strnlen(r.name, TEXTURE_NAME_SIZE))).c_str(),
                           escaped_text(name).c_str());
        }
        s.names.emplace_back(r.name, strnlen(r.name, TEXTURE_NAME_SIZE));
        s.headers.push_back(r.header);
        uint32_t size = texture_block_size(log2);
        end += TEXTURE_NAME_SIZE + 4 + static_cast<long long>(size);
        if (end > length) {
            zclose(f);
            graceful_exitf("ERROR: texture %s in %s is cut short", escaped_text(s.names.back()).c_str(),
                           escaped_text(name).c_str());
        }
        zseek(f, static_cast<int>(size), 1);
        total += size;
        ++s.count;
        if (s.count >= MAX_TEXTURES) {
            zclose(f);
            // A binary file has no line to give: the list as a whole.
            graceful_exit_at("ERROR\nTexture overflow\n", where_text(name, 0));
        }
    }

    // Pass 2: the texels into one block.
    s.block.assign(total, 0);
    s.pixels.assign(static_cast<size_t>(s.count), nullptr);
    s.has_key.assign(static_cast<size_t>(s.count), 0);
    zseek(f, 0, 0);
    size_t at = 0;
    for (int i = 0; i < s.count; ++i) {
        read_record(f, &r);
        int log2 = side_log2(s.headers[i]);
        uint32_t size = texture_block_size(log2);
        uint8_t* p = s.block.data() + at;
        int got = zread(p, 1, static_cast<int>(size), f);
        if (got < static_cast<int>(size)) {
            zclose(f);
            graceful_exitf("ERROR: texture %s in %s is cut short", escaped_text(s.names[i]).c_str(),
                           escaped_text(name).c_str());
        }
        s.pixels[i] = p;
        uint32_t top = (1u << log2) * (1u << log2);
        s.has_key[i] = std::memchr(p, 255, top) != nullptr;
        at += size;
    }
    zclose(f);
}

int texture_find(const char* name)
{
    for (int i = 0; i < textures.store.count; ++i)
        if (textures.store.names[i] == name)
            return i;
    return -1;
}

int texture_find_nocase(const char* name)
{
    for (int i = 0; i < textures.store.count; ++i)
        if (strcasecmp(textures.store.names[i].c_str(), name) == 0)
            return i;
    return -1;
}

const char* texture_name_of_data(const uint8_t* pixels)
{
    for (int i = 0; i < textures.store.count; ++i)
        if (textures.store.pixels[i] == pixels)
            return textures.store.names[i].c_str();
    return nullptr;
}

uint32_t model_arena_capacity(int kilobytes)
{
    uint32_t base = kilobytes > 0 ? static_cast<uint32_t>(kilobytes) * 1024u - 16u : MODEL_ARENA_DEFAULT;
    return base * MODEL_ARENA_SCALE;
}
