// The player's models and animations: a body of hips and two legs seen
// when looking down, two arms held in front of the eyes, and the ring of
// stars of a dizzy spell. Both the body and the arms are skinned; every
// animation the player's movement chooses is here, in the order of the
// BODY_ANIM lists of PLAYER.OAT.
#include <cmath>
#include <functional>

#include "core/maths.h"
#include "tools/content/art.h"

namespace {

// Builds the player's models out of boxes and writes their animations as sampled keys. A pose
// function maps a bone name and a time from 0 to 1 to a small turn and offset; keyed samples it,
// place turns the result and the bone's rest position into a matrix, and key splits that into a
// position and a rotation for the file. The rest tables feed both the model's hierarchy and the
// keys, so the two agree. Bone names tie it together: they must match in the objects, the tables
// and the pose functions.
mat34 place(vec3 t, float about_x = 0, float about_y = 0, float about_z = 0)
{
    const float cx = std::cos(about_x), sx = std::sin(about_x);
    const float cy = std::cos(about_y), sy = std::sin(about_y);
    const float cz = std::cos(about_z), sz = std::sin(about_z);
    // Rows are the images of the axes: about z, then x, then y.
    mat34 rz = mat34_identity, rx = mat34_identity, ry = mat34_identity;
    rz.m[0][0] = cz;
    rz.m[0][1] = sz;
    rz.m[1][0] = -sz;
    rz.m[1][1] = cz;
    rx.m[1][1] = cx;
    rx.m[1][2] = sx;
    rx.m[2][1] = -sx;
    rx.m[2][2] = cx;
    ry.m[0][0] = cy;
    ry.m[0][2] = -sy;
    ry.m[2][0] = sy;
    ry.m[2][2] = cy;
    mat34 a, m;
    mat34_mul(a, rz, rx);
    mat34_mul(m, a, ry);
    // The position is set after the products, so the turns leave it as it is.
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

kip_key key(int frame, const mat34& m)
{
    return {frame, {m.m[3][0], m.m[3][1], m.m[3][2]}, kip_rotation_of(m)};
}

// A source is the piece the others hang from (hips, chest or ring), and its limbs are the targets;
// the two flags are always opposite, and only targets are smooth.
vrx_object limb(const std::string& name, vec3 low, vec3 high, const std::string& texture, bool source)
{
    vrx_object o = vrx_box(name, low, high, 1, false);
    o.materials[0].texture = texture;
    o.materials[0].ambient = 0.35f;
    o.materials[0].diffuse = 0.65f;
    o.materials[0].smooth = !source;
    o.fuse_source = source;
    o.fuse_target = !source;
    return o;
}

// A bone's pose at a frame: rest place plus a turn about x (swing
// forward and back), about z (to the side) and an offset.
struct bone_pose {
    // Angles are in radians. A swing above 0 carries a hanging leg towards -z and lifts an arm
    // that points along -z; a spread above 0 takes a hanging leg towards +x.
    float swing = 0;
    float spread = 0;
    vec3 offset{0, 0, 0};
};

using pose_fn = std::function<bone_pose(const std::string& bone, float t)>;

struct bone {
    std::string name;
    vec3 rest;
};

// Keys every `step` frames from 0 to frames - 1 of the pose function (t
// runs 0..1 over the animation).
std::vector<kip_part_keys> keyed(const std::vector<bone>& bones, int frames, int step, const pose_fn& pose)
{
    std::vector<kip_part_keys> parts;
    for (const bone& b : bones) {
        kip_part_keys part{b.name, {}};
        // The loop ends only through the break. A step that passes the end is pulled back, so the
        // last frame always gets a key: 24 frames by 6 give 0, 6, 12, 18 and 23. `frames` must be
        // at least 1 and `step` above 0.
        for (int f = 0;; f += step) {
            if (f > frames - 1)
                f = frames - 1;
            // A single frame would divide by zero, so it is sampled at 0.
            const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f;
            const bone_pose p = pose(b.name, t);
            part.keys.push_back(key(f, place(vadd(b.rest, p.offset), p.swing, 0, p.spread)));
            if (f == frames - 1)
                break;
        }
        parts.push_back(part);
    }
    return parts;
}

// Where each bone sits on its parent at rest. The body: hips a little
// below the sphere's centre, the legs hanging to the floor 0.9 below it.
const std::vector<bone> body_bones = {
    {"hips", {0, -0.25f, 0.05f}},
    {"legl", {-0.17f, -0.05f, 0}},
    {"legr", {0.17f, -0.05f, 0}},
};

// The arms: shoulders beside and below the eyes, the arms reaching forward.
const std::vector<bone> arm_bones = {
    {"chest", {0, 0.1f, -0.1f}},
    {"arml", {-0.2f, 0.05f, -0.05f}},
    {"armr", {0.2f, 0.05f, -0.05f}},
};

// Everything but the left limbs gets -1, the hips and chest included, so pose functions that use
// this deal with those two first.
float sign_of(const std::string& bone) { return bone == "legl" || bone == "arml" ? 1.0f : -1.0f; }

bone_pose walk(const std::string& b, float t)
{
    // Two steps a cycle: the left foot lands at frame 10, the right at 30.
    const float a = 2 * PI * t;
    // The hips bob at twice the rate of the legs: highest as the legs pass each other and lowest
    // when they are furthest apart.
    if (b == "hips")
        return {0, 0, {0, 0.03f * std::cos(2 * a), 0}};
    return {0.55f * sign_of(b) * std::sin(a), 0, {}};
}

bone_pose stop_from(const std::string& b, float t, float side)
{
    // From mid-stride (frame 0) to standing (frame 9).
    if (b == "hips")
        return {};
    // `side` says which leg is in front at the start: 1 for the left, -1 for the right. Both
    // angles shrink evenly from 0.45 to 0.
    return {0.45f * side * sign_of(b) * (1 - t), 0, {}};
}

bone_pose step_to(const std::string& b, float t, float side)
{
    if (b == "hips")
        return {0, 0, {0, 0.02f * std::sin(2 * PI * t), 0}};
    // The half sine is 0 at both ends, so a step begins and ends in the standing pose. The left
    // leg moves the full amount and the right 0.6 of it, for either side.
    return {0, 0.3f * side * std::sin(PI * t) * (b == "legl" ? 1.0f : 0.6f), {}};
}

bone_pose tucked(const std::string& b, float)
{
    if (b == "hips")
        return {};
    // The time is ignored, so every key of the fall is the same held pose.
    return {-0.35f, 0.12f * sign_of(b), {0, 0.15f, 0}};
}

// A kick: wind-up to frame 5, the leg out, back by the last frame.
bone_pose kick(const std::string& b, float t, const std::string& leg, float swing, float spread)
{
    if (b != leg)
        return {};
    // `out` climbs to 1 at t = 0.2 and sinks back to 0 at t = 1. Of 25 frames, the key at frame 5
    // has t = 5 / 24 and so catches about 0.99 of the reach. The fmax keeps rounding at the end
    // from turning the leg past its rest.
    const float out = t < 0.2f ? t / 0.2f : std::fmax(0.0f, 1 - (t - 0.2f) / 0.8f);
    return {swing * out, spread * out, {0, 0.1f * out, 0}};
}

bone_pose climb(const std::string& b, float t)
{
    const float a = 2 * PI * t;
    if (b == "hips")
        return {};
    // The legs swing in opposition about a bent-back middle, between -0.85 and -0.15.
    return {-0.5f + 0.35f * sign_of(b) * std::sin(a), 0, {0, 0.1f, 0}};
}

// An empty pose leaves any bone at its rest place, which is why write_rest uses this for the body
// too.
bone_pose arms_still(const std::string&, float) { return {}; }

bone_pose arms_climb(const std::string& b, float t)
{
    const float a = 2 * PI * t;
    if (b == "chest")
        return {};
    // Lift and swing share one phase, so the arm that reaches highest, at 1.5 radians, is also
    // raised by 0.1 while the other is lowered.
    return {1.1f + 0.4f * sign_of(b) * std::sin(a), 0, {0, 0.1f * sign_of(b) * std::sin(a), 0}};
}

bone_pose arms_hang(const std::string& b, float t, float spread)
{
    if (b == "chest")
        return {};
    // 1.4 radians is a little short of straight up; both arms rise and sink together.
    return {1.4f, spread * sign_of(b), {0, 0.05f * std::sin(2 * PI * t), 0}};
}

bone_pose arms_swim(const std::string& b, float t)
{
    if (b == "chest")
        return {};
    const float a = 2 * PI * t;
    // The raised cosine runs from 0 to 1 and back, so the spread goes out to one side only, while
    // the sine lifts the arms in the first half and lowers them in the second.
    return {0.3f * std::sin(a), -0.6f * sign_of(b) * (0.5f - 0.5f * std::cos(a)), {}};
}

// A punch: the arm drawn back, then thrust forward at frame 5.
bone_pose punch(const std::string& b, float t, const std::string& arm, float across)
{
    if (b != arm)
        return {};
    const float out = t < 0.2f ? t / 0.2f : std::fmax(0.0f, 1 - (t - 0.2f) / 0.8f);
    // The thrust is an offset along -z, timed like a kick. `across` turns the arm and also shifts
    // it sideways: 0.6 moves it 0.18 towards +x at full reach.
    return {0, across * out, {across * 0.3f * out, 0.05f * out, -0.45f * out}};
}

void write_anim(const std::string& dir, const std::string& name, const std::vector<bone>& bones, int frames,
                int step, const pose_fn& pose)
{
    // The frame count goes to both the file and the sampler, so the last key falls on the file's
    // last frame.
    kip_write(dir + "/" + name + ".KIP", frames, keyed(bones, frames, step, pose));
}

void write_rest(const std::string& dir, const std::string& name, const std::vector<bone>& bones)
{
    write_anim(dir, name, bones, 1, 1, arms_still);
}

void write_body(const std::string& dir)
{
    vrx_model m;
    // The order matters: the nodes below refer to these objects by index, 0 for the hips and 1 and
    // 2 for the legs. Each leg's box hangs from y = 0, so it turns about its hip, and its foot
    // ends at -0.25 - 0.05 - 0.6 = -0.9.
    m.objects = {limb("hips", {-0.25f, -0.12f, -0.15f}, {0.25f, 0.12f, 0.15f}, "SKIN", true),
                 limb("legl", {-0.09f, -0.6f, -0.09f}, {0.09f, 0, 0.09f}, "SKIN", false),
                 limb("legr", {-0.09f, -0.6f, -0.09f}, {0.09f, 0, 0.09f}, "SKIN", false)};
    m.root = {0,
              place(body_bones[0].rest),
              {{1, place(body_bones[1].rest), {}}, {2, place(body_bones[2].rest), {}}}};
    vrx_write_model(dir + "/PLBODY.vrx", m);
    write_rest(dir, "PLBODYZ", body_bones);
    write_anim(dir, "PLWALK", body_bones, 40, 5, walk);
    // Only the hips are moved, from 0.1 below rest back up to it; the legs are their children and
    // follow.
    write_anim(dir, "PLLAND", body_bones, 10, 3, [](const std::string& b, float t) {
        return b == "hips" ? bone_pose{0, 0, {0, -0.1f * (1 - t), 0}} : bone_pose{};
    });
    write_anim(dir, "PLSTOPL", body_bones, 10, 3,
               [](const std::string& b, float t) { return stop_from(b, t, 1); });
    write_anim(dir, "PLSTOPR", body_bones, 10, 3,
               [](const std::string& b, float t) { return stop_from(b, t, -1); });
    write_anim(dir, "PLSTEPR", body_bones, 20, 5,
               [](const std::string& b, float t) { return step_to(b, t, -1); });
    write_anim(dir, "PLSTEPL", body_bones, 20, 5,
               [](const std::string& b, float t) { return step_to(b, t, 1); });
    write_anim(dir, "PLFALL", body_bones, 24, 6, tucked);
    write_anim(dir, "PLCLIMB", body_bones, 30, 5, climb);
    write_anim(dir, "PLKICK", body_bones, 25, 5,
               [](const std::string& b, float t) { return kick(b, t, "legr", 1.3f, 0); });
    write_anim(dir, "PLAIRKCK", body_bones, 25, 5,
               [](const std::string& b, float t) { return kick(b, t, "legr", 1.0f, 0); });
    // The side kicks have opposite spreads, so that each leg goes outwards from its own hip.
    write_anim(dir, "PLSKCKL", body_bones, 25, 5,
               [](const std::string& b, float t) { return kick(b, t, "legl", 0.4f, -1.1f); });
    write_anim(dir, "PLSKCKR", body_bones, 25, 5,
               [](const std::string& b, float t) { return kick(b, t, "legr", 0.4f, 1.1f); });
    // A small backward swing is used here, so what shows most is the lift of 0.1 that kick adds.
    write_anim(dir, "PLSTOMP", body_bones, 25, 5,
               [](const std::string& b, float t) { return kick(b, t, "legr", -0.3f, 0); });
}

void write_arms(const std::string& dir)
{
    vrx_model m;
    // The arm boxes run from the shoulder at z = 0 forward to -0.5, so that a turn pivots at the
    // shoulder.
    m.objects = {limb("chest", {-0.15f, -0.05f, -0.05f}, {0.15f, 0.05f, 0.05f}, "SKIN", true),
                 limb("arml", {-0.05f, -0.05f, -0.5f}, {0.05f, 0.05f, 0}, "SKIN", false),
                 limb("armr", {-0.05f, -0.05f, -0.5f}, {0.05f, 0.05f, 0}, "SKIN", false)};
    m.root = {
        0, place(arm_bones[0].rest), {{1, place(arm_bones[1].rest), {}}, {2, place(arm_bones[2].rest), {}}}};
    vrx_write_model(dir + "/PLARMS.vrx", m);
    write_rest(dir, "PLARMSZ", arm_bones);
    write_anim(dir, "PLACLIMB", arm_bones, 30, 5, arms_climb);
    write_anim(dir, "PLAHNGX", arm_bones, 30, 10,
               [](const std::string& b, float t) { return arms_hang(b, t, 0.5f); });
    write_anim(dir, "PLAHNGL", arm_bones, 30, 10,
               [](const std::string& b, float t) { return arms_hang(b, t, 0.1f); });
    write_rest(dir, "PLAIDLE", arm_bones);
    write_anim(dir, "PLASWIM", arm_bones, 20, 4, arms_swim);
    write_anim(dir, "PLAPNCH", arm_bones, 25, 5,
               [](const std::string& b, float t) { return punch(b, t, "armr", 0); });
    write_anim(dir, "PLAPNCH2", arm_bones, 25, 5,
               [](const std::string& b, float t) { return punch(b, t, "arml", 0); });
    // The signs send each arm towards the middle: the left one to +x, the right one to -x.
    write_anim(dir, "PLASPNL", arm_bones, 25, 5,
               [](const std::string& b, float t) { return punch(b, t, "arml", 0.6f); });
    write_anim(dir, "PLASPNR", arm_bones, 25, 5,
               [](const std::string& b, float t) { return punch(b, t, "armr", -0.6f); });
}

// Five small stars in a ring above the eyes.
void write_stars(const std::string& dir)
{
    vrx_model m;
    m.objects = {limb("ring", {-0.02f, -0.02f, -0.02f}, {0.02f, 0.02f, 0.02f}, "GOLD", true)};
    m.root = {0, place({0, 0.45f, -0.3f}), {}};
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 5;
        vrx_object star =
            limb("star" + std::to_string(i), {-0.04f, -0.04f, -0.04f}, {0.04f, 0.04f, 0.04f}, "GOLD", false);
        m.objects.push_back(star);
        // Object 0 is the ring, so star i is object i + 1. The stars sit 72 degrees apart on a
        // circle of radius 0.25.
        m.root.children.push_back({i + 1, place({0.25f * std::cos(a), 0, 0.25f * std::sin(a)}), {}});
    }
    vrx_write_model(dir + "/PLSTARS.vrx", m);
    std::vector<kip_part_keys> rest;
    rest.push_back({"ring", {key(0, place({0, 0.45f, -0.3f}))}});
    std::vector<kip_part_keys> spin;
    // The ring turns 18 degrees a frame: 180 at frame 10 and 342 at frame 19, so one more step
    // returns to the start and the loop has no repeated frame. The middle key gives the direction,
    // since 342 degrees alone is the same rotation as 18 the other way.
    spin.push_back({"ring",
                    {key(0, place({0, 0.45f, -0.3f})), key(10, place({0, 0.45f, -0.3f}, 0, PI)),
                     key(19, place({0, 0.45f, -0.3f}, 0, 2 * PI * 19 / 20))}});
    // The stars keep still relative to the ring, which carries them round as its children. Their
    // angles must match those used for the model above, or they would jump from their rest places.
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 5;
        const std::string name = "star" + std::to_string(i);
        const mat34 at = place({0.25f * std::cos(a), 0, 0.25f * std::sin(a)});
        rest.push_back({name, {key(0, at)}});
        spin.push_back({name, {key(0, at), key(19, at)}});
    }
    kip_write(dir + "/PLSTARSZ.KIP", 1, rest);
    kip_write(dir + "/PLSPIN.KIP", 20, spin);
}

}  // namespace

// The three parts share no state and write separate files, so their order is free.
void write_player(const std::string& dir)
{
    write_body(dir);
    write_arms(dir);
    write_stars(dir);
}
