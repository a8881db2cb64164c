// Surface files and the texture to surface map.
#include "world/physics/surfaces.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "world/objects/object_naming.h"
#include "world/sound/sound_table.h"

namespace {

constexpr int LINE_LENGTH = 256;

struct surface_free {
    void operator()(surface_type* s) const
    {
        std::free(s->death_movie);
        delete s;
    }
};

// The surfaces of the level and the texture to surface map.
struct surfaces_record {
    // Records in the order they were read; a name read twice keeps its
    // place and takes the later record.
    std::vector<std::unique_ptr<surface_type, surface_free>> store;
    std::vector<std::pair<std::string, surface_type*>> surface_names;
    std::vector<std::pair<std::string, surface_type*>> texture_names;
    // The name of the surface file read last, for the refusal of a
    // texture that finds no surface.
    std::string file;
};
surfaces_record surface_state;

std::string upper(const char* s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

surface_type* find(std::vector<std::pair<std::string, surface_type*>>& list, const std::string& name)
{
    for (auto& entry : list)
        if (entry.first == name)
            return entry.second;
    return nullptr;
}

void set(std::vector<std::pair<std::string, surface_type*>>& list, const std::string& name,
         surface_type* value)
{
    for (auto& entry : list)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    list.emplace_back(name, value);
}

// Every byte of the line is white space: a NUL byte is none, so a line
// that holds one is no blank line but a damaged one.
bool blank(std::string_view line)
{
    for (const char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Opens the level's file, else the game's default; *opened is the name
// of the file opened.
zfile* open_or_default(const char* path, const char* fallback, std::string* opened)
{
    zfile* f = zopen(path, "r");
    *opened = path;
    if (!f) {
        f = zopen(fallback, "r");
        *opened = fallback;
    }
    if (!f)
        graceful_exitf("ERROR: file \"%s\" not found", escaped_text(path).c_str());
    return f;
}

// Reads lines until a blank one; calls the handler for every line that
// is not a comment. The file is named as being read, so every refusal
// ends with it and the line.
template <typename Handler> void read_lines(zfile* f, const std::string& file_name, Handler handle)
{
    zfile_lines lines(f, file_name);
    std::string line;
    while (lines.next(line)) {
        if (blank(line))
            break;
        if (line[0] == '#')
            continue;  // a comment, however long
        reading_refuse_damaged(line, LINE_LENGTH - 1);
        handle(line.c_str());
    }
}

void read_surface(const char* line)
{
    char name[LINE_LENGTH];
    char collide[LINE_LENGTH];
    char sound_name[LINE_LENGTH];
    char movie[LINE_LENGTH];
    float stat_f;
    float kin_f;
    float health;
    float volume;
    int got = std::sscanf(line, "%255s %f %f %255s %f %255s %f %255s", name, &stat_f, &kin_f, collide,
                          &health, sound_name, &volume, movie);
    if (got < 8)
        refuse_where("ERROR: bad surface definition "
                     "[name,statf,kinf,collide,healthp,soundname,soundvol]",
                     reading_where());
    if (stat_f < 0 || kin_f < 0)
        refuse_where("ERROR: friction coefficients must be non-negative", reading_where());
    std::unique_ptr<surface_type, surface_free> s(new surface_type{});
    s->static_friction = stat_f;
    s->kinetic_friction = kin_f;
    s->health = health;
    s->death_movie = strdup(movie);
    s->collide = upper(collide) == "TRUE";
    s->sound = -1;
    std::string sound_upper = upper(sound_name);
    if (sound_name[0] && sound_upper != "NULL") {
        vec3 origin{0, 0, 0};
        if (health > 0)
            s->sound = sound_register(sound_name, &origin, SOUND_NO_RESTART, volume, 0.0f, 0.7f);
        else
            s->sound = sound_register(sound_name, &origin, SOUND_OVERRIDE | SOUND_NON_POSITIONAL, volume,
                                      0.0f, 10.0f);
    }
    set(surface_state.surface_names, upper(name), s.get());
    surface_state.store.push_back(std::move(s));
}

void read_mapping(const char* line)
{
    char texture[LINE_LENGTH];
    char surface[LINE_LENGTH];
    if (std::sscanf(line, "%255s %255s", texture, surface) < 2)
        refuse_where("ERROR: bad texture to surface mapping", reading_where());
    std::string name = upper(surface);
    surface_type* s = find(surface_state.surface_names, name);
    if (!s)
        refuse_where("ERROR: surface \"" + escaped_text(name) + "\" not found", reading_where());
    set(surface_state.texture_names, upper(texture), s);
}

}  // namespace

void surfaces_load(const char* level_name)
{
    char path[LINE_LENGTH];
    std::snprintf(path, sizeof path, "%s.sat", level_name);
    surfaces_read(path);
    std::snprintf(path, sizeof path, "%s.tsm", level_name);
    texture_map_read(path);
}

void surfaces_read(const char* path)
{
    surface_state.surface_names.clear();
    const zfile_ptr f(open_or_default(path, "vurda.sat", &surface_state.file));
    read_lines(f.get(), surface_state.file, read_surface);
}

void texture_map_read(const char* path)
{
    surface_state.texture_names.clear();
    std::string opened;
    const zfile_ptr f(open_or_default(path, "vurda.tsm", &opened));
    read_lines(f.get(), opened, read_mapping);
}

void surfaces_free() { surface_state = surfaces_record{}; }

surface_type* surface_for_texture(const char* texture_name)
{
    if (surface_type* s = find(surface_state.texture_names, upper(texture_name)))
        return s;
    if (surface_type* s = find(surface_state.surface_names, "DEFAULT"))
        return s;
    // The surface file read lacks it; no line of it is to blame.
    refuse_where("ERROR: no DEFAULT surface defined",
                 surface_state.file.empty() ? "" : where_text(surface_state.file, 0));
}

surface_type* surface_by_name(const char* name, const std::string& where)
{
    if (surface_type* s = find(surface_state.surface_names, upper(name)))
        return s;
    refuse_where("ERROR: cant find surface type \"" + escaped_text(name) + "\"", where);
}
