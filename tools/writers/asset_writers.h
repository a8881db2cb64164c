// Writers of the asset files the model, texture and animation readers
// load: .pal, .txl (with mip chains), .tan, .vrx (rooms, rigid and skinned
// models) and .KIP. Text files end their lines with CR LF. Every writer
// returns the file's bytes (the *_text and *_bytes forms) or writes them
// to a path, failing loudly when the file cannot be written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/quat.h"

// ---- Palette (.pal) -------------------------------------------------------

struct rgb_colour {
    uint8_t r, g, b;
};

using palette_colours = std::array<rgb_colour, 256>;

// "PAL 256" and one "r g b" line per entry.
std::string pal_text(const palette_colours& colours);
void pal_write(const std::string& path, const palette_colours& colours);

// ---- Texture list (.txl) --------------------------------------------------

struct txl_texture {
    std::string name;             // at most 8 characters
    int log2_side;                // the texture is 2^log2_side texels square
    std::vector<uint8_t> texels;  // the top level, row by row (texel (u, v) at v * side + u)
};

// The whole mip chain of a texture: the top level followed by each
// smaller level down to 1 x 1, every texel of a level the average (in
// RGB) of the 2 x 2 texels above it, mapped to the nearest palette entry.
std::vector<uint8_t> txl_mip_chain(const txl_texture& texture, const palette_colours& palette);
// The palette entry nearest to a colour (first of equals).
uint8_t palette_nearest(const palette_colours& palette, int r, int g, int b);
std::string txl_bytes(const std::vector<txl_texture>& textures, const palette_colours& palette);
void txl_write(const std::string& path, const std::vector<txl_texture>& textures,
               const palette_colours& palette);

// ---- Texture animations (.tan) --------------------------------------------

struct tan_animation {
    std::vector<std::string> frames;  // texture names; the first is the animated slot
    float seconds_per_frame;
};

std::string tan_text(const std::vector<tan_animation>& animations);
void tan_write(const std::string& path, const std::vector<tan_animation>& animations);

// ---- Model files (.vrx) ---------------------------------------------------

struct vrx_material {
    std::string texture;   // empty: untextured, drawn in `colour`
    vec3 colour{1, 1, 1};  // components 0..1
    float ambient = 0.2f;
    float diffuse = 0.8f;
    float opacity = 1.0f;
    bool smooth = false;  // vertex lighting
    // The reflection map of the triangles, as a "##REF_MAP" comment gives
    // it ("PLANE_XZ 1", "SPHERE 0.5"); empty: none.
    std::string ref_map;
    float specular = 0;
    // The three terms as "ambient", "diffuse" and "specular" lines
    // instead of one "surface" line.
    bool separate_terms = false;
};

struct vrx_vertex {
    vec3 position;
    float u = 0.5f;
    float v = 0.5f;
};

struct vrx_triangle {
    int v[3];          // 0-based indices into the object's vertices
    int material = 0;  // index into the object's materials
};

// One object: its triangles are grouped by plane, every triangle in the
// list of its plane, and the planes chained into a BSP. The object must
// be convex (a room seen from inside, or a convex part), so that every
// other plane lies on one side of each plane. A plane holds at most 80
// triangles per facing; bigger faces are written as several records.
struct vrx_object {
    std::string name;
    bool fuse_source = false;
    bool fuse_target = false;
    std::vector<vrx_vertex> vertices;
    std::vector<vrx_triangle> triangles;
    std::vector<vrx_material> materials{vrx_material{}};
};

// A "scale", "rotate" or "translate" line after a part's transform.
struct vrx_step {
    const char* word;
    vec3 value;
};

// A placed part: the object it shows, its rest transform relative to its
// parent, and its children. Its steps move the matrix stack after the
// transform: they place a skinned model's vertices and leave a rigid
// model's parts where the transform puts them.
struct vrx_part {
    int object;
    mat34 transform;
    std::vector<vrx_part> children;
    std::vector<vrx_step> steps{};
};

struct vrx_model {
    std::vector<vrx_object> objects;
    vrx_part root;
};

// Shapes for making objects. A quad is appended as two triangles (p0, p1,
// p2), (p0, p2, p3) that face `facing` (p1 and p3 swap when needed); its
// texture coordinates are the positions projected on two axes of the face,
// divided by uv_scale, so that coplanar quads share one mapping.
void vrx_add_quad(vrx_object& o, vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 facing, int material = 0,
                  float uv_scale = 4.0f);
// A box from low to high with cells x cells quads on each face, looking
// inwards (a room) or outwards (a solid part).
vrx_object vrx_box(const std::string& name, vec3 low, vec3 high, int cells, bool inward, int material = 0);

// A room: one object placed once.
std::string vrx_room_text(const vrx_object& room);
void vrx_write_room(const std::string& path, const vrx_object& room);
// A rigid or skinned model (skinned when an object has fuse_source): the
// objects, then one clump with the part hierarchy laid out as
// transformbegin / transform / clumpbegin ... clumpend / transformend,
// parts in pre-order.
std::string vrx_model_text(const vrx_model& model);
void vrx_write_model(const std::string& path, const vrx_model& model);

// ---- Keyframe animations (.KIP) -------------------------------------------

struct kip_key {
    int frame;
    vec3 position;
    quat rotation;  // as the file stores it (see kip_rotation_of)
};

struct kip_part_keys {
    std::string name;
    std::vector<kip_key> keys;  // frames increasing; positions and rotations keyed together
};

// The file quaternion whose sampled matrix has the rotation rows of m.
quat kip_rotation_of(const mat34& m);
// Linear position keys (c0 = the key's value, c1 = next minus this, c2 =
// c3 = 0) and rotation keys whose control quaternions make the spline
// reduce to slerp between neighbouring keys (neighbours are put on the
// same hemisphere).
std::string kip_text(int frames, const std::vector<kip_part_keys>& parts);
void kip_write(const std::string& path, int frames, const std::vector<kip_part_keys>& parts);

// Writes bytes to a file; fatal when it cannot be written. With a sink
// installed, the bytes go to the sink instead (a builder that writes all
// its files at once, or none).
void asset_file_write(const std::string& path, const std::string& bytes);
using asset_file_sink = void (*)(const std::string& path, const std::string& bytes);
void asset_file_set_sink(asset_file_sink sink);
