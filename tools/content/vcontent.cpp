// vcontent: generates the demo world's binary assets.
//   vcontent main OUTDIR                 the HUD art and glyph sets, the crate
//   vcontent world SRCDIR LEVEL OUTDIR   palette, textures, LEVEL's texture
//                                        animations and room meshes, the world's models
// Every run writes the same bytes for the same sources.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/content/art.h"

namespace {

int usage()
{
    std::fputs("usage: vcontent main OUTDIR\n"
               "       vcontent world SRCDIR LEVEL OUTDIR\n",
               stderr);
    return 2;
}

void write_main(const std::string& out)
{
    const palette_colours palette = demo_palette();
    write_hud_art(out, palette);
    write_crate(out);
}

void write_world(const std::string& source, const std::string& level, const std::string& out)
{
    const palette_colours palette = demo_palette();
    // Every level of the game reads its palette and texture list under
    // the same names ("mappal.pal", "level001.txl"); the texture
    // animations go under the level's own name.
    pal_write(out + "/mappal.pal", palette);
    txl_write(out + "/level001.txl", demo_textures(palette), palette);
    tan_write(out + "/" + level + ".tan", demo_texture_animations());
    write_room_meshes(source, level, out);
    write_lift(out);
    write_critter(out);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "main") == 0) {
            write_main(argv[2]);
            return 0;
        }
        if (argc == 5 && std::strcmp(argv[1], "world") == 0) {
            write_world(argv[2], argv[3], argv[4]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vcontent: %s\n", e.what());
        return 1;
    }
    return usage();
}
