// The chasm's crypt: its two textures (carved walls fine enough to be
// seen close, and glowing embers with gaps keyed out), its torch, flask,
// runes, altar and brazier (models), the flames over the brazier and the
// altar (a model and its two animations), the runes' inventory icons, and
// the crypt's two stereo samples (a chant and the brazier's embers).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/art.h"
#include "tools/content/model_parts.h"
#include "tools/writers/sound_writers.h"

namespace {

constexpr int RATE = 22050;
constexpr float TAU = 6.2831853f;

// A box whose faces look outwards, in one material.
vrx_object solid(const std::string& name, vec3 low, vec3 high, const vrx_material& m, int cells = 1)
{
    vrx_object o = vrx_box(name, low, high, cells, false);
    o.materials[0] = m;
    return o;
}

vrx_material textured(const std::string& texture, const std::string& ref_map = "")
{
    vrx_material m;
    m.texture = texture;
    m.ambient = 0.3f;
    m.diffuse = 0.7f;
    m.ref_map = ref_map;
    return m;
}

// Untextured, lit at its corners.
vrx_material painted(vec3 colour)
{
    vrx_material m;
    m.colour = colour;
    m.ambient = 0.25f;
    m.diffuse = 0.75f;
    m.smooth = true;
    return m;
}

void write_rigid(const std::string& path, std::vector<vrx_object> parts)
{
    vrx_model m;
    m.objects = std::move(parts);
    m.root = {0, mat34_identity, {}};
    for (size_t i = 1; i < m.objects.size(); ++i)
        m.root.children.push_back({static_cast<int>(i), mat34_identity, {}});
    vrx_write_model(path, m);
}

// A model of one bone (drawn as skinned models are) and its bind pose.
void write_one_bone(const std::string& dir, const std::string& name, const vrx_object& bone)
{
    vrx_model m;
    m.objects = {bone};
    m.root = {0, mat34_identity, {}};
    vrx_write_model(dir + "/" + name + ".vrx", m);
    kip_write(dir + "/" + name + "Z.KIP", 1,
              {{bone.name, {{0, {0, 0, 0}, kip_rotation_of(mat34_identity)}}}});
}

// The altar's text with what its carver left in it: its triangles inside
// a material of their own (no bump map), and after its planes the grid
// and the quadric of its rounded top, which the game reads and does not
// draw.
std::string altar_text()
{
    vrx_model m;
    m.objects = {solid("altar", {-1.5f, 0, -1}, {1.5f, 1, 1}, textured("MARBLE"), 4)};
    m.root = {0, mat34_identity, {}};
    std::string text = vrx_model_text(m);
    const size_t first_vertex = text.find("surface ");
    text.insert(first_vertex, "materialbegin\r\nbumpmap NULL\r\n");
    const size_t first_plane = text.find("plane ");
    text.insert(first_plane, "materialend\r\n");
    const size_t end = text.find("objectend");
    text.insert(end, "grid 0 0 3 2\r\nquadric 1 0 1 0 0 0 0 -1 0 -2.25\r\n");
    return text;
}

// 32 x 32 icons, black keyed out: a stone tablet carved with a rune, a
// stroke lit for every rune held (RUNE0 one, RUNE2 all three).
void write_rune_icons(const std::string& dir, const palette_colours& palette)
{
    for (int f = 0; f < 3; ++f) {
        bmp_picture p(32, 32);
        for (int y = 6; y < 28; ++y)
            for (int x = 9; x < 23; ++x)
                p.put(x, y, ramp_index(RAMP_SLATE, x == 9 || y == 6 ? 12 : 7));
        const int strokes[3][4] = {{15, 9, 1, 15}, {12, 12, 8, 1}, {12, 19, 8, 1}};
        for (int s = 0; s < 3; ++s) {
            const uint8_t c = s <= f ? ramp_index(RAMP_GOLD, 14) : ramp_index(RAMP_SLATE, 3);
            for (int y = strokes[s][1]; y < strokes[s][1] + strokes[s][3]; ++y)
                for (int x = strokes[s][0]; x < strokes[s][0] + strokes[s][2]; ++x)
                    p.put(x, y, c);
        }
        asset_file_write(dir + "/RUNE" + std::to_string(f) + ".BMP", bmp_bytes(p, palette));
    }
}

// A low chant in two voices, one a little apart on each side; it loops.
std::vector<int16_t> chant()
{
    const int frames = RATE * 2;
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float swell = 0.6f + 0.4f * std::sin(TAU * 0.5f * t);
        const float left = std::sin(TAU * 110 * t) + 0.4f * std::sin(TAU * 220 * t);
        const float right = std::sin(TAU * 165 * t) + 0.3f * std::sin(TAU * 330 * t);
        out.push_back(static_cast<int16_t>(9000 * swell * left));
        out.push_back(static_cast<int16_t>(9000 * swell * right));
    }
    return out;
}

// Crackling embers: sparse clicks, each on one side.
std::vector<int16_t> embers()
{
    const int frames = RATE;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    uint32_t state = 12345;
    for (int i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        if ((state >> 24) < 3) {
            const int side = (state >> 8) & 1;
            for (int k = 0; k < 40 && i + k < frames; ++k)
                out[static_cast<size_t>(i + k) * 2 + static_cast<size_t>(side)] =
                    static_cast<int16_t>(20000 * std::exp(-k / 8.0f) * (k % 2 ? -1 : 1));
        }
    }
    return out;
}

// Tileable value noise of the content builder, 0..1, over a texture of
// `side` texels with `cells` lattice cells across.
float texture_noise(uint32_t seed, int x, int y, int side, int cells)
{
    const float f = static_cast<float>(cells) / static_cast<float>(side);
    return tile_fractal(seed, static_cast<float>(x) * f, static_cast<float>(y) * f, cells, 3);
}

uint8_t shade(int ramp, float brightness)
{
    return ramp_index(ramp, std::clamp(static_cast<int>(std::lround(brightness * 15.0f)), 0, 14));
}

// 256 x 256: four rows of slate blocks, each carved with a rune whose
// strokes catch a little gold.
txl_texture rune_wall()
{
    constexpr int SIDE = 256;
    txl_texture t{"RUNEWALL", 8, std::vector<uint8_t>(SIDE * SIDE)};
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int row = y / 64;
            const int bx = (x + (row % 2) * 32) % 64, by = y % 64;
            const float n = texture_noise(301, x, y, SIDE, 32);
            uint8_t c = shade(RAMP_SLATE, 0.35f + 0.3f * n);
            if (bx < 2 || by < 2)
                c = shade(RAMP_SLATE, 0.1f);
            const bool stroke = (bx >= 30 && bx < 34 && by >= 14 && by < 50) ||
                                (by >= 22 && by < 25 && bx >= 22 && bx < 42) ||
                                (by >= 38 && by < 41 && bx >= 24 + (row % 3) * 4 && bx < 40);
            if (stroke)
                c = shade(RAMP_GOLD, 0.3f + 0.2f * n);
            t.texels[static_cast<size_t>(y * SIDE + x)] = c;
        }
    return t;
}

// 64 x 64: glowing coals; the gaps between them are the colour key.
txl_texture embers_texture()
{
    constexpr int SIDE = 64;
    txl_texture t{"EMBERS", 6, std::vector<uint8_t>(SIDE * SIDE)};
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float n = texture_noise(311, x, y, SIDE, 8);
            t.texels[static_cast<size_t>(y * SIDE + x)] = n < 0.35f ? 255 : shade(RAMP_LAVA, 0.3f + n * 0.7f);
        }
    return t;
}

}  // namespace

std::vector<txl_texture> crypt_textures() { return {rune_wall(), embers_texture()}; }

void write_crypt(const std::string& dir, const palette_colours& palette)
{
    // Sphere radius 0.5: a wooden handle with a burning head.
    write_rigid(dir + "/TORCH.vrx",
                {solid("handle", {-0.06f, -0.5f, -0.06f}, {0.06f, 0.3f, 0.06f}, textured("WOOD")),
                 solid("flame", {-0.12f, 0.3f, -0.12f}, {0.12f, 0.5f, 0.12f}, painted({1.0f, 0.55f, 0.1f}))});
    // Sphere radius 0.3: a red flask with a cork.
    write_rigid(dir + "/FLASK.vrx",
                {solid("flask", {-0.18f, -0.3f, -0.18f}, {0.18f, 0.1f, 0.18f}, painted({0.8f, 0.1f, 0.1f})),
                 solid("cork", {-0.07f, 0.1f, -0.07f}, {0.07f, 0.25f, 0.07f}, textured("WOOD"))});
    // Sphere radius 0.4: a polished slate tablet that mirrors the room
    // round it, a one-bone model.
    vrx_object tablet =
        solid("tablet", {-0.25f, -0.35f, -0.06f}, {0.25f, 0.35f, 0.06f}, textured("PLATE", "SPHERE 0.5"));
    tablet.fuse_source = true;
    write_one_bone(dir, "RUNE", tablet);
    asset_file_write(dir + "/ALTAR.vrx", altar_text());

    // The brazier's bowl: a one-bone model, its sides painted and lit at
    // their corners.
    vrx_object bowl = solid("bowl", {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, painted({0.45f, 0.3f, 0.2f}), 2);
    // Its top: the embers, the dark between them seen through.
    bowl.materials.push_back(textured("EMBERS"));
    for (vrx_triangle& t : bowl.triangles)
        if (bowl.vertices[t.v[0]].position.y > 0.49f && bowl.vertices[t.v[1]].position.y > 0.49f &&
            bowl.vertices[t.v[2]].position.y > 0.49f)
            t.material = 1;
    bowl.fuse_source = true;
    write_one_bone(dir, "BRAZIER", bowl);

    // A tongue of flame: a one-bone model standing on its base, and its
    // two animations, a lick (it leaps and sways) and a gutter (it sinks
    // and leans, trembling).
    vrx_object tongue = solid("flame", {-0.15f, 0, -0.15f}, {0.15f, 0.6f, 0.15f}, painted({1.0f, 0.6f, 0.15f}));
    tongue.fuse_source = true;
    write_one_bone(dir, "FLAME", tongue);
    const std::vector<bone_def> flame_bone = {{"flame", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, ""}};
    write_skinned_anim(dir + "/FLAMLICK.KIP", flame_bone, 8, every(1, 8), [](float t, int) {
        bone_pose p;
        p.z = 0.25f * std::sin(TAU * t);
        p.shift = {0, 0.12f * std::sin(2 * TAU * t), 0};
        return p;
    });
    write_skinned_anim(dir + "/FLAMGUTR.KIP", flame_bone, 12, every(1, 12), [](float t, int) {
        bone_pose p;
        p.x = 0.35f + 0.1f * std::sin(3 * TAU * t);
        p.shift = {0, -0.25f + 0.05f * std::sin(TAU * t), 0};
        return p;
    });

    write_rune_icons(dir, palette);
    asset_file_write(dir + "/CHANT.WAV", wav_bytes(RATE, 16, 2, chant()));
    asset_file_write(dir + "/EMBERS.WAV", wav_bytes(RATE, 8, 2, embers()));
}
