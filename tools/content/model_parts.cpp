// The building blocks of every model (see model_parts.h).
#include "tools/content/model_parts.h"

#include <cmath>

// Points are row vectors here: rows 0 to 2 are the images of the axes and row 3 is the offset, so
// only row 3 departs from the identity.
mat34 translation(vec3 t)
{
    mat34 m = mat34_identity;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// Angles are in radians. With about_x = 0 and about_y = PI / 2, row 2 becomes about (1, 0, 0), so
// z swings onto +x, and row 0 becomes (0, 0, -1).
mat34 rotation(float about_x, float about_y, vec3 t)
{
    const float cx = std::cos(about_x), sx = std::sin(about_x);
    const float cy = std::cos(about_y), sy = std::sin(about_y);
    mat34 m = mat34_identity;
    // R = Ry * Rx applied to the axes.
    m.m[0][0] = cy;
    m.m[0][1] = 0;
    m.m[0][2] = -sy;
    m.m[1][0] = sy * sx;
    m.m[1][1] = cx;
    m.m[1][2] = cy * sx;
    m.m[2][0] = sy * cx;
    m.m[2][1] = -sx;
    m.m[2][2] = cy * cx;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

mat34 turn_xyz(float about_x, float about_y, float about_z, vec3 t)
{
    // The z turn comes first, so its rows are mixed from the finished x and y turn. Row 2 and the
    // offset stay as copied, since a turn about z moves neither.
    const mat34 xy = rotation(about_x, about_y, t);
    const float cz = std::cos(about_z), sz = std::sin(about_z);
    mat34 m = xy;
    // The z turn sends x to (cz, sz, 0) and y to (-sz, cz, 0).
    for (int c = 0; c < 3; ++c) {
        // Both rows read from xy, not m, because row 0 of m is already overwritten when row 1 is
        // worked out.
        m.m[0][c] = cz * xy.m[0][c] + sz * xy.m[1][c];
        m.m[1][c] = -sz * xy.m[0][c] + cz * xy.m[1][c];
    }
    return m;
}

// The clamp holds the ends flat outside 0..1. Within it, half a cosine wave gives about 0.146 at t
// = 0.25 and 0.5 at t = 0.5.
float ease(float t) { return 0.5f - 0.5f * std::cos(PI * std::fmin(1.0f, std::fmax(0.0f, t))); }

// Each of the six faces gets four vertices of its own, 24 in all, so that it can carry the whole
// texture. Low must not exceed high on any axis, or the winding turns inwards.
vrx_object box(const std::string& name, vec3 low, vec3 high, const std::string& texture)
{
    vrx_object o;
    o.name = name;
    o.materials[0].texture = texture;
    o.materials[0].ambient = 0.3f;
    o.materials[0].diffuse = 0.7f;
    for (int axis = 0; axis < 3; ++axis)
        for (int high_side = 0; high_side < 2; ++high_side) {
            // The cyclic order makes ua cross va point along +axis, which the winding below relies
            // on: axis 2 gives x and y, whose cross product is +z.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const int base = static_cast<int>(o.vertices.size());
            // The corners run round the face. Each pair both picks the low or high side and serves
            // as the texture coordinate.
            const float as[4] = {0, 1, 1, 0}, bs[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) {
                vec3 p{};
                (&p.x)[axis] = high_side ? (&high.x)[axis] : (&low.x)[axis];
                (&p.x)[ua] = as[i] ? (&high.x)[ua] : (&low.x)[ua];
                (&p.x)[va] = bs[i] ? (&high.x)[va] : (&low.x)[va];
                o.vertices.push_back({p, as[i], bs[i]});
            }
            // Counter-clockwise in (ua, va) faces +axis: the high face
            // keeps that winding, the low face turns it round.
            if (high_side) {
                o.triangles.push_back({{base, base + 1, base + 2}, 0});
                o.triangles.push_back({{base, base + 2, base + 3}, 0});
            } else {
                o.triangles.push_back({{base, base + 2, base + 1}, 0});
                o.triangles.push_back({{base, base + 3, base + 2}, 0});
            }
        }
    return o;
}

namespace {

// The body's shift that rests the lowest corner of the parts' boxes on the floor.
float floor_lift(const std::vector<mat34>& placed, const std::vector<part_box>& boxes)
{
    float lowest = 1e30f;
    for (size_t i = 0; i < placed.size(); ++i) {
        // Part 0 is already placed in the world. The others are relative to it, so their own
        // matrix applies first and the body's second.
        mat34 at = placed[0];
        if (i > 0)
            mat34_mul(at, placed[i], placed[0]);
        const part_box& b = boxes[i];
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of corner choose high x, y and z: corner 5 is high x, low y, high z.
            // All eight are tried because a turned box can rest on any of them.
            const vec3 c{corner & 1 ? b.high.x : b.low.x, corner & 2 ? b.high.y : b.low.y,
                         corner & 4 ? b.high.z : b.low.z};
            vec3 p;
            mat34_transform_point(p, c, at);
            lowest = std::fmin(lowest, p.y);
        }
    }
    // A lowest corner at -0.3 raises the body by 0.3, and one at 0.2 lowers it by 0.2.
    return -lowest;
}

}  // namespace

void write_boxed_anim(const std::string& path, const boxed_parts& parts, int frames,
                      const std::vector<int>& at, const std::function<std::vector<mat34>(float)>& placed,
                      bool grounded)
{
    std::vector<kip_part_keys> keys;
    for (const char* name : parts.names)
        keys.push_back({name, {}});
    for (int f : at) {
        // The last frame stops short of t = 1: frame 29 of 30 gives about 0.967. The callback must
        // return a matrix for each name, in the same order.
        std::vector<mat34> m = placed(static_cast<float>(f) / static_cast<float>(frames));
        // Moving the body alone is enough, as the other parts hang on it.
        if (grounded)
            m[0].m[3][1] += floor_lift(m, parts.boxes);
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i].keys.push_back(key(f, m[i]));
    }
    kip_write(path, frames, keys);
}

vrx_model biped_model(vrx_object body, vrx_object head, const vrx_object& leg, const vrx_object& arm,
                      const biped_rests& at)
{
    body.fuse_source = true;
    vrx_object legl = leg, legr = leg, arml = arm, armr = arm;
    legl.name = "legl";
    legr.name = "legr";
    arml.name = "arml";
    armr.name = "armr";
    // The flags must be set before the objects are copied into the model below.
    for (vrx_object* o : {&head, &legl, &legr, &arml, &armr}) {
        o->fuse_target = true;
        o->materials[0].smooth = true;
    }
    vrx_model m;
    // This order fixes the indices 0 to 5 that the root and its children use.
    m.objects = {body, head, legl, legr, arml, armr};
    m.root = {0,
              mat34_identity,
              {{1, translation(at.head), {}},
               {2, translation(at.hip_l), {}},
               {3, translation(at.hip_r), {}},
               {4, translation(at.shoulder_l), {}},
               {5, translation(at.shoulder_r), {}}}};
    return m;
}

boxed_parts biped_parts(const part_box& body, const part_box& head, const part_box& leg, const part_box& arm)
{
    // The leg and arm boxes appear twice, once for each side, to stay in step with the names.
    return {{"body", "head", "legl", "legr", "arml", "armr"}, {body, head, leg, leg, arm, arm}};
}

kip_key key(int frame, const mat34& m)
{
    return {frame, {m.m[3][0], m.m[3][1], m.m[3][2]}, kip_rotation_of(m)};
}

// Needs at least one part, and one offset fewer than parts: offsets[0] places part 1, as part 0 is
// the root.
void write_parts(const std::string& path, std::vector<vrx_object> parts, const std::vector<vec3>& offsets)
{
    vrx_model m;
    m.objects = std::move(parts);
    m.root = {0, mat34_identity, {}};
    for (size_t i = 1; i < m.objects.size(); ++i)
        m.root.children.push_back({static_cast<int>(i), translation(offsets[i - 1]), {}});
    vrx_write_model(path, m);
}

void write_skinned(const std::string& dir, const std::string& name, const std::vector<bone_def>& bones)
{
    vrx_model m;
    m.root = {0, mat34_identity, {}};
    for (size_t i = 0; i < bones.size(); ++i) {
        vrx_object o = box(bones[i].name, bones[i].low, bones[i].high, bones[i].texture);
        // The first bone becomes the root at the identity and its rest is not used here, but the
        // bind pose below does write it, so it must be zero for the two to agree.
        if (i == 0) {
            o.fuse_source = true;
        } else {
            o.fuse_target = true;
            o.materials[0].smooth = true;
            m.root.children.push_back({static_cast<int>(i), translation(bones[i].rest), {}});
        }
        m.objects.push_back(o);
    }
    vrx_write_model(dir + "/" + name + ".vrx", m);
    // Bind pose: frame 0 of the model's name with Z appended.
    std::vector<kip_part_keys> parts;
    for (const bone_def& b : bones)
        parts.push_back({b.name, {key(0, translation(b.rest))}});
    kip_write(dir + "/" + name + "Z.KIP", 1, parts);
}

void write_skinned_anim(const std::string& path, const std::vector<bone_def>& bones, int frames,
                        const std::vector<int>& at, const std::function<bone_pose(float, int)>& pose)
{
    std::vector<kip_part_keys> parts;
    for (size_t i = 0; i < bones.size(); ++i) {
        kip_part_keys part{bones[i].name, {}};
        for (int f : at) {
            const bone_pose p = pose(static_cast<float>(f) / static_cast<float>(frames), static_cast<int>(i));
            // The shift is added to the rest point in the body's space, unaffected by the bone's
            // own turn. A default pose therefore gives the bind pose again.
            const vec3 joint{bones[i].rest.x + p.shift.x, bones[i].rest.y + p.shift.y,
                             bones[i].rest.z + p.shift.z};
            part.keys.push_back(key(f, turn_xyz(p.x, p.y, p.z, joint)));
        }
        parts.push_back(part);
    }
    kip_write(path, frames, parts);
}

// Step must be positive and frames at least 1. For example, every(4, 10) gives 0, 4, 8, 9.
std::vector<int> every(int step, int frames)
{
    std::vector<int> at;
    // Stopping before the last frame keeps it from being listed twice when step lands on it:
    // every(3, 10) gives 0, 3, 6, 9.
    for (int f = 0; f < frames - 1; f += step)
        at.push_back(f);
    at.push_back(frames - 1);
    return at;
}
