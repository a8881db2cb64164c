// vcontent: generates the demo world's binary assets.
//   vcontent main OUTDIR                 HUD art, glyph sets, title art, crate, player
//   vcontent world SRCDIR LEVEL OUTDIR [LEVEL...]
//                                        palette, textures, each LEVEL's texture
//                                        animations and room meshes, the world's
//                                        models, sounds and music
//   vcontent sound-setup OUTDIR          the sound kit's drivers and settings files
//   vcontent movies OUTDIR               the movies and their sound tracks
//   vcontent exit-text SOURCE OUTFILE    the exit text shown after a quit
//   vcontent loose SOURCE OUTFILE        a resource as a loose compressed file
// Every run writes the same bytes for the same sources. A run writes all
// its files or none: they are made in memory, written under temporary
// names and renamed only when every one of them was written.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/whole_file.h"
#include "tools/content/art.h"
#include "tools/content/source_text.h"

namespace {

std::vector<std::pair<std::string, std::string>> staged_files;

void stage_file(const std::string& path, const std::string& bytes)
{
    for (auto& [staged_path, staged_bytes] : staged_files)
        if (staged_path == path) {
            staged_bytes = bytes;
            return;
        }
    staged_files.emplace_back(path, bytes);
}

// Every staged file goes to a new file beside its target first; only
// when all of them are whole are they renamed into place
// (base/whole_file.h). A name that is a symbolic link stays one.
void commit_staged_files()
{
    struct written_file {
        std::string path, target, new_path;
    };
    std::vector<written_file> written;
    auto give_up = [&](const std::string& path, const std::string& reason) {
        for (const written_file& done : written)
            ::unlink(done.new_path.c_str());
        throw std::runtime_error("cannot write " + source_printable(path) + ": " + reason);
    };
    for (const auto& [path, bytes] : staged_files) {
        written_file file{path, file_behind_links(path), {}};
        if (file.target.empty())
            give_up(path, std::strerror(ELOOP));
        if (const std::string reason = whole_file_write_beside(file.target, bytes, &file.new_path);
            !reason.empty())
            give_up(path, reason);
        written.push_back(file);
    }
    while (!written.empty()) {
        const written_file file = written.front();
        written.erase(written.begin());
        if (const std::string reason = whole_file_put_in_place(file.new_path, file.target); !reason.empty())
            give_up(file.path, reason);
    }
}

int usage()
{
    std::fputs("usage: vcontent main OUTDIR\n"
               "       vcontent world SRCDIR LEVEL OUTDIR [LEVEL...]\n"
               "       vcontent movies OUTDIR\n"
               "       vcontent exit-text SOURCE OUTFILE\n"
               "       vcontent loose SOURCE OUTFILE\n",
               stderr);
    return 2;
}

void write_main(const std::string& out)
{
    const palette_colours palette = demo_palette();
    write_hud_art(out, palette);
    write_title_art(out, palette);
    write_crate(out);
    write_player(out);
    write_main_sounds(out);
}

void write_world(const std::string& source, const std::vector<std::string>& levels, const std::string& out)
{
    const palette_colours palette = demo_palette();
    // Every level of the game reads its palette and texture list under
    // the same names ("mappal.pal", "level001.txl"); the texture
    // animations go under the level's own name.
    pal_write(out + "/mappal.pal", palette);
    txl_write(out + "/level001.txl", demo_textures(palette), palette);
    for (const std::string& level : levels) {
        tan_write(out + "/" + level + ".tan", demo_texture_animations());
        write_room_meshes(source, level, out);
    }
    write_lift(out);
    write_unit_cube(out);
    write_raft(out);
    write_critter(out);
    write_brute(out);
    write_water(out);
    write_creatures(out);
    write_door(out);
    write_item_icons(out, palette);
    write_crypt(out, palette);
    write_rat(out);
    write_cobra(out);
    write_hound(out);
    write_ogre(out);
    write_bat2(out);
    write_fish(out);
    write_world_sounds(out);
}

// Each movie with its sound track beside it (NAME.WAV).
void write_movies(const std::string& out)
{
    for (const demo_movie& movie : demo_movies()) {
        stage_file(out + "/" + movie.name, std::string(movie.bytes.begin(), movie.bytes.end()));
        const std::vector<uint8_t> track = movie_sound_track(movie.name, movie.seconds);
        const std::string stem = movie.name.substr(0, movie.name.rfind('.'));
        stage_file(out + "/" + stem + ".WAV", std::string(track.begin(), track.end()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    asset_file_set_sink(stage_file);
    try {
        if (argc == 3 && std::strcmp(argv[1], "main") == 0)
            write_main(argv[2]);
        else if (argc >= 5 && std::strcmp(argv[1], "world") == 0) {
            std::vector<std::string> levels{argv[3]};
            levels.insert(levels.end(), argv + 5, argv + argc);
            write_world(argv[2], levels, argv[4]);
        } else if (argc == 3 && std::strcmp(argv[1], "sound-setup") == 0)
            write_sound_setup(argv[2]);
        else if (argc == 3 && std::strcmp(argv[1], "movies") == 0)
            write_movies(argv[2]);
        else if (argc == 4 && std::strcmp(argv[1], "exit-text") == 0)
            stage_file(argv[3], exit_text_image(argv[2]));
        else if (argc == 4 && std::strcmp(argv[1], "loose") == 0)
            stage_file(argv[3], loose_compressed_image(argv[2]));
        else
            return usage();
        commit_staged_files();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vcontent: %s\n", e.what());
        return 1;
    }
}
