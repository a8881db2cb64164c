// Room meshes of a level. The level file gives every room its origin and
// the portal lists give the openings; the table below gives each room's
// box (relative to its origin) and textures. A room is its box seen from
// inside: every face lies on one of the box's six planes, with a hole
// cut for each portal, so the room stays convex. The mesh is watertight:
// a rectangle's edge is split at every corner of another rectangle that
// lies on it (the wall pieces beside a hole, the water line), so that
// neighbouring faces share their edges exactly and the renderer's span
// edges meet without a crack.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/content/art.h"
#include "tools/content/room_style.h"
#include "tools/content/source_text.h"

namespace {

bool read_float(const std::string& word, float& value)
{
    std::istringstream in(word);
    std::string rest;
    return static_cast<bool>(in >> value) && !(in >> rest);
}

const room_style room_styles[] = {
    // The hall's marble floor is polished; a window over the garden door
    // shows the garden from both sides.
    {"HALL", {-8, 0, -8}, {8, 8, 8}, "MARBLE", "BRICK", "WOOD", NAN, nullptr, {0, 1.8f, 4}, 0, 0, 4, true},
    {"GARDEN", {-6, 0, -6}, {6, 10, 6}, "GRASS", "BRICK", "ROOF", NAN, nullptr, {NAN, NAN, NAN}, 0, 1, 4},
    {"CORR1", {-6, 0, -2}, {6, 4, 2}, "STONE", "STONE", "STONE"},
    {"FORGE", {-4, -1, -5}, {4, 5, 5}, "LAVA", "BRICK", "STONE"},
    {"SHAFT", {-4, 0, -4}, {4, 24, 4}, "PLATE", "METAL", "METAL"},
    {"LOFT", {-6, 0, -6}, {6, 6, 6}, "PLATE", "PANEL", "ROOF"},
    {"CORR2", {-2, 0, -6}, {2, 4, 6}, "DIRT", "MOSS", "STONE"},
    {"POOL", {-8, -4, -8}, {8, 8, 8}, "SAND", "STONE", "STONE", -0.5f, "WATER1"},
    {"CORR3", {-6, 0, -2}, {6, 4, 2}, "WOOD", "PANEL", "WOOD"},
    {"VAULT", {-6, 0, -6}, {6, 6, 6}, "TILES", "MARBLE", "GOLD"},
    // World 0, level 2: the depths.
    {"DGATE", {-6, 0, -6}, {6, 6, 6}, "STONE", "BRICK", "STONE", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"DLAKE", {-8, -4, -8}, {8, 8, 8}, "SAND", "STONE", "ROOF", -0.5f, "WATER2"},
    {"DTUNNEL", {-6, 0, -2}, {6, 4, 2}, "DIRT", "MOSS", "STONE"},
    {"DNEST", {-6, 0, -6}, {6, 5, 6}, "SAND", "BRICK", "ROOF"},
    {"DLAIR", {-6, 0, -6}, {6, 6, 6}, "TILES", "MARBLE", "STONE"},
    {"DDEN", {-7, 0, -5}, {7, 6, 5}, "DIRT", "STONE", "ROOF"},
    {"DPASS", {-1.5f, 0, -8}, {1.5f, 4, 8}, "DIRT", "MOSS", "STONE"},
    {"DARENA", {-10, 0, -6}, {10, 9, 6}, "SAND", "BRICK", "ROOF"},
    {"DTHRONE", {-6, 0, -9}, {7, 8, 9}, "TILES", "MARBLE", "ROOF"},
    // A pit behind the hound's den, its floor 1.5 below the den's.
    {"DPIT", {-3.5f, 0, -3}, {3.5f, 6, 3}, "DIRT", "STONE", "ROOF"},
    // World 0, level 3: the spire.
    {"SBASE", {-6, 0, -6}, {6, 6, 6}, "MARBLE", "STONE", "WOOD", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"STOWER", {-8, 0, -8}, {8, 16, 8}, "STONE", "BRICK", "ROOF"},
    {"SPIT", {-6, 0, -2}, {6, 4, 2}, "SAND", "MOSS", "STONE"},
    {"SSHRINE", {-6, 0, -6}, {6, 8, 6}, "TILES", "MARBLE", "GOLD"},
    // The mill east of the foot and the orb room beyond it.
    {"SMILL", {-10, 0, -6}, {10, 8, 6}, "STONE", "PANEL", "ROOF"},
    {"SORB", {-10, 0, -8}, {10, 10, 8}, "MARBLE", "STONE", "GOLD"},
};

// The opacity of a window's glass.
constexpr float GLASS_OPACITY = 0.5f;

const char* const side_names[6] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN"};
// Axis and side (0 low, 1 high) of the box face of each side.
constexpr int side_axis[6] = {2, 2, 0, 0, 1, 1};
constexpr int side_high[6] = {0, 1, 1, 0, 1, 0};

float& at(vec3& v, int axis) { return (&v.x)[axis]; }
float at(const vec3& v, int axis) { return (&v.x)[axis]; }

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct level_room {
    std::string name;
    vec3 origin;
};

// The ROOM lines of a level file, in file order: ROOM, the name, the
// origin x y z and the six links (a room's name or NULL).
std::vector<level_room> read_level(const std::string& path)
{
    std::vector<level_room> rooms;
    for (const source_line& line : source_read(path, true)) {
        if (line.text.empty() || line.text[0] == '#')
            continue;
        std::istringstream words(line.text);
        std::string keyword, name, links[6], extra;
        vec3 origin{};
        words >> keyword;
        if (upper(keyword) != "ROOM")
            continue;  // the game's other level settings
        if (!(words >> name >> origin.x >> origin.y >> origin.z >> links[0] >> links[1] >> links[2] >>
              links[3] >> links[4] >> links[5]) ||
            (words >> extra))
            throw source_fault(path, line.number,
                               "a ROOM line wants a name, the origin x y z and six links: '" +
                                   source_printable(line.text) + "'");
        rooms.push_back({upper(name), origin});
    }
    if (rooms.empty())
        throw source_fault(path, 0, "the level has no ROOM line");
    return rooms;
}

// The portal polygons of a portal list, by side, relative to the origin.
std::map<int, std::vector<vec3>> read_portals(const std::string& path, const vec3& origin)
{
    std::map<int, std::vector<vec3>> portals;
    bool world_coords = false;
    int side = -1;
    for (const source_line& source : source_read(path, false)) {
        const std::string& line = source.text;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string keyword, value;
        words >> keyword >> value;
        keyword = upper(keyword);
        if (keyword == "WORLD_COORDS") {
            world_coords = upper(value) == "TRUE";
        } else if (keyword == "}") {
            side = -1;
        } else if (side >= 0 && keyword == "?") {
            vec3 p{};
            std::string extra;
            if (!(words >> p.y >> p.z) || !read_float(value, p.x) || (words >> extra))
                throw source_fault(path, source.number,
                                   "a portal vertex wants x y z: '" + source_printable(line) + "'");
            portals[side].push_back(p);
        } else {
            for (int s = 0; s < 6; ++s)
                if (keyword == side_names[s] && value == "{")
                    side = s;
        }
    }
    if (world_coords)
        for (auto& [s, verts] : portals)
            for (vec3& p : verts)
                p = {p.x - origin.x, p.y - origin.y, p.z - origin.z};
    return portals;
}

struct rect {
    float a0, a1, b0, b1;
    bool empty() const { return a1 - a0 < 1e-4f || b1 - b0 < 1e-4f; }
};

class room_builder {
public:
    room_builder(const room_style& style, const vec3& origin) : style_(style), origin_(origin)
    {
        object_.name = style.name;
        object_.materials.clear();
    }

    void add_face(int side, const std::vector<vec3>* portal)
    {
        const int axis = side_axis[side];
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const float level = side_high[side] ? at(style_.high, axis) : at(style_.low, axis);
        const rect face{at(style_.low, ua), at(style_.high, ua), at(style_.low, va), at(style_.high, va)};
        std::vector<rect> pieces{face};
        if (portal) {
            rect hole{1e9f, -1e9f, 1e9f, -1e9f};
            for (const vec3& p : *portal) {
                if (std::fabs(at(p, axis) - level) > 0.01f)
                    throw std::runtime_error(std::string(style_.name) + ": portal " + side_names[side] +
                                             " is not on the room's face");
                hole = {std::min(hole.a0, at(p, ua)), std::max(hole.a1, at(p, ua)),
                        std::min(hole.b0, at(p, va)), std::max(hole.b1, at(p, va))};
            }
            hole = {std::max(hole.a0, face.a0), std::min(hole.a1, face.a1), std::max(hole.b0, face.b0),
                    std::min(hole.b1, face.b1)};
            pieces = {{face.a0, hole.a0, face.b0, face.b1},
                      {hole.a1, face.a1, face.b0, face.b1},
                      {hole.a0, hole.a1, face.b0, hole.b0},
                      {hole.a0, hole.a1, hole.b1, face.b1}};
            if (side == style_.glass_side) {
                // The pane fills the opening above the transom; y is the
                // face's second axis when the face is perpendicular to z.
                rect pane = hole;
                (ua == 1 ? pane.a0 : pane.b0) = std::max(style_.transom, ua == 1 ? hole.a0 : hole.b0);
                if (!pane.empty())
                    quads_.push_back({axis, level, side_high[side], pane, style_.walls, GLASS_OPACITY});
            }
        }
        const char* texture = side == 4 ? style_.ceiling : side == 5 ? style_.floor : style_.walls;
        for (const rect& r : pieces) {
            if (r.empty())
                continue;
            if (axis == 1 || std::isnan(style_.water)) {
                const bool mirror = side == 5 && style_.reflective_floor;
                quads_.push_back({axis, level, side_high[side], r, texture, 1.0f, mirror});
                continue;
            }
            // Split a wall at the water line; y is the face's second axis
            // when the face is perpendicular to z, else its first.
            const bool y_is_a = ua == 1;
            const float lo = y_is_a ? r.a0 : r.b0, hi = y_is_a ? r.a1 : r.b1;
            const float cut = std::clamp(style_.water, lo, hi);
            rect below = r, above = r;
            (y_is_a ? below.a1 : below.b1) = cut;
            (y_is_a ? above.a0 : above.b0) = cut;
            if (!below.empty())
                quads_.push_back({axis, level, side_high[side], below, style_.below});
            if (!above.empty())
                quads_.push_back({axis, level, side_high[side], above, texture});
        }
    }

    // Emits every rectangle of the faces, its edges split at the corners
    // of the others; call once after the last add_face.
    void finish()
    {
        for (const quad& q : quads_)
            add_polygon(q, outline(q));
        quads_.clear();
    }

    std::string text() const
    {
        std::string head =
            "# room " + std::string(style_.name) + ", made by vcontent from the level's sources\r\n";
        if (!std::isnan(style_.camera.x)) {
            char line[160];
            std::snprintf(line, sizeof line, "##CAMERA %g %g %g %g\r\n", style_.camera.x, style_.camera.y,
                          style_.camera.z, style_.heading);
            head += line;
        }
        return head + vrx_room_text(object_);
    }

private:
    int material(const char* texture, float opacity, bool mirror)
    {
        const char* ref_map = mirror ? "PLANE_XZ 1" : "";
        for (size_t i = 0; i < object_.materials.size(); ++i)
            if (object_.materials[i].texture == texture && object_.materials[i].opacity == opacity &&
                object_.materials[i].ref_map == ref_map)
                return static_cast<int>(i);
        vrx_material m;
        m.texture = texture;
        m.ambient = 0.3f;
        m.diffuse = 0.7f;
        m.opacity = opacity;
        m.ref_map = ref_map;
        object_.materials.push_back(m);
        return static_cast<int>(object_.materials.size() - 1);
    }

    struct quad {
        int axis;
        float level;
        int high;
        rect r;
        const char* texture;
        float opacity = 1.0f;  // below 1: glass, drawn over what lies behind it
        bool mirror = false;   // a reflective floor
    };

    // A rectangle's outline in face coordinates (a, b), counter-clockwise
    // from (a0, b0), with every other rectangle's corner that lies inside
    // one of its edges; `corner` marks the rectangle's own corners.
    struct outline_point {
        float a, b;
        bool corner;
    };

    std::vector<outline_point> outline(const quad& q) const
    {
        constexpr float on_line = 1e-4f;
        const int ua = (q.axis + 1) % 3, va = (q.axis + 2) % 3;
        const rect& r = q.r;
        // Edge e runs from corner e to the next; along_a: a runs, b is fixed.
        const outline_point corners[4] = {
            {r.a0, r.b0, true}, {r.a1, r.b0, true}, {r.a1, r.b1, true}, {r.a0, r.b1, true}};
        std::vector<outline_point> points;
        for (int e = 0; e < 4; ++e) {
            const outline_point& from = corners[e];
            const outline_point& to = corners[(e + 1) % 4];
            points.push_back(from);
            const bool along_a = from.b == to.b;
            std::vector<float> splits;
            for (const quad& other : quads_)
                for (const vec3& p : corners_of(other)) {
                    if (std::fabs(at(p, q.axis) - q.level) > on_line)
                        continue;
                    const float pa = at(p, ua), pb = at(p, va);
                    const float fixed = along_a ? pb : pa, run = along_a ? pa : pb;
                    const float line = along_a ? from.b : from.a;
                    const float lo = std::min(along_a ? from.a : from.b, along_a ? to.a : to.b);
                    const float hi = std::max(along_a ? from.a : from.b, along_a ? to.a : to.b);
                    if (std::fabs(fixed - line) <= on_line && run > lo + on_line && run < hi - on_line &&
                        std::none_of(splits.begin(), splits.end(),
                                     [&](float s) { return std::fabs(s - run) <= on_line; }))
                        splits.push_back(run);
                }
            const bool rising = (along_a ? to.a - from.a : to.b - from.b) > 0;
            std::sort(splits.begin(), splits.end(), [&](float x, float y) { return rising ? x < y : x > y; });
            for (float s : splits)
                points.push_back(along_a ? outline_point{s, from.b, false} : outline_point{from.a, s, false});
        }
        return points;
    }

    std::vector<vec3> corners_of(const quad& q) const
    {
        std::vector<vec3> out;
        const float as[4] = {q.r.a0, q.r.a1, q.r.a1, q.r.a0}, bs[4] = {q.r.b0, q.r.b0, q.r.b1, q.r.b1};
        for (int i = 0; i < 4; ++i)
            out.push_back(face_point(q.axis, q.level, as[i], bs[i]));
        return out;
    }

    static vec3 face_point(int axis, float level, float a, float b)
    {
        vec3 p{};
        at(p, axis) = level;
        at(p, (axis + 1) % 3) = a;
        at(p, (axis + 2) % 3) = b;
        return p;
    }

    // A vertex of a face; texture coordinates follow world positions, 4
    // units a repeat, with v running down the walls.
    int add_vertex(int axis, const vec3& p)
    {
        const vec3 w{p.x + origin_.x, p.y + origin_.y, p.z + origin_.z};
        float u, v;
        if (axis == 1) {
            u = w.x / 4;
            v = w.z / 4;
        } else {
            u = (axis == 0 ? w.z : w.x) / 4;
            v = -w.y / 4;
        }
        object_.vertices.push_back({p, u, v});
        return static_cast<int>(object_.vertices.size() - 1);
    }

    // A rectangle of a face as triangles whose front looks into the room.
    // The outline is convex with points on its edges: a fan from a corner
    // whose two edges are not split, else from the rectangle's centre, so
    // that no triangle is degenerate.
    void add_polygon(const quad& q, const std::vector<outline_point>& points)
    {
        const int mat = material(q.texture, q.opacity, q.mirror);
        const int n = static_cast<int>(points.size());
        std::vector<int> index;
        for (const outline_point& p : points)
            index.push_back(add_vertex(q.axis, face_point(q.axis, q.level, p.a, p.b)));
        // (a, b) runs counter-clockwise seen from the +axis side, as the
        // axes (ua, va, axis) are right-handed: front faces +axis.
        const bool front_positive = q.high == 0;  // the low face looks up the axis
        auto triangle = [&](int a, int b, int c) {
            if (front_positive)
                object_.triangles.push_back({{a, b, c}, mat});
            else
                object_.triangles.push_back({{a, c, b}, mat});
        };
        int apex = -1;
        for (int i = 0; i < n && apex < 0; ++i)
            if (points[i].corner && points[(i + 1) % n].corner && points[(i + n - 1) % n].corner)
                apex = i;
        if (apex >= 0) {
            for (int k = 1; k + 1 < n; ++k)
                triangle(index[apex], index[(apex + k) % n], index[(apex + k + 1) % n]);
            return;
        }
        const int centre =
            add_vertex(q.axis, face_point(q.axis, q.level, (q.r.a0 + q.r.a1) / 2, (q.r.b0 + q.r.b1) / 2));
        for (int k = 0; k < n; ++k)
            triangle(centre, index[k], index[(k + 1) % n]);
    }

    const room_style& style_;
    vec3 origin_;
    vrx_object object_;
    std::vector<quad> quads_;
};

}  // namespace

void write_room_meshes(const std::string& source_dir, const std::string& level, const std::string& out_dir)
{
    for (const level_room& lr : read_level(source_dir + "/" + level + ".lev")) {
        const room_style* style = nullptr;
        for (const room_style& s : room_styles)
            if (lr.name == s.name)
                style = &s;
        for (const room_style& s : caverns_room_styles())
            if (lr.name == s.name)
                style = &s;
        if (!style)
            throw std::runtime_error("no box for room " + lr.name);
        // The room file is packed as it is; a cut one is refused here.
        source_read(source_dir + "/" + lr.name + ".RAT", true);
        const auto portals = read_portals(source_dir + "/" + lr.name + ".POR", lr.origin);
        room_builder builder(*style, lr.origin);
        for (int side = 0; side < 6; ++side) {
            auto it = portals.find(side);
            builder.add_face(side, it == portals.end() ? nullptr : &it->second);
        }
        builder.finish();
        asset_file_write(out_dir + "/" + lr.name + ".vrx", builder.text());
    }
}
