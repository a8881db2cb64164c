// Every file a resource of the shipped game names is there when the game
// looks for it. For each world of the world list and each bonus round,
// the search is the game's: the world's archive, then main.wpr, then a
// loose compressed file of the data folder (the name with its last
// character replaced by '_'), and for movies the plain files of the data
// folder. A plain resource file is not enough: the game would write its
// compressed copy into the data folder. Followed from the level
// file: its rooms, placed objects and playlists, surfaces and textures,
// areas; and from every attribute and room file of the two archives:
// their models, animations, sounds, music, playlists with their movies,
// inventory actions and icon lists.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "core/oat.h"
#include "core/resource.h"
#include "graphics/textures/textures.h"
#include "tests/content/content_fixture.h"
#include "tests/support/exit_trap.h"

namespace {

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string extension_of(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : upper(name.substr(dot + 1));
}

std::string stem_of(const std::string& name) { return name.substr(0, name.rfind('.')); }

bool named(const std::string& word) { return !word.empty() && upper(word) != "NULL"; }

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A level the game can start: its archive and its name.
struct listed_level {
    std::string archive;
    std::string level;
    bool operator<(const listed_level& o) const { return upper(level) < upper(o.level); }
};

// The levels the world list leads to, read by the world list's rules (a
// field a line lacks keeps the value of the line before): each world's
// level and its bonus round.
std::set<listed_level> world_list_levels(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::set<listed_level> levels;
    std::string fields[3];
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = words_of(line);
        for (size_t i = 0; i < std::min<size_t>(words.size(), 3); ++i)
            fields[i] = words[i];
        if (words.empty())
            continue;
        levels.insert({fields[0] + ".wpr", fields[0]});
        if (!fields[2].empty())
            levels.insert({fields[2] + ".wpr", fields[2]});
    }
    return levels;
}

// One level's walk: every name it meets is looked up along the level's
// search path, and what is missing is kept with what named it.
class reference_walk {
public:
    reference_walk(std::set<std::string> level_members, std::set<std::string> main_members)
        : level_members_(std::move(level_members)), main_members_(std::move(main_members))
    {
    }

    const std::vector<std::string>& missing() const { return missing_; }

    void level(const std::string& name)
    {
        for (const char* ext : {".lev", ".sat", ".tsm", ".tan"})
            need(name + ext, "the level " + name);
        need("mappal.pal", "the level " + name);
        need("level001.txl", "the level " + name);
        level_file(name + ".lev");
        surfaces(name + ".sat");
        texture_map(name + ".tsm");
        if (found(name + ".idx"))
            areas(name + ".idx");
    }

    // Every attribute file, room file and playlist of the archives, named
    // by a level or not.
    void every_member_of(const std::set<std::string>& members)
    {
        for (const std::string& m : members) {
            const std::string ext = extension_of(m);
            if (ext == "OAT" || ext == "RAT")
                attribute_file(stem_of(m), "." + ext, m);
            else if (ext == "FLM")
                playlist(m, m);
        }
    }

private:
    bool found(const std::string& name) const
    {
        return level_members_.count(upper(name)) || main_members_.count(upper(name)) || loose_file(name);
    }

    // The loose compressed file of the data folder, the current one.
    static bool loose_file(const std::string& name)
    {
        const std::string loose = name.substr(0, name.size() - 1) + "_";
        return std::filesystem::is_regular_file(dos_resolve_path(loose.c_str()));
    }

    void report(const std::string& name, const std::string& by)
    {
        const std::string line = name + " (named by " + by + ")";
        if (std::find(missing_.begin(), missing_.end(), line) == missing_.end())
            missing_.push_back(line);
    }

    // A resource; false when it is missing.
    bool need(const std::string& name, const std::string& by)
    {
        if (found(name))
            return true;
        report(name, by);
        return false;
    }

    // A file along the search path, as movies are opened.
    void need_plain_file(const std::string& name, const std::string& by)
    {
        const int fd = movie_open(name.c_str(), DOS_O_RDONLY | DOS_O_BINARY);
        if (fd < 0)
            report(name, by);
        else
            ::close(fd);
    }

    std::string text_of(const std::string& name)
    {
        zfile* f = zopen(name.c_str(), "r");
        if (!f)
            return {};
        std::string text(f->start, f->start + f->size);
        zclose(f);
        return text;
    }

    std::vector<std::string> lines_of(const std::string& name)
    {
        std::istringstream in(text_of(name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    bool first_visit(const std::string& name) { return visited_.insert(upper(name)).second; }

    // A name by its extension; `fallback` is the extension of a name
    // given without one.
    void reference(std::string name, const char* fallback, const std::string& by)
    {
        if (!named(name))
            return;
        if (extension_of(name).empty())
            name += fallback;
        const std::string ext = extension_of(name);
        if (ext == "OAT" || ext == "RAT")
            attribute_file(stem_of(name), "." + ext, by);
        else if (ext == "FLM")
            playlist(name, by);
        else if (ext == "FLC" || ext == "SMK")
            need_plain_file(name, by);
        else if (ext == "IAC")
            inventory_actions(name, by);
        else if (ext == "IIL")
            icon_list(name, by);
        else if (ext == "VRX")
            model(name, by);
        else
            need(name, by);
    }

    // The file names a word may stand for when no key says what it is.
    static bool is_file_name(const std::string& word)
    {
        static const std::set<std::string> kinds = {"WAV", "XMI", "FLM", "FLC", "SMK", "OAT", "RAT", "VRX",
                                                    "KIP", "BMP", "IIL", "IAC", "PAL", "TXL", "POR"};
        return kinds.count(extension_of(word)) != 0;
    }

    // An object placement: the word OBJECT may come first, then fifteen
    // numbers; a word after them names the object's attribute file.
    void placement(const std::string& text, const std::string& by)
    {
        std::vector<std::string> words = words_of(text);
        size_t first = !words.empty() && upper(words[0]) == "OBJECT" ? 1 : 0;
        if (words.size() > first + 15)
            reference(words[first + 15], ".OAT", by);
    }

    void attribute_file(const std::string& stem, const std::string& ext, const std::string& by)
    {
        const std::string name = stem + ext;
        if (!first_visit(name) || !need(name, by))
            return;
        oat_scope scope;
        oat_init(&scope);
        exit_trap trap;
        try {
            oat_read_file(&scope, stem.c_str(), ext.c_str(), 1);
            walk(&scope, name);
        } catch (const trapped_exit& e) {
            report(name + " could not be read: " + e.message, by);
        }
        oat_free(&scope);
    }

    void walk(const oat_scope* scope, const std::string& file)
    {
        for (oat_field* f = scope->fields; f; f = f->next) {
            const std::string key = f->name;
            const oat_value* v = f->value;
            if (v->kind == OAT_RECORD) {
                walk(&v->record, file);
                continue;
            }
            if (v->kind != OAT_STRING)
                continue;
            const std::string text = v->text;
            const std::vector<std::string> words = words_of(text);
            if (words.empty())
                continue;
            if (key == "BODY")
                reference(words[0], ".vrx", file);
            else if (key == "BODY_ANIM" || key == "ANIM")
                for (const std::string& w : words)
                    reference(w, ".KIP", file);
            else if (key == "FLIC" || key == "FLIC_FILE")
                reference(words[0], "", file);
            else if (key == "INV_ACTION_FILE")
                reference(words[0], ".iac", file);
            else if (key == "INV_ICON")
                reference(words[0].substr(0, 9), ".iil", file);
            else if (key == "OBJSTR" || key == "FACTORY_PRODUCT" || key == "HOLD_REP_OBJECT")
                placement(text, file);
            else
                for (const std::string& w : words)
                    if (is_file_name(w))
                        reference(w, "", file);
        }
    }

    // A playlist and the movie its FLIC line names.
    void playlist(const std::string& name, const std::string& by)
    {
        if (!first_visit(name) || !need(name, by))
            return;
        std::string movie;
        for (const std::string& line : lines_of(name))
            if (line.rfind("FLIC ", 0) == 0)
                movie = line.substr(5);
        if (movie.empty())
            report(name + " names no movie", by);
        else
            need_plain_file(movie, name);
    }

    void inventory_actions(const std::string& name, const std::string& by)
    {
        if (!first_visit(name) || !need(name, by))
            return;
        for (const std::string& line : lines_of(name)) {
            const std::vector<std::string> words = words_of(line);
            if (words.size() >= 3 && words[0] == "PLAYFLIC")
                reference(words[2], "", name);
        }
    }

    void icon_list(const std::string& name, const std::string& by)
    {
        if (!first_visit(name) || !need(name, by))
            return;
        for (const std::string& line : lines_of(name)) {
            const std::vector<std::string> words = words_of(line);
            if (!words.empty() && std::isalpha(static_cast<unsigned char>(words[0][0])))
                reference(words[0], ".BMP", name);
        }
    }

    // A model and the textures its meshes name.
    void model(const std::string& name, const std::string& by)
    {
        if (!first_visit(name) || !need(name, by))
            return;
        for (const std::string& line : lines_of(name)) {
            char texture[256];
            if (std::sscanf(line.c_str(), " texture %255s", texture) == 1 && named(texture) &&
                texture_find_nocase(texture) < 0)
                report(std::string("the texture ") + texture, name);
        }
    }

    // The level file as the level loader reads it.
    void level_file(const std::string& name)
    {
        for (const std::string& line : lines_of(name)) {
            if (line.empty() || line[0] == '#' || line.size() <= 4)
                continue;
            const std::vector<std::string> words = words_of(line);
            if (words.size() < 2)
                continue;
            const std::string keyword = upper(words[0]);
            if (keyword == "FLIC" || keyword == "PREFLIC")
                reference(words[1], "", name);
            else if (keyword == "PREFLICL")
                for (int language = 0; language < 4; ++language)
                    reference(std::to_string(language) + words[1], "", name);
            else if (keyword == "OBJECT")
                placement(line.substr(line.find(words[0]) + words[0].size()), name);
            else if (keyword == "ROOM") {
                reference(words[1] + ".RAT", "", name);
                reference(words[1] + ".POR", "", name);
                reference(words[1] + ".vrx", "", name);
            }
        }
    }

    // Surfaces: name, frictions, collide, health, sound, volume, death movie.
    void surfaces(const std::string& name)
    {
        for (const std::string& line : lines_of(name)) {
            const std::vector<std::string> words = words_of(line);
            if (words.size() < 8 || words[0][0] == '#')
                continue;
            reference(words[5], "", name);
            reference(words[7], "", name);
        }
    }

    void texture_map(const std::string& name)
    {
        for (const std::string& line : lines_of(name)) {
            const std::vector<std::string> words = words_of(line);
            if (words.size() >= 2 && words[0][0] != '#' && texture_find_nocase(words[0].c_str()) < 0)
                report("the texture " + words[0], name);
        }
    }

    // Path-finding areas: NAME start : rooms; each has its header and map.
    void areas(const std::string& name)
    {
        for (const std::string& line : lines_of(name)) {
            const std::vector<std::string> words = words_of(line);
            if (words.empty() || words[0][0] == '#')
                continue;
            need(words[0] + ".hdr", name);
            need(words[0] + ".map", name);
        }
    }

    std::set<std::string> level_members_;
    std::set<std::string> main_members_;
    std::set<std::string> visited_;
    std::vector<std::string> missing_;
};

std::set<std::string> member_names(const std::string& archive)
{
    std::set<std::string> names;
    for (const wpr_member& m : archive_members(archive))
        names.insert(upper(m.name));
    return names;
}

class references_test : public content_test {};

TEST_F(references_test, every_name_a_resource_gives_resolves_along_its_levels_search_path)
{
    const std::set<listed_level> levels = world_list_levels(content_data_dir() + "/vurda.gam");
    ASSERT_FALSE(levels.empty());
    const std::set<std::string> main_members = member_names("main.wpr");
    for (const listed_level& l : levels) {
        SCOPED_TRACE(l.archive);
        const std::set<std::string> level_members = member_names(l.archive);
        ASSERT_FALSE(level_members.empty()) << l.archive;
        wpr_close(resource_state.level_archive);
        resource_state.level_archive = wpr_open(l.archive.c_str());
        textures_free();
        expect_loads("the textures of " + l.level, [] { textures_read("level001"); });
        reference_walk walk(level_members, main_members);
        walk.level(l.level);
        walk.every_member_of(level_members);
        walk.every_member_of(main_members);
        std::string list;
        for (const std::string& m : walk.missing())
            list += "\n  " + m;
        EXPECT_TRUE(walk.missing().empty()) << l.archive << " with main.wpr lacks:" << list;
    }
}

}  // namespace
