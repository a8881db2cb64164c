// The ogre of the depths and its animations: a hulking land creature of
// six rigid bones (a body, a head, two legs and two long arms) that
// wanders, looks about, runs, dodges, throws and pounds its chest. The
// roaming ogre and the ogre chief share the model; its feet stand at
// y = 0 and it faces -z.
#include <cmath>
#include <functional>

#include "tools/content/model_parts.h"

namespace {

// Where each bone sits on the body at rest.
const vec3 ogre_head{0, 1.7f, -0.05f};
const vec3 ogre_hip_l{-0.25f, 0.75f, 0};
const vec3 ogre_hip_r{0.25f, 0.75f, 0};
const vec3 ogre_shoulder_l{-0.62f, 1.6f, 0};
const vec3 ogre_shoulder_r{0.62f, 1.6f, 0};

// The bones' boxes about their joints (the body's about its feet).
const part_box ogre_body_box{{-0.55f, 0.75f, -0.4f}, {0.55f, 1.75f, 0.4f}};
const part_box ogre_head_box{{-0.28f, 0, -0.42f}, {0.28f, 0.45f, 0.2f}};
const part_box ogre_leg_box{{-0.17f, -0.75f, -0.17f}, {0.17f, 0, 0.17f}};
const part_box ogre_arm_box{{-0.14f, -1.05f, -0.14f}, {0.14f, 0, 0.14f}};

const boxed_parts ogre_parts = biped_parts(ogre_body_box, ogre_head_box, ogre_leg_box, ogre_arm_box);

// The ogre's shape at one moment: the body's lift and shift back (+z),
// its turns about x (above 0 it leans back), y (a twist to its left) and
// z (a roll), the head's turn and nod (above 0 back), the legs' swings
// about x (above 0 forward) and the arms' swings about x (pi/2: straight
// ahead) and z (above 0 raised outwards).
struct ogre_pose {
    float lift = 0, back = 0, lean = 0, twist = 0, roll = 0;
    float head_turn = 0, head_nod = 0;
    float leg_l = 0, leg_r = 0;
    float arm_l = 0, arm_r = 0, spread_l = 0, spread_r = 0;
};

// An animation of `frames` frames keyed every `step` frames and on the
// last; a grounded one rests on the floor at every key, whatever the lift.
void write_ogre_anim(const std::string& path, int frames, int step,
                     const std::function<ogre_pose(float)>& pose, bool grounded = false)
{
    write_boxed_anim(
        path, ogre_parts, frames, every(step, frames),
        [&](float t) {
            const ogre_pose p = pose(t);
            return std::vector<mat34>{turn_xyz(p.lean, p.twist, p.roll, {0, p.lift, p.back}),
                                      turn_xyz(p.head_nod, p.head_turn, 0, ogre_head),
                                      turn_xyz(p.leg_l, 0, 0, ogre_hip_l),
                                      turn_xyz(p.leg_r, 0, 0, ogre_hip_r),
                                      turn_xyz(p.arm_l, 0, -p.spread_l, ogre_shoulder_l),
                                      turn_xyz(p.arm_r, 0, p.spread_r, ogre_shoulder_r)};
        },
        grounded);
}

constexpr float TURN = 2 * PI;

// A stride: the legs and arms swing in opposition, the body bobs twice.
ogre_pose stride(float t, float swing, float bob)
{
    ogre_pose p;
    p.lift = bob * std::cos(2 * TURN * t);
    p.leg_l = swing * std::cos(TURN * t);
    p.leg_r = -p.leg_l;
    p.arm_l = -0.8f * swing * std::cos(TURN * t);
    p.arm_r = -p.arm_l;
    return p;
}

// A blend from pose a to pose b.
ogre_pose blend(const ogre_pose& a, const ogre_pose& b, float t)
{
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    ogre_pose p;
    p.lift = m(a.lift, b.lift);
    p.back = m(a.back, b.back);
    p.lean = m(a.lean, b.lean);
    p.twist = m(a.twist, b.twist);
    p.roll = m(a.roll, b.roll);
    p.head_turn = m(a.head_turn, b.head_turn);
    p.head_nod = m(a.head_nod, b.head_nod);
    p.leg_l = m(a.leg_l, b.leg_l);
    p.leg_r = m(a.leg_r, b.leg_r);
    p.arm_l = m(a.arm_l, b.arm_l);
    p.arm_r = m(a.arm_r, b.arm_r);
    p.spread_l = m(a.spread_l, b.spread_l);
    p.spread_r = m(a.spread_r, b.spread_r);
    return p;
}

// Up and back down over [a, b] of t, 0 outside.
float hump(float t, float a, float b) { return t <= a || t >= b ? 0 : std::sin(PI * (t - a) / (b - a)); }

// The model and its bind pose.
void write_ogre_model(const std::string& dir)
{
    const vrx_model m = biped_model(box("body", ogre_body_box.low, ogre_body_box.high, "MOSS"),
                                    box("head", ogre_head_box.low, ogre_head_box.high, "MOSS"),
                                    box("leg", ogre_leg_box.low, ogre_leg_box.high, "DIRT"),
                                    box("arm", ogre_arm_box.low, ogre_arm_box.high, "SKIN"),
                                    {ogre_head, ogre_hip_l, ogre_hip_r, ogre_shoulder_l, ogre_shoulder_r});
    vrx_write_model(dir + "/OGRE.vrx", m);
    write_ogre_anim(dir + "/OGREZ.KIP", 1, 1, [](float) { return ogre_pose{}; });
}

// Its gaits: the stand, the walk, the run and the changes between them.
void write_ogre_gaits(const std::string& dir)
{
    // Standing: it breathes heavily, its arms hanging.
    write_ogre_anim(dir + "/OGRSTAND.KIP", 40, 10, [](float t) {
        ogre_pose p;
        p.lift = 0.03f * std::sin(2 * TURN * t);
        p.lean = -0.05f;
        p.arm_l = p.arm_r = 0.15f + 0.05f * std::sin(2 * TURN * t);
        return p;
    });
    // Walking and running: a heavy stride and a lurching run.
    write_ogre_anim(dir + "/OGRWALK.KIP", 24, 3, [](float t) { return stride(t, 0.5f, 0.04f); });
    write_ogre_anim(dir + "/OGRRUN.KIP", 16, 2, [](float t) {
        ogre_pose p = stride(t, 0.9f, 0.08f);
        p.lean = -0.25f;
        return p;
    });
    // Into and out of the stride, and from walk to run and back.
    const ogre_pose walk_start = stride(0, 0.5f, 0.04f), run_start = stride(0, 0.9f, 0.08f);
    write_ogre_anim(dir + "/OGRS2W.KIP", 10, 2, [&](float t) { return blend(ogre_pose{}, walk_start, t); });
    write_ogre_anim(dir + "/OGRW2S.KIP", 10, 2, [&](float t) { return blend(walk_start, ogre_pose{}, t); });
    write_ogre_anim(dir + "/OGRW2R.KIP", 8, 2, [&](float t) {
        ogre_pose p = blend(walk_start, run_start, t);
        p.lean = -0.25f * t;
        return p;
    });
    write_ogre_anim(dir + "/OGRR2W.KIP", 8, 2, [&](float t) {
        ogre_pose p = blend(run_start, walk_start, t);
        p.lean = -0.25f * (1 - t);
        return p;
    });
}

// Its turns on the spot and in its stride, and its dodges.
void write_ogre_turns(const std::string& dir)
{
    // Turns on the spot: it shuffles round, the body twisting first.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        write_ogre_anim(dir + (side == 0 ? "/OGRTURNL.KIP" : "/OGRTURNR.KIP"), 20, 2, [sign](float t) {
            ogre_pose p;
            p.twist = sign * 0.3f * hump(t, 0, 1);
            p.leg_l = 0.3f * hump(t, 0, 0.5f);
            p.leg_r = 0.3f * hump(t, 0.5f, 1);
            p.head_turn = sign * 0.4f * hump(t, 0, 1);
            return p;
        });
        // A turn in its stride: it leans into the curve.
        write_ogre_anim(dir + (side == 0 ? "/OGRWTRNL.KIP" : "/OGRWTRNR.KIP"), 24, 3, [sign](float t) {
            ogre_pose p = stride(t, 0.5f, 0.04f);
            p.roll = sign * 0.15f * hump(t, 0, 1);
            p.twist = sign * 0.2f * hump(t, 0, 1);
            return p;
        });
        // A dodge: it crouches, hops aside rolling away and lands.
        write_ogre_anim(dir + (side == 0 ? "/OGRDODGL.KIP" : "/OGRDODGR.KIP"), 24, 2, [sign](float t) {
            ogre_pose p;
            p.lift = t < 0.2f ? -0.3f * t / 0.2f : t < 0.8f ? 0 : -0.2f * hump(t, 0.8f, 1.2f);
            p.roll = -sign * 0.35f * hump(t, 0.15f, 0.85f);
            p.spread_l = p.spread_r = 0.6f * hump(t, 0.15f, 0.85f);
            p.leg_l = p.leg_r = 0.3f * hump(t, 0.2f, 0.8f);
            return p;
        });
    }
}

// Its stops as it roams: the look about and the chest pounding.
void write_ogre_stops(const std::string& dir)
{
    // Looking about: it peers far to the left, then far to the right.
    write_ogre_anim(dir + "/OGRLOOK.KIP", 60, 5, [](float t) {
        ogre_pose p;
        p.head_turn = 0.9f * std::sin(TURN * t);
        p.twist = 0.2f * std::sin(TURN * t);
        p.head_nod = -0.1f;
        return p;
    });
    // Pounding its chest: the fists beat in turn, the head thrown back.
    write_ogre_anim(dir + "/OGRPCHST.KIP", 30, 1, [](float t) {
        ogre_pose p;
        p.lean = 0.15f * hump(t, 0, 1);
        p.head_nod = 0.4f * hump(t, 0, 1);
        const float beat = std::sin(4 * TURN * t);
        p.arm_l = 1.2f + 0.4f * beat;
        p.arm_r = 1.2f - 0.4f * beat;
        p.spread_l = p.spread_r = -0.5f;
        return p;
    });
}

// Its blows: the punches, the pound of the floor, the stomp and the throw.
void write_ogre_blows(const std::string& dir)
{
    // The punch: the right fist winds back and drives straight ahead.
    write_ogre_anim(dir + "/OGRPUNCH.KIP", 20, 2, [](float t) {
        ogre_pose p;
        const float f = t * 20;
        p.arm_r = f < 5    ? -0.7f * f / 5
                  : f < 8  ? -0.7f + 2.4f * (f - 5) / 3
                  : f < 12 ? 1.7f
                           : 1.7f * (19 - f) / 7;
        p.lean = f < 8 ? 0 : f < 12 ? -0.2f : -0.2f * (19 - f) / 7;
        p.twist = -0.2f * hump(t, 0.2f, 0.9f);
        return p;
    });
    // The punch on the run: both fists swing up as it barrels on.
    write_ogre_anim(dir + "/OGRRPNCH.KIP", 16, 2, [](float t) {
        ogre_pose p = stride(t, 0.9f, 0.08f);
        p.lean = -0.3f;
        p.arm_l = p.arm_r = 1.6f * hump(t, 0.2f, 0.9f);
        return p;
    });
    // The pound: both fists high, then down on the floor.
    write_ogre_anim(dir + "/OGRPOUND.KIP", 24, 2, [](float t) {
        ogre_pose p;
        const float up = t < 0.45f ? t / 0.45f : t < 0.55f ? 1 - (t - 0.45f) / 0.1f : 0;
        const float down = t < 0.45f ? 0 : t < 0.55f ? (t - 0.45f) / 0.1f : (1 - t) / 0.45f;
        p.arm_l = p.arm_r = 2.8f * up + 1.2f * down;
        p.lean = 0.2f * up - 0.5f * down;
        p.lift = -0.25f * down;
        return p;
    });
    // The stomp: a leg high and down hard.
    write_ogre_anim(dir + "/OGRSTOMP.KIP", 20, 2, [](float t) {
        ogre_pose p;
        p.leg_r = 1.1f * hump(t, 0, 0.6f);
        p.lean = 0.15f * hump(t, 0, 0.6f);
        p.spread_l = p.spread_r = 0.4f * hump(t, 0, 1);
        return p;
    });
    // The throw: a rock raised overhead in both hands and hurled forward.
    write_ogre_anim(dir + "/OGRTHROW.KIP", 30, 2, [](float t) {
        ogre_pose p;
        const float raise = t < 0.5f ? t / 0.5f : 0;
        const float hurl = t < 0.5f ? 0 : t < 0.65f ? (t - 0.5f) / 0.15f : (1 - t) / 0.35f;
        p.arm_l = p.arm_r = 3.0f * raise + 1.5f * hurl;
        p.lean = 0.25f * raise - 0.3f * hurl;
        return p;
    });
}

// A blow's stun and the death; sleep and waking.
void write_ogre_reactions(const std::string& dir)
{
    // Stunned: it reels back and shakes its head.
    write_ogre_anim(dir + "/OGRSTUN.KIP", 16, 2, [](float t) {
        ogre_pose p;
        p.lean = 0.3f * hump(t, 0, 1);
        p.head_turn = 0.5f * std::sin(2 * TURN * t);
        p.spread_l = p.spread_r = 0.5f * hump(t, 0, 1);
        return p;
    });
    // Dying: it sinks onto its seat, its legs out before it, and topples
    // onto its back about its hips, its arms flung out; the hips keep their
    // place and every moment of the fall rests on the floor.
    write_ogre_anim(
        dir + "/OGRDIE.KIP", 30, 2,
        [](float t) {
            ogre_pose p;
            const float sit = ease(t / 0.4f);
            const float fall = ease((t - 0.4f) / 0.45f);
            p.lean = 0.5f * PI * fall;
            p.back = -ogre_hip_l.y * std::sin(p.lean);
            // The legs lie out before it while the body falls back over them.
            p.leg_l = p.leg_r = 1.2f * sit + 0.05f * fall - p.lean;
            p.spread_l = p.spread_r = 1.3f * fall;
            p.arm_l = p.arm_r = -0.4f * fall;
            p.head_nod = 0.4f * fall;
            return p;
        },
        true);
    // Asleep: slumped forward, breathing slowly; waking, it rises.
    const ogre_pose slumped = [] {
        ogre_pose p;
        p.lean = -0.5f;
        p.lift = -0.3f;
        p.head_nod = -0.4f;
        p.arm_l = p.arm_r = 0.4f;
        return p;
    }();
    write_ogre_anim(dir + "/OGRSLEEP.KIP", 40, 10, [&](float t) {
        ogre_pose p = slumped;
        p.lean += 0.05f * std::sin(TURN * t);
        return p;
    });
    write_ogre_anim(dir + "/OGRWAKE.KIP", 20, 2, [&](float t) { return blend(slumped, ogre_pose{}, t); });
}

}  // namespace

void write_ogre(const std::string& dir)
{
    write_ogre_model(dir);
    write_ogre_gaits(dir);
    write_ogre_turns(dir);
    write_ogre_stops(dir);
    write_ogre_blows(dir);
    write_ogre_reactions(dir);
}
