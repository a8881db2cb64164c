// Models of the demo world and their keyframe animations: a crate, a
// three-part lift platform (rigid), a four-bone creature (skinned) with
// its bind pose and its idle and walk cycles, the brute (six bones, the
// land creature that fights), the hound (seven bones, the land creature
// that guards its den and springs), and the pool's water surface (a one-bone
// grid and its undeformed twin for the height field); the small creatures
// and moving props (a frog, a spider, a bat, a shark, a gem and a piece of
// driftwood), rigid models of a few boxes each, each facing its local -z
// with its origin at the centre of the sphere that carries it.
#include <cmath>
#include <functional>

#include "tools/content/art.h"

namespace {

mat34 translation(vec3 t)
{
    mat34 m = mat34_identity;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// Rows are the images of the axes: a turn by a about x, then about y.
mat34 rotation(float about_x, float about_y, vec3 t = {0, 0, 0})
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

// A box whose faces look outwards, its texture spread once over each face.
vrx_object box(const std::string& name, vec3 low, vec3 high, const std::string& texture)
{
    vrx_object o;
    o.name = name;
    o.materials[0].texture = texture;
    o.materials[0].ambient = 0.3f;
    o.materials[0].diffuse = 0.7f;
    for (int axis = 0; axis < 3; ++axis)
        for (int high_side = 0; high_side < 2; ++high_side) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const int base = static_cast<int>(o.vertices.size());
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

kip_key key(int frame, const mat34& m)
{
    return {frame, {m.m[3][0], m.m[3][1], m.m[3][2]}, kip_rotation_of(m)};
}

// A model of a first part and parts placed on it.
void write_parts(const std::string& path, std::vector<vrx_object> parts, const std::vector<vec3>& offsets)
{
    vrx_model m;
    m.objects = std::move(parts);
    m.root = {0, mat34_identity, {}};
    for (size_t i = 1; i < m.objects.size(); ++i)
        m.root.children.push_back({static_cast<int>(i), translation(offsets[i - 1]), {}});
    vrx_write_model(path, m);
}

// The creature's bones: where each sits on its parent at rest.
const vec3 head_rest{0, 1.5f, 0};
const vec3 left_hip{-0.2f, 0.7f, 0};
const vec3 right_hip{0.2f, 0.7f, 0};
const vec3 left_shoulder{-0.5f, 1.4f, 0};
const vec3 right_shoulder{0.5f, 1.4f, 0};

// One bone's keys: its rest place turned by the pose at each frame.
struct brute_pose {
    float body_y = 0;  // the body's lift
    float body_x = 0;  // the body's turn about x: above 0 it leans back
    float head_y = 0;  // the head's turn
    float leg_l = 0;   // leg swings about x
    float leg_r = 0;
    float arm_l = 0;  // arm swings about x (pi/2: straight ahead)
    float arm_r = 0;
};

void write_brute_anim(const std::string& path, int frames, const std::vector<int>& at,
                      const std::function<brute_pose(float)>& pose)
{
    std::vector<kip_key> body, head, legl, legr, arml, armr;
    for (int f : at) {
        const brute_pose p = pose(static_cast<float>(f) / static_cast<float>(frames));
        body.push_back(key(f, rotation(p.body_x, 0, {0, p.body_y, 0})));
        head.push_back(key(f, rotation(0, p.head_y, head_rest)));
        legl.push_back(key(f, rotation(p.leg_l, 0, left_hip)));
        legr.push_back(key(f, rotation(p.leg_r, 0, right_hip)));
        arml.push_back(key(f, rotation(p.arm_l, 0, left_shoulder)));
        armr.push_back(key(f, rotation(p.arm_r, 0, right_shoulder)));
    }
    kip_write(
        path, frames,
        {{"body", body}, {"head", head}, {"legl", legl}, {"legr", legr}, {"arml", arml}, {"armr", armr}});
}

}  // namespace

void write_crate(const std::string& dir)
{
    vrx_model m;
    m.objects = {box("crate", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "CRATE")};
    m.root = {0, mat34_identity, {}};
    vrx_write_model(dir + "/CRATE.vrx", m);
}

void write_lift(const std::string& dir)
{
    vrx_model m;
    m.objects = {
        box("platform", {-1.5f, -0.15f, -1.5f}, {1.5f, 0, 1.5f}, "PLATE"),
        box("raill", {-0.08f, 0, -1.4f}, {0.08f, 1.0f, 1.4f}, "METAL"),
        box("railr", {-0.08f, 0, -1.4f}, {0.08f, 1.0f, 1.4f}, "METAL"),
    };
    m.root = {0, mat34_identity, {{1, translation({-1.4f, 0, 0}), {}}, {2, translation({1.4f, 0, 0}), {}}}};
    vrx_write_model(dir + "/LIFT.vrx", m);
}

void write_raft(const std::string& dir)
{
    // Iron plates on a frame: 2.4 square, its top at the origin.
    write_parts(dir + "/RAFT.vrx",
                {box("deck", {-1.2f, -0.1f, -1.2f}, {1.2f, 0, 1.2f}, "PLATE"),
                 box("frame", {-1.1f, -0.2f, -1.1f}, {1.1f, 0, 1.1f}, "METAL")},
                {{0, -0.1f, 0}});
}

void write_critter(const std::string& dir)
{
    vrx_object body = box("body", {-0.4f, 0.7f, -0.3f}, {0.4f, 1.5f, 0.3f}, "SKIN");
    body.fuse_source = true;
    vrx_object head = box("head", {-0.25f, 0, -0.25f}, {0.25f, 0.45f, 0.25f}, "SKIN");
    vrx_object legl = box("legl", {-0.12f, -0.7f, -0.12f}, {0.12f, 0, 0.12f}, "SKIN");
    vrx_object legr = legl;
    legr.name = "legr";
    for (vrx_object* o : {&head, &legl, &legr}) {
        o->fuse_target = true;
        o->materials[0].smooth = true;
    }
    vrx_model m;
    m.objects = {body, head, legl, legr};
    m.root = {
        0,
        mat34_identity,
        {{1, translation(head_rest), {}}, {2, translation(left_hip), {}}, {3, translation(right_hip), {}}}};
    vrx_write_model(dir + "/CRITTER.vrx", m);

    // Bind pose: frame 0 of the model's name with Z appended.
    kip_write(dir + "/CRITTERZ.KIP", 1,
              {{"body", {key(0, mat34_identity)}},
               {"head", {key(0, translation(head_rest))}},
               {"legl", {key(0, translation(left_hip))}},
               {"legr", {key(0, translation(right_hip))}}});

    // Idle: the body breathes and the head looks left and right.
    std::vector<kip_key> idle_body, idle_head;
    for (int f : {0, 10, 20, 30, 39}) {
        const float t = static_cast<float>(f) / 40.0f * 2 * PI;
        idle_body.push_back(key(f, translation({0, 0.02f * std::sin(2 * t), 0})));
        idle_head.push_back(key(f, rotation(0, 0.35f * std::sin(t), head_rest)));
    }
    kip_write(dir + "/CRITIDLE.KIP", 40,
              {{"body", idle_body},
               {"head", idle_head},
               {"legl", {key(0, translation(left_hip))}},
               {"legr", {key(0, translation(right_hip))}}});

    // Walk: the legs swing in opposition, the body bobs twice a cycle
    // and the head nods with it.
    std::vector<kip_key> walk_body, walk_head, walk_legl, walk_legr;
    for (int f : {0, 3, 6, 9, 12, 15, 18, 21, 23}) {
        const float t = static_cast<float>(f) / 24.0f * 2 * PI;
        walk_body.push_back(key(f, translation({0, 0.04f * std::cos(2 * t), 0})));
        walk_head.push_back(key(f, rotation(0.08f * std::cos(2 * t), 0, head_rest)));
        walk_legl.push_back(key(f, rotation(0.5f * std::cos(t), 0, left_hip)));
        walk_legr.push_back(key(f, rotation(-0.5f * std::cos(t), 0, right_hip)));
    }
    kip_write(dir + "/CRITWALK.KIP", 24,
              {{"body", walk_body}, {"head", walk_head}, {"legl", walk_legl}, {"legr", walk_legr}});
}

void write_water(const std::string& dir)
{
    // 8 x 8 cells of 2 units over the pool's 16 x 16 floor plan, at y = 0.
    constexpr int CELLS = 8;
    constexpr float SIZE = 2.0f;
    for (const char* name : {"WATER", "WATERS"}) {
        vrx_object grid;
        grid.name = "surface";
        grid.fuse_source = true;
        grid.materials[0].texture = "WATER1";
        grid.materials[0].ambient = 0.4f;
        grid.materials[0].diffuse = 0.6f;
        for (int z = 0; z <= CELLS; ++z)
            for (int x = 0; x <= CELLS; ++x) {
                const float px = -8 + SIZE * static_cast<float>(x);
                const float pz = -8 + SIZE * static_cast<float>(z);
                grid.vertices.push_back(
                    {{px, 0, pz}, static_cast<float>(x) * 0.5f, static_cast<float>(z) * 0.5f});
            }
        // Counter-clockwise seen from above.
        for (int z = 0; z < CELLS; ++z)
            for (int x = 0; x < CELLS; ++x) {
                const int a = z * (CELLS + 1) + x;
                const int b = a + CELLS + 1;
                grid.triangles.push_back({{a, b, a + 1}, 0});
                grid.triangles.push_back({{a + 1, b, b + 1}, 0});
            }
        vrx_model m;
        m.objects = {grid};
        m.root = {0, mat34_identity, {}};
        vrx_write_model(dir + "/" + name + ".vrx", m);
        kip_write(dir + "/" + name + "Z.KIP", 1, {{"surface", {key(0, mat34_identity)}}});
    }
}

void write_creatures(const std::string& dir)
{
    // Sphere radius 0.3: a squat body, a head in front, two hind legs.
    write_parts(dir + "/FROG.vrx",
                {box("body", {-0.3f, -0.3f, -0.3f}, {0.3f, 0.05f, 0.3f}, "MOSS"),
                 box("head", {-0.22f, -0.1f, -0.2f}, {0.22f, 0.12f, 0.05f}, "GRASS"),
                 box("legl", {-0.1f, -0.08f, -0.25f}, {0.1f, 0.08f, 0.25f}, "MOSS"),
                 box("legr", {-0.1f, -0.08f, -0.25f}, {0.1f, 0.08f, 0.25f}, "MOSS")},
                {{0, 0, -0.35f}, {-0.35f, -0.2f, 0.15f}, {0.35f, -0.2f, 0.15f}});

    // Sphere radius 0.25: a flat body on four splayed legs.
    write_parts(dir + "/SPIDER.vrx",
                {box("body", {-0.22f, -0.08f, -0.3f}, {0.22f, 0.15f, 0.3f}, "DIRT"),
                 box("legs1", {-0.45f, -0.25f, -0.04f}, {0.45f, -0.05f, 0.04f}, "DIRT"),
                 box("legs2", {-0.45f, -0.25f, -0.04f}, {0.45f, -0.05f, 0.04f}, "DIRT")},
                {{0, 0, -0.12f}, {0, 0, 0.12f}});

    // Sphere radius 0.25: a small body between two wide wings.
    write_parts(dir + "/BAT.vrx",
                {box("body", {-0.15f, -0.15f, -0.25f}, {0.15f, 0.15f, 0.25f}, "DIRT"),
                 box("wingl", {-0.6f, -0.05f, -0.2f}, {0, 0.05f, 0.25f}, "PANEL"),
                 box("wingr", {0, -0.05f, -0.2f}, {0.6f, 0.05f, 0.25f}, "PANEL")},
                {{-0.15f, 0.08f, 0}, {0.15f, 0.08f, 0}});

    // Sphere radius 0.5: a long body, a fin on its back, a tail behind.
    write_parts(dir + "/SHARK.vrx",
                {box("body", {-0.3f, -0.3f, -1.0f}, {0.3f, 0.3f, 0.8f}, "METAL"),
                 box("fin", {-0.04f, 0, -0.2f}, {0.04f, 0.45f, 0.2f}, "METAL"),
                 box("tail", {-0.04f, -0.4f, 0}, {0.04f, 0.4f, 0.35f}, "METAL")},
                {{0, 0.3f, 0.1f}, {0, 0, 0.8f}});

    // Sphere radius 0.3: two crossed golden bars.
    write_parts(dir + "/GEM.vrx",
                {box("bar", {-0.3f, -0.1f, -0.1f}, {0.3f, 0.1f, 0.1f}, "GOLD"),
                 box("cross", {-0.1f, -0.3f, -0.1f}, {0.1f, 0.3f, 0.1f}, "GOLD")},
                {{0, 0, 0}});

    // Sphere radius 0.3: the key's bow, a square ring of gold.
    write_parts(dir + "/KEYBOW.vrx",
                {box("top", {-0.25f, 0.15f, -0.05f}, {0.25f, 0.25f, 0.05f}, "GOLD"),
                 box("bottom", {-0.25f, -0.25f, -0.05f}, {0.25f, -0.15f, 0.05f}, "GOLD"),
                 box("left", {-0.25f, -0.15f, -0.05f}, {-0.15f, 0.15f, 0.05f}, "GOLD"),
                 box("right", {0.15f, -0.15f, -0.05f}, {0.25f, 0.15f, 0.05f}, "GOLD")},
                {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});

    // Sphere radius 0.3: the key's blade with two teeth.
    write_parts(dir + "/KEY.vrx",
                {box("blade", {-0.3f, -0.05f, -0.05f}, {0.3f, 0.05f, 0.05f}, "METAL"),
                 box("tooth1", {0.06f, -0.17f, -0.04f}, {0.14f, -0.05f, 0.04f}, "METAL"),
                 box("tooth2", {0.2f, -0.15f, -0.04f}, {0.28f, -0.05f, 0.04f}, "METAL")},
                {{0, 0, 0}, {0, 0, 0}});

    // Sphere radius 0.4: a log.
    write_parts(dir + "/DRIFT.vrx", {box("log", {-0.25f, -0.2f, -1.2f}, {0.25f, 0.2f, 1.2f}, "WOOD")}, {});
}

void write_brute(const std::string& dir)
{
    vrx_object body = box("body", {-0.45f, 0.7f, -0.35f}, {0.45f, 1.55f, 0.35f}, "SKIN");
    body.fuse_source = true;
    vrx_object head = box("head", {-0.3f, 0, -0.3f}, {0.3f, 0.5f, 0.3f}, "SKIN");
    vrx_object legl = box("legl", {-0.14f, -0.7f, -0.14f}, {0.14f, 0, 0.14f}, "SKIN");
    vrx_object legr = legl;
    legr.name = "legr";
    vrx_object arml = box("arml", {-0.1f, -0.65f, -0.1f}, {0.1f, 0, 0.1f}, "SKIN");
    vrx_object armr = arml;
    armr.name = "armr";
    for (vrx_object* o : {&head, &legl, &legr, &arml, &armr}) {
        o->fuse_target = true;
        o->materials[0].smooth = true;
    }
    vrx_model m;
    m.objects = {body, head, legl, legr, arml, armr};
    m.root = {0,
              mat34_identity,
              {{1, translation(head_rest), {}},
               {2, translation(left_hip), {}},
               {3, translation(right_hip), {}},
               {4, translation(left_shoulder), {}},
               {5, translation(right_shoulder), {}}}};
    vrx_write_model(dir + "/BRUTE.vrx", m);
    write_brute_anim(dir + "/BRUTEZ.KIP", 1, {0}, [](float) { return brute_pose{}; });

    const float turn = 2 * PI;
    // Standing: it breathes and looks about.
    write_brute_anim(dir + "/BRUSTAND.KIP", 40, {0, 10, 20, 30, 39}, [&](float t) {
        brute_pose p;
        p.body_y = 0.02f * std::sin(2 * turn * t);
        p.head_y = 0.4f * std::sin(turn * t);
        p.arm_l = p.arm_r = 0.1f;
        return p;
    });
    // Walking: legs and arms swing in opposition.
    write_brute_anim(dir + "/BRUWALK.KIP", 24, {0, 3, 6, 9, 12, 15, 18, 21, 23}, [&](float t) {
        brute_pose p;
        p.body_y = 0.04f * std::cos(2 * turn * t);
        p.leg_l = 0.5f * std::cos(turn * t);
        p.leg_r = -p.leg_l;
        p.arm_l = -0.4f * std::cos(turn * t);
        p.arm_r = -p.arm_l;
        return p;
    });
    // The punch: the right arm winds back, strikes straight ahead at
    // frame 8 with the body leaning into the blow, and comes back.
    write_brute_anim(dir + "/BRUPUNCH.KIP", 20, {0, 5, 8, 12, 19}, [&](float t) {
        brute_pose p;
        const float f = t * 20;
        p.arm_r = f < 5    ? -0.6f * f / 5
                  : f < 8  ? -0.6f + 2.2f * (f - 5) / 3
                  : f < 12 ? 1.6f
                           : 1.6f * (19 - f) / 7;
        p.body_x = f < 8 ? 0 : f < 12 ? -0.15f : -0.15f * (19 - f) / 7;
        return p;
    });
    // Stunned: it doubles over and shakes its head.
    write_brute_anim(dir + "/BRUSTUN.KIP", 16, {0, 4, 8, 12, 15}, [&](float t) {
        brute_pose p;
        p.body_x = -0.3f * std::sin(PI * t);
        p.head_y = 0.5f * std::sin(2 * turn * t);
        p.arm_l = p.arm_r = 0.5f * std::sin(PI * t);
        return p;
    });
    // Dying: it topples forwards and stays down.
    write_brute_anim(dir + "/BRUDIE.KIP", 24, {0, 8, 16, 23}, [&](float t) {
        brute_pose p;
        p.body_x = -1.4f * t;
        p.body_y = -0.6f * t;
        p.arm_l = p.arm_r = 1.2f * t;
        return p;
    });
    // Asleep: slumped back, breathing slowly.
    write_brute_anim(dir + "/BRUSLEEP.KIP", 40, {0, 20, 39}, [&](float t) {
        brute_pose p;
        p.body_x = 0.5f + 0.05f * std::sin(turn * t);
        p.body_y = -0.2f;
        p.head_y = 0;
        p.arm_l = p.arm_r = -0.3f;
        return p;
    });
    // Waking: it straightens up.
    write_brute_anim(dir + "/BRUWAKE.KIP", 20, {0, 10, 19}, [&](float t) {
        brute_pose p;
        p.body_x = 0.5f * (1 - t);
        p.body_y = -0.2f * (1 - t);
        p.arm_l = p.arm_r = -0.3f * (1 - t);
        return p;
    });
}

namespace {

// A skinned creature of bones hung on its first (the body): each bone a
// box placed at its rest point on the body.
struct bone_def {
    const char* name;
    vec3 low, high;  // the box, relative to the bone's joint
    vec3 rest;       // the joint on the body (zero for the body)
    const char* texture;
};

// One bone at one moment: turns about x, y and z (applied z, x, y) and a
// shift of its joint.
struct bone_pose {
    float x = 0, y = 0, z = 0;
    vec3 shift{0, 0, 0};
};

// Rows are the images of the axes: a turn about z, then about x, then y.
mat34 turn_xyz(float about_x, float about_y, float about_z, vec3 t)
{
    const mat34 xy = rotation(about_x, about_y, t);
    const float cz = std::cos(about_z), sz = std::sin(about_z);
    mat34 m = xy;
    // The z turn sends x to (cz, sz, 0) and y to (-sz, cz, 0).
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = cz * xy.m[0][c] + sz * xy.m[1][c];
        m.m[1][c] = -sz * xy.m[0][c] + cz * xy.m[1][c];
    }
    return m;
}

void write_skinned(const std::string& dir, const std::string& name, const std::vector<bone_def>& bones)
{
    vrx_model m;
    m.root = {0, mat34_identity, {}};
    for (size_t i = 0; i < bones.size(); ++i) {
        vrx_object o = box(bones[i].name, bones[i].low, bones[i].high, bones[i].texture);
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

// An animation of `frames` frames keyed at `at`; pose(t, bone) gives each
// bone's pose at t = frame / frames.
void write_skinned_anim(const std::string& path, const std::vector<bone_def>& bones, int frames,
                        const std::vector<int>& at, const std::function<bone_pose(float, int)>& pose)
{
    std::vector<kip_part_keys> parts;
    for (size_t i = 0; i < bones.size(); ++i) {
        kip_part_keys part{bones[i].name, {}};
        for (int f : at) {
            const bone_pose p = pose(static_cast<float>(f) / static_cast<float>(frames), static_cast<int>(i));
            const vec3 joint{bones[i].rest.x + p.shift.x, bones[i].rest.y + p.shift.y,
                             bones[i].rest.z + p.shift.z};
            part.keys.push_back(key(f, turn_xyz(p.x, p.y, p.z, joint)));
        }
        parts.push_back(part);
    }
    kip_write(path, frames, parts);
}

std::vector<int> every(int step, int frames)
{
    std::vector<int> at;
    for (int f = 0; f < frames - 1; f += step)
        at.push_back(f);
    at.push_back(frames - 1);
    return at;
}

// The rat: a low body on two pairs of legs, a pointed head, a long tail.
// Its feet stand at y = 0; it faces -z.
enum { RAT_BODY, RAT_HEAD, RAT_TAIL, RAT_LEGF, RAT_LEGB };
const std::vector<bone_def> rat_bones = {
    {"body", {-0.12f, 0.08f, -0.22f}, {0.12f, 0.27f, 0.22f}, {0, 0, 0}, "DIRT"},
    {"head", {-0.08f, -0.07f, -0.2f}, {0.08f, 0.07f, 0}, {0, 0.2f, -0.22f}, "DIRT"},
    {"tail", {-0.02f, -0.02f, 0}, {0.02f, 0.02f, 0.38f}, {0, 0.15f, 0.22f}, "SKIN"},
    {"legf", {-0.13f, -0.1f, -0.035f}, {0.13f, 0, 0.035f}, {0, 0.1f, -0.14f}, "DIRT"},
    {"legb", {-0.13f, -0.1f, -0.035f}, {0.13f, 0, 0.035f}, {0, 0.1f, 0.14f}, "DIRT"},
};

// The cobra: a coil on the floor, a raised neck and a hooded head.
enum { COBRA_COIL, COBRA_NECK, COBRA_HEAD, COBRA_HOOD };
const std::vector<bone_def> cobra_bones = {
    {"coil", {-0.35f, 0, -0.35f}, {0.35f, 0.18f, 0.35f}, {0, 0, 0}, "MOSS"},
    {"neck", {-0.07f, 0, -0.07f}, {0.07f, 0.7f, 0.07f}, {0, 0.15f, 0}, "MOSS"},
    {"head", {-0.09f, -0.05f, -0.22f}, {0.09f, 0.08f, 0.04f}, {0, 0.85f, 0}, "GRASS"},
    {"hood", {-0.2f, -0.2f, -0.02f}, {0.2f, 0.05f, 0.02f}, {0, 0.85f, 0.03f}, "MOSS"},
};

// The second bat: a furry body, two wings on shoulder joints, big ears.
enum { BAT2_BODY, BAT2_WINGL, BAT2_WINGR, BAT2_HEAD };
const std::vector<bone_def> bat2_bones = {
    {"body", {-0.1f, -0.12f, -0.15f}, {0.1f, 0.1f, 0.18f}, {0, 0, 0}, "DIRT"},
    {"wingl", {-0.55f, -0.02f, -0.14f}, {0, 0.02f, 0.22f}, {-0.1f, 0.04f, 0}, "PANEL"},
    {"wingr", {0, -0.02f, -0.14f}, {0.55f, 0.02f, 0.22f}, {0.1f, 0.04f, 0}, "PANEL"},
    {"head", {-0.08f, -0.07f, -0.14f}, {0.08f, 0.12f, 0}, {0, 0.02f, -0.15f}, "DIRT"},
};

}  // namespace

void write_rat(const std::string& dir)
{
    const std::vector<bone_def>& bones = rat_bones;
    write_skinned(dir, "RAT", bones);
    const float turn = 2 * PI;
    // Walking: the leg pairs swing in opposition, the tail wags.
    write_skinned_anim(dir + "/RATWALK.KIP", bones, 16, every(2, 16), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = 0.015f * std::cos(2 * turn * t);
        if (b == RAT_LEGF)
            p.x = 0.6f * std::cos(turn * t);
        if (b == RAT_LEGB)
            p.x = -0.6f * std::cos(turn * t);
        if (b == RAT_TAIL)
            p.y = 0.4f * std::sin(turn * t);
        return p;
    });
    // Sniffing: the head turns to one side, bobs, and comes back.
    for (int side : {1, -1}) {
        const char* name = side > 0 ? "/RATSNFL.KIP" : "/RATSNFR.KIP";
        write_skinned_anim(dir + name, bones, 24, every(2, 24), [&](float t, int b) {
            bone_pose p;
            if (b == RAT_HEAD) {
                p.y = static_cast<float>(side) * 0.7f * std::sin(PI * t);
                p.x = 0.25f * std::sin(4 * turn * t);
            }
            if (b == RAT_TAIL)
                p.y = -static_cast<float>(side) * 0.3f * std::sin(PI * t);
            return p;
        });
    }
    // The end of a sniff: the head lifts to the player and settles.
    write_skinned_anim(dir + "/RATSNEND.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_HEAD)
            p.x = -0.5f * std::sin(PI * t);
        if (b == RAT_BODY)
            p.x = -0.15f * std::sin(PI * t);
        return p;
    });
    // The leap: a crouch before the spring.
    write_skinned_anim(dir + "/RATLEAP.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = -0.06f * t;
        if (b == RAT_LEGF)
            p.x = 0.5f * t;
        if (b == RAT_LEGB)
            p.x = -0.5f * t;
        if (b == RAT_HEAD)
            p.x = -0.3f * t;
        return p;
    });
    // In the air: legs stretched fore and aft, the tail streaming.
    write_skinned_anim(dir + "/RATGLIDE.KIP", bones, 12, every(3, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_LEGF)
            p.x = 1.1f;
        if (b == RAT_LEGB)
            p.x = -1.1f;
        if (b == RAT_TAIL)
            p.x = -0.2f + 0.1f * std::sin(turn * t);
        return p;
    });
    // Landing: the legs take the weight and the body settles.
    write_skinned_anim(dir + "/RATLAND.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = -0.05f * std::sin(PI * t);
        if (b == RAT_LEGF)
            p.x = 1.1f * (1 - t);
        if (b == RAT_LEGB)
            p.x = -1.1f * (1 - t);
        return p;
    });
    // Pain: it flinches back and shakes its head.
    write_skinned_anim(dir + "/RATPAIN.KIP", bones, 14, every(2, 14), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.x = -0.35f * std::sin(PI * t);
        if (b == RAT_HEAD)
            p.y = 0.5f * std::sin(3 * turn * t);
        if (b == RAT_TAIL)
            p.x = -0.6f * std::sin(PI * t);
        return p;
    });
    // Dying: it rolls on its side, kicks and lies still.
    write_skinned_anim(dir + "/RATDIE.KIP", bones, 24, every(2, 24), [&](float t, int b) {
        bone_pose p;
        const float roll = std::fmin(1.0f, 2 * t);
        if (b == RAT_BODY) {
            p.z = 1.5f * roll;
            p.shift.y = -0.02f * roll;
        }
        if (b == RAT_LEGF || b == RAT_LEGB)
            p.x = 0.4f * std::sin(3 * turn * t) * (1 - t);
        return p;
    });
}

void write_cobra(const std::string& dir)
{
    const std::vector<bone_def>& bones = cobra_bones;
    write_skinned(dir, "COBRA", bones);
    // The head rides on the top of the neck: where it is when the neck
    // leans forward by `lean` and the coil sways by `sway`.
    auto head_on_neck = [](float lean, float sway, bone_pose& p) {
        const float height = 0.7f;
        const float forward = height * std::sin(lean);
        p.shift = {-forward * std::sin(sway), height * std::cos(lean) - height, -forward * std::cos(sway)};
        p.x = -0.6f * lean;
        p.y = sway;
    };
    const float turn = 2 * PI;
    // Swaying: the neck and head weave from side to side.
    write_skinned_anim(dir + "/COBSWAY.KIP", bones, 40, every(4, 40), [&](float t, int b) {
        bone_pose p;
        const float sway = 0.3f * std::sin(turn * t);
        const float lean = 0.1f + 0.05f * std::sin(2 * turn * t);
        if (b == COBRA_NECK) {
            p.x = -lean;  // a positive turn about x leans backwards
            p.y = sway;
        }
        if (b == COBRA_HEAD || b == COBRA_HOOD)
            head_on_neck(lean, sway, p);
        return p;
    });
    // The strike: it draws back, lunges at frame 10 and recovers.
    write_skinned_anim(dir + "/COBSTRIK.KIP", bones, 24, {0, 4, 8, 10, 12, 16, 20, 23}, [&](float t, int b) {
        bone_pose p;
        const float f = t * 24;
        const float lean = f < 6 ? -0.3f * f / 6 : f < 10 ? -0.3f + 1.3f * (f - 6) / 4 : 1.0f * (23 - f) / 13;
        if (b == COBRA_NECK)
            p.x = -lean;
        if (b == COBRA_HEAD || b == COBRA_HOOD)
            head_on_neck(lean, 0, p);
        return p;
    });
}

void write_bat2(const std::string& dir)
{
    const std::vector<bone_def>& bones = bat2_bones;
    write_skinned(dir, "BAT2", bones);
    const float turn = 2 * PI;
    auto flap = [&](float beat, float t, int b) {
        bone_pose p;
        if (b == BAT2_WINGL)
            p.z = beat * std::cos(turn * t);
        if (b == BAT2_WINGR)
            p.z = -beat * std::cos(turn * t);
        if (b == BAT2_BODY)
            p.shift.y = -0.03f * std::cos(turn * t);
        return p;
    };
    // Flying about: slow, wide beats.
    write_skinned_anim(dir + "/B2FLY.KIP", bones, 12, every(2, 12),
                       [&](float t, int b) { return flap(0.7f, t, b); });
    // Attacking: quick beats, the head thrust forward.
    write_skinned_anim(dir + "/B2ATTACK.KIP", bones, 10, every(1, 10), [&](float t, int b) {
        bone_pose p = flap(0.9f, t, b);
        if (b == BAT2_HEAD)
            p.x = 0.3f;
        return p;
    });
    // The bite: the head snaps down and back.
    write_skinned_anim(dir + "/B2BITE.KIP", bones, 10, every(1, 10), [&](float t, int b) {
        bone_pose p = flap(0.5f, t, b);
        if (b == BAT2_HEAD)
            p.x = 0.7f * std::sin(PI * t);
        return p;
    });
    // A light blow: the wings fold a moment.
    write_skinned_anim(dir + "/B2HIT.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        const float fold = std::sin(PI * t);
        if (b == BAT2_WINGL)
            p.z = -1.2f * fold;
        if (b == BAT2_WINGR)
            p.z = 1.2f * fold;
        if (b == BAT2_BODY)
            p.x = -0.4f * fold;
        return p;
    });
    // A heavy blow: it tumbles over once.
    write_skinned_anim(dir + "/B2TUMBLE.KIP", bones, 16, every(2, 16), [&](float t, int b) {
        bone_pose p;
        if (b == BAT2_BODY)
            p.x = turn * t;
        if (b == BAT2_WINGL)
            p.z = -0.8f * std::sin(PI * t);
        if (b == BAT2_WINGR)
            p.z = 0.8f * std::sin(PI * t);
        return p;
    });
}

void write_fish(const std::string& dir)
{
    // Sphere radius 0.2: a slim body, a tail fin behind and a fin on top.
    write_parts(dir + "/FISH.vrx",
                {box("body", {-0.07f, -0.1f, -0.25f}, {0.07f, 0.1f, 0.2f}, "WATER3"),
                 box("tail", {-0.02f, -0.12f, 0}, {0.02f, 0.12f, 0.15f}, "GOLD"),
                 box("fin", {-0.02f, 0, -0.08f}, {0.02f, 0.08f, 0.08f}, "GOLD")},
                {{0, 0, 0.2f}, {0, 0.1f, 0}});
}

namespace {

// The hound of the depths' den: a long low body on four legs, a heavy
// head with a blunt muzzle, a stiff tail. Its feet stand at y = 0; it
// faces -z.
enum { HND_BODY, HND_HEAD, HND_TAIL, HND_LEGFL, HND_LEGFR, HND_LEGBL, HND_LEGBR };
const std::vector<bone_def> hound_bones = {
    {"body", {-0.22f, 0.4f, -0.5f}, {0.22f, 0.8f, 0.5f}, {0, 0, 0}, "STONE"},
    {"head", {-0.17f, -0.15f, -0.42f}, {0.17f, 0.18f, 0}, {0, 0.75f, -0.5f}, "BRICK"},
    {"tail", {-0.04f, -0.04f, 0}, {0.04f, 0.04f, 0.45f}, {0, 0.72f, 0.5f}, "STONE"},
    {"legfl", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {-0.15f, 0.45f, -0.36f}, "DIRT"},
    {"legfr", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {0.15f, 0.45f, -0.36f}, "DIRT"},
    {"legbl", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {-0.15f, 0.45f, 0.36f}, "DIRT"},
    {"legbr", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {0.15f, 0.45f, 0.36f}, "DIRT"},
};

// The hound's shape at one moment: the body's lift and pitch (above 0
// the head rises), the head's pitch (above 0 the jaw drops toward the
// floor), the swing of the front and back leg pairs (each side its own
// sign), the tail's wag.
struct hound_pose {
    float lift = 0, pitch = 0, head = 0, head_turn = 0;
    float front_l = 0, front_r = 0, back_l = 0, back_r = 0;
    float tail = 0;
};

void write_hound_anim(const std::string& path, int frames, const std::function<hound_pose(float)>& pose)
{
    write_skinned_anim(path, hound_bones, frames, every(2, frames), [&](float t, int b) {
        const hound_pose h = pose(t);
        bone_pose p;
        switch (b) {
        case HND_BODY:
            p.shift.y = h.lift;
            p.x = h.pitch;
            break;
        case HND_HEAD:
            p.x = h.head;
            p.y = h.head_turn;
            break;
        case HND_TAIL:
            p.y = h.tail;
            p.x = -0.3f;
            break;
        case HND_LEGFL:
            p.x = h.front_l;
            break;
        case HND_LEGFR:
            p.x = h.front_r;
            break;
        case HND_LEGBL:
            p.x = h.back_l;
            break;
        case HND_LEGBR:
            p.x = h.back_r;
            break;
        }
        return p;
    });
}

// A spring through the air: a crouch until `off`, legs stretched fore and
// aft in the air, gathered again for the landing after `down`.
hound_pose spring(float t, float off, float down)
{
    hound_pose p;
    if (t < off) {
        const float c = t / off;
        p.lift = -0.15f * c;
        p.pitch = -0.1f * c;
        p.front_l = p.front_r = 0.4f * c;
        p.back_l = p.back_r = -0.4f * c;
    } else if (t < down) {
        p.pitch = 0.15f;
        p.head = -0.3f;
        p.front_l = p.front_r = 1.0f;
        p.back_l = p.back_r = -1.0f;
        p.tail = 0;
    } else {
        const float c = (1 - t) / (1 - down);
        p.lift = -0.1f * c;
        p.front_l = p.front_r = 0.3f * c;
        p.back_l = p.back_r = -0.3f * c;
    }
    return p;
}

}  // namespace

void write_hound(const std::string& dir)
{
    write_skinned(dir, "HOUND", hound_bones);
    const float turn = 2 * PI;
    // Standing: it pants, its tail sways.
    write_hound_anim(dir + "/HNDSTAND.KIP", 40, [&](float t) {
        hound_pose p;
        p.lift = 0.015f * std::sin(4 * turn * t);
        p.head = 0.1f * std::sin(4 * turn * t);
        p.tail = 0.3f * std::sin(turn * t);
        return p;
    });
    // On guard: head low, shoulders down, the tail stiff and still but
    // for a twitch, the head swinging slowly from side to side.
    write_hound_anim(dir + "/HNDGUARD.KIP", 40, [&](float t) {
        hound_pose p;
        p.lift = -0.08f;
        p.pitch = -0.12f;
        p.head = 0.35f;
        p.head_turn = 0.5f * std::sin(turn * t);
        p.front_l = p.front_r = 0.15f;
        p.tail = 0.08f * std::sin(4 * turn * t);
        return p;
    });
    // Walking: the diagonal legs swing together.
    write_hound_anim(dir + "/HNDWALK.KIP", 24, [&](float t) {
        hound_pose p;
        const float s = 0.55f * std::cos(turn * t);
        p.lift = 0.03f * std::cos(2 * turn * t);
        p.front_l = p.back_r = s;
        p.front_r = p.back_l = -s;
        p.tail = 0.25f * std::sin(turn * t);
        return p;
    });
    // The jump: a deep crouch, the spring and the landing.
    write_hound_anim(dir + "/HNDJUMP.KIP", 30, [&](float t) { return spring(t, 0.27f, 0.75f); });
    // The leap's three parts: the crouch, the glide (held while it flies)
    // and the landing.
    write_hound_anim(dir + "/HNDLPST.KIP", 10, [&](float t) { return spring(0.25f * t, 0.25f, 1); });
    write_hound_anim(dir + "/HNDLPGL.KIP", 12, [&](float t) {
        hound_pose p = spring(0.5f, 0, 1);
        p.tail = 0.1f * std::sin(turn * t);
        return p;
    });
    write_hound_anim(dir + "/HNDLPEND.KIP", 12, [&](float t) { return spring(0.8f + 0.2f * t, 0.1f, 0.8f); });
    // The cat leap: a wary sideways bound, the body twisting in the air.
    write_hound_anim(dir + "/HNDCLEAP.KIP", 30, [&](float t) {
        hound_pose p = spring(t, 0.27f, 0.73f);
        p.head_turn = 0.6f * std::sin(PI * t);
        p.tail = -0.8f * std::sin(PI * t);
        return p;
    });
    // The chucky bite: it springs at the hero's throat, jaws first.
    write_hound_anim(dir + "/HNDCBITE.KIP", 30, [&](float t) {
        hound_pose p = spring(t, 0.27f, 0.67f);
        if (t >= 0.27f && t < 0.67f)
            p.head = 0.25f * std::sin(6 * turn * t);
        return p;
    });
    // The pound: it rears on its hind legs and slams its forepaws down.
    write_hound_anim(dir + "/HNDPOUND.KIP", 24, [&](float t) {
        hound_pose p;
        const float up = t < 0.45f ? t / 0.45f : t < 0.55f ? 1 - (t - 0.45f) / 0.1f : 0;
        p.pitch = 0.7f * up;
        p.lift = 0.25f * up;
        p.front_l = p.front_r = 0.9f * up;
        p.back_l = p.back_r = -0.3f * up;
        p.head = -0.4f * up;
        return p;
    });
    // The swipe of a forepaw at a hero who stands against it.
    write_hound_anim(dir + "/HNDSWIPE.KIP", 20, [&](float t) {
        hound_pose p;
        p.front_r = 1.3f * std::sin(PI * t);
        p.head_turn = 0.3f * std::sin(PI * t);
        p.pitch = 0.1f * std::sin(PI * t);
        return p;
    });
    // Stunned: it flinches and shakes its head.
    write_hound_anim(dir + "/HNDSTUN.KIP", 16, [&](float t) {
        hound_pose p;
        p.lift = -0.1f * std::sin(PI * t);
        p.head_turn = 0.6f * std::sin(2 * turn * t);
        p.tail = -0.6f;
        return p;
    });
    // Dying: it sinks onto its side and stays down.
    write_hound_anim(dir + "/HNDDIE.KIP", 24, [&](float t) {
        hound_pose p;
        p.lift = -0.4f * t;
        p.head = 0.6f * t;
        p.front_l = p.back_l = 1.2f * t;
        p.front_r = p.back_r = -1.2f * t;
        return p;
    });
}
